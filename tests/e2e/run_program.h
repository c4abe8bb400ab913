#pragma once
// Runs the roadcrew program as a child process and collects what it printed.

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

/// Runs the program with `args` and extra environment variables; waits for it.
ProgramRun RunProgram(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {});

nlohmann::json ReadJson(const std::filesystem::path& file);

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
