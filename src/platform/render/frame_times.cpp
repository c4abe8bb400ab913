#include "platform/render/frame_times.h"

#include <algorithm>
#include <cmath>

namespace rc {

void FrameTimes::add(double milliseconds) {
  const double ms = std::max(milliseconds, 0.0);
  const auto bin = static_cast<int>(std::min(ms / kBinMilliseconds, double{kBins - 1}));
  ++bins_[static_cast<std::size_t>(bin)];
  ++count_;
  max_ = std::max(max_, ms);
}

double FrameTimes::percentile(double fraction) const {
  if (count_ == 0) return 0.0;
  // The frame of this rank (1-based) is the one sought.
  const auto rank = static_cast<std::int64_t>(
      std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_)));
  std::int64_t seen = 0;
  for (int bin = 0; bin < kBins; ++bin) {
    seen += bins_[static_cast<std::size_t>(bin)];
    if (seen < std::max<std::int64_t>(rank, 1)) continue;
    // The bin's upper edge; the last bin holds every longer frame too.
    return bin == kBins - 1 ? max_ : std::min((bin + 1) * kBinMilliseconds, max_);
  }
  return max_;
}

}  // namespace rc
