// The values the crash-test writer commits: write number i goes to one of a few keys, with
// a type and a size that change from write to write, and can be read back as i.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/store/store.h"

namespace rc::testing {

inline constexpr std::int64_t kCrashKeys = 16;

inline std::string CrashKey(std::int64_t index) {
  return "key-" + std::to_string(index % kCrashKeys);
}

// Some strings are longer than a database page, so overflow pages get written too.
inline StoreValue CrashValue(std::int64_t index) {
  switch (index % 3) {
    case 0:
      return index;
    case 1:
      return static_cast<double>(index) + 0.5;
    default:
      return std::to_string(index) + ":" +
             std::string(static_cast<std::size_t>(index % 5) * 1500, 'x');
  }
}

inline std::optional<std::int64_t> CrashIndex(const StoreValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d - 0.5);
  const std::string& text = std::get<std::string>(value);
  const std::int64_t index = std::stoll(text.substr(0, text.find(':')));
  if (CrashValue(index) != value) return std::nullopt;
  return index;
}

}  // namespace rc::testing
