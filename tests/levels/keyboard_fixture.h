#pragma once
// A real level played with the keyboard alone, every key through SDL's own event queue as a
// window gets it: the press, the repeats while it is held (a system repeat of 20 a second),
// the release. Open a level by its template name from the in-game menu, then hold keys and
// run frames until something happens.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/static_variables.h"
#include "hud/hud_fixture.h"
#include "levels/level_number.h"

namespace roadcrew::test {

class KeyboardLevelTest : public HudTest {
 protected:
  static constexpr int kKeyRepeat = 3;  // frames between repeats of a held key

  void SetUp() override {
    HudTest::SetUp();
    StopGame();
    StartGame(SceneFile::Real, Drawing::Headless, KeySource::SdlQueue);
  }
  void TearDown() override { StopGame(); }

  /// Starts `level` ("levels/DryPort") straight into its in-game menu and presses Play.
  void PlayFromTheMenu(const std::string& level) {
    using S = StaticVariables;
    const int number = LevelNumber(level);
    ASSERT_GT(number, 0) << level << " is not in the level list";
    SetPref(S::directGameplay, 1);
    SetPref(S::numOfUnlockedLevels, number);
    SetPref(S::currentLevelPrefs, number);
    SetPref(S::comingFromSpash, 1);
    SetPref(S::privacyPolicyShown, 1);
    LoadGameplay();
    RunFor(3.2);
    ASSERT_TRUE(Shown("HUD/MainMenu"));
    Click("HUD/MainMenu/PlayButton");
  }

  static void Push(Uint32 type, SDL_Scancode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  /// Holds exactly `keys`: presses the new ones, lets go of the others.
  void Hold(const std::set<SDL_Scancode>& keys) {
    for (SDL_Scancode key : std::set<SDL_Scancode>(held_)) {
      if (!keys.count(key)) Push(SDL_KEYUP, key), held_.erase(key);
    }
    for (SDL_Scancode key : keys) {
      if (!held_.count(key)) Push(SDL_KEYDOWN, key), held_.insert(key);
    }
  }
  void Down(SDL_Scancode key) {
    Push(SDL_KEYDOWN, key);
    held_.insert(key);
  }
  /// Lets go of `key` and runs the frame that reads the release.
  void Up(SDL_Scancode key) {
    Push(SDL_KEYUP, key);
    held_.erase(key);
    Frames(1);
  }
  void Tap(SDL_Scancode key) {
    Down(key);
    Frames(1);
    Up(key);
  }
  /// One frame, the held keys repeating.
  void Frame() {
    if (++frame_ % kKeyRepeat == 0) {
      for (SDL_Scancode key : held_) Push(SDL_KEYDOWN, key, 1);
    }
    Frames(1);
  }
  /// Runs frames until `done` or `seconds` pass.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

 private:
  int frame_ = 0;
  std::set<SDL_Scancode> held_;
};

}  // namespace roadcrew::test
