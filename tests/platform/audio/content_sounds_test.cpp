// The game's sounds in content/audio: every recipe parses and makes a clip that is audible
// and of a length that fits its use.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/audio/clip_library.h"

namespace rc {
namespace {

// Relative to the working directory, so the tests must start where content/audio can be found.
constexpr const char* kFolder = "content/audio";

// Bounds on a clip's length in seconds, both inclusive. They are wide enough for a sound to be
// retuned without touching the table.
struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
};

// Music loops are several bars; effects are short; engine and tool loops repeat every
// second or two.
const Expected kSounds[] = {
    {"menu_music", 8, 30},       {"gameplay_music_1", 8, 30},  {"gameplay_music_2", 8, 30},
    {"gameplay_music_3", 8, 30}, {"casino_background", 4, 30}, {"button_click", 0.01, 0.2},
    {"parking_beep", 0.1, 1.5},  {"confetti", 0.2, 2},         {"level_failed", 0.5, 5},
    {"level_complete", 0.5, 5},  {"text_tick", 0.005, 0.06},   {"coin", 0.1, 1},
    {"water_shower", 0.5, 5},    {"spin_coin", 0.2, 3},        {"crowd_win", 0.5, 5},
    {"spin_wheel", 1, 8},        {"ting", 0.1, 1.5},           {"coins_counting", 0.5, 4},
    {"engine_idle", 0.25, 3},    {"engine_low", 0.25, 3},      {"engine_high", 0.25, 3},
    {"skid", 0.25, 3},           {"hydraulic_whine", 0.25, 3}, {"hook_clank", 0.1, 1.5},
};

// Returns null for a sound that is not in the table. Such a sound must still load and be audible,
// but its length is left unchecked.
const Expected* FindExpected(const std::string& name) {
  for (const Expected& e : kSounds) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

TEST(ContentSoundsTest, EveryGameSoundIsThereAndEveryRecipeMakesAnAudibleClip) {
  auto library = ClipLibrary::OpenFolder(kFolder);
  ASSERT_TRUE(library) << library.error();
  // EXPECT rather than ASSERT, so one run lists all the missing sounds.
  for (const Expected& e : kSounds) EXPECT_TRUE(library->Has(e.name)) << e.name;
  // Goes through what the folder holds, not the table, so a newly added sound is tested without
  // being listed.
  for (const std::string& name : library->Names()) {
    auto clip = library->Load(name);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_GT((*clip)->Peak(), 0.2f) << name << " is (nearly) silent";
    if (const Expected* e = FindExpected(name)) {
      EXPECT_GE((*clip)->lengthSeconds(), e->minSeconds) << name;
      EXPECT_LE((*clip)->lengthSeconds(), e->maxSeconds) << name;
    }
  }
}

// Gives each test its own folder contents under the system's temporary directory. The process id
// keeps parallel test processes apart. Tests within one process share the path, so TearDown must
// empty it: a leftover bad.json would make the next OpenFolder fail.
class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("rc_clips_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // library reads it.
    std::ofstream(dir_ / name) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(ClipLibraryTest, MakesEachClipOnceOnFirstUse) {
  Write("beep.json", R"({ "layers": [ { "wave": "sine", "freq": 800, "length": 0.1 } ] })");
  auto library = ClipLibrary::OpenFolder(dir_.string());
  ASSERT_TRUE(library) << library.error();
  EXPECT_TRUE(library->Has("beep"));
  ClipPtr first = library->Get("beep");
  ASSERT_TRUE(first);
  // Compares pointers, not samples: the second request must return the very same clip.
  EXPECT_EQ(library->Get("beep"), first);
  // Get answers an unknown name with null, while Load gives the reason.
  EXPECT_EQ(library->Get("boop"), nullptr);
  EXPECT_EQ(library->Load("boop").error(), "no sound named \"boop\"");
}

TEST_F(ClipLibraryTest, BackgroundPreparationMakesEachClipOnceWhileTheGameAsks) {
  for (int i = 0; i < 6; ++i) {
    Write("tone" + std::to_string(i) + ".json",
          R"({ "layers": [ { "wave": "saw", "freq": 200, "length": 0.5,
               "filter": { "type": "lowpass", "cutoff": 900 } } ] })");
  }
  auto library = ClipLibrary::OpenFolder(dir_.string());
  ASSERT_TRUE(library) << library.error();
  library->PrepareInBackground({"tone5"});
  // Asked for from the main thread while the worker goes through the list: whichever side
  // makes a clip, both see the same one.
  std::vector<ClipPtr> early;
  // Starts with tone5, the name just handed to the worker, so that both sides are likely to want
  // the same clip at once.
  for (int i = 5; i >= 0; --i) early.push_back(library->Get("tone" + std::to_string(i)));
  library->WaitUntilPrepared();
  for (int i = 5; i >= 0; --i) {
    // The list was filled from tone5 down, so tone5 sits at index 0 and tone0 at index 5.
    ASSERT_TRUE(early[5 - i]);
    EXPECT_EQ(library->Get("tone" + std::to_string(i)), early[5 - i]);
  }
}

// Recipes are parsed when the folder is opened, so one bad file refuses the whole library even
// with a good one beside it. The message leads to the exact field.
TEST_F(ClipLibraryTest, ABrokenRecipeStopsTheFolderWithItsNameAndField) {
  Write("good.json", R"({ "layers": [ { "wave": "sine", "freq": 800, "length": 0.1 } ] })");
  Write("bad.json", R"({ "layers": [ { "wave": "sine", "freq": "high", "length": 0.1 } ] })");
  auto library = ClipLibrary::OpenFolder(dir_.string());
  ASSERT_FALSE(library);
  EXPECT_NE(library.error().find("bad.json: layers[0].freq: expected a number"), std::string::npos)
      << library.error();
}

TEST_F(ClipLibraryTest, ANameGivenTwiceIsRefused) {
  Write("beep.json", R"({ "layers": [ { "wave": "sine", "freq": 800, "length": 0.1 } ] })");
  // A sound's name is its file name without the extension, so this collides with beep.json. The
  // contents are no real WAV, but the clash is found before they matter.
  Write("beep.wav", "RIFF");
  auto library = ClipLibrary::OpenFolder(dir_.string());
  ASSERT_FALSE(library);
  EXPECT_NE(library.error().find("\"beep\" is given twice"), std::string::npos) << library.error();
}

TEST_F(ClipLibraryTest, ABadWavFailsWhenFirstAskedForAndKeepsTheReason) {
  Write("broken.wav", "not a wav");
  auto library = ClipLibrary::OpenFolder(dir_.string());
  // Opening succeeds because a WAV, unlike a recipe, is not decoded until someone asks for it.
  ASSERT_TRUE(library) << library.error();
  auto clip = library->Load("broken");
  ASSERT_FALSE(clip);
  EXPECT_NE(clip.error().find("broken.wav: not a readable WAV"), std::string::npos) << clip.error();
  // Asking again must give the same reason, not a vaguer message or a clip.
  EXPECT_EQ(library->Load("broken").error(), clip.error());
  EXPECT_EQ(library->Get("broken"), nullptr);
}

TEST_F(ClipLibraryTest, AMissingFolderIsNamed) {
  auto library = ClipLibrary::OpenFolder((dir_ / "nope").string());
  ASSERT_FALSE(library);
  EXPECT_NE(library.error().find("nope: cannot read the sound folder"), std::string::npos)
      << library.error();
}

}  // namespace
}  // namespace rc
