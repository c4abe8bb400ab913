#pragma once
// menu/: the "MainMenu" scene of the level-selection flow.
//   MainMenuUIManager     its panels (main, level selection, settings, privacy, exit, garage,
//                         top bar), the back button and Esc, the still background level, and
//                         the load of the level chosen
//   LevelSelectionManager the level grid: a button per level, locked and unlocked, the stars,
//                         "unlocked / total", and a focus the keys and the pad move
//   LevelAttributes       what one button of the grid shows and starts
//   MainMenuCamMovement   the menu camera's eased drive between its two marks
// The panels are content (content/ui/menu/); the scene is content/scenes/MainMenu.json.

#include "menu/level_attributes.h"
#include "menu/level_selection_manager.h"
#include "menu/main_menu_cam_movement.h"
#include "menu/main_menu_ui_manager.h"
