#pragma once

// Input: keyboard, mouse, touch and gamepads, read once per frame.
//
// - Key, MouseButton, PadButton, PadAxis (keys.h): devices' controls by physical position,
//   with names for data files and scripts.
// - InputEvent (input_event.h): one device event, from SDL or injected.
// - InputState (input_state.h): held / pressed this frame / released this frame for keys,
//   mouse buttons and pad buttons; pointers (fingers, and the mouse as a finger); pad axes
//   with dead zones. Each frame: BeginFrame(), apply the frame's events, then read.
// - SdlInput (sdl_input.h; with InputService's poll the only code that sees SDL) feeds it
//   in a window; InjectedInput (injected_input.h) feeds it from scripts and the autopilot,
//   and is all a headless run has.
// - InputService (input_service.h): the frame's input step over both backends, and the
//   static Input facade game code reads (GetKey, GetKeyDown, pointers, pads, Inject).
// - DriverInputs (driver_inputs.h): gas, brake, steer, handbrake and boost from keyboard
//   and pads together, with bindings that data files can change.

#include "platform/input/driver_inputs.h"
#include "platform/input/injected_input.h"
#include "platform/input/input_event.h"
#include "platform/input/input_service.h"
#include "platform/input/input_state.h"
#include "platform/input/keys.h"
