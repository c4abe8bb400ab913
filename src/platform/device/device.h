// platform/device: what the program asks of the machine it runs on.
//
// Device holds the device-wide settings and requests a frame loop reads: system memory,
// device model and application identifier, the screen-sleep choice and target frame rate
// (applied by the window code, so nothing here depends on SDL), the quit request (a flag;
// nothing here ever ends the process), and opening web addresses (url_opener.h). The
// program's folders are in folders.h; the wall clock and culture will sit beside them in
// clock.h and culture.h.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/url_opener.h"

namespace rc {

enum class ScreenSleep {
  kSystemDefault,  // the screen dims and locks as the desktop's settings say
  kNever,          // the window code keeps the screen awake (disables the screen saver)
};

inline constexpr int kPlatformDefaultFrameRate = -1;

struct DeviceSettings {
  std::string model;  // empty: read from the machine (see DefaultDeviceModel)
  std::string application_id = "org.roadcrew.Roadcrew";
  std::optional<int> memory_mb;  // replaces the measured memory size (tests)
  std::filesystem::path url_opener = kDefaultUrlOpener;
};

// "<vendor> <product>" from the firmware tables, else "<kernel> <machine>" from uname.
std::string DefaultDeviceModel();
// Total system memory in megabytes (MiB), from sysinfo(2); 0 when it cannot be read.
int MeasureSystemMemoryMb();

class Device {
 public:
  explicit Device(DeviceSettings settings = {});

  // The device the program runs on, for game code; a default one when none is bound.
  static void Bind(Device* device);
  static Device& Current();

  // Measured once at construction, or the override from the settings. Megabytes (MiB).
  int SystemMemoryMb() const { return memory_mb_; }
  const std::string& Model() const { return model_; }
  const std::string& ApplicationId() const { return application_id_; }

  ScreenSleep screen_sleep() const { return screen_sleep_; }
  void SetScreenSleep(ScreenSleep sleep) { screen_sleep_ = sleep; }

  // Frames per second the frame loop aims for; kPlatformDefaultFrameRate (-1) leaves it to
  // the platform (vsync with a window, as fast as allowed headless).
  int target_frame_rate() const { return target_frame_rate_; }
  // Accepts -1 or 1 to 1000 frames per second; anything else is refused and logged.
  bool SetTargetFrameRate(int frames_per_second);

  // Asks the frame loop to stop after the current frame. Safe from any thread and from a
  // signal handler.
  void Quit() { quit_requested_.store(true); }
  bool QuitRequested() const { return quit_requested_.load(); }

  UrlOpenResult OpenUrl(std::string_view url) const { return url_opener_.Open(url); }

 private:
  std::string model_;
  std::string application_id_;
  int memory_mb_ = 0;
  UrlOpener url_opener_;
  ScreenSleep screen_sleep_ = ScreenSleep::kSystemDefault;
  int target_frame_rate_ = kPlatformDefaultFrameRate;
  std::atomic<bool> quit_requested_{false};
};

}  // namespace rc
