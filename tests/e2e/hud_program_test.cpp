// The gameplay interface in the program as a player starts it: after the
// splash the gameplay scene opens behind its loading overlay and shows the
// in-game main menu three seconds later, with the privacy notice on the very
// first run, and nothing in the run logs an error.

#include <gtest/gtest.h>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

/// Seconds of the run's simulated clock at the first raise of `name`, or -1.
double FirstRaise(const nlohmann::json& report, const std::string& name) {
  for (const auto& e : report["events"]) {
    if (e["event"] == name) return e["realSeconds"].get<double>();
  }
  return -1.0;
}

TEST(HudProgram, TheGameplaySceneOpensOnItsMenuThreeSecondsAfterItLoads) {
  TempDir dir;
  const auto report = dir / "r.json";
  ProgramRun run = RunProgram({"--headless", "--data-dir", dir.path().string(), "--seconds", "9",
                               "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto r = ReadJson(report);
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["outcome"], "ok");
  EXPECT_EQ(r["errorsLogged"], 0) << r["log"].dump(1);

  double loaded = -1.0;
  for (const auto& load : r["sceneLoads"]) {
    if (load["scene"] == "Gameplay") loaded = load["loadedRealSeconds"].get<double>();
  }
  ASSERT_GT(loaded, 0.0);
  EXPECT_NEAR(FirstRaise(r, "GameManager.OnMenuOpened") - loaded, 3.0, 0.05);
  EXPECT_LT(FirstRaise(r, "GameplayUIController.OnPlayClicked"), 0.0) << "nobody pressed Play";
  EXPECT_EQ(r["store"]["privacyPolicyShown"]["value"], 1) << "the notice was shown";
  EXPECT_EQ(r["store"]["comingFromSpash"]["value"], 0) << "the menu camera took over";
}

}  // namespace
}  // namespace roadcrew::test
