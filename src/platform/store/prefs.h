#pragma once
// Prefs: the game's view of the persistent store — ints, floats and strings by
// key, read with a default and written at once (writes that belong together in a
// PrefsBatch). It reaches the store the program opened (Bind); with none bound
// (tests of single components), it uses a store in memory.

#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace rc {

class Prefs {
 public:
  static void Bind(Store* store);
  static Store& Current();

  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0.0f);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
  }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void Save() { Current().Flush(); }
  /// Syncs what was written to the disk on the store's own thread (a level's outcome).
  static void SyncSoon() { Current().CheckpointSoon(); }
};

/// Writes that belong together, committed as one when the batch ends (see StoreBatch).
class PrefsBatch : public StoreBatch {
 public:
  PrefsBatch() : StoreBatch(Prefs::Current()) {}
};

}  // namespace rc
