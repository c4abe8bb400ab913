#pragma once
// Logging for the program: every line in a log file in the state folder and
// kept in memory for the run's report; warnings and errors also on stderr.
//
// The file is opened only once the program holds the store's lock (AttachFile), so a second
// copy that the lock refuses never touches the log of the copy that runs; lines logged
// before then are kept and written first. Opening it keeps the logs of earlier runs:
// roadcrew.log becomes roadcrew.1.log, roadcrew.1.log roadcrew.2.log, and so on up to
// kKeptLogs. The file is flushed at least once a second and at every warning, so a killed
// run leaves its last second of lines at most unwritten. A file that cannot be written (a full
// disk) is said once on stderr, and once more when it takes lines again.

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
  /// Logs of earlier runs kept beside the current one.
  static constexpr int kKeptLogs = 5;

  /// Installs the sinks: stderr and the report now, the file once attached.
  void Install();
  /// Rotates the earlier logs and opens `logFile`, writing the lines logged so far. Returns
  /// an error line when it cannot be opened (logging then goes to stderr only).
  std::string AttachFile(const std::filesystem::path& logFile);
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
  std::shared_ptr<class HeldFileSink> fileSink_;
};

/// Prints "Roadcrew stopped unexpectedly; the log is in <file>" on a crash.
void InstallCrashNotice(const std::filesystem::path& logFile);

}  // namespace roadcrew
