#pragma once
// FrameTimes: the spread of frame times over a whole run in fixed memory —
// a histogram of tenth-of-a-millisecond bins up to two seconds, plus the
// longest frame seen — so a report can give the median, the 99th percentile
// and the worst frame of a session of any length.

#include <array>
#include <cstdint>

namespace rc {

class FrameTimes {
 public:
  void add(double milliseconds);
  std::int64_t count() const { return count_; }
  /// The time below which `fraction` (0..1) of the frames fall, in
  /// milliseconds, to a tenth of a millisecond; 0 when none was added.
  double percentile(double fraction) const;
  double max() const { return max_; }

 private:
  static constexpr double kBinMilliseconds = 0.1;
  static constexpr int kBins = 20'000;  // 2 s; longer frames count in the last bin
  std::array<std::uint32_t, kBins> bins_{};
  std::int64_t count_ = 0;
  double max_ = 0.0;
};

}  // namespace rc
