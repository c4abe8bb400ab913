#pragma once
// platform/ui: the interface toolkit. Canvases of widgets laid out by
// RectTransforms (anchors, pivot, size, scaled from a reference resolution),
// drawn over the 3D scene as one batch from one atlas texture: Image
// (sprites simple, 9-sliced or filled), Text (DejaVu fonts, rich text,
// alignment, best fit, outline or shadow), and the widgets a finger works —
// Button, Toggle, Slider, Joystick, EventTrigger — with CanvasGroup fades and
// RectMask2D clipping. Sprites are drawn from recipes at load (rounded
// buttons, circles, icons) or read from the project's PNG files.
// UiService dispatches pointers (mouse as a finger, multi-touch), lets
// scripts click widgets by path, presses a panel's default button on Enter,
// and draws ImmediateLabel text for one frame.

#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/immediate_label.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_service.h"
