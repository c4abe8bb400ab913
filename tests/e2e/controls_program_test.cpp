// The controls page as a player uses it: Accelerate rebound to O on the pause's settings, the
// car driven with O, and a second launch on the same data folder that still drives with O.

#include <gtest/gtest.h>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

std::string Scenario(const std::string& name) {
  return (std::filesystem::path(RC_SOURCE_DIR) / "tests/scenarios" / name).string();
}

TEST(Controls, AccelerateReboundOnTheControlsPageDrivesNowAndAtTheNextLaunch) {
  TempDir data;
  const std::vector<std::string> common = {"--headless", "--data-dir", data.path().string(),
                                           "--level", "TownStreets"};
  std::vector<std::string> first = common;
  first.insert(first.end(), {"--script", Scenario("rebind_accelerate.txt")});
  ProgramRun rebound = RunProgram(first);
  ASSERT_EQ(rebound.exitCode, 0) << rebound.err;

  const nlohmann::json stored = ReadJson(data / "config" / "controls.json");
  ASSERT_TRUE(stored.is_object()) << FileText(data / "config" / "controls.json");
  EXPECT_EQ(stored["actions"]["accelerate"]["keys"], nlohmann::json::array({"O"}));
  EXPECT_EQ(stored["actions"]["brake"]["keys"], nlohmann::json::array({"S", "Down"}));

  std::vector<std::string> second = common;
  second.insert(second.end(), {"--script", Scenario("drive_with_the_rebound_key.txt")});
  ProgramRun again = RunProgram(second);
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

}  // namespace
}  // namespace roadcrew::test
