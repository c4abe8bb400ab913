/*
 * Serialises the report to a ".tmp" sibling, then renames it over the target, turning each failed
 * step into an error line.
 */
#include "app/report.h"

#include <fstream>

namespace roadcrew {

std::string WriteReport(const std::filesystem::path& file, const nlohmann::json& report) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename, since Windows refuses to rename an open
    // file.
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return "cannot write the report " + file.string();
    out << report.dump(2) << '\n';
    if (!out.flush()) return "cannot write the report " + file.string();
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) return "cannot write the report " + file.string() + ": " + ec.message();
  return {};
}

}  // namespace roadcrew
