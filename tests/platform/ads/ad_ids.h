#pragma once
// The SDK key and ad unit ids the ads tests configure their simulated networks with.

#include <string>

namespace rc::test {

inline const std::string kKey(86, 'k');
inline const std::string kInter = "0123456789abcdef";
inline const std::string kBanner = "00000000000000bb";

}  // namespace rc::test
