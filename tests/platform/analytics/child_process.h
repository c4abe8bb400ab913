#pragma once
// Runs the analytics child program, reads what it reports, and kills it with SIGKILL.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace rc::test {

struct ChildRun {
  std::string output;   // what it wrote to stdout before it ended
  bool exited = false;  // ended by itself (not killed)
  int exit_code = -1;
};

/// Runs the child with `args`; kills it `lifetime` after its first output (so a slow
/// start, as under sanitizers, does not eat the time) unless it ends first.
inline ChildRun RunChild(const std::vector<std::string>& args, std::chrono::microseconds lifetime) {
  constexpr auto kStartBound = std::chrono::seconds(20);
  ChildRun run;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::string program = RC_ANALYTICS_CHILD;
  std::vector<std::string> storage = args;
  std::vector<char*> argv = {program.data()};
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (error != 0) {
    ::close(fds[0]);
    return run;
  }
  auto deadline = std::chrono::steady_clock::now() + kStartBound;
  bool started = false;
  bool open = true;
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) break;
    pollfd waiting{.fd = fds[0], .events = POLLIN, .revents = 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
    if (n <= 0) open = false;
    if (n > 0) run.output.append(buffer, static_cast<std::size_t>(n));
    if (n > 0 && !started) {
      started = true;
      deadline = std::chrono::steady_clock::now() + lifetime;
    }
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Reports written just before the kill are still in the pipe.
  char buffer[4096];
  ssize_t n = 0;
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  while ((n = ::read(fds[0], buffer, sizeof(buffer))) > 0) {
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  run.exited = WIFEXITED(status);
  run.exit_code = run.exited ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace rc::test
