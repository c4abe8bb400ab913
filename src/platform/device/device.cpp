/*
 * Reads the model name and memory size from the system and keeps the settings a frame loop
 * consults. The constructor settles model and memory once, preferring a value from the settings.
 * Callers reach the shared object through Device::Current(), which gives the bound device or else
 * a lazily built fallback.
 */
#include "platform/device/device.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>

#include <spdlog/spdlog.h>

namespace rc {
namespace {

constexpr int kMaxFrameRate = 1000;

// A file that cannot be opened gives an empty string, because the failed read leaves `line` as it
// was.
std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string DefaultDeviceModel() {
  const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return std::string(names.sysname) + " " + names.machine;
}

int MeasureSystemMemoryMb() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  // totalram counts units of mem_unit bytes, so both are widened before multiplying: 2097152 units
  // of 4096 bytes give 8192 MiB.
  const unsigned long long bytes = static_cast<unsigned long long>(info.totalram) *
                                   static_cast<unsigned long long>(info.mem_unit);
  return static_cast<int>(bytes / (1024ull * 1024ull));
}

namespace {
// Not owned: a bound device must outlive its binding.
Device* boundDevice = nullptr;
}

void Device::Bind(Device* device) { boundDevice = device; }

Device& Device::Current() {
  if (boundDevice) return *boundDevice;
  static Device fallback;
  return fallback;
}

Device::Device(DeviceSettings settings)
    : model_(settings.model.empty() ? DefaultDeviceModel() : std::move(settings.model)),
      application_id_(std::move(settings.application_id)),
      memory_mb_(settings.memory_mb ? *settings.memory_mb : MeasureSystemMemoryMb()),
      url_opener_(std::move(settings.url_opener)) {}

// A refused value such as 0 or -2 leaves the previous rate in force.
bool Device::SetTargetFrameRate(int frames_per_second) {
  const bool valid = frames_per_second == kPlatformDefaultFrameRate ||
                     (frames_per_second >= 1 && frames_per_second <= kMaxFrameRate);
  if (!valid) {
    spdlog::warn("device: ignored a target frame rate of {} (use -1 or 1 to {})", frames_per_second,
                 kMaxFrameRate);
    return false;
  }
  target_frame_rate_ = frames_per_second;
  return true;
}

}  // namespace rc
