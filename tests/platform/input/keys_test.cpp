/*
 * Checks that key and pad names convert to their enum values and back, and that lookups which find
 * nothing have a fixed result.
 */
#include "platform/input/keys.h"

#include <gtest/gtest.h>

namespace rc {
namespace {

TEST(KeysTest, NamesRoundTripAndIgnoreCase) {
  for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::F, Key::Up, Key::Down, Key::Left, Key::Right,
                Key::Space, Key::Escape, Key::F11, Key::Num0, Key::LeftShift}) {
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  // Lookup ignores case, and an unmatched name gives Key::Unknown instead of failing.
  EXPECT_EQ(KeyFromName("space"), Key::Space);
  EXPECT_EQ(KeyFromName("ESCAPE"), Key::Escape);
  EXPECT_EQ(KeyFromName("NoSuchKey"), Key::Unknown);
  // 300 names no key here, so the result is an empty string.
  EXPECT_EQ(KeyName(static_cast<Key>(300)), "");
}

TEST(KeysTest, PadNamesRoundTrip) {
  for (int i = 0; i < kPadButtonCount; ++i) {
    PadButton b;
    ASSERT_TRUE(PadButtonFromName(PadButtonName(static_cast<PadButton>(i)), b));
    EXPECT_EQ(static_cast<int>(b), i);
  }
  for (int i = 0; i < kPadAxisCount; ++i) {
    PadAxis a;
    ASSERT_TRUE(PadAxisFromName(PadAxisName(static_cast<PadAxis>(i)), a));
    EXPECT_EQ(static_cast<int>(a), i);
  }
  // Pad lookups report failure through the bool, because the button itself comes back through the
  // out parameter.
  PadButton b;
  EXPECT_FALSE(PadButtonFromName("Z", b));
}

}  // namespace
}  // namespace rc
