/*
 * Saves a JSON report by writing a sibling file and renaming it over the target, and reads memory
 * figures from the kernel's text status.
 */
#include "app/report.h"

#include <fstream>
#include <sstream>

namespace roadcrew {

std::string WriteReport(const std::filesystem::path& file, const nlohmann::json& report) {
  std::error_code ec;
  // A failure here is not reported on its own: without the folder, opening the stream below fails
  // and returns the error.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, so the file is complete when it takes
    // its final name.
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return "cannot write the report " + file.string();
    out << report.dump(2) << '\n';
    if (!out.flush()) return "cannot write the report " + file.string();
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) return "cannot write the report " + file.string() + ": " + ec.message();
  return {};
}

nlohmann::json ProcessMemory() {
  static constexpr std::pair<const char*, const char*> kFields[] = {{"VmRSS:", "residentMiB"},
                                                                    {"VmHWM:", "peakResidentMiB"},
                                                                    {"RssAnon:", "anonymousMiB"},
                                                                    {"RssFile:", "fileBackedMiB"}};
  nlohmann::json memory = nlohmann::json::object();
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    for (const auto& [field, name] : kFields) {
      if (line.rfind(field, 0) != 0) continue;
      // Extraction skips the padding and stops before the unit: "VmRSS:  2048 kB" gives 2048,
      // stored as 2.0.
      std::istringstream value(line.substr(std::char_traits<char>::length(field)));
      double kib = 0.0;
      if (value >> kib) memory[name] = kib / 1024.0;
    }
  }
  return memory;
}

}  // namespace roadcrew
