/*
 * Spawns a child process with its standard output and error redirected to two files; the waiting
 * calls also reap it and hand back its exit code and both texts. Waiting and non-waiting paths all
 * end in StartCommand, so environment, redirection and failure to start are handled in one place.
 * A caller that starts a child without waiting receives only the pid and has to reap the child
 * itself. The remaining helpers read text, JSON reports and the level list, and keep a run's files
 * in a temporary folder.
 */
#include "e2e/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

extern char** environ;

namespace roadcrew::test {

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// This process's environment with `env` laid over it, as "NAME=value" entries.
std::vector<std::string> Environment(const std::map<std::string, std::string>& env) {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // An inherited entry is dropped when `env` names it, so the override has no rival: if `env`
    // sets LP_NUM_THREADS, an inherited "LP_NUM_THREADS=8" is cut to its name, found and left out.
    if (!env.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
  }
  for (const auto& [k, v] : env) entries.push_back(k + "=" + v);
  return entries;
}

/// The null-terminated pointer array execve wants, over `strings`.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // These pointers lead into the caller's strings, so `strings` must outlive the array and stay
  // unchanged while it is in use.
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

pid_t StartProgram(const std::vector<std::string>& args, const std::filesystem::path& logDir,
                   const std::map<std::string, std::string>& env,
                   const std::vector<std::string>& wrapper) {
  std::vector<std::string> command = wrapper;
  command.push_back(RC_PROGRAM);
  command.insert(command.end(), args.begin(), args.end());
  return StartCommand(command, logDir, env);
}

pid_t StartCommand(const std::vector<std::string>& command, const std::filesystem::path& logDir,
                   const std::map<std::string, std::string>& env) {
  const std::string outPath = (logDir / "out").string();
  const std::string errPath = (logDir / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<std::string> argStrings = command;
  std::vector<std::string> envStrings = Environment(env);
  std::vector<char*> argv = Pointers(argStrings);
  std::vector<char*> envp = Pointers(envStrings);
  pid_t pid = -1;
  // posix_spawn does not search PATH, hence the absolute path at the front of a command. After a
  // failure the pid it leaves is not dependable, so -1 is put back.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Raised(const nlohmann::json& report, const std::string& name) {
  int count = 0;
  for (const auto& e : report["events"]) count += e["event"] == name;
  return count;
}

std::map<std::string, std::string> OffscreenEnvironment() {
  return {{"SDL_VIDEODRIVER", "offscreen"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"LP_NUM_THREADS", "2"},
          {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};
}

ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env,
                      const std::vector<std::string>& wrapper) {
  std::vector<std::string> command = wrapper;
  command.push_back(RC_PROGRAM);
  command.insert(command.end(), args.begin(), args.end());
  return RunCommand(command, env);
}

ProgramRun RunCommand(const std::vector<std::string>& command,
                      const std::map<std::string, std::string>& env) {
  TempDir io;
  ProgramRun run;
  const pid_t pid = StartCommand(command, io.path(), env);
  if (pid < 0) return run;
  int status = 0;
  // The output files are complete only once the child has ended, so the wait comes before the
  // reads.
  waitpid(pid, &status, 0);
  // A child ended by a signal reports 128 plus the signal's number, as shells do: SIGKILL, 9,
  // gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadFile(io / "out");
  run.err = ReadFile(io / "err");
  return run;
}

std::string FileText(const std::filesystem::path& file) {
  return ReadFile(file);
}

bool WaitForFileText(const std::filesystem::path& file, const std::string& text,
                     std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // The file is read before the clock is checked, so even a zero `bound` gets one look. An empty
  // `text` is found at once, even if the file is missing.
  while (ReadFile(file).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::vector<std::string> LevelList() {
  const nlohmann::json world =
      ReadJson(std::filesystem::path(RC_SOURCE_DIR) / "content/gameplay/world.json");
  std::vector<std::string> levels;
  std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (auto it = j.find("allLevels"); it != j.end() && it->is_array()) {
        for (const auto& name : *it) levels.push_back(name.get<std::string>());
        // Nothing below an object that holds the list is searched, but its siblings still are.
        return;
      }
      for (const auto& [key, value] : j.items()) find(value);
    } else if (j.is_array()) {
      for (const auto& value : j) find(value);
    }
  };
  // If the world could not be parsed, `world` is neither object nor array and the list stays
  // empty.
  find(world);
  return levels;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, bad or missing input gives a discarded value, for which
  // is_object() is false.
  return nlohmann::json::parse(in, nullptr, false);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rc-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable string.
  path_ = ::mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace roadcrew::test
