// The log file on a disk that fills: the player's terminal gets one line saying the log cannot
// be written and one when it can again, not a line at every flush, and the file takes the
// lines logged once there is room.

#include "app/log_capture.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/store/temp_folder.h"

namespace roadcrew::test {
namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// In a child process (the file size limit is the child's alone): the log file is held to a
// few kilobytes while many lines are logged and flushed, then the limit is lifted.
[[noreturn]] void LogIntoAFullFile(const std::filesystem::path& file, int errFd) {
  ::dup2(errFd, STDERR_FILENO);
  LogCapture capture;
  capture.Install();
  if (!capture.AttachFile(file).empty()) ::_exit(10);
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  rlimit small = limit;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const std::string filler(120, 'x');
  for (int i = 0; i < 200; ++i) {
    spdlog::info("line {} {}", i, filler);
    spdlog::default_logger()->flush();
  }
  ::setrlimit(RLIMIT_FSIZE, &limit);
  spdlog::info("room again");
  spdlog::default_logger()->flush();
  spdlog::shutdown();
  ::_exit(0);
}

TEST(LogFile, AFullDiskIsSaidOnceAndTheFileTakesLinesAgainWhenThereIsRoom) {
  rc::testing::TempFolder dir;
  const auto file = dir / "roadcrew.log";
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipeFds[0]);
    LogIntoAFullFile(file, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;

  EXPECT_EQ(Count(err, "cannot be written"), 1) << err;
  EXPECT_EQ(Count(err, "is written again"), 1) << err;
  EXPECT_EQ(Count(err, "LOG ERROR"), 0) << "the logger's own error lines: " << err;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("room again"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace roadcrew::test
