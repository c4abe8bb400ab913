/*
 * Drives promo slots against a loopback HTTP server and checks what they cache, show, log and
 * open. Each fixture test binds an engine, a network service, a device and a temporary cache
 * folder to process-wide hooks, then builds a slot and runs frames until its state or a log line
 * shows the outcome. A slot's randomNumberofApps is -1 until it has an app to show, so most waits
 * test it for 0 or more. The static _updatesChecked flags outlive a slot and must be cleared to
 * imitate a new run of the game.
 */
#include "promo/cross_promo.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "analytics/net_link.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/net/data_folder.h"
#include "platform/net/net_service.h"
#include "platform/scene/template.h"
#include "promo/loopback_server.h"
#include "promo/tiny_png.h"

namespace roadcrew {
namespace {

namespace fs = std::filesystem;
using test::LoopbackServer;
using test::ScriptedResponse;
using test::TinyPng;

// Given to the device as the running game's id, so a feed entry that carries it stands for the
// game itself and must be passed over.
constexpr const char* kOwnId = "org.roadcrew.Roadcrew";

// Reads in binary so that cached files can be compared byte for byte. A file that does not exist
// gives an empty string, which Opened() relies on before the opener has run.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A slot over a running engine with the network service, a cache folder in a
// temporary directory, and a URL opener that writes its arguments to a file.
class PromoTest : public ::testing::Test {
 protected:
  // Bindings are made before any slot exists, and each of them is undone in TearDown because they
  // belong to the process, not to the fixture.
  void SetUp() override {
    // The process id and test name keep tests that run in parallel out of each other's folders. A
    // parameterized test has a slash in its name, so its root is nested and needs
    // create_directories.
    root_ = fs::temp_directory_path() /
            ("rc-promo-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "cache");
    PromoCache::SetFolder(root_ / "cache");
    // The script appends one line per argument, so a test sees both how often a page was opened
    // and the exact text passed. The temporary stream closes at the end of its statement, before
    // anything can run the script.
    const fs::path opener = root_ / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                          << (root_ / "opened.txt").string() << "'; done\n";
    // A file made by ofstream has no execute permission, and without it the opener could not be
    // started.
    fs::permissions(opener, fs::perms::owner_all);
    rc::DeviceSettings settings;
    settings.url_opener = opener;
    settings.application_id = kOwnId;
    device_ = std::make_unique<rc::Device>(settings);
    rc::Device::Bind(device_.get());
    // A fixed seed makes the choice of app repeatable from run to run.
    rc::Random::Seed(1);
    engine_ = std::make_unique<rc::Engine>(fs::path(RC_SOURCE_DIR) / "content");
    rc::Scene& scene = engine_->GetWorld().CreateScene("Test", -1);
    engine_->GetWorld().SetActiveScene(scene);
    net_ = std::make_unique<rc::NetService>();
    engine_->AddService(net_.get());
    NetLink::Bind(net_.get());
    // Static flags keep their value from one test to the next in the same process, so both are
    // cleared to start each test as a first run.
    SelfCrossPromotionHandler::_updatesChecked = false;
    NativeAdsHandler::_updatesChecked = false;
    // The sink writes into logText_, a member of this fixture, so it has to leave the default
    // logger before the fixture is destroyed.
    log_ = std::make_shared<spdlog::sinks::ostream_sink_mt>(logText_);
    spdlog::default_logger()->sinks().push_back(log_);
  }
  // Order matters. The sink goes first, by pop_back, so a test must not leave another sink after
  // it. The engine goes before the network service that was added to it as a raw pointer, and
  // NetLink is unbound before that service is freed. device_ itself lives until the fixture's
  // members are destroyed.
  void TearDown() override {
    spdlog::default_logger()->sinks().pop_back();
    engine_.reset();
    NetLink::Bind(nullptr);
    net_.reset();
    rc::Device::Bind(nullptr);
    PromoCache::SetFolder({});
    PromoCache::SetFeed({});
    fs::remove_all(root_);
  }

  // Builds a slot with its icon, play and close objects as children, but runs no frame, so a test
  // can still change fields or routes before the handler gets to work. The close object has no
  // Button here, unlike in the shipped template.
  template <class Handler = SelfCrossPromotionHandler>
  Handler* Slot(const std::string& url) {
    rc::GameObject* slot = engine_->GetWorld().CreateGameObject("Slot");
    rc::GameObject* icon = engine_->GetWorld().CreateGameObject("Icon", &slot->transform());
    rc::GameObject* play = engine_->GetWorld().CreateGameObject("Play", &slot->transform());
    rc::GameObject* close = engine_->GetWorld().CreateGameObject("Close", &slot->transform());
    auto* handler = slot->AddComponent<Handler>();
    handler->configFileUrl = url;
    handler->PromoImage = icon->AddComponent<rc::UiImage>();
    handler->PlayBtn = play->AddComponent<rc::Button>();
    handler->closeButton = close;
    // A response held back for longer than this fails well inside the 5 s that RunUntil waits.
    handler->requestTimeoutMs = 1000;
    // Many tests wait for or check a log line, so the handler's logging must be on.
    handler->logOn = true;
    return handler;
  }

  /// Runs frames until `done` holds or 5 s of real time pass.
  bool RunUntil(const std::function<bool()>& done) {
    // Real time sets the limit because the answers come over a socket. A frame runs before the
    // first check, so even a condition that already holds costs one frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      engine_->RunFrame(1.0 / 60.0);
      if (done()) return true;
      // Leaves the server and the network time to work between frames; without it the loop would
      // only spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Searches everything logged since SetUp, so a line written by an earlier slot in the same test
  // matches too. A check that something was not logged has to come before any step that may log
  // it.
  bool Logged(const std::string& text) {
    log_->flush();
    return logText_.str().find(text) != std::string::npos;
  }
  bool RunUntilLogged(const std::string& text) {
    return RunUntil([&] { return Logged(text); });
  }
  fs::path Cache(const std::string& name) const { return root_ / "cache" / name; }
  std::vector<std::string> Opened() {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(root_ / "opened.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The opener is a separate process, so its output appears some time after the press. No frames
  // run here. The result is true for more lines than asked as well, so tests compare Opened()
  // afterwards to rule out extras.
  bool WaitOpened(size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Opened().size() < count && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Opened().size() >= count;
  }

  /// A descriptor of `ids`, whose icons are served at /icon<i>.png.
  std::string Feed(int version, const std::vector<std::string>& ids) {
    // Equal arguments give equal text, which lets a test compare a cached file with a second call
    // to Feed.
    nlohmann::json apps = nlohmann::json::array();
    for (size_t i = 0; i < ids.size(); ++i) {
      apps.push_back({{"AppTitle", "App " + std::to_string(i)},
                      {"IconUrl", server_.Url("/icon" + std::to_string(i) + ".png")},
                      {"Id", ids[i]}});
    }
    return nlohmann::json{{"Version", version}, {"AppsList-Android", apps}}.dump();
  }
  // Pictures are 8 by 8 unless told otherwise, so a test that serves another size can tell a newly
  // fetched icon from a cached one.
  void ServeIcons(int count, int size = 8) {
    for (int i = 0; i < count; ++i) {
      server_.Route("/icon" + std::to_string(i) + ".png", {200, "image/png", TinyPng(size, size)});
    }
  }
  /// Plays a first run to the end, leaving descriptor `version` and its icons cached.
  void CacheFeed(int version, const std::vector<std::string>& ids) {
    // Leaves the routes in place, so a later slot gets the same answers unless the test replaces
    // them.
    server_.Route("/feed.json", {200, "application/json", Feed(version, ids)});
    ServeIcons(static_cast<int>(ids.size()));
    auto* first = Slot(server_.Url("/feed.json"));
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return first->randomNumberofApps >= 0; }));
    // The frame that follows lets the destruction take effect before the test builds its own slot.
    rc::Destroy(&first->gameObject());
    engine_->RunFrame(1.0 / 60.0);
    // Makes the next slot act as in a new run and ask the feed again, now with a filled cache.
    SelfCrossPromotionHandler::_updatesChecked = false;
  }

  fs::path root_;
  LoopbackServer server_;
  std::unique_ptr<rc::Device> device_;
  std::unique_ptr<rc::Engine> engine_;
  // Declared after engine_, so plain member destruction would free it first; TearDown resets the
  // two explicitly in the order they need.
  std::unique_ptr<rc::NetService> net_;
  std::ostringstream logText_;
  // Refers to logText_, so it is declared after it and destroyed before it.
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> log_;
};

TEST_F(PromoTest, AFirstRunDownloadsCachesAndShowsAnotherAppWhosePlayButtonOpensItsPage) {
  const std::string feed = Feed(1, {"com.example.one", kOwnId, "com.example.two"});
  // The charset suffix checks that a content type with parameters is still taken as JSON.
  server_.Route("/feed.json", {200, "application/json; charset=utf-8", feed});
  ServeIcons(3);
  auto* slot = Slot(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntil([&] { return slot->randomNumberofApps >= 0; }));

  EXPECT_EQ(ReadFile(Cache("tessora_selfcrosspromo.json")), feed) << "kept exactly as received";
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(fs::exists(Cache("selfcrosspromo_" + std::to_string(i) + ".png")));
  EXPECT_NE(slot->id, kOwnId);
  ASSERT_TRUE(slot->PromoImage->sprite);
  EXPECT_EQ(slot->PromoImage->sprite->Size(), glm::vec2(8, 8));
  EXPECT_TRUE(slot->closeButton->activeSelf());
  EXPECT_TRUE(Logged("SelfCrossPromo: First time file load"));

  // Half a second of game time in which a repeated update check would show up as a second hit.
  for (int i = 0; i < 30; ++i) engine_->RunFrame(1.0 / 60.0);
  EXPECT_EQ(server_.Hits("/feed.json"), 1) << "one download in the first run";

  ASSERT_TRUE(slot->PlayBtn->Press());
  ASSERT_TRUE(WaitOpened(1));
  EXPECT_EQ(Opened(),
            std::vector<std::string>{"https://play.google.com/store/apps/details?id=" + slot->id});
}

TEST_F(PromoTest, TheGameItselfIsNeverShownAndAListOfOnlyItHidesTheSlot) {
  // Only the middle entry of three may be picked. Several seeds vary the random choice, so one
  // lucky draw cannot hide a pick of the game's own id.
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    // Flag and cache are reset on each pass, otherwise the second seed would start from the files
    // the first one left.
    SelfCrossPromotionHandler::_updatesChecked = false;
    fs::remove_all(root_ / "cache");
    fs::create_directories(root_ / "cache");
    rc::Random::Seed(seed);
    server_.Route("/feed.json",
                  {200, "application/json", Feed(1, {kOwnId, "com.example.one", kOwnId})});
    ServeIcons(3);
    auto* slot = Slot(server_.Url("/feed.json"));
    ASSERT_TRUE(RunUntil([&] { return slot->randomNumberofApps >= 0; }));
    EXPECT_EQ(slot->id, "com.example.one") << "seed " << seed;
    rc::Destroy(&slot->gameObject());
  }
  fs::remove_all(root_ / "cache");
  fs::create_directories(root_ / "cache");
  SelfCrossPromotionHandler::_updatesChecked = false;
  server_.Route("/only.json", {200, "application/json", Feed(1, {kOwnId})});
  auto* alone = Slot(server_.Url("/only.json"));
  ASSERT_TRUE(RunUntilLogged("no app in the descriptor other than this game"));
  EXPECT_FALSE(alone->closeButton->activeSelf());
  EXPECT_FALSE(alone->PromoImage->gameObject().activeSelf());
}

TEST_F(PromoTest, ALaterRunShowsTheCacheAtOnceAndTheSameVersionChangesNothing) {
  // The feed route still serves version 3 afterwards, so the slot below finds the same version as
  // in its cache.
  CacheFeed(3, {"com.example.one", "com.example.two"});
  const auto before = fs::last_write_time(Cache("tessora_selfcrosspromo.json"));
  const int iconHits = server_.Hits("/icon0.png");
  auto* slot = Slot(server_.Url("/feed.json"));
  // A single frame, because the cached app must be on show without waiting for the network.
  engine_->RunFrame(1.0 / 60.0);
  EXPECT_GE(slot->randomNumberofApps, 0) << "shown from the cache before any answer";
  ASSERT_TRUE(RunUntilLogged("SelfCrossPromo: Downloaded version is not new."));
  // One request came from CacheFeed and one from this slot: the cache does not replace the update
  // check.
  EXPECT_EQ(server_.Hits("/feed.json"), 2);
  EXPECT_EQ(fs::last_write_time(Cache("tessora_selfcrosspromo.json")), before);
  EXPECT_EQ(server_.Hits("/icon0.png"), iconHits) << "no icon downloaded again";
}

TEST_F(PromoTest, ANewerShorterListDeletesSurplusIconsRefetchesTheRestAndKeepsOnePlayAction) {
  CacheFeed(1, {"com.example.one", "com.example.two", "com.example.three"});
  const std::string newer = Feed(2, {"com.example.four"});
  server_.Route("/feed.json", {200, "application/json", newer});
  // Same address and file name as the cached 8 by 8 icon, so only the size of 16 proves that it
  // was fetched again.
  server_.Route("/icon0.png", {200, "image/png", TinyPng(16, 16)});
  auto* slot = Slot(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntil([&] { return slot->id == "com.example.four"; }));
  EXPECT_EQ(ReadFile(Cache("tessora_selfcrosspromo.json")), newer);
  EXPECT_TRUE(fs::exists(Cache("selfcrosspromo_0.png")));
  EXPECT_FALSE(fs::exists(Cache("selfcrosspromo_1.png")));
  EXPECT_FALSE(fs::exists(Cache("selfcrosspromo_2.png")));
  EXPECT_EQ(slot->PromoImage->sprite->Size(), glm::vec2(16, 16)) << "the icon was fetched again";
  // This slot shows the cached app first and the new one later, so its play action is set up
  // twice. A second listener would open two pages on one press.
  EXPECT_EQ(slot->PlayBtn->onClick.ListenerCount(), 1u);
  ASSERT_TRUE(slot->PlayBtn->Press());
  ASSERT_TRUE(WaitOpened(1));
  // Gives an unwanted second opener time to write its line before the exact comparison.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Opened(), std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.example.four"});
}

// The name becomes part of the test's name, so it must be unique and use only characters
// googletest accepts there.
struct RefusedFeed {
  const char* name;
  ScriptedResponse response;
  const char* logged;  // the line that says why
};

class RefusedDescriptor : public PromoTest, public ::testing::WithParamInterface<RefusedFeed> {};

TEST_P(RefusedDescriptor, IsLoggedAndTheCachedDescriptorAndIconsStay) {
  CacheFeed(1, {"com.example.one"});
  const std::string cached = ReadFile(Cache("tessora_selfcrosspromo.json"));
  const std::string icon = ReadFile(Cache("selfcrosspromo_0.png"));
  server_.Route("/feed.json", GetParam().response);
  auto* slot = Slot(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntilLogged(GetParam().logged)) << logText_.str();
  // Further frames give a late write or a change of app the chance to appear before the checks.
  for (int i = 0; i < 10; ++i) engine_->RunFrame(1.0 / 60.0);
  EXPECT_EQ(ReadFile(Cache("tessora_selfcrosspromo.json")), cached);
  EXPECT_EQ(ReadFile(Cache("selfcrosspromo_0.png")), icon);
  EXPECT_EQ(slot->id, "com.example.one") << "the cached app stays on show";
  // The two entries are the descriptor and its one icon; a leftover partial download would make
  // three.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "cache"), fs::directory_iterator()), 2)
      << "no stray files";
}

// The result is well-formed and its version 9 is above the cached 1, so neither syntax nor an old
// version explains a refusal. With 200 << 10 it carries 204800 bytes of padding.
std::string Padded(size_t bytes) {
  return "{\"Version\": 9, \"AppsList-Android\": [], \"pad\": \"" + std::string(bytes, 'x') + "\"}";
}

// The expected line tells two stages apart: "WWW error" when the request or its answer is refused,
// and the parsing error when a body arrives but is no valid descriptor. The Html body would be a
// descriptor under the right content type, and Deep is correct JSON that is merely nested 200
// arrays deep.
INSTANTIATE_TEST_SUITE_P(
    Feeds, RefusedDescriptor,
    ::testing::Values(
        RefusedFeed{"Slow", {200, "application/json", Padded(10), {}, 3000}, "WWW error"},
        RefusedFeed{"Truncated",
                    {200, "application/json", "{\"Version\": 9, \"Apps", {}, 0, 5000},
                    "WWW error"},
        RefusedFeed{"Huge", {200, "application/json", Padded(200 << 10)}, "WWW error"},
        RefusedFeed{
            "Html", {200, "text/html", "{\"Version\": 9, \"AppsList-Android\": []}"}, "WWW error"},
        RefusedFeed{"Picture", {200, "image/png", TinyPng(2, 2)}, "WWW error"},
        RefusedFeed{"RedirectToFile",
                    {302, "text/plain", "", {{"Location", "file:///etc/passwd"}}},
                    "WWW error"},
        RefusedFeed{"NotFound", {404, "text/plain", "gone"}, "WWW error"},
        RefusedFeed{"Malformed",
                    {200, "application/json", "{\"Version\": 9,, ]"},
                    "Error parsing downloaded descriptor file"},
        RefusedFeed{"VersionAsText",
                    {200, "application/json", "{\"Version\": \"9\", \"AppsList-Android\": []}"},
                    "Error parsing downloaded descriptor file"},
        RefusedFeed{"NoList",
                    {200, "application/json", "{\"Version\": 9}"},
                    "Error parsing downloaded descriptor file"},
        RefusedFeed{"Deep",
                    {200, "application/json", std::string(200, '[') + std::string(200, ']')},
                    "Error parsing downloaded descriptor file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromoTest, IdsCarryingShellOrAddressCharactersAreSkippedAndPagesAreBuiltByTheGame) {
  // Only com.ok.app has the form of an application id. The others carry a space, an ampersand, a
  // dollar sign, a slash or a line break, among others.
  const std::vector<std::string> ids = {
      "com.x; rm -rf ~", "com.y&id=evil.app",     "$(touch /tmp/pwned)", "com.z/../../etc",
      "com.ok.app",      "http://evil.example/x", "com.q\nquit"};
  server_.Route("/feed.json", {200, "application/json", Feed(1, ids)});
  ServeIcons(static_cast<int>(ids.size()));
  auto* slot = Slot(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntil([&] { return slot->randomNumberofApps >= 0; }));
  ASSERT_TRUE(slot->_currentDesc);
  // The count covers accepted entries only: seven were sent and one remains.
  ASSERT_EQ(slot->_currentDesc->AppsCount, 1);
  EXPECT_EQ(slot->id, "com.ok.app");
  EXPECT_TRUE(Logged("skipped app $.AppsList-Android[0].Id: not an application id"));
  ASSERT_TRUE(slot->PlayBtn->Press());
  // Calls the opener directly, past the filter on the feed, to show that the id is checked again
  // at this point.
  slot->OpenStorePage("com.y&id=evil");
  ASSERT_TRUE(WaitOpened(1));
  // Were the refused call to start an opener after all, its line would arrive within this pause
  // and fail the comparison.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Opened(),
            std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.ok.app"});
  EXPECT_TRUE(Logged("refused to open a store page"));
  for (const auto& entry : fs::directory_iterator(root_ / "cache")) {
    EXPECT_TRUE(rc::IsSafeFileName(entry.path().filename().string())) << entry.path();
  }
}

TEST(PromoText, PercentEncodingAndApplicationIds) {
  EXPECT_EQ(PercentEncode("com.ok_app-1~"), "com.ok_app-1~");
  // The é is two bytes in UTF-8, C3 A9, and each byte is encoded by itself.
  EXPECT_EQ(PercentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  for (const char* good : {"com.example.app", "org.roadcrew.Roadcrew", "a.b", "com.x_y.z9"}) {
    EXPECT_TRUE(IsApplicationId(good)) << good;
  }
  // An id needs at least two parts separated by dots, none of them empty or starting with a digit.
  // The hyphen is refused here although PercentEncode lets it through.
  for (const char* bad : {"", "single", ".com.x", "com..x", "com.x.", "com.9x", "com.x-y",
                          "com x.y", "com.x;y", "com.x/y", "com.x?y"}) {
    EXPECT_FALSE(IsApplicationId(bad)) << bad;
  }
}

struct RefusedIcon {
  const char* name;
  ScriptedResponse response;
};

class RefusedIconTest : public PromoTest, public ::testing::WithParamInterface<RefusedIcon> {};

TEST_P(RefusedIconTest, IsNotStoredAndTheSlotStillShowsItsApp) {
  server_.Route("/feed.json", {200, "application/json", Feed(1, {"com.example.one"})});
  // Replaces ServeIcons, so that the one icon of the feed gets the response under test.
  server_.Route("/icon0.png", GetParam().response);
  auto* slot = Slot(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntil([&] { return slot->randomNumberofApps >= 0; }));
  // Matched letter for letter, so this text and the handler's message have to change together.
  EXPECT_TRUE(Logged("SelfCrossPromo: Failded to load image"));
  EXPECT_FALSE(fs::exists(Cache("selfcrosspromo_0.png")));
  EXPECT_EQ(slot->id, "com.example.one");
  EXPECT_FALSE(slot->PromoImage->sprite) << "no picture rather than a broken one";
  // Keeps the slot running without a sprite, which it must bear for as long as it is on show.
  for (int i = 0; i < 10; ++i) engine_->RunFrame(1.0 / 60.0);
}

// WrongType holds a proper picture and fails by its content type. HugeClaim declares 40000 by
// 40000 pixels, about 6.4 GB at four bytes each, so the declared size has to be judged before
// memory is set aside for it.
INSTANTIATE_TEST_SUITE_P(
    Icons, RefusedIconTest,
    ::testing::Values(
        RefusedIcon{"NotAnImage", {200, "image/png", "<html>not a picture</html>"}},
        RefusedIcon{"HugeClaim", {200, "image/png", TinyPng(2, 2, 0xFF0000FF, 40000, 40000)}},
        RefusedIcon{"TooWide", {200, "image/png", TinyPng(1, 1, 0xFF0000FF, 1025, 1)}},
        RefusedIcon{"WrongType", {200, "text/html", TinyPng(4, 4)}},
        RefusedIcon{"Truncated", {200, "image/png", TinyPng(4, 4), {}, 0, 9000}},
        RefusedIcon{"FewerPixelsThanItsHeaderSays",
                    {200, "image/png", TinyPng(2, 2, 0xFF0000FF, 8, 8)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromoTest, ACachedIconThatDoesNotDecodeIsDownloadedAgainUnderTheSameVersion) {
  CacheFeed(3, {"com.example.one"});
  // The header says 8 by 8 but there are pixels for 2 by 2 only, so the file exists and looks like
  // a PNG until it is decoded.
  std::ofstream(Cache("selfcrosspromo_0.png"), std::ios::binary | std::ios::trunc)
      << TinyPng(2, 2, 0xFF0000FF, 8, 8);
  const int iconHits = server_.Hits("/icon0.png");
  auto* slot = Slot(server_.Url("/feed.json"));
  // Waits for the sprite and not for randomNumberofApps, since a slot can show its app while the
  // picture is still lacking.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(slot->PromoImage->sprite); }));
  EXPECT_TRUE(Logged("SelfCrossPromo: cached icon 0 does not decode"));
  EXPECT_EQ(server_.Hits("/icon0.png"), iconHits + 1);
  EXPECT_EQ(ReadFile(Cache("selfcrosspromo_0.png")), TinyPng(8, 8));
  EXPECT_EQ(slot->PromoImage->sprite->Size(), glm::vec2(8, 8));
}

TEST_F(PromoTest, AnUnreadableCachedDescriptorIsReplacedByTheNextDownload) {
  // With no readable version to compare against, the downloaded version 1 must count as new.
  std::ofstream(Cache("tessora_selfcrosspromo.json")) << "{ not json";
  server_.Route("/feed.json", {200, "application/json", Feed(1, {"com.example.one"})});
  ServeIcons(1);
  auto* slot = Slot(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntil([&] { return slot->randomNumberofApps >= 0; }));
  EXPECT_TRUE(Logged("SelfCrossPromo: Json parse error"));
  EXPECT_EQ(slot->id, "com.example.one");
  EXPECT_EQ(ReadFile(Cache("tessora_selfcrosspromo.json")), Feed(1, {"com.example.one"}));
}

TEST_F(PromoTest, EachKindOfSlotKeepsItsOwnFilesAndPrefix) {
  server_.Route("/feed.json", {200, "application/json", Feed(1, {"com.example.one"})});
  ServeIcons(1);
  // The other handler type goes through the same steps, with its own file names and log prefix and
  // its own _updatesChecked flag.
  auto* native = Slot<NativeAdsHandler>(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntil([&] { return native->randomNumberofApps >= 0; }));
  EXPECT_TRUE(fs::exists(Cache("tessora_nativeads.json")));
  EXPECT_TRUE(fs::exists(Cache("nativeads_0.png")));
  EXPECT_FALSE(fs::exists(Cache("tessora_selfcrosspromo.json")));
  EXPECT_TRUE(Logged("NativeAds: First time file load"));
  EXPECT_TRUE(NativeAdsUtils::ConfigFileExists());
  EXPECT_FALSE(SelfCrossPromoUtils::ConfigFileExists());
  ASSERT_TRUE(NativeAdsUtils::GetSprite(0));
  EXPECT_FALSE(NativeAdsUtils::GetSprite(1)) << "no such icon";
}

TEST_F(PromoTest, WithoutANetworkServiceTheSlotLogsAndStaysAsItIs) {
  // Cuts only the link the handlers use; the service stays with the engine.
  NetLink::Bind(nullptr);
  auto* slot = Slot(server_.Url("/feed.json"));
  ASSERT_TRUE(RunUntilLogged("SelfCrossPromo: WWW error: no network service is running"));
  EXPECT_EQ(slot->randomNumberofApps, -1);
}

}  // namespace
}  // namespace roadcrew

namespace roadcrew {
namespace {

TEST_F(PromoTest, TheShippedSlotsLoadUnconfiguredStayHiddenAndCloseByTheirButton) {
  rc::GameObject* promo = rc::Instantiate("gameplay/promo");
  ASSERT_TRUE(promo);
  engine_->RunFrame(1.0 / 60.0);
  // The argument true takes in inactive objects, needed because unconfigured slots are hidden.
  EXPECT_EQ(promo->GetComponentsInChildren<CrossPromoHandler>(true).size(), 5u);
  EXPECT_FALSE(Logged("SelfCrossPromo")) << "a slot with no address stays hidden quietly";
  EXPECT_FALSE(engine_->GetWorld().Find("Promo/SelfCrossPromo/Icon"));

  server_.Route("/feed.json", {200, "application/json", Feed(1, {"com.example.one"})});
  ServeIcons(1);
  rc::GameObject* second = rc::Instantiate("gameplay/promo");
  // Searched from the second instance's own transform, since the first one holds a slot of the
  // same name.
  auto* slot = second->transform()
                   .Find("SelfCrossPromo")
                   ->gameObject()
                   .GetComponent<SelfCrossPromotionHandler>();
  // Set before the instance has run a frame, so the handler finds the address when it starts.
  slot->configFileUrl = server_.Url("/feed.json");
  ASSERT_TRUE(RunUntil([&] { return slot->randomNumberofApps >= 0; }));
  EXPECT_TRUE(slot->PromoImage->gameObject().activeSelf());
  rc::GameObject* close = slot->closeButton.Get();
  ASSERT_TRUE(close->GetComponent<rc::Button>()->Press());
  EXPECT_FALSE(slot->PromoImage->gameObject().activeSelf());
  EXPECT_FALSE(close->activeSelf());
}

// A full address wins over the feed, and its scheme is recognised in capitals too. A bare name is
// joined to the feed with exactly one slash, whether or not the feed ends in one. Without a feed,
// or with nothing configured, the result is empty.
TEST(PromoText, ADescriptorIsAnAddressOrANameUnderTheFeed) {
  struct Case {
    const char* configured;
    const char* feed;
    const char* address;
  } cases[] = {
      {"", "http://127.0.0.1:8080/promo", ""},
      {"SelfCrossPromo.json", "", ""},
      {"SelfCrossPromo.json", "http://127.0.0.1:8080/promo",
       "http://127.0.0.1:8080/promo/SelfCrossPromo.json"},
      {"SelfCrossPromo.json", "https://feed.example/promo/",
       "https://feed.example/promo/SelfCrossPromo.json"},
      {"https://other.example/own.json", "http://127.0.0.1:8080/promo",
       "https://other.example/own.json"},
      {"HTTP://other.example/own.json", "", "HTTP://other.example/own.json"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescriptorAddress(c.configured, c.feed), c.address)
        << c.configured << " under " << c.feed;
  }
}

TEST_F(PromoTest, TheShippedSlotsReadTheirDescriptorsUnderTheFeedAndShowPlayOnlyWithAnApp) {
  rc::GameObject* quiet = rc::Instantiate("gameplay/promo");
  ASSERT_TRUE(quiet);
  engine_->RunFrame(1.0 / 60.0);
  for (auto* slot : quiet->GetComponentsInChildren<CrossPromoHandler>(true)) {
    EXPECT_FALSE(slot->PlayBtn->gameObject().activeSelf()) << slot->gameObject().name();
  }
  // Looks for the level tag in the log text. It has to come before the second half, where missing
  // descriptors do log errors.
  EXPECT_FALSE(Logged("[error]")) << "no feed set is no error";
  rc::Destroy(quiet);

  // Set before the template is instantiated, so that its slots build their addresses from it.
  // TearDown clears it again.
  PromoCache::SetFeed(server_.Url("/promo"));
  // The only descriptor served. The requests of the other four slots fail, which must leave their
  // play buttons hidden without affecting this slot.
  server_.Route("/promo/SelfCrossPromo.json",
                {200, "application/json", Feed(1, {"com.example.one"})});
  ServeIcons(1);
  rc::GameObject* promo = rc::Instantiate("gameplay/promo");
  auto* self = promo->transform()
                   .Find("SelfCrossPromo")
                   ->gameObject()
                   .GetComponent<SelfCrossPromotionHandler>();
  ASSERT_TRUE(RunUntil([&] { return self->randomNumberofApps >= 0; }));
  EXPECT_TRUE(self->PlayBtn->gameObject().activeSelf());
  EXPECT_TRUE(self->PromoImage->gameObject().activeSelf());
  EXPECT_TRUE(self->closeButton->activeSelf());
  EXPECT_TRUE(RunUntilLogged("NativeAds: WWW error")) << "the slots without a descriptor say so";
  for (auto* slot : promo->GetComponentsInChildren<CrossPromoHandler>(true)) {
    if (slot == self) continue;
    EXPECT_FALSE(slot->PlayBtn->gameObject().activeSelf()) << slot->gameObject().name();
  }
  EXPECT_EQ(server_.Hits("/promo/SelfCrossPromo.json"), 1);
  // With SelfCrossPromo.json these are five names, one for each slot in the template, and each is
  // requested once even though the answer is an error.
  for (const char* name : {"GameLink2.json", "GameLink3.json", "IconLink.json", "NativeAds.json"}) {
    EXPECT_EQ(server_.Hits(std::string("/promo/") + name), 1) << name;
  }
}

}  // namespace
}  // namespace roadcrew
