/*
 * Checks a web address and starts a separate program to show it, without waiting for that program
 * to end. UrlOpener::Open validates the address, then the opener's path, then spawns the opener
 * with the settings SpawnSetup holds and hands the child's pid to a detached thread. Success
 * therefore means only that the child was started; if it fails later, the log says so but the
 * caller is not told.
 */
#include "platform/device/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

extern char** environ;

namespace rc {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

UrlOpenResult Failure(std::string error) {
  spdlog::warn("device: cannot open a web address: {}", error);
  return {false, std::move(error)};
}

// The opener's exit status is known only once it ends, which may be long after the
// browser came up; a thread per opened address waits for it so no zombie is left.
void ReapLater(pid_t pid, std::string opener) {
  // The detached thread outlives this call, so it owns copies of the pid and the name and touches
  // nothing of the UrlOpener.
  std::thread([pid, opener = std::move(opener)] {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    spdlog::warn("device: {} failed to open a web address (wait status {})", opener, status);
  }).detach();
}

// The opener gets a clean start: its own session, no blocked signals, default handling of
// the signals a game may ignore or catch, stdin from /dev/null and none of our other files.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    // File actions run in the child in the order they were added. Standard output and error are
    // left as they are, so the opener's messages go where the game's do.
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // A signal ignored by the parent stays ignored across exec, so these have to be reset
    // explicitly.
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGXFSZ}) {
      sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // The mask and the default set stored above take effect only with their flags set here.
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  // A copy would destroy the same spawn objects twice.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

std::string CheckUrl(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxUrlLength) {
    return fmt::format("the address is longer than {} characters", kMaxUrlLength);
  }
  for (char c : url) {
    // The range starts after the space, so spaces are refused too. Bytes from 0x80 up fail whether
    // char is signed (negative, below 0x21) or unsigned (above 0x7e).
    if (c < 0x21 || c > 0x7e) return "the address holds a character that is not printable ASCII";
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return "only http: and https: addresses are opened";
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
    return "the address has no host";
  }
  return {};
}

UrlOpener::UrlOpener(std::filesystem::path opener) : opener_(std::move(opener)) {}

UrlOpenResult UrlOpener::Open(std::string_view url) const {
  if (std::string problem = CheckUrl(url); !problem.empty()) return Failure(std::move(problem));
  // posix_spawn does not search PATH; a relative path would depend on the current directory.
  if (!opener_.is_absolute()) {
    return Failure(fmt::format("the opener '{}' is not an absolute path", opener_.string()));
  }
  if (access(opener_.c_str(), X_OK) != 0) {
    return Failure(
        fmt::format("the opener {} cannot be run: {}", opener_.string(), std::strerror(errno)));
  }
  std::string program = opener_.string();
  // argv needs writable, null-terminated strings, and a string_view promises neither, hence the
  // copies.
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};
  SpawnSetup setup;
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, so the message is made from
  // that result.
  if (int error =
          posix_spawn(&pid, program.c_str(), setup.actions(), setup.attributes(), argv, environ);
      error != 0) {
    return Failure(fmt::format("cannot start {}: {}", program, std::strerror(error)));
  }
  spdlog::info("device: opening {} with {}", address, program);
  ReapLater(pid, program);
  return {true, {}};
}

}  // namespace rc
