#pragma once
// The build's choice of how a launch reaches the game: straight into
// "Gameplay" (its in-scene menu) or through the "MainMenu" level selection.

#include <utility>

#include "platform/scene/field_codec.h"

namespace roadcrew {

enum class GameFlow { DirectGame = 0, MainMenuFlow = 1 };

}  // namespace roadcrew

template <>
struct rc::EnumNames<roadcrew::GameFlow> {
  static constexpr std::pair<const char*, roadcrew::GameFlow> values[] = {
      {"DirectGame", roadcrew::GameFlow::DirectGame},
      {"MainMenuFlow", roadcrew::GameFlow::MainMenuFlow}};
};
