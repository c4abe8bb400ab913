// Where the folders come from and how they are created.
#include "platform/device/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>

namespace rc {
namespace {

// Both aggregates are filled by position. The environment takes home, data, config, state, cache,
// and the expected folders take data, config, state, cache, so reordering the members of either
// type would silently shift the values in the table below.
struct FolderCase {
  const char* name;
  FolderEnvironment environment;
  Folders expected;
};

class ResolvedFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ResolvedFolders, FollowTheXdgRules) {
  const FoldersResult result = ResolveFolders(GetParam().environment);
  // Stops here on failure, because the checks below dereference the optional.
  ASSERT_TRUE(result.folders) << result.error;
  EXPECT_EQ(result.folders->data, GetParam().expected.data);
  EXPECT_EQ(result.folders->config, GetParam().expected.config);
  EXPECT_EQ(result.folders->state, GetParam().expected.state);
  EXPECT_EQ(result.folders->cache, GetParam().expected.cache);
}

// The result when only the home folder counts. The "unset" and "relative" cases share it, which
// shows that a relative variable behaves just like an absent one.
const Folders kDefaults{"/home/p/.local/share/roadcrew", "/home/p/.config/roadcrew",
                        "/home/p/.local/state/roadcrew", "/home/p/.cache/roadcrew"};

// The "mixed" case shows that each folder is decided on its own: data and cache come from their
// variables, while the empty config and the relative state fall back to the home folder. With all
// four variables absolute, an empty home is accepted. The case name becomes part of the test name,
// so it must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, ResolvedFolders,
    ::testing::Values(
        FolderCase{"unset", {"/home/p", "", "", "", ""}, kDefaults},
        FolderCase{
            "set",
            {"/home/p", "/x/data", "/x/config", "/x/state", "/x/cache"},
            {"/x/data/roadcrew", "/x/config/roadcrew", "/x/state/roadcrew", "/x/cache/roadcrew"}},
        // Relative paths are invalid under the XDG rules and are ignored.
        FolderCase{"relative", {"/home/p", "data", "./config", "state/", "../cache"}, kDefaults},
        FolderCase{"mixed",
                   {"/home/p", "/x/data", "", "rel", "/x/cache"},
                   {"/x/data/roadcrew", "/home/p/.config/roadcrew", "/home/p/.local/state/roadcrew",
                    "/x/cache/roadcrew"}},
        FolderCase{"no_home_needed",
                   {"", "/x/d", "/x/c", "/x/s", "/x/k"},
                   {"/x/d/roadcrew", "/x/c/roadcrew", "/x/s/roadcrew", "/x/k/roadcrew"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Folders, WithoutAHomeFolderTheErrorSaysSo) {
  // Only the data variable is empty here; a single folder that needs the home fallback is enough
  // to fail the whole result.
  const FoldersResult missing = ResolveFolders({"", "", "/x/c", "/x/s", "/x/k"});
  EXPECT_FALSE(missing.folders);
  EXPECT_NE(missing.error.find("HOME is not set"), std::string::npos) << missing.error;

  const FoldersResult relative = ResolveFolders({"home", "", "", "", ""});
  EXPECT_FALSE(relative.folders);
  EXPECT_NE(relative.error.find("not an absolute path"), std::string::npos) << relative.error;
}

// The override wins over all four variables. The data folder is the given path itself, without the
// "roadcrew" suffix and without its trailing slash, and the other three become subfolders of it.
TEST(Folders, ADataDirOverrideHoldsAllFourFolders) {
  const FolderEnvironment environment{"/home/p", "/x/data", "/x/config", "/x/state", "/x/cache"};
  const FoldersResult result = ResolveFolders(environment, std::filesystem::path("/run/game/"));
  ASSERT_TRUE(result.folders) << result.error;
  EXPECT_EQ(result.folders->data, "/run/game");
  EXPECT_EQ(result.folders->config, "/run/game/config");
  EXPECT_EQ(result.folders->state, "/run/game/state");
  EXPECT_EQ(result.folders->cache, "/run/game/cache");
}

TEST(Folders, ARelativeDataDirIsTakenFromTheCurrentFolder) {
  // Paths compare element by element, so the "out/.." pair must be folded away for this to equal
  // the current folder plus "run".
  const FoldersResult result = ResolveFolders({}, std::filesystem::path("out/../run"));
  ASSERT_TRUE(result.folders) << result.error;
  EXPECT_EQ(result.folders->data, std::filesystem::current_path() / "run");
}

TEST(Folders, AnEmptyDataDirIsAnError) {
  // The home folder alone would be enough to resolve, so the failure shows that an empty override
  // is not treated as a missing one.
  const FoldersResult result = ResolveFolders({"/home/p"}, std::filesystem::path());
  EXPECT_FALSE(result.folders);
  EXPECT_FALSE(result.error.empty());
}

TEST(Folders, FromProcessReadsTheEnvironment) {
  setenv("XDG_CACHE_HOME", "/from/env", 1);
  setenv("XDG_DATA_HOME", "", 1);
  const FolderEnvironment environment = FolderEnvironment::FromProcess();
  // Cleared straight after the read, so that later tests in the same process don't see these
  // values. The home check below needs HOME to be set wherever the tests run.
  unsetenv("XDG_CACHE_HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(environment.cache_home, "/from/env");
  EXPECT_EQ(environment.data_home, "");
  EXPECT_FALSE(environment.home.empty());
}

class FolderCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer. Each test gets a
    // new folder of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "rc-folders-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
};

TEST_F(FolderCreation, CreatesMissingParentsPrivateToTheUser) {
  const FoldersResult result = ResolveFolders({}, root_ / "dir");
  ASSERT_TRUE(result.folders);
  ASSERT_EQ(CreateFolders(*result.folders), "");
  for (const auto& folder : {result.folders->data, result.folders->config, result.folders->state,
                             result.folders->cache}) {
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask removes the file type bits from st_mode and leaves only the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(CreateFolders(*result.folders), "") << "creating existing folders is not an error";
}

TEST_F(FolderCreation, AFileInTheWayIsAClearError) {
  // The temporary stream closes at the end of this statement, so the file exists before
  // CreateFolder runs.
  std::ofstream(root_ / "taken") << "x";
  const std::string error = CreateFolder(root_ / "taken" / "data");
  EXPECT_NE(error.find((root_ / "taken").string()), std::string::npos) << error;
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;

  // Here the file is the requested path itself; above it was the parent of the requested folder.
  const std::string below_file = CreateFolder(root_ / "taken");
  EXPECT_NE(below_file.find("not a folder"), std::string::npos) << below_file;
}

}  // namespace
}  // namespace rc
