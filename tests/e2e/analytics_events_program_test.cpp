// The game's analytics as the running program sends them. Each row of the table plays a
// scenario (tests/scenarios/analytics/) on simulated ad networks scripted by the row, then
// reads the program's durable queues (analytics-firebase.jsonl and
// analytics-gameanalytics.jsonl in its data folder): the events the row names must be
// there with their parameters exactly, in the row's order within each service, and where a
// row says "right after", next to each other in the run's log, which writes every event
// of both services as it is sent. Rows marked offline run the program in a network
// namespace of its own, where the device reports no network at all.
//
// The last test kills the program with SIGKILL while an upload to a test endpoint on
// 127.0.0.1 is in flight, and checks that a restart brings every event the killed run had
// logged to the endpoint exactly once, acknowledged or resent under its own id.

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_program.h"
#include "platform/net/test_server.h"
#include "platform/store/store.h"

namespace roadcrew::test {
namespace {

using nlohmann::json;

constexpr const char* kUnshare = "/usr/bin/unshare";

// Ad unit ids of the boot scene.
constexpr const char* kMaxInterstitial = "f16947ccf25ec84d";
constexpr const char* kMaxRewarded = "8dbc74254770f589";
constexpr const char* kMaxBanner = "04dba41ecccc3fc1";
constexpr const char* kMaxMRec = "626e53a13043b026";
constexpr const char* kMaxAppOpen = "c48bbf33feff9243";
constexpr const char* kAdMobInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kAdMobRewarded = "ca-app-pub-3940256099942544/5224354917";

enum class Service { Firebase, GameAnalytics };

/// A parameter as the queue keeps it; the value "#" stands for any number.
struct Param {
  std::string name;
  std::string value;
};

struct Expected {
  Service service;
  std::string name;
  std::vector<Param> params;
  bool rightAfter = false;  // next to the row's previous event in the run's log
};

Expected Fb(std::string name) {
  return {Service::Firebase, std::move(name), {}};
}
Expected Progression(const char* status, const std::string& level) {
  return {Service::GameAnalytics, "progression", {{"status", status}, {"progression01", level}}};
}
Expected Ad(const char* action, const char* type, const char* sdk, const char* placement) {
  return {Service::GameAnalytics,
          "ad",
          {{"action", action}, {"type", type}, {"sdkName", sdk}, {"placement", placement}}};
}
Expected Impression(const char* platform, const char* source, const char* unit,
                    const char* format) {
  return {Service::Firebase,
          "ad_impression",
          {{"ad_platform", platform},
           {"ad_source", source},
           {"ad_unit_name", unit},
           {"ad_format", format},
           {"value", "#"},
           {"currency", "USD"}}};
}
Expected MaxImpression(const char* unit, const char* format) {
  return Impression("AppLovin", "AppLovin", unit, format);
}
Expected AdMobImpression(const char* unit, const char* format) {
  return Impression("admob", "admob", unit, format);
}
Expected After(Expected e) {
  e.rightAfter = true;
  return e;
}

/// What the device says of the network, as the game asks it: some interface other than
/// loopback up and running with an address.
bool MachineHasNetwork() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* e = list; e && !found; e = e->ifa_next) {
    if (!e->ifa_addr) continue;
    const int family = e->ifa_addr->sa_family;
    found = (family == AF_INET || family == AF_INET6) && (e->ifa_flags & IFF_UP) &&
            (e->ifa_flags & IFF_RUNNING) && !(e->ifa_flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return found;
}

std::string Reachability(bool offline) {
  return offline || !MachineHasNetwork() ? "No_Internet" : "Internet";
}

struct EventCase {
  const char* name;
  const char* script;  // in tests/scenarios/analytics/
  std::vector<std::string> args;
  std::vector<Expected> events;   // in this order
  std::vector<std::string> once;  // Firebase events sent exactly once
  int grants = 0;                 // rewards paid (Data_Qn.RewardedAdShown raised)
  bool offline = false;
};

std::vector<EventCase> Cases() {
  const std::string net = Reachability(false);
  const std::string offline = Reachability(true);
  const auto rewarded = [](const char* grant) {
    return std::vector<Expected>{MaxImpression(kMaxRewarded, "REWARDED"), Fb("Max_Rewarded_Show"),
                                 After(Ad("Show", "RewardedVideo", "Max", "Max_Rewarded")),
                                 Fb(grant)};
  };
  const auto join = [](std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::string fuel = std::string(RC_SOURCE_DIR) + "/tests/scenarios/analytics/use_fuel.json";
  // The levels the scripts are written for, by their number in the campaign.
  const auto numberOf = [](const std::string& level) {
    const std::vector<std::string> levels = LevelList();
    const auto at = std::find(levels.begin(), levels.end(), level);
    return std::to_string(at - levels.begin());
  };
  const std::string town = numberOf("levels/TownStreets");
  const std::string delivery = numberOf("levels/TownDelivery");
  // clang-format off
  return {
      {"LevelStart", "level_start.txt", {"--level", "TownDelivery"},
       {MaxImpression(kMaxAppOpen, "APPOPEN"), Progression("Start", "Level" + delivery),
        After(Fb("StartLevel_" + delivery)), MaxImpression(kMaxBanner, "BANNER")},
       {"StartLevel_" + delivery}},
      {"LevelComplete", "level_complete.txt", {"--level", "TownStreets"},
       {Progression("Start", "Level" + town), After(Fb("StartLevel_" + town)),
        Progression("Complete", "Level" + town), After(Fb("CompleteLevel_" + town)),
        MaxImpression(kMaxMRec, "MREC")},
       {"CompleteLevel_" + town}},
      {"LevelFail", "level_fail.txt", {"--level", "TownStreets"},
       {Progression("Start", "Level" + town), After(Fb("StartLevel_" + town)),
        Progression("Fail", "Level" + town), After(Fb("FailLevel_" + town)), MaxImpression(kMaxMRec, "MREC"),
        MaxImpression(kMaxInterstitial, "INTER"), Fb("Max_Interstitial_Show"),
        After(Ad("Show", "Interstitial", "Max", "Max_Interstitial"))},
       {"FailLevel_" + town, "Max_Interstitial_Show"}},
      {"RewardKind1DoubleScore", "reward_double_score.txt", {"--level", "TownStreets"},
       join({Fb("CompleteLevel_" + town)}, rewarded("Rewarded_DoubleScore_LevelComplete")),
       {"Rewarded_DoubleScore_LevelComplete"}, 1},
      {"RewardKind2Fuel", "reward_fuel.txt", {"--level", "TownStreets", "--remote-config", fuel},
       rewarded("Get_Fuel_Rewarded_Watched"), {"Get_Fuel_Rewarded_Watched"}, 1},
      {"RewardKind3DoubleReward", "reward_double_reward.txt", {},
       join(rewarded("Rewarded_GetCoins"), rewarded("Rewarded_Double_Reward")),
       {"Rewarded_GetCoins", "Rewarded_Double_Reward"}, 2},
      {"RewardKind4SpinWheel", "reward_spin_wheel.txt", {},
       rewarded("Rewarded_SpinWheel"), {"Rewarded_SpinWheel"}, 1},
      {"RewardKind5Coins", "reward_coins.txt", {},
       rewarded("Rewarded_GetCoins"), {"Rewarded_GetCoins"}, 1},
      {"InterstitialShown", "exit_interstitial.txt", {},
       {MaxImpression(kMaxInterstitial, "INTER"), Fb("Max_Interstitial_Show"),
        After(Ad("Show", "Interstitial", "Max", "Max_Interstitial"))},
       {"Max_Interstitial_Show"}},
      {"NoInterstitial", "exit_interstitial.txt", {"--ad-fill", "never"},
       {Fb("No_Interstitial_Avaliable_" + net),
        After(Ad("FailedShow", "Interstitial", "Admob", "Interstitial_Failed"))},
       {"No_Interstitial_Avaliable_" + net}},
      {"NoInterstitialOffline", "exit_interstitial.txt", {"--ad-fill", "never"},
       {Fb("No_Interstitial_Avaliable_" + offline),
        After(Ad("FailedShow", "Interstitial", "Admob", "Interstitial_Failed"))},
       {"No_Interstitial_Avaliable_" + offline}, 0, true},
      {"NoRewarded", "reward_coins.txt", {"--ad-fill", "never"},
       {Fb("No_Rewarded_Avaliable_" + net),
        After(Ad("FailedShow", "RewardedVideo", "Admob", "Rewarded_Failed"))},
       {"No_Rewarded_Avaliable_" + net}},
      {"NoRewardedOffline", "reward_coins.txt", {"--ad-fill", "never"},
       {Fb("No_Rewarded_Avaliable_" + offline),
        After(Ad("FailedShow", "RewardedVideo", "Admob", "Rewarded_Failed"))},
       {"No_Rewarded_Avaliable_" + offline}, 0, true},
      {"RewardedByMaxInterstitial", "reward_substitute.txt", {"--fallback-ads", "fill=never"},
       join(rewarded("Rewarded_GetCoins"),
            {MaxImpression(kMaxInterstitial, "INTER"),
             Ad("Show", "RewardedVideo", "Max", "Max_Rewarded_Interstitial"),
             After(Fb("Rewarded_Max_Interstitial_Show")), Fb("Rewarded_Double_Reward")}),
       {"Rewarded_Max_Interstitial_Show", "Rewarded_Double_Reward"}, 2},
      {"AdMobRewardedAndItsInterstitialStandIn", "reward_substitute.txt", {"--ads", "fill=never"},
       {Fb("Rewarded_Admob_Show"), AdMobImpression(kAdMobRewarded, "AdMob"),
        Ad("RewardReceived", "RewardedVideo", "Admob", "AdMob"),
        Fb("Rewarded_VideoInterstitial_Done"), After(Fb("Rewarded_GetCoins")),
        Ad("Show", "RewardedVideo", "Admob", "Simple_Admob_inter_rewarded"),
        After(Fb("Simple_Interstitial_Show")),
        AdMobImpression(kAdMobInterstitial, "Simple_Admob_Interstitial"),
        Fb("Rewarded_VideoInterstitial_Done"), After(Fb("Rewarded_Double_Reward"))},
       {"Rewarded_Admob_Show", "Simple_Interstitial_Show", "Rewarded_Double_Reward"}, 2},
      {"AdMobInterstitial", "exit_interstitial.txt", {"--ads", "fill=never"},
       {Ad("Show", "Interstitial", "Admob", "Simple_Interstitial"),
        After(Fb("Simple_Interstitial_Show")),
        AdMobImpression(kAdMobInterstitial, "Simple_Admob_Interstitial")},
       {"Simple_Interstitial_Show"}},
  };
  // clang-format on
}

std::string ScriptPath(const char* name) {
  return std::string(RC_SOURCE_DIR) + "/tests/scenarios/analytics/" + name;
}

/// A store as a returning player leaves it: the privacy notice seen.
void PrepareStore(const std::filesystem::path& dataDir) {
  rc::StoreOpenResult opened = rc::Store::Open(dataDir / "store.db");
  ASSERT_TRUE(opened.store) << opened.error;
  opened.store->SetInt("privacyPolicyShown", 1);
}

/// The events of a queue file, oldest first (its first line is the queue's header).
std::vector<json> Queue(const std::filesystem::path& file) {
  std::vector<json> events;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    json event = json::parse(line, nullptr, false);
    if (!event.is_discarded()) events.push_back(std::move(event));
  }
  return events;
}

std::string ParamText(const json& param) {
  if (param.contains("text")) return param["text"];
  return "#";
}

bool Matches(const json& event, const Expected& e) {
  if (event["name"] != e.name || event["params"].size() != e.params.size()) return false;
  for (size_t i = 0; i < e.params.size(); ++i) {
    const json& p = event["params"][i];
    if (p["name"] != e.params[i].name || ParamText(p) != e.params[i].value) return false;
    if (e.params[i].value == "#" && !p["number"].is_number()) return false;
  }
  return true;
}

std::string Describe(const json& event) {
  std::string text = event["name"].get<std::string>();
  for (const json& p : event["params"]) {
    text += " " + p["name"].get<std::string>() + "=" +
            (p.contains("text") ? p["text"].get<std::string>() : p["number"].dump());
  }
  return text;
}

std::string Describe(const Expected& e) {
  std::string text = e.name;
  for (const Param& p : e.params) text += " " + p.name + "=" + p.value;
  return text;
}

/// The line the program logs when it sends `e`; empty for events sent with a parameter
/// list, which the Firebase console does not show.
std::string LogLine(const Expected& e) {
  if (e.service == Service::Firebase) return e.params.empty() ? "True " + e.name : "";
  std::string line = "GameAnalytics: " + e.name;
  for (const Param& p : e.params) line += " " + p.value;
  return line;
}

/// The analytics lines of a report's log, in order.
std::vector<std::string> AnalyticsLog(const json& report) {
  std::vector<std::string> lines;
  for (const json& entry : report["log"]) {
    const std::string text = entry["text"];
    if (text.rfind("True ", 0) == 0 || text.rfind("False ", 0) == 0 ||
        text.rfind("GameAnalytics: ", 0) == 0) {
      lines.push_back(text);
    }
  }
  return lines;
}

/// Runs the program in a network namespace of its own, which has no interface up.
ProgramRun RunOffline(const std::vector<std::string>& args) {
  return RunProgram(args, {}, {kUnshare, "-n"});
}

bool CanRunOffline() {
  return ::access(kUnshare, X_OK) == 0 && RunOffline({"--help"}).exitCode == 0;
}

class AnalyticsEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(AnalyticsEvents, TheScenarioLeavesItsEventsInTheQueues) {
  const EventCase& c = GetParam();
  if (c.offline && !CanRunOffline()) GTEST_SKIP() << "no network namespace can be made here";
  TempDir dir;
  PrepareStore(dir.path());
  const auto reportFile = dir / "r.json";
  std::vector<std::string> args = {"--headless",       "--data-dir",         dir.path().string(),
                                   "--script",         ScriptPath(c.script), "--report",
                                   reportFile.string()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProgramRun run = c.offline ? RunOffline(args) : RunProgram(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json report = ReadJson(reportFile);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["outcome"], "passed");
  EXPECT_EQ(report["errorsLogged"], 0);

  const std::map<Service, std::vector<json>> queues = {
      {Service::Firebase, Queue(dir / "analytics-firebase.jsonl")},
      {Service::GameAnalytics, Queue(dir / "analytics-gameanalytics.jsonl")}};
  const auto dump = [&](Service s) {
    std::string text;
    for (const json& e : queues.at(s)) text += "\n  " + Describe(e);
    return text;
  };
  const std::vector<std::string> log = AnalyticsLog(report);
  std::map<Service, size_t> next = {{Service::Firebase, 0}, {Service::GameAnalytics, 0}};
  size_t nextLine = 0;
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t previousLine = kNone;  // the log line of the row's previous event
  for (const Expected& e : c.events) {
    SCOPED_TRACE(Describe(e));
    const std::vector<json>& queue = queues.at(e.service);
    size_t i = next[e.service];
    while (i < queue.size() && !Matches(queue[i], e)) ++i;
    ASSERT_LT(i, queue.size()) << "not in its queue after the events before it:" << dump(e.service);
    next[e.service] = i + 1;

    const std::string line = LogLine(e);
    if (line.empty()) {
      EXPECT_FALSE(e.rightAfter) << "a row can only follow an event the log shows";
      previousLine = kNone;
      continue;
    }
    size_t at = nextLine;
    while (at < log.size() && log[at] != line) ++at;
    ASSERT_LT(at, log.size()) << "not in the log after the events before it";
    if (e.rightAfter) {
      ASSERT_NE(previousLine, kNone) << "nothing for it to follow";
      EXPECT_EQ(at, previousLine + 1) << "not right after: " << log[previousLine + 1];
    }
    nextLine = at + 1;
    previousLine = at;
  }
  for (const std::string& name : c.once) {
    int sent = 0;
    for (const json& e : queues.at(Service::Firebase)) sent += e["name"] == name;
    EXPECT_EQ(sent, 1) << name << dump(Service::Firebase);
  }
  EXPECT_EQ(Raised(report, "Data_Qn.RewardedAdShown"), c.grants);
}

void PrintTo(const EventCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(MasterTable, AnalyticsEvents, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The upload protocol's endpoint: it stores each event once by its id, acknowledges every
// sequence number it is sent, and holds its first request until the test lets it answer.
class Endpoint {
 public:
  void Routes(httplib::Server& server, rc::test::TestServer& self) {
    server.Post("/collect", [this, &self](const httplib::Request& req, httplib::Response& res) {
      const json batch = json::parse(req.body, nullptr, false);
      if (!batch.is_array()) {
        res.status = 400;
        return;
      }
      json acknowledged = json::array();
      std::unique_lock lock(mutex_);
      for (const json& event : batch) {
        const std::string id = event.value("id", "");
        if (!stored_.emplace(id, event).second) ++resent_;
        acknowledged.push_back(event.value("seq", 0));
      }
      if (!held_) {
        held_ = true;
        changed_.notify_all();
        while (!released_ && !self.stopping())
          changed_.wait_for(lock, std::chrono::milliseconds(20));
      }
      res.set_content(json{{"acknowledged", acknowledged}}.dump(), "application/json");
    });
  }
  /// Waits until the first request is being held.
  bool WaitHeld(std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return held_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  std::map<std::string, json> Stored() {
    std::lock_guard lock(mutex_);
    return stored_;
  }
  int Resent() {
    std::lock_guard lock(mutex_);
    return resent_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, json> stored_;
  int resent_ = 0;
  bool held_ = false;
  bool released_ = false;
};

/// Every event of both queues in `dir`, by id.
std::map<std::string, json> Logged(const std::filesystem::path& dir) {
  std::map<std::string, json> events;
  for (const char* service : {"firebase", "gameanalytics"}) {
    for (json& e : Queue(dir / ("analytics-" + std::string(service) + ".jsonl"))) {
      events.emplace(e["id"].get<std::string>(), std::move(e));
    }
  }
  return events;
}

/// Waits until the queues in `dir` hold an event the endpoint has not been sent: one the
/// run logged behind the upload it holds.
bool LoggedBehind(Endpoint& endpoint, const std::filesystem::path& dir,
                  std::chrono::seconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::map<std::string, json> sent = endpoint.Stored();
    for (const auto& [id, e] : Logged(dir)) {
      if (!sent.count(id)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string Content(const json& e) {
  return e["service"].dump() + e["name"].dump() + e["time"].dump() + e["params"].dump();
}

TEST(AnalyticsUpload, AfterAKillMidUploadARestartDeliversEveryEventExactlyOnce) {
  Endpoint endpoint;
  rc::test::TestServer server(
      [&endpoint](httplib::Server& s, rc::test::TestServer& self) { endpoint.Routes(s, self); });
  TempDir dir;
  PrepareStore(dir.path());
  const std::vector<std::string> common = {"--headless",
                                           "--data-dir",
                                           dir.path().string(),
                                           "--analytics-endpoint",
                                           server.Url("/collect"),
                                           "--speed",
                                           "1"};

  // The launch's first events go up in a request the endpoint stores but does not answer;
  // the run goes on logging for a while behind it and is killed before any answer comes.
  std::vector<std::string> first = common;
  first.insert(first.end(), {"--seconds", "600"});
  const pid_t pid = StartProgram(first, dir.path());
  ASSERT_GT(pid, 0);
  const bool held = endpoint.WaitHeld(std::chrono::seconds(120));
  const bool loggedBehind = held && LoggedBehind(endpoint, dir.path(), std::chrono::seconds(60));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  endpoint.Release();
  ASSERT_TRUE(held) << "no upload reached the endpoint";
  ASSERT_TRUE(loggedBehind) << "no event was logged behind the held upload";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended by itself";
  const std::map<std::string, json> killed = Logged(dir.path());
  ASSERT_FALSE(killed.empty());

  std::vector<std::string> restart = common;
  restart.insert(restart.end(), {"--seconds", "6"});
  const ProgramRun again = RunProgram(restart);
  ASSERT_EQ(again.exitCode, 0) << again.err;

  const std::map<std::string, json> stored = endpoint.Stored();
  std::map<std::string, int> copies;
  for (const auto& [id, e] : stored) ++copies[Content(e)];
  for (const auto& [id, e] : killed) {
    SCOPED_TRACE(id + " " + e["name"].get<std::string>());
    const auto it = stored.find(id);
    ASSERT_NE(it, stored.end()) << "never delivered";
    EXPECT_EQ(it->second, e) << "delivered as logged";
    EXPECT_EQ(copies[Content(e)], 1) << "delivered once, under its own id";
  }
  EXPECT_GE(endpoint.Resent(), 1) << "the batch whose answer was lost is sent again";
}

}  // namespace
}  // namespace roadcrew::test
