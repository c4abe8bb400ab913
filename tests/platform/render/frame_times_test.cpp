#include "platform/render/frame_times.h"

#include <gtest/gtest.h>

namespace rc {
namespace {

TEST(FrameTimes, EmptyReadsZero) {
  const FrameTimes times;
  EXPECT_EQ(times.count(), 0);
  EXPECT_EQ(times.percentile(0.5), 0.0);
  EXPECT_EQ(times.max(), 0.0);
}

// 98 steady frames and two stalls: the median and the 99th percentile fall
// where the frames are, to a tenth of a millisecond (a bin's upper edge), and
// the worst is exact, also past the last bin.
TEST(FrameTimes, PercentilesOfASessionWithStalls) {
  FrameTimes times;
  for (int i = 0; i < 49; ++i) times.add(16.62);
  for (int i = 0; i < 49; ++i) times.add(16.75);
  times.add(70.0);
  times.add(3500.0);
  EXPECT_EQ(times.count(), 100);
  EXPECT_NEAR(times.percentile(0.49), 16.7, 1e-9);
  EXPECT_NEAR(times.percentile(0.5), 16.8, 1e-9);
  EXPECT_NEAR(times.percentile(0.99), 70.0, 0.1 + 1e-9);
  EXPECT_EQ(times.percentile(1.0), 3500.0);
  EXPECT_EQ(times.max(), 3500.0);
  EXPECT_NEAR(times.percentile(0.0), 16.7, 1e-9) << "the first frame's bin";
}

TEST(FrameTimes, NegativeTimesCountAsZero) {
  FrameTimes times;
  times.add(-3.0);
  EXPECT_EQ(times.count(), 1);
  EXPECT_NEAR(times.percentile(0.5), 0.0, 0.1);
}

}  // namespace
}  // namespace rc
