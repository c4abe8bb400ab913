#pragma once
// hud/: the gameplay interface. GameplayUIController runs it: the start-up overlays and the
// in-game menu, the mission's outcome (celebration, level-complete and level-failed panels,
// the level keys that advance), pause, settings and the ways out (Next, Replay, Home, exit),
// the coin count-ups and the timed objective and pop-up texts. Around it:
//   DriveButtonTouch, SteeringWheelTouch, ControlModeView  the on-screen driving controls
//   TouchControlsFade  they fade out while keys or a pad drive, and come back at a touch
//   CheckpointCount the gates driven through, "Gates 1/3"
//   GoalPointer     an arrow over the next goal with its distance, or at the screen's edge
//   HudKeyboard     Esc pauses and goes back, Enter presses the focused panel's main button
//   DriveInputGate  the player drives only while the driving controls are shown
//   ClosablePanel   a panel that closes itself
//   ClearOfMediumRectangle  a panel's window moves (or shrinks) beside the medium-rectangle ad
//   FitOnScreen     a window wider than a narrow screen shrinks to fit it
//   SettingsManager the settings page: quality, steering mode, music and effects
//   QualityChoice   the first start tries the stored quality and steps down until 60 fps hold
//   EconomyButtons, DailyRewardRelay  the economy panels' buttons and the daily-reward
//                   claim, handed to the HUD's operations and the economy's
//   LevelResultView the complete panel's stars of the run and the "campaign complete" banner
//   LoadingBar, UiConfetti, UiFadeAway  decorations
// The panels themselves are content (content/ui/hud/).

#include "hud/checkpoint_count.h"
#include "hud/clear_of_medium_rectangle.h"
#include "hud/closable_panel.h"
#include "hud/daily_reward_relay.h"
#include "hud/decorations.h"
#include "hud/drive_input_gate.h"
#include "hud/economy_buttons.h"
#include "hud/fit_on_screen.h"
#include "hud/gameplay_ui_controller.h"
#include "hud/goal_pointer.h"
#include "hud/hud_keyboard.h"
#include "hud/level_result_view.h"
#include "hud/quality_choice.h"
#include "hud/settings_manager.h"
#include "hud/touch_controls.h"
#include "hud/touch_controls_fade.h"
