// Opening the store file: damaged files are moved aside and never overwritten; folders and
// files the store cannot use give a clear error and are left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "platform/store/store.h"
#include "platform/store/temp_folder.h"

namespace rc {
namespace {

using testing::TempFolder;

// Opened in binary mode so that the bytes compare exactly. A file that cannot be opened reads as
// an empty string, so a test comparing two results must know that one of them is not empty.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next line opens it. Existing content is replaced, not appended to.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Returns bare names, because the folder's own path is different in each run. They are sorted
// because directory_iterator promises no order.
std::vector<std::filesystem::path> Listing(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs SQL on a file with plain SQLite, as another program would.
void Sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
  // On success the message is still null, which sqlite3_free accepts.
  sqlite3_free(error);
  sqlite3_close(db);
}

// The bytes of a real store with enough entries to span many pages.
std::string StoreBytes(const TempFolder& scratch) {
  // The inner block closes the store before its file is read, so the writes have left the WAL and
  // the main file holds them. The values alone take 400 * 200 = 80,000 bytes, about 20 pages of
  // 4096, which leaves plenty behind the first two pages for CorruptedPagesBytes to scramble.
  const auto file = scratch / "source.db";
  {
    auto store = Store::Open(file).store;
    for (int i = 0; i < 400; ++i) {
      store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
  }
  return ReadFile(file);
}

// The same bytes in each run: 0, then 7919 % 251 = 138, and so on, repeating after 251. They do
// not begin with the text SQLite expects at the start of a database.
std::string JunkBytes() {
  std::string junk;
  for (int i = 0; i < 10000; ++i) junk.push_back(static_cast<char>((i * 7919) % 251));
  return junk;
}

// A healthy SQLite database whose table is also called entries but has other columns. A valid
// header and a matching table name are therefore not enough for a file to count as a store.
std::string ForeignDatabaseBytes(const TempFolder& scratch) {
  const auto file = scratch / "foreign.db";
  Sql(file,
      "CREATE TABLE entries (id INTEGER PRIMARY KEY, note TEXT); "
      "INSERT INTO entries (note) VALUES ('not ours');");
  return ReadFile(file);
}

// Changes one byte in 97 from offset 8192 on, about 42 in each page, and keeps the file's length.
// The start of the file still looks like a good database, so the damage shows only when later
// pages are examined.
std::string CorruptedPagesBytes(const TempFolder& scratch) {
  std::string bytes = StoreBytes(scratch);
  // Keeps the header and schema page, scrambles the b-tree pages behind them.
  for (std::size_t i = 4096 * 2; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(0xA5);
  return bytes;
}

// A plain function pointer is enough because the makers capture nothing. Each one gets a scratch
// folder to build its database in, so no by-product lands in the folder under test.
struct DamagedCase {
  const char* name;
  std::string (*make)(const TempFolder& scratch);
};

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFile, IsMovedAsideUntouchedAndANewStoreStarts) {
  TempFolder scratch;
  TempFolder folder;
  const auto file = folder / "store.db";
  const std::string damaged = GetParam().make(scratch);
  WriteFile(file, damaged);

  // The damaged file has to be found by Open itself, which then returns both a working store and
  // the path the old file went to.
  StoreOpenResult opened = Store::Open(file);
  ASSERT_TRUE(opened.store) << opened.error;
  ASSERT_TRUE(opened.moved_aside);
  EXPECT_EQ(opened.moved_aside->parent_path(), folder.path());
  // rfind with position 0 can match only at the very start, so this is a prefix test. The rest of
  // the name is left open.
  EXPECT_EQ(opened.moved_aside->filename().string().rfind("store.db.corrupt-", 0), 0u);
  EXPECT_EQ(ReadFile(*opened.moved_aside), damaged);
  EXPECT_TRUE(opened.store->Entries().empty());

  ASSERT_TRUE(opened.store->SetInt("fresh", 1));
  // The store must be closed first, since a second Open of a file in use is refused. The reopening
  // then shows that the replacement is a sound file and is not moved aside in its turn.
  opened.store.reset();
  StoreOpenResult reopened = Store::Open(file);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_FALSE(reopened.moved_aside);
  EXPECT_EQ(reopened.store->GetInt("fresh"), 1);
}

// Keeps the front half, so the header is intact but describes more pages than the file still has.
std::string Truncated(const TempFolder& scratch) {
  const std::string bytes = StoreBytes(scratch);
  return bytes.substr(0, bytes.size() / 2);
}

// JunkBytes takes no folder, so a lambda adapts it to the maker's signature. The last argument
// turns each case's name into the test's suffix, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFile,
    ::testing::Values(DamagedCase{"junk", [](const TempFolder&) { return JunkBytes(); }},
                      DamagedCase{"truncated", Truncated},
                      DamagedCase{"scrambled_pages", CorruptedPagesBytes},
                      DamagedCase{"foreign_database", ForeignDatabaseBytes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFile, ASecondDamagedFileNeverReplacesTheFirstOneMovedAside) {
  TempFolder folder;
  const auto file = folder / "store.db";
  WriteFile(file, "first junk, long enough to be read as a header.............................");
  StoreOpenResult first = Store::Open(file);
  ASSERT_TRUE(first.moved_aside);
  // Closes the replacement store before its file is overwritten with the second junk.
  first.store.reset();
  WriteFile(file, "second junk, also long enough to be read as a header........................");
  StoreOpenResult second = Store::Open(file);
  ASSERT_TRUE(second.moved_aside);

  // The two moves follow each other quickly and start from the same file name, so the new names
  // must differ even then. The contents below show that neither file took the other's place.
  EXPECT_NE(*first.moved_aside, *second.moved_aside);
  EXPECT_EQ(ReadFile(*first.moved_aside).substr(0, 11), "first junk,");
  EXPECT_EQ(ReadFile(*second.moved_aside).substr(0, 12), "second junk,");
}

// A crash leaves committed writes in the WAL; if the main file is damaged, the WAL goes
// with it so the pair can still be examined together.
TEST(StoreFile, TheWalOfADamagedFileIsMovedWithIt) {
  TempFolder folder;
  const auto file = folder / "store.db";
  const auto copy = folder / "copy.db";
  {
    auto store = Store::Open(file).store;
    for (int i = 0; i < 400; ++i)
      store->SetString("key" + std::to_string(i), std::string(200, 'a'));
    // Moves the 400 entries into the main file, so that it has pages to scramble. The write after
    // it then exists only in the WAL.
    ASSERT_TRUE(store->Checkpoint());
    ASSERT_TRUE(store->SetInt("in_wal", 1));
    // Copying while the store is open captures the state a crash would leave.
    std::filesystem::copy_file(file, copy);
    std::filesystem::copy_file(file.string() + "-wal", copy.string() + "-wal");
  }
  std::string bytes = ReadFile(copy);
  for (std::size_t i = 4096 * 2; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(0xA5);
  WriteFile(copy, bytes);
  // Read before Open, which moves the WAL away. The check for emptiness matters because a missing
  // file would also read as an empty string.
  const std::string wal = ReadFile(copy.string() + "-wal");
  ASSERT_FALSE(wal.empty());

  StoreOpenResult opened = Store::Open(copy);
  ASSERT_TRUE(opened.store) << opened.error;
  ASSERT_TRUE(opened.moved_aside);
  EXPECT_EQ(ReadFile(*opened.moved_aside), bytes);
  EXPECT_EQ(ReadFile(opened.moved_aside->string() + "-wal"), wal);
  // The new store must not pick up the old WAL, or a write from the damaged store would reappear
  // in it.
  EXPECT_FALSE(opened.store->HasKey("in_wal"));
}

// SQLite creates the file before it writes the first page, so a crash during the very
// first start leaves a zero-length file. It holds nothing, and SQLite itself reads it as
// an empty database, so it is simply the new, empty store: nothing is moved aside.
TEST(StoreFile, AZeroLengthFileIsAnEmptyStore) {
  TempFolder folder;
  const auto file = folder / "store.db";
  WriteFile(file, "");
  StoreOpenResult opened = Store::Open(file);
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_FALSE(opened.moved_aside);
  EXPECT_TRUE(opened.store->Entries().empty());
  ASSERT_TRUE(opened.store->SetInt("first", 1));
  opened.store.reset();

  // The temporary store closes at the end of this statement, so the listing below sees the folder
  // at rest: no file moved aside and no WAL left behind.
  EXPECT_EQ(Store::Open(file).store->GetInt("first"), 1);
  EXPECT_EQ(Listing(folder.path()), std::vector<std::filesystem::path>{"store.db"});
}

TEST(StoreFile, ASecondCopyOfTheProgramGetsAClearErrorAndTheFileIsLeftAlone) {
  TempFolder folder;
  const auto file = folder / "store.db";
  StoreOpenResult first = Store::Open(file);
  ASSERT_TRUE(first.store);
  ASSERT_TRUE(first.store->SetInt("coins", 5));

  // Opened while the first store still holds the file. Being in use is not damage, so the result
  // has neither a store nor a moved file, only an error that names the path.
  StoreOpenResult second = Store::Open(file);
  EXPECT_FALSE(second.store);
  EXPECT_FALSE(second.moved_aside);
  EXPECT_NE(second.error.find("in use by another running copy"), std::string::npos) << second.error;
  EXPECT_NE(second.error.find(file.string()), std::string::npos) << second.error;

  // The refused attempt must not disturb the holder, which can still write and whose write
  // survives its close.
  EXPECT_TRUE(first.store->SetInt("coins", 6));
  first.store.reset();
  EXPECT_EQ(Store::Open(file).store->GetInt("coins"), 6);
}

TEST(StoreFile, AFileFromANewerVersionIsRefusedAndLeftAlone) {
  TempFolder folder;
  const auto file = folder / "store.db";
  // A version of 99 is refused as newer. Treating it as damage would start an empty store in its
  // place, so the test also compares the file's bytes before and after.
  Sql(file, "CREATE TABLE entries (key TEXT PRIMARY KEY, value); PRAGMA user_version = 99;");
  const std::string before = ReadFile(file);

  StoreOpenResult opened = Store::Open(file);
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.moved_aside);
  EXPECT_NE(opened.error.find("newer version"), std::string::npos) << opened.error;
  EXPECT_EQ(ReadFile(file), before);
}

struct BadPlace {
  const char* name;
  const char* relative_file;  // under the test folder
  const char* expected_error;
};

class BadStorePlace : public ::testing::TestWithParam<BadPlace> {};

TEST_P(BadStorePlace, GivesAClearErrorInsteadOfAStore) {
  TempFolder folder;
  // Both obstacles are made for each case, though a case uses at most one of them. In the
  // missing_folder case the parent is simply never created.
  WriteFile(folder / "plain-file", "x");
  std::filesystem::create_directory(folder / "a-folder");
  const auto file = folder.path() / GetParam().relative_file;

  StoreOpenResult opened = Store::Open(file);
  EXPECT_FALSE(opened.store);
  EXPECT_NE(opened.error.find(GetParam().expected_error), std::string::npos) << opened.error;
  EXPECT_EQ(ReadFile(folder / "plain-file"), "x");
}

// In the second case the parent of store.db is a regular file; in the third the given path is
// itself a folder.
INSTANTIATE_TEST_SUITE_P(
    Store, BadStorePlace,
    ::testing::Values(BadPlace{"missing_folder", "missing/store.db", "does not exist"},
                      BadPlace{"folder_is_a_file", "plain-file/store.db", "is not a folder"},
                      BadPlace{"file_is_a_folder", "a-folder", "is a folder, not a store file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rc
