// Device settings and requests.
#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace rc {
namespace {

// Each pass reads a label and a number, and ignore() drops the rest of the line, such as the " kB"
// unit, so the next pass starts on a fresh label. A value of 2097152 kB gives 2048. If the file
// can't be read or the label never turns up, the result is 0, which the caller rejects before
// comparing.
int MemTotalMb() {
  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  long long kilobytes = 0;
  while (meminfo >> label >> kilobytes) {
    if (label == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    meminfo.ignore(256, '\n');
  }
  return 0;
}

TEST(Device, MeasuresTheMachinesMemoryInMegabytes) {
  const int expected = MemTotalMb();
  ASSERT_GT(expected, 0);
  // One megabyte of slack covers a measurement that rounds where the helper truncates.
  EXPECT_NEAR(Device().SystemMemoryMb(), expected, 1);
}

TEST(Device, AMemoryOverrideReplacesTheMeasurement) {
  for (int megabytes : {3072, 3073, 512}) {
    DeviceSettings settings;
    settings.memory_mb = megabytes;
    EXPECT_EQ(Device(settings).SystemMemoryMb(), megabytes);
  }
}

TEST(Device, ModelAndApplicationIdHaveDefaultsAndCanBeSet) {
  const Device plain;
  EXPECT_FALSE(plain.Model().empty());
  EXPECT_EQ(plain.Model(), DefaultDeviceModel());
  EXPECT_FALSE(plain.ApplicationId().empty());

  DeviceSettings settings;
  settings.model = "Test Rig";
  settings.application_id = "org.example.Tests";
  const Device custom(settings);
  EXPECT_EQ(custom.Model(), "Test Rig");
  EXPECT_EQ(custom.ApplicationId(), "org.example.Tests");
}

TEST(Device, TargetFrameRateAcceptsThePlatformDefaultAndSensibleRates) {
  Device device;
  EXPECT_EQ(device.target_frame_rate(), kPlatformDefaultFrameRate);
  EXPECT_TRUE(device.SetTargetFrameRate(60));
  EXPECT_EQ(device.target_frame_rate(), 60);
  // The refused values include both neighbours of the allowed -1, namely 0 and -2. A refused call
  // must also leave the earlier 60 in place.
  for (int refused : {0, -2, 1001}) {
    EXPECT_FALSE(device.SetTargetFrameRate(refused)) << refused;
    EXPECT_EQ(device.target_frame_rate(), 60);
  }
  EXPECT_TRUE(device.SetTargetFrameRate(kPlatformDefaultFrameRate));
  // The literal pins the constant's value to -1.
  EXPECT_EQ(device.target_frame_rate(), -1);
}

TEST(Device, ScreenSleepStartsAtTheSystemDefault) {
  Device device;
  EXPECT_EQ(device.screen_sleep(), ScreenSleep::kSystemDefault);
  device.SetScreenSleep(ScreenSleep::kNever);
  EXPECT_EQ(device.screen_sleep(), ScreenSleep::kNever);
}

TEST(Device, QuitOnlyRaisesTheFlag) {
  Device device;
  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
  // A second request must leave the flag raised, not toggle it.
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
}

}  // namespace
}  // namespace rc
