/*
 * Renames a store file and its companions to one shared, timestamped name without overwriting
 * anything. MoveAside walks through numbered candidates, skips those where any name of the set is
 * taken, and moves the main file before the companions. NameIsFree is only a first look: another
 * process may take the name in between, so RenameNoReplace enforces the rule at the moment of the
 * move.
 */
#include "platform/store/move_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

namespace rc::detail {
namespace {

constexpr int kMaxAttempts = 1000;
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Resolution is one second, so two moves within the same second get the same base and differ only
// by the number MoveAside adds. The text takes 16 characters plus the terminator.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool Exists(const std::string& path) {
  // Only ENOENT proves a name is absent. Other failures, such as a denied directory, count as
  // existing, so a doubtful name is not picked as free.
  return access(path.c_str(), F_OK) == 0 || errno != ENOENT;
}

// rename() that fails with EEXIST instead of replacing the target. Falls back to
// link + unlink on file systems without RENAME_NOREPLACE.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two codes mean the flag or the call is unsupported; anything else, EEXIST included, is a
  // real answer for the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // link() also fails with EEXIST on a taken name, which keeps the no-replace promise.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) != 0) return errno;
  return 0;
}

bool NameIsFree(const std::string& candidate) {
  if (Exists(candidate)) return false;
  for (const char* suffix : kCompanions) {
    if (Exists(candidate + suffix)) return false;
  }
  return true;
}

}  // namespace

MoveAsideResult MoveAside(const std::filesystem::path& file,
                          std::chrono::system_clock::time_point now) {
  const std::string source = file.string();
  const std::string base = source + ".corrupt-" + UtcStamp(now);
  MoveAsideResult result;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    const std::string candidate = attempt == 1 ? base : fmt::format("{}-{}", base, attempt);
    if (!NameIsFree(candidate)) continue;
    const int error = RenameNoReplace(source, candidate);
    if (error == EEXIST) continue;
    if (error != 0) {
      result.error =
          fmt::format("cannot rename {} to {}: {}", source, candidate, std::strerror(error));
      return result;
    }
    for (const char* suffix : kCompanions) {
      if (!Exists(source + suffix)) continue;
      // A WAL left beside a new store would be replayed into it (or deleted by SQLite),
      // so failing to move it fails the whole move.
      if (int companion = RenameNoReplace(source + suffix, candidate + suffix); companion != 0) {
        // The main file is not moved back at this point, so the message says where it now is.
        result.error = fmt::format("moved {} to {} but cannot move {}{}: {}", source, candidate,
                                   source, suffix, std::strerror(companion));
        return result;
      }
    }
    result.moved_to = candidate;
    return result;
  }
  result.error = fmt::format("no free name of the form {}-N", base);
  return result;
}

}  // namespace rc::detail
