// Moving a damaged store file out of the way without destroying it. Internal to
// platform/store.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace rc::detail {

struct MoveAsideResult {
  std::optional<std::filesystem::path> moved_to;  // set on success
  std::string error;                              // set on failure
};

// Renames `file` to "<file>.corrupt-<YYYYMMDDTHHMMSSZ>" (adding "-2", "-3"... when that
// name is taken; an existing file is never replaced), and its "-wal" and "-shm" companions
// to the same name plus their suffix, so the pair still opens as one database.
MoveAsideResult MoveAside(const std::filesystem::path& file,
                          std::chrono::system_clock::time_point now);

}  // namespace rc::detail
