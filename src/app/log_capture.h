#pragma once
// Logging for the program: plain lines on stderr and in a log file in the
// state folder, and every line kept in memory for the run's report.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  std::filesystem::path logFile_;
};

/// Prints "Roadcrew stopped unexpectedly; the log is in <file>" on a crash.
void InstallCrashNotice(const std::filesystem::path& logFile);

}  // namespace roadcrew
