// Where the window opens, given the last size and place and the screens there are now.

#include "platform/render/window_placement.h"

#include <gtest/gtest.h>

namespace rc {
namespace {

using Size = glm::ivec2;
using Place = std::optional<glm::ivec2>;

// A laptop's 1366x768 screen with a 32-pixel panel on top, and a 1920x1080 screen to its right.
const ScreenRect kLaptop{{0, 32}, {1366, 736}};
const ScreenRect kMonitor{{1366, 0}, {1920, 1080}};

// One request with the screens present and the result expected. An empty position means that no
// earlier place is known.
struct Case {
  const char* name;
  Size size;
  Place position;
  std::vector<ScreenRect> screens;
  Size placedSize;
  glm::ivec2 placedAt;
};

class Placement : public ::testing::TestWithParam<Case> {};

TEST_P(Placement, KeepsWhatFitsAndBringsTheRestOntoAScreen) {
  const Case& c = GetParam();
  const WindowPlacement placed = PlaceWindow(c.size, c.position, c.screens);
  EXPECT_EQ(placed.size, c.placedSize);
  // Asserted because the next line dereferences the position.
  ASSERT_TRUE(placed.position);
  EXPECT_EQ(*placed.position, c.placedAt);
}

// Centring 1280x720 on the laptop gives x = (1366 - 1280) / 2 = 43 and y = 32 + (736 - 720) / 2 =
// 40. The overhanging 800x600 window is pushed back to x = 1366 - 800 = 566 and y = 32 + 736 - 600
// = 168. A window larger than the usable area shrinks to it and lands on its corner, which is (0,
// 32) below the panel. The last case starts at x = 1400, on the second screen, so it shrinks to
// that one's 1920x1080 and not to the laptop's size.
INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    ::testing::Values(
        Case{"FitsWhereItWas", {1280, 720}, glm::ivec2{40, 32}, {kLaptop}, {1280, 720}, {40, 32}},
        Case{"FirstStartIsCentred", {1280, 720}, std::nullopt, {kLaptop}, {1280, 720}, {43, 40}},
        Case{"TooLargeIsShrunkToTheUsableArea",
             {1920, 1080},
             std::nullopt,
             {kLaptop},
             {1366, 736},
             {0, 32}},
        Case{"HangingOverTheEdgeIsMovedInside",
             {800, 600},
             glm::ivec2{900, 300},
             {kLaptop},
             {800, 600},
             {566, 168}},
        Case{"StaysOnTheSecondScreen",
             {1600, 900},
             glm::ivec2{1500, 100},
             {kLaptop, kMonitor},
             {1600, 900},
             {1500, 100}},
        Case{"TheSecondScreenIsGone",
             {1600, 900},
             glm::ivec2{1500, 100},
             {kLaptop},
             {1366, 736},
             {0, 32}},
        Case{"ShrunkOnTheScreenItIsOn",
             {2560, 1440},
             glm::ivec2{1400, 0},
             {kLaptop, kMonitor},
             {1920, 1080},
             {1366, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty list leaves nothing to fit the window into, so size and position come back as they were
// given, without centring or shrinking.
TEST(Placement, WithNoScreensKnownTheRequestStands) {
  const WindowPlacement placed = PlaceWindow({1280, 720}, glm::ivec2{10, 20}, {});
  EXPECT_EQ(placed.size, Size(1280, 720));
  EXPECT_EQ(placed.position, Place(glm::ivec2{10, 20}));
}

}  // namespace
}  // namespace rc
