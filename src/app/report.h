#pragma once
// The run's JSON report (--report FILE): how the run ended, its frames and
// times, every scene load, the store's contents at exit, and the log lines.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace roadcrew {

/// Writes `report` to `file` through a temporary file and a rename, so a
/// reader never sees half a report. Returns an error line, or empty.
std::string WriteReport(const std::filesystem::path& file, const nlohmann::json& report);

/// The process's memory as the kernel counts it (/proc/self/status), in MiB: resident now
/// and at most, and the resident part in anonymous memory and in mapped files (the
/// libraries); empty where the kernel does not say.
nlohmann::json ProcessMemory();

}  // namespace roadcrew
