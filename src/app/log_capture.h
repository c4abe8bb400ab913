#pragma once
// Logging for the program: every line in a log file in the state folder and
// kept in memory for the run's report; warnings and errors also on stderr.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spdlog {
class logger;
}

namespace roadcrew {

struct LogLine {
  std::string level;  // "info", "warning", "error", ...
  std::string text;
};

class LogCapture {
 public:
  /// Installs the sinks; `logFile` may be empty (no file). Returns an error
  /// line when the log file cannot be opened (logging then goes to stderr only).
  std::string Install(const std::filesystem::path& logFile);
  std::vector<LogLine> Lines() const;
  int CountAtLeast(const std::string& level) const;
  const std::filesystem::path& LogFile() const { return logFile_; }

  void Add(LogLine line);
  /// Logs to the file and the report but not to stderr (for a line the program
  /// prints itself).
  void LogQuietly(const std::string& level, const std::string& text);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  std::filesystem::path logFile_;
  std::shared_ptr<spdlog::logger> quietLogger_;
};

/// Prints "Roadcrew stopped unexpectedly; the log is in <file>" on a crash.
void InstallCrashNotice(const std::filesystem::path& logFile);

}  // namespace roadcrew
