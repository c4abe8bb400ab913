#pragma once
// platform/scene: content files become objects. Component types register
// their fields and operations (component_registry.h); field codecs read values
// (field_codec.h); the ObjectBuilder builds a file's object tree or fails with
// file, object path and reason (object_builder.h); templates are instantiated
// at run time (template.h); named assets are loaded through one cache
// (assets.h); and the SceneManager loads scenes by name or build index.

#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content_error.h"
#include "platform/scene/content_library.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/object_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template.h"
