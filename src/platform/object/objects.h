#pragma once
// platform/object: the scene graph the game is made of. GameObjects with a
// Transform, a tag, a layer and an active flag; Components and Behaviours with
// their lifecycle; Ref<T> handles that read empty once an object is destroyed;
// the World that owns all of it and runs the component callbacks of a frame;
// and the table of component types (names, factories, operations).

#include "platform/object/component.h"
#include "platform/object/component_type.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/object/scene.h"
#include "platform/object/transform.h"
#include "platform/object/world.h"
