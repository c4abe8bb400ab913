// Files in the program's folders: names, atomic replacement, and links or special files
// planted where a cache file should be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/net/data_folder.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory tree holding just an empty cache folder. Tests put things
// beside that folder, in root_, to see whether anything reaches outside it.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running at the same time out of each
    // other's folders.
    root_ = fs::temp_directory_path() /
            ("rc-net-folder-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a run that ended early may have left a folder with this very
    // name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "cache");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Reads through a plain stream instead of DataFolder, so contents are checked independently of
  // the code under test. A file that cannot be opened gives an empty string.
  std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  DataFolder folder_{fs::path()};
  // Builds a new object on every call, so what one call wrote can only be seen by the next through
  // the disk.
  DataFolder cache() { return DataFolder(root_ / "cache"); }
};

TEST(SafeFileNameTest, OnlyShortLowerCaseNamesOfAFewCharactersPass) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The length limit is inclusive: 64 characters pass and 65 fail. The name with a NUL is built
  // with an explicit length, because a plain literal would end at "a" and pass. A leading dot is
  // refused, which also covers "." and "..".
  const Case cases[] = {
      {"icon_3.png", true},
      {"a", true},
      {"0123456789abcdef.json", true},
      {std::string(64, 'a'), true},
      {std::string(65, 'a'), false},
      {"", false},
      {".", false},
      {"..", false},
      {".hidden", false},
      {"../store.db", false},
      {"a/b", false},
      {"Icon.png", false},
      {"name with space", false},
      {std::string("a\0b", 3), false},
      {"caf\xc3\xa9", false},
      {"a\\b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeFileName(c.name), c.ok) << c.name;
}

TEST(SafeFileNameTest, CacheNamesAreSafeStableAndDistinct) {
  const std::string a = CacheFileName("https://example.org/a.png?x=../../etc", "png");
  EXPECT_TRUE(IsSafeFileName(a));
  // Sixteen characters for the address plus four for ".png". The length does not grow with the
  // address, and none of its slashes or dots reach the name.
  EXPECT_EQ(a.size(), 16u + 4u);
  EXPECT_EQ(a, CacheFileName("https://example.org/a.png?x=../../etc", "png"));
  EXPECT_NE(a, CacheFileName("https://example.org/b.png", "png"));
  // Pins one exact name, so a change in how names are derived shows up here. After such a change,
  // files cached earlier would no longer be found under their addresses.
  EXPECT_EQ(CacheFileName("", "json"), "cbf29ce484222325.json");
}

TEST_F(DataFolderTest, WriteReplacesAtomicallyAndLeavesNoTemporaryFiles) {
  // Writing and removing report success as an empty string and failure as an error text.
  EXPECT_EQ(cache().WriteAtomic("feed.json", "first"), "");
  EXPECT_EQ(cache().WriteAtomic("feed.json", "second"), "");
  const FileReadResult read = cache().Read("feed.json", 100);
  ASSERT_TRUE(read.bytes) << read.error;
  EXPECT_EQ(*read.bytes, "second");
  EXPECT_TRUE(cache().Exists("feed.json"));
  int files = 0;
  // Counts every entry in the folder, so a temporary file left by either write would fail the
  // test.
  for (const auto& entry : fs::directory_iterator(root_ / "cache")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "feed.json");
  }
  EXPECT_EQ(files, 1);
  struct stat info {};
  ASSERT_EQ(::stat((root_ / "cache" / "feed.json").c_str(), &info), 0);
  // The mask keeps the permission bits only: the owner may read and write, and nobody else has
  // access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(DataFolderTest, BytesSurviveUnchanged) {
  // The explicit length of 8 keeps the bytes after the embedded NUL. Reading with a limit of 8
  // also shows that a file exactly at the limit is accepted.
  const std::string bytes("\x89PNG\0\r\n\xff", 8);
  EXPECT_EQ(cache().WriteAtomic("icon_0.png", bytes), "");
  EXPECT_EQ(cache().Read("icon_0.png", 8).bytes, bytes);
}

TEST_F(DataFolderTest, NamesFromOutsideAreRefusedByEveryCall) {
  const std::string name = "../escaped.json";
  EXPECT_NE(cache().WriteAtomic(name, "x").find("refused file name"), std::string::npos);
  EXPECT_NE(cache().Read(name, 10).error.find("refused file name"), std::string::npos);
  EXPECT_NE(cache().Remove(name).find("refused file name"), std::string::npos);
  EXPECT_FALSE(cache().Exists(name));
  // This is where the name would have landed, one level above the cache folder.
  EXPECT_FALSE(fs::exists(root_ / "escaped.json"));
}

TEST_F(DataFolderTest, PlantedLinksAreNeverFollowed) {
  const fs::path outside = root_ / "outside.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // link is used.
  std::ofstream(outside) << "precious";
  fs::create_symlink(outside, root_ / "cache" / "feed.json");

  const FileReadResult read = cache().Read("feed.json", 100);
  EXPECT_FALSE(read.bytes);
  // A link is an error and not a missing file, so a caller can tell a refused entry from an empty
  // cache.
  EXPECT_FALSE(read.missing);
  EXPECT_FALSE(cache().Exists("feed.json"));

  // Writing succeeds by replacing the link itself. Writing through it would have changed the file
  // outside.
  EXPECT_EQ(cache().WriteAtomic("feed.json", "new"), "");
  EXPECT_EQ(Slurp(outside), "precious");
  EXPECT_FALSE(fs::is_symlink(root_ / "cache" / "feed.json"));
  EXPECT_EQ(Slurp(root_ / "cache" / "feed.json"), "new");
}

TEST_F(DataFolderTest, SpecialFilesAndOversizeFilesAreNotRead) {
  // Opening a pipe for reading normally blocks until a writer appears, so Read must also get past
  // this without hanging.
  ASSERT_EQ(::mkfifo((root_ / "cache" / "pipe.json").c_str(), 0600), 0);
  const FileReadResult pipe = cache().Read("pipe.json", 100);
  EXPECT_FALSE(pipe.bytes);
  EXPECT_NE(pipe.error.find("not a regular file"), std::string::npos) << pipe.error;

  EXPECT_EQ(cache().WriteAtomic("big.json", std::string(101, 'x')), "");
  const FileReadResult big = cache().Read("big.json", 100);
  EXPECT_FALSE(big.bytes);
  EXPECT_NE(big.error.find("larger than 100 bytes"), std::string::npos) << big.error;
}

TEST_F(DataFolderTest, MissingFilesAndFoldersAreReportedNotCreated) {
  const FileReadResult read = cache().Read("none.json", 10);
  EXPECT_TRUE(read.missing);
  EXPECT_FALSE(read.bytes);
  // Removing a file that is not there counts as success, since the wanted end state already holds.
  EXPECT_EQ(cache().Remove("none.json"), "");
  const DataFolder gone(root_ / "gone");
  // A missing folder makes the write fail; it is not created on demand.
  EXPECT_NE(gone.WriteAtomic("a.json", "x"), "");
  EXPECT_FALSE(fs::exists(root_ / "gone"));
}

TEST_F(DataFolderTest, RemoveDeletesTheFile) {
  ASSERT_EQ(cache().WriteAtomic("icon_2.png", "x"), "");
  EXPECT_EQ(cache().Remove("icon_2.png"), "");
  EXPECT_FALSE(cache().Exists("icon_2.png"));
}

}  // namespace
}  // namespace rc
