#include "app/log_capture.h"

#include <signal.h>
#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace roadcrew {

// The log file's sink: it holds the formatted lines in memory until Open(), then writes them
// and everything after to the file.
class HeldFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::string Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    try {
      file_.open(file.string(), true);
      file_.write(held_);
    } catch (const spdlog::spdlog_ex& e) {
      held_.clear();
      failed_ = true;  // nothing more is held for a file that will not open
      return "cannot write the log file " + file.string() + ": " + e.what();
    }
    held_.clear();
    open_ = true;
    return {};
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    if (open_) {
      Try([&] { file_.write(line); }, false);
    } else if (!failed_) {
      held_.append(line.data(), line.data() + line.size());
    }
  }
  void flush_() override {
    if (open_) Try([&] { file_.flush(); }, true);
  }

 private:
  // A write that fails (a full disk, a file size limit) is said once on stderr, and once more
  // when the file takes lines again, rather than by the logger's own error line at every flush.
  // Lines are buffered, so only a flush that succeeds shows the file is written again.
  template <typename Write>
  void Try(Write write, bool reachesTheDisk) {
    try {
      write();
    } catch (const spdlog::spdlog_ex& e) {
      if (!writeFailing_)
        std::fprintf(stderr,
                     "The log file %s cannot be written (%s); warnings and errors still go here.\n",
                     file_.filename().c_str(), e.what());
      writeFailing_ = true;
      return;
    }
    if (!reachesTheDisk || !writeFailing_) return;
    std::fprintf(stderr, "The log file %s is written again.\n", file_.filename().c_str());
    writeFailing_ = false;
  }

  spdlog::details::file_helper file_;
  spdlog::memory_buf_t held_;
  bool open_ = false;
  bool failed_ = false;
  bool writeFailing_ = false;
};

namespace {

constexpr auto kFlushInterval = std::chrono::seconds(1);

// roadcrew.log -> roadcrew.1.log -> ... -> roadcrew.<kept>.log; the oldest is replaced.
void RotateLogs(const std::filesystem::path& file, int kept) {
  const std::filesystem::path stem = file.parent_path() / file.stem();
  const std::string extension = file.extension().string();
  auto numbered = [&](int n) {
    return n == 0 ? file
                  : std::filesystem::path(stem.string() + "." + std::to_string(n) + extension);
  };
  std::error_code ignored;  // a log that is not there yet has nothing to move
  for (int n = kept - 1; n >= 0; --n)
    std::filesystem::rename(numbered(n), numbered(n + 1), ignored);
}

// Keeps lines for the report; the report is small, so every line is kept up
// to a generous cap, after which only warnings and errors are.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit CaptureSink(LogCapture& capture) : capture_(capture) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    constexpr size_t kMaxInfoLines = 20000;
    // Only lines below warning level are counted, so warnings do not use up the cap: the 20000th
    // such line is kept and the 20001st dropped. CountAtLeast stays exact for "warning" and above.
    if (msg.level < spdlog::level::warn && ++count_ > kMaxInfoLines) return;
    const auto level = spdlog::level::to_string_view(msg.level);
    capture_.Add({std::string(level.data(), level.size()),
                  std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  LogCapture& capture_;
  size_t count_ = 0;
};

// Filled in advance, since a signal handler must not allocate memory or format text.
char crashMessage[1024];
size_t crashMessageLength = 0;

// Restores the default action and raises the signal again, so the process still ends by that
// signal.
void OnCrash(int signal) {
  // Only async-signal-safe calls here.
  if (crashMessageLength > 0) {
    ssize_t ignored = ::write(STDERR_FILENO, crashMessage, crashMessageLength);
    (void)ignored;
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void LogCapture::Install() {
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  console->set_level(spdlog::level::warn);
  sinks.push_back(console);
  sinks.push_back(std::make_shared<CaptureSink>(*this));
  fileSink_ = std::make_shared<HeldFileSink>();
  sinks.push_back(fileSink_);
  auto logger = std::make_shared<spdlog::logger>("roadcrew", sinks.begin(), sinks.end());
  auto quiet = std::make_shared<spdlog::logger>("roadcrew-quiet", sinks.begin() + 1, sinks.end());
  quiet->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  quietLogger_ = quiet;
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  logger->set_level(spdlog::level::info);
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  spdlog::flush_every(kFlushInterval);
}

std::string LogCapture::AttachFile(const std::filesystem::path& logFile) {
  RotateLogs(logFile, kKeptLogs);
  std::string error = fileSink_->Open(logFile);
  if (error.empty()) logFile_ = logFile;
  return error;
}

void LogCapture::LogQuietly(const std::string& level, const std::string& text) {
  if (!quietLogger_) return;
  quietLogger_->log(spdlog::level::from_str(level), text);
}

void LogCapture::Add(LogLine line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int LogCapture::CountAtLeast(const std::string& level) const {
  const auto threshold = spdlog::level::from_str(level);
  std::lock_guard lock(mutex_);
  int n = 0;
  // With "error" as the level, one line each of info, warning, error and critical gives 2.
  for (const auto& line : lines_) n += spdlog::level::from_str(line.level) >= threshold;
  return n;
}

void InstallCrashNotice(const std::filesystem::path& logFile) {
  const std::string text = "Roadcrew stopped unexpectedly; the log is in " +
                           (logFile.empty() ? std::string("(no log file)") : logFile.string()) +
                           "\n";
  // Text beyond 1024 bytes is cut off. No terminator is stored, because the handler writes by
  // length.
  crashMessageLength = std::min(text.size(), sizeof(crashMessage));
  std::memcpy(crashMessage, text.data(), crashMessageLength);
  for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(s, OnCrash);
}

}  // namespace roadcrew
