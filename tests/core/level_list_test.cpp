// The level count the program checks --level against, read from the content files: the real
// gameplay scene gives the count its GameManager has once built, and in small files the list
// is found through a template and replaced by an instance's override.

#include <gtest/gtest.h>

#include <fstream>

#include "core/game_manager.h"
#include "core/level_list.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace {

using test::GameTest;

class LevelList : public GameTest {};

TEST_F(LevelList, TheContentFilesGiveTheCountTheBuiltGameplaySceneHas) {
  // Reads the real content from the source tree, so this test follows the shipped level list
  // without a number to keep up to date.
  rc::ContentLibrary library(std::filesystem::path(RC_SOURCE_DIR) / "content");
  const LevelCount count = CountPlayableLevels(library);
  ASSERT_TRUE(count.playable) << count.error;
  LoadScene("Gameplay");
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(*count.playable, manager->PlayableLevels());
}

// Builds a small content folder by hand, so each test controls exactly what the level count is
// read from.
class LevelListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    root_ =
        std::filesystem::temp_directory_path() / ("rc-level-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "scenes");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(root_ / (name + ".json")) << json;
  }
  // Opens a new library for every count, so a result after a second Write cannot come from what an
  // earlier library had read.
  LevelCount Count() {
    rc::ContentLibrary library(root_);
    return CountPlayableLevels(library);
  }
  std::filesystem::path root_;
};

TEST_F(LevelListFiles, TheListIsFoundThroughATemplateAndAnOverrideReplacesIt) {
  Write("world", R"({"objects": [{"name": "World", "children": [{"name": "GameManager",
      "components": [{"type": "GameManager", "allLevels": ["a", "b", "c"]}]}]}]})");
  Write("scenes/Gameplay", R"({"objects": [{"template": "world"}]})");
  // Entry 0 is a placeholder, so the three entries a, b and c make two playable levels.
  EXPECT_EQ(Count().playable, 2);
  Write("scenes/Gameplay", R"({"objects": [{"template": "world", "override":
      {"GameManager": {"GameManager": {"allLevels": ["a", "b", "c", "d", "e"]}}}}]})");
  // The override's five entries replace the template's three: 5 - 1 = 4, where joining the lists
  // would give 7.
  EXPECT_EQ(Count().playable, 4);
}

TEST_F(LevelListFiles, ALevelIsFoundByItsFileNameAfterThePlaceholder) {
  // Warehouse stands both at entry 0 and at entry 2, so a search that began at the placeholder
  // would answer 0 instead of 2. Names drop the folder part and are matched with case, so "port"
  // finds nothing.
  Write("scenes/Gameplay", R"({"objects": [{"name": "GameManager", "components": [{"type":
      "GameManager", "allLevels": ["levels/Warehouse", "levels/Port", "levels/Warehouse"]}]}]})");
  const LevelCount count = Count();
  EXPECT_EQ(count.names, (std::vector<std::string>{"Port", "Warehouse"}));
  EXPECT_EQ(FindLevelByName(count, "Warehouse"), 2) << "entry 0 is the placeholder, never played";
  EXPECT_EQ(FindLevelByName(count, "Port"), 1);
  EXPECT_EQ(FindLevelByName(count, "port"), std::nullopt);
}

TEST_F(LevelListFiles, AMissingSceneOrListSaysWhy) {
  // No file exists yet, so the error has to name the scene file; once the scene is there without a
  // list, it has to name the missing field.
  EXPECT_FALSE(Count().playable);
  EXPECT_NE(Count().error.find("scenes/Gameplay.json"), std::string::npos) << Count().error;
  Write("scenes/Gameplay", R"({"objects": [{"name": "Empty"}]})");
  EXPECT_FALSE(Count().playable);
  EXPECT_NE(Count().error.find("allLevels"), std::string::npos) << Count().error;
}

}  // namespace
}  // namespace roadcrew
