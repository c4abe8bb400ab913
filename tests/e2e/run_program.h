#pragma once
// Runs the roadcrew program as a child process and collects what it printed.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace roadcrew::test {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs the program with `args` and extra environment variables and waits for it. A
/// `wrapper` (an absolute path and its arguments) runs the program under another command.
ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {},
                      const std::vector<std::string>& wrapper = {});

/// Starts the program with `args` without waiting for it, its output going to the files
/// "out" and "err" in `logDir`; the child's pid, or -1 when it could not be started.
pid_t StartProgram(const std::vector<std::string>& args, const std::filesystem::path& logDir,
                   const std::map<std::string, std::string>& env = {},
                   const std::vector<std::string>& wrapper = {});

/// Runs `command` (an absolute path and its arguments) as RunProgram runs the program.
ProgramRun RunCommand(const std::vector<std::string>& command,
                      const std::map<std::string, std::string>& env = {});
/// Starts `command` as StartProgram starts the program.
pid_t StartCommand(const std::vector<std::string>& command, const std::filesystem::path& logDir,
                   const std::map<std::string, std::string>& env = {});

/// The environment of an offscreen run: SDL's offscreen video and silent audio, llvmpipe held
/// to two raster threads as on a small machine, and no leak checks — the GL driver leaves a few
/// allocations of its own behind after the program has unloaded it, where a sanitizer build
/// can no longer tell them by module; leak checks of the program stay with its headless runs.
std::map<std::string, std::string> OffscreenEnvironment();

nlohmann::json ReadJson(const std::filesystem::path& file);
/// The whole file as text; empty when it cannot be read.
std::string FileText(const std::filesystem::path& file);
/// Waits until `file` holds `text`, looking every few milliseconds, for at most `bound`.
bool WaitForFileText(const std::filesystem::path& file, const std::string& text,
                     std::chrono::milliseconds bound);

/// The level list as the game manager in the gameplay world holds it: a placeholder at
/// entry 0, then the levels to play.
std::vector<std::string> LevelList();

/// How many times a run's report records the game event `name`.
int Raised(const nlohmann::json& report, const std::string& name);

/// A fresh temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace roadcrew::test
