// The program's ads as a headless run shows them: both networks start from
// the boot scene, the splash's app-open ad is shown and paid for, and with no
// fill the game runs on, retrying, with nothing paid.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/run_program.h"

namespace roadcrew::test {
namespace {

// Runs the whole program headless for twelve seconds in a fresh data folder, then judges it from
// what it leaves behind: the JSON report with its log, and the Firebase event file. The two tests
// differ only in the ad fill setting. ReadText gives the event file as one string, empty if it
// cannot be opened, and LogHas searches the report's log.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A match anywhere inside an entry counts, so callers pass only the fixed part of a message.
bool LogHas(const nlohmann::json& report, const std::string& text) {
  for (const auto& line : report["log"]) {
    if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(ProgramAds, BothNetworksStartAndTheSplashsAppOpenAdIsPaidFor) {
  TempDir dir;
  const auto report = dir / "r.json";
  ProgramRun run = RunProgram({"--headless", "--data-dir", dir.path().string(), "--seconds", "12",
                               "--report", report.string()});
  // Stops here on a failed run, since the report and event file mean little without a finished
  // one.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto r = ReadJson(report);
  EXPECT_EQ(r["outcome"], "ok");
  EXPECT_EQ(r["errorsLogged"], 0);
  for (const char* line : {"MAX SDK Initialized", "Interstitial loaded", "Rewarded ad loaded",
                           "HandleInterstitialLoaded event received."}) {
    EXPECT_TRUE(LogHas(r, line)) << line;
  }
  const std::string firebase = ReadText(dir / "analytics-firebase.jsonl");
  // The quotes are part of the search, so a longer event name containing these words does not
  // match.
  EXPECT_NE(firebase.find("\"ad_impression\""), std::string::npos) << firebase;
  EXPECT_NE(firebase.find("APPOPEN"), std::string::npos);
  // The interstitial was loaded but not shown, so its unit id must not appear among the paid
  // impressions.
  EXPECT_EQ(firebase.find("f16947ccf25ec84d"), std::string::npos) << "no interstitial was shown";
}

TEST(ProgramAds, WithNoFillTheGameRunsOnRetryingAndNothingIsPaid) {
  TempDir dir;
  const auto report = dir / "r.json";
  ProgramRun run = RunProgram({"--headless", "--data-dir", dir.path().string(), "--seconds", "12",
                               "--ad-fill", "never", "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto r = ReadJson(report);
  EXPECT_EQ(r["outcome"], "ok");
  EXPECT_TRUE(LogHas(r, "Interstitial failed to load with error code: 204"));
  EXPECT_FALSE(LogHas(r, "f16947ccf25ec84d")) << "ad unit ids are logged masked";
  const std::string firebase = ReadText(dir / "analytics-firebase.jsonl");
  // Paid MAX impressions carry this platform name, so one search rules them out for every ad
  // format.
  EXPECT_EQ(firebase.find("AppLovin"), std::string::npos) << "nothing shown, nothing paid";
}

}  // namespace
}  // namespace roadcrew::test
