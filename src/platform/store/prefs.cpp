/*
 * Forwards the game's preference calls to the bound store, or to a shared in-memory one, and
 * narrows its 64-bit values to int and float.
 */
#include "platform/store/prefs.h"

#include <limits>
#include <memory>

namespace rc {

namespace {
Store* bound = nullptr;
}

void Prefs::Bind(Store* store) {
  // The pointer is not owned: bind null before the store is destroyed.
  bound = store;
}

Store& Prefs::Current() {
  if (bound) return *bound;
  // Created on the first call with nothing bound, then kept until the program ends.
  static std::unique_ptr<Store> memory = Store::OpenInMemory();
  return *memory;
}

int Prefs::GetInt(std::string_view key, int fallback) {
  const int64_t v = Current().GetInt(key, fallback);
  // Values beyond 32 bits were not written by the game; clamp rather than wrap.
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

float Prefs::GetFloat(std::string_view key, float fallback) {
  return static_cast<float>(Current().GetFloat(key, fallback));
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
  return Current().GetString(key, fallback);
}

}  // namespace rc
