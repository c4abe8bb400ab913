// The store's values, defaults, types, checkpoint and failed writes, on real files.
#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/store/temp_folder.h"
#include "support/small_disk.h"

namespace rc {
namespace {

using testing::TempFolder;

// EXPECT is used because ASSERT needs a function returning void. A failed open is therefore
// recorded, yet the caller still gets a null pointer. A store that opened only after a damaged
// file was moved aside counts as a failure too.
std::unique_ptr<Store> OpenOrFail(const std::filesystem::path& file, StoreOptions options = {}) {
  StoreOpenResult opened = Store::Open(file, options);
  EXPECT_TRUE(opened.store) << opened.error;
  EXPECT_FALSE(opened.moved_aside);
  return std::move(opened.store);
}

// Picks the setter from the alternative the variant holds, so the stored type follows the sample
// and not its text: std::string("12") goes through SetString and must never become an int.
bool Set(Store& store, const std::string& key, const StoreValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return store.SetInt(key, *i);
  if (const auto* d = std::get_if<double>(&value)) return store.SetFloat(key, *d);
  return store.SetString(key, std::get<std::string>(value));
}

// Compares doubles bit for bit, so -0.0 and 0.0 differ.
bool SameValue(const StoreValue& a, const StoreValue& b) {
  // Comes before the std::get below, which would throw if b held another type. It also keeps int 3
  // and float 3.0 apart.
  if (a.index() != b.index()) return false;
  if (const auto* d = std::get_if<double>(&a)) {
    return std::memcmp(d, &std::get<double>(b), sizeof(double)) == 0;
  }
  return a == b;
}

struct Sample {
  std::string key;
  StoreValue value;
};

// Keys must stay distinct, because ExpectSamples compares the number of entries with the number of
// samples. Strings with an embedded NUL pass their length, as the plain constructor would stop at
// the NUL: "a\0b" needs 3.
std::vector<Sample> Samples() {
  using Int = std::int64_t;
  return {
      {"int.zero", Int{0}},
      {"int.negative", Int{-1}},
      {"int.min", std::numeric_limits<Int>::min()},
      {"int.max", std::numeric_limits<Int>::max()},
      {"float.tenth", 0.1},
      {"float.negative_zero", -0.0},
      {"float.whole", 3.0},
      {"float.huge", 1e308},
      {"float.denormal", 5e-324},
      {"float.infinity", std::numeric_limits<double>::infinity()},
      {"float.minus_infinity", -std::numeric_limits<double>::infinity()},
      {"string.empty", std::string()},
      {"string.digits", std::string("12")},
      {"string.decimal", std::string("3.0")},
      {"string.sql", std::string("x'); DROP TABLE entries; --")},
      {"string.unicode", std::string("Grüße, 東京 🚚")},
      {"string.nul", std::string("a\0b", 3)},
      {"string.long", std::string(1 << 20, 'z')},
      {"key with 'quotes' and \"more\"", Int{7}},
      {"ключ 🔑", Int{8}},
      {std::string("nul\0key", 7), Int{9}},
      {std::string(10000, 'k'), Int{10}},
  };
}

// ASSERT leaves only this helper, so the calling test goes on after a missing key. Keys are cut to
// 40 characters in messages because one of them is 10000 long.
void ExpectSamples(const Store& store) {
  for (const Sample& sample : Samples()) {
    std::optional<StoreValue> value = store.Get(sample.key);
    ASSERT_TRUE(value) << sample.key.substr(0, 40);
    EXPECT_TRUE(SameValue(*value, sample.value)) << sample.key.substr(0, 40);
  }
  // Catches entries the loop cannot see, such as a key split at its NUL or a leftover row.
  EXPECT_EQ(store.Entries().size(), Samples().size());
}

TEST(Store, ValuesOfEachTypeReadBackExactlyAfterReopen) {
  TempFolder folder;
  {
    // The inner scope destroys the first store before the file is opened again, so the second
    // check reads what reached the disk and not the first store's memory.
    auto store = OpenOrFail(folder / "store.db");
    for (const Sample& sample : Samples()) {
      EXPECT_TRUE(Set(*store, sample.key, sample.value)) << sample.key.substr(0, 40);
    }
    ExpectSamples(*store);
  }
  auto reopened = OpenOrFail(folder / "store.db");
  ExpectSamples(*reopened);
}

TEST(Store, InMemoryStoreRoundTripsEachType) {
  auto store = Store::OpenInMemory();
  ASSERT_TRUE(store);
  for (const Sample& sample : Samples()) EXPECT_TRUE(Set(*store, sample.key, sample.value));
  ExpectSamples(*store);
  // With no file behind it, a checkpoint has nothing to move and still reports success, so callers
  // need no special case for memory stores.
  EXPECT_TRUE(store->Checkpoint());
  EXPECT_TRUE(store->file().empty());
}

TEST(Store, MissingKeysReadTheDefault) {
  auto store = Store::OpenInMemory();
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", 1), 1);
  EXPECT_EQ(store->GetFloat("missing"), 0.0);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
}

// Collects the warnings the store logs while it lives.
class Warnings : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines;

 protected:
  // base_sink holds its mutex while calling this, so adding to lines needs no lock of its own.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Only the exact warning level passes; errors and information are dropped. The payload is the
    // message without the logger's time and level prefix, and it is copied because the view is
    // valid only during the call.
    if (msg.level == spdlog::level::warn)
      lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}
};

// A value of another type reads as what it holds when nothing is lost, else the default; a
// read never changes the stored value.
TEST(Store, AValueOfAnotherTypeConvertsOnlyWhenNothingIsLost) {
  struct Case {
    StoreValue stored;
    std::optional<std::int64_t> asInt;  // nullopt: reads the default
    std::optional<double> asFloat;
  };
  // Digits beyond the int64 maximum of 9223372036854775807 give no int but still read as the float
  // 1e20. The int 2^53 + 1 = 9007199254740993 lies between two doubles, so it has no exact float
  // and reads the default. Leading spaces or trailing words make a string unreadable as either
  // number.
  const Case cases[] = {
      {std::int64_t{5}, 5, 5.0},
      {std::string("5000"), 5000, 5000.0},
      {std::string("-12"), -12, -12.0},
      {std::string(" 5000"), std::nullopt, std::nullopt},
      {std::string("5000 coins"), std::nullopt, std::nullopt},
      {std::string("12.75"), std::nullopt, 12.75},
      {std::string(""), std::nullopt, std::nullopt},
      {std::string("99999999999999999999"), std::nullopt, 1e20},
      {12.75, std::nullopt, 12.75},
      {3.0, 3, 3.0},
      {std::numeric_limits<double>::infinity(), std::nullopt,
       std::numeric_limits<double>::infinity()},
      {std::int64_t{(1LL << 53) + 1}, (1LL << 53) + 1, std::nullopt},
  };
  for (const Case& c : cases) {
    auto store = Store::OpenInMemory();
    ASSERT_TRUE(Set(*store, "key", c.stored));
    SCOPED_TRACE(std::string(TypeName(TypeOf(c.stored))) + " " +
                 std::visit([](const auto& v) { return ::testing::PrintToString(v); }, c.stored));
    // The default is -1 because no case stores it, so a default can't be mistaken for a converted
    // value. value_or turns each nullopt into that same -1.
    EXPECT_EQ(store->GetInt("key", -1), c.asInt.value_or(-1));
    EXPECT_EQ(store->GetFloat("key", -1), c.asFloat.value_or(-1));
    EXPECT_EQ(store->Get("key"), c.stored) << "a read never changes what is stored";
  }
}

TEST(Store, AnUnreadableValueIsLoggedOnceWithTheKeyTheValueAndTheDefault) {
  auto warnings = std::make_shared<Warnings>();
  // The default logger is shared by the whole process, so this sink sees every warning logged
  // through it until it is taken out again below.
  spdlog::default_logger()->sinks().push_back(warnings);
  auto store = Store::OpenInMemory();
  ASSERT_TRUE(store->SetFloat("numOfCoins", 12.75));
  ASSERT_TRUE(store->SetInt("startTime", 7));
  // Each key is misread three times but warns once, which gives two lines. Writing numOfCoins
  // again rearms its warning, so the next misread adds the third.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store->GetInt("numOfCoins"), 0);
    EXPECT_EQ(store->GetString("startTime", "none"), "none");
  }
  ASSERT_TRUE(store->SetString("numOfCoins", "oops"));
  EXPECT_EQ(store->GetInt("numOfCoins", 1), 1);
  // Removed before the count is asserted, so a failure there, which leaves the test at once,
  // cannot leave the sink attached for later tests.
  std::erase(spdlog::default_logger()->sinks(), warnings);
  ASSERT_EQ(warnings->lines.size(), 3u) << "once per key, and again after the key is written";
  EXPECT_NE(warnings->lines[0].find("'numOfCoins' holds the float 12.75"), std::string::npos)
      << warnings->lines[0];
  EXPECT_NE(warnings->lines[0].find("reading 0 in its place"), std::string::npos);
  EXPECT_NE(warnings->lines[1].find("'startTime' holds the int 7"), std::string::npos);
  EXPECT_NE(warnings->lines[1].find("reading 'none'"), std::string::npos);
  EXPECT_NE(warnings->lines[2].find("holds the string 'oops'"), std::string::npos);
}

TEST(Store, KeysAreCaseSensitive) {
  auto store = Store::OpenInMemory();
  ASSERT_TRUE(store->SetInt("Spins", 3));
  EXPECT_FALSE(store->HasKey("spins"));
  ASSERT_TRUE(store->SetInt("spins", 4));
  EXPECT_EQ(store->GetInt("Spins"), 3);
  EXPECT_EQ(store->GetInt("spins"), 4);
}

TEST(Store, WritingAnotherTypeReplacesTheValueInMemoryAndOnDisk) {
  TempFolder folder;
  {
    auto store = OpenOrFail(folder / "store.db");
    ASSERT_TRUE(store->SetInt("key", 42));
    // The string has the same characters as the int it replaces, so only the type tells them
    // apart. After the reopen two entries must remain, which shows that a key has one value and
    // not one per type.
    ASSERT_TRUE(store->SetString("key", "42"));
    EXPECT_EQ(store->GetString("key"), "42");
    ASSERT_TRUE(store->SetFloat("other", 1.5));
    ASSERT_TRUE(store->SetInt("other", 2));
  }
  auto store = OpenOrFail(folder / "store.db");
  const std::vector<StoreEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "key");
  EXPECT_EQ(entries[0].type(), StoreType::kString);
  EXPECT_EQ(entries[1].key, "other");
  EXPECT_EQ(entries[1].type(), StoreType::kInt);
  EXPECT_EQ(store->GetInt("other"), 2);
}

TEST(Store, DeletedKeysStayDeletedAfterReopen) {
  TempFolder folder;
  {
    auto store = OpenOrFail(folder / "store.db");
    ASSERT_TRUE(store->SetInt("kept", 1));
    ASSERT_TRUE(store->SetInt("gone", 2));
    EXPECT_TRUE(store->DeleteKey("gone"));
    // Deleting a key that does not exist is a success, since the wanted state already holds.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    EXPECT_FALSE(store->HasKey("gone"));
  }
  auto store = OpenOrFail(folder / "store.db");
  EXPECT_TRUE(store->HasKey("kept"));
  EXPECT_FALSE(store->HasKey("gone"));
}

TEST(Store, RefusesAnEmptyKeyAndNaNWithoutChangingAnything) {
  auto store = Store::OpenInMemory();
  ASSERT_TRUE(store->SetFloat("f", 1.0));
  EXPECT_FALSE(store->SetInt("", 1));
  EXPECT_FALSE(store->SetString("", "x"));
  // The key already holds 1.0, so the checks below can tell that a refused NaN leaves the old
  // value in place. A refused write is not counted as unwritten either, so no later flush would
  // try it again.
  EXPECT_FALSE(store->SetFloat("f", std::nan("")));
  EXPECT_FALSE(store->HasKey(""));
  EXPECT_EQ(store->GetFloat("f"), 1.0);
  EXPECT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->UnwrittenCount(), 0u);
}

TEST(Store, EntriesListEveryKeyInOrderWithItsType) {
  auto store = Store::OpenInMemory();
  // Written as c, a, b and listed as a, b, c: the order comes from the keys, not from the writes.
  ASSERT_TRUE(store->SetString("c", "three"));
  ASSERT_TRUE(store->SetInt("a", 1));
  ASSERT_TRUE(store->SetFloat("b", 2.0));
  const std::vector<StoreEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(TypeName(entries[0].type()), "int");
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(TypeName(entries[1].type()), "float");
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(TypeName(entries[2].type()), "string");
  EXPECT_EQ(std::get<std::string>(entries[2].value), "three");
}

// Returns 0 for a missing journal as well as an empty one, since both mean that nothing is left to
// move in. On error file_size returns the largest uintmax_t, which would pass any "greater than"
// check.
std::uintmax_t WalSize(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file.string() + "-wal", error);
  return error ? 0 : size;
}

// SQLite would checkpoint by itself once the WAL passes 1000 pages, stalling that write.
TEST(Store, OnlyCheckpointMovesTheWalIntoTheFile) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = OpenOrFail(file, {StoreSync::kNormal});
  // Must be well above 1000 pages. 1500 commits append at least 1500 pages, while the check asks
  // for 1100 * 4096 = 4505600 bytes; a checkpoint near page 1000 would restart the journal and
  // keep it below that.
  constexpr int kWrites = 1500;
  for (int i = 0; i < kWrites; ++i) ASSERT_TRUE(store->SetInt("key" + std::to_string(i), i));
  // Every commit appends at least one page to the WAL unless a checkpoint restarted it.
  EXPECT_GT(WalSize(file), 1100u * 4096u);

  EXPECT_TRUE(store->Checkpoint());
  EXPECT_EQ(WalSize(file), 0u);
  // A second checkpoint, with the journal already empty, succeeds as well.
  EXPECT_TRUE(store->Checkpoint());
  store.reset();
  auto reopened = OpenOrFail(file);
  EXPECT_EQ(reopened->GetInt("key1499"), 1499);
}

TEST(Store, TheFirstCheckpointMovesInTheWalOfAKilledRun) {
  TempFolder folder;
  const auto file = folder / "store.db";
  const auto copy = folder / "copy.db";
  {
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store->SetInt("coins", 7));
    // Copying while the store is open captures the state a kill would leave.
    std::filesystem::copy_file(file, copy);
    // The commit is still only in the journal, so a copy of the main file alone would lack the
    // coins. The copy has to happen inside this scope, because closing the store may fold the
    // journal in.
    std::filesystem::copy_file(file.string() + "-wal", copy.string() + "-wal");
  }
  auto store = OpenOrFail(copy);
  // Opening alone must leave the journal in place; otherwise the zero size below would prove
  // nothing about Checkpoint().
  ASSERT_GT(WalSize(copy), 0u);
  EXPECT_TRUE(store->Checkpoint());
  EXPECT_EQ(WalSize(copy), 0u);
  EXPECT_EQ(store->GetInt("coins"), 7);
}

// Makes every write to a regular file by this process fail, as a full disk would.
class FileSizeLimit {
 public:
  // The signal is ignored before the limit drops, because a write over the limit raises SIGXFSZ,
  // which ends the process by default. Once ignored, the write fails with an error instead. The
  // limit covers the whole process, so files must not be copied while one of these lives.
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without privileges.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  // Undone in reverse order: the limit goes first, so no write can meet the default signal action
  // while the limit is still 0.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_handler_ = nullptr;
};

TEST(Store, AFailedCommitIsKeptAndWrittenByTheNextFlush) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store->SetInt("coins", 10));
  ASSERT_TRUE(store->SetInt("doomed", 1));
  ASSERT_TRUE(store->Checkpoint());
  {
    FileSizeLimit disk_full;
    // false means "not on disk yet", not "refused". The new value and the deletion both show in
    // reads at once, and each changed key counts as one unwritten change.
    EXPECT_FALSE(store->SetInt("coins", 20));
    EXPECT_FALSE(store->DeleteKey("doomed"));
    EXPECT_EQ(store->GetInt("coins"), 20);
    EXPECT_FALSE(store->HasKey("doomed"));
    EXPECT_EQ(store->UnwrittenCount(), 2u);
    EXPECT_FALSE(store->Flush());
  }
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->UnwrittenCount(), 0u);
  // Shows that the store takes ordinary writes again after a failed commit and its retry.
  ASSERT_TRUE(store->SetInt("later", 3));
  store.reset();

  auto reopened = OpenOrFail(file);
  EXPECT_EQ(reopened->GetInt("coins"), 20);
  EXPECT_FALSE(reopened->HasKey("doomed"));
  EXPECT_EQ(reopened->GetInt("later"), 3);
}

TEST(Store, ChangesStillUnwrittenAtCloseAreRetriedThen) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store->SetInt("coins", 1));
  ASSERT_TRUE(store->Checkpoint());
  {
    FileSizeLimit disk_full;
    EXPECT_FALSE(store->SetInt("coins", 2));
  }
  // The limit is already lifted here, so the retry made while the store closes can succeed. No
  // Flush() is called, which leaves the destructor as the only writer of the 2.
  store.reset();
  EXPECT_EQ(OpenOrFail(file)->GetInt("coins"), 2);
}

// The state a kill would leave: the file and its journal as they are on disk now.
std::unique_ptr<Store> OpenCopy(const std::filesystem::path& file,
                                const std::filesystem::path& copy) {
  // A missing journal is fine, so copy errors are ignored. Use a new copy name for each call: when
  // the source has no journal, an older one beside the copy would stay and be read with the new
  // file.
  for (const char* suffix : {"", "-wal"}) {
    std::error_code missing;
    std::filesystem::copy_file(file.string() + suffix, copy.string() + suffix,
                               std::filesystem::copy_options::overwrite_existing, missing);
  }
  return OpenOrFail(copy);
}

TEST(Store, ABatchReachesTheDiskWholeWhenItEndsOrNotAtAll) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store->SetInt("numOfUnlockedLevels", 1));
  ASSERT_TRUE(store->SetInt("currentLevelPrefs", 1));
  {
    StoreBatch together(*store);
    EXPECT_TRUE(store->SetInt("numOfUnlockedLevels", 2));
    EXPECT_EQ(store->GetInt("numOfUnlockedLevels"), 2) << "reads see the batch at once";
    EXPECT_EQ(OpenCopy(file, folder / "mid.db")->GetInt("numOfUnlockedLevels"), 1)
        << "nothing reaches the disk before the batch ends";
    EXPECT_TRUE(store->SetInt("currentLevelPrefs", 2));
    // Declared after the outer batch and so destroyed before it: the limit is gone when that batch
    // commits. The inner batch ends while the limit holds, and both keys must still be waiting
    // afterwards.
    FileSizeLimit disk_full;
    {
      StoreBatch inner(*store);  // an inner batch ends with the outer one
    }
    EXPECT_EQ(store->UnwrittenCount(), 2u);
  }
  EXPECT_FALSE(store->failure()) << "the limit was lifted before the batch ended";
  auto copy = OpenCopy(file, folder / "after.db");
  EXPECT_EQ(copy->GetInt("numOfUnlockedLevels"), 2);
  EXPECT_EQ(copy->GetInt("currentLevelPrefs"), 2);

  {
    // The order is reversed here. The limit is declared first and so outlives the batch, whose
    // commit then fails with both keys in it.
    FileSizeLimit disk_full;
    StoreBatch together(*store);
    store->SetInt("numOfUnlockedLevels", 3);
    store->SetInt("currentLevelPrefs", 3);
  }
  ASSERT_TRUE(store->failure());
  // Listed in key order, although numOfUnlockedLevels was written first.
  EXPECT_EQ(store->UnwrittenKeys(),
            (std::vector<std::string>{"currentLevelPrefs", "numOfUnlockedLevels"}));
  copy = OpenCopy(file, folder / "failed.db");
  EXPECT_EQ(copy->GetInt("numOfUnlockedLevels"), 2) << "neither key of the failed batch";
  EXPECT_EQ(copy->GetInt("currentLevelPrefs"), 2);
}

// A later write that goes through takes the failed ones with it, never passing them: the
// file always holds a state the game was in.
TEST(Store, ChangesThatFailedAreCommittedWithTheNextWriteNotAfterIt) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = OpenOrFail(file);
  {
    FileSizeLimit disk_full;
    EXPECT_FALSE(store->SetInt("numOfCoins", 5100));
    ASSERT_TRUE(store->failure());
    // Going over the size limit is reported as an I/O error and not as a full disk; the full disk
    // has its own test on a real small file system.
    EXPECT_EQ(store->failure()->problem, StoreProblem::kIoError);
    EXPECT_NE(store->failure()->text.find("disk I/O error"), std::string::npos)
        << store->failure()->text;
  }
  // This single write commits both keys, so the count drops to 0 and the failure is cleared
  // without a Flush().
  EXPECT_TRUE(store->SetInt("fuelQuantity", 80));
  EXPECT_EQ(store->UnwrittenCount(), 0u);
  EXPECT_FALSE(store->failure());
  auto copy = OpenCopy(file, folder / "copy.db");
  EXPECT_EQ(copy->GetInt("numOfCoins"), 5100);
  EXPECT_EQ(copy->GetInt("fuelQuantity"), 80);
}

TEST(Store, ABackgroundCheckpointSyncsTheJournalAndWritesMadeMeanwhileFollowIt) {
  TempFolder folder;
  const auto file = folder / "store.db";
  auto store = OpenOrFail(file);
  // Fills the journal with at least 2000 pages, to give the background checkpoint real work.
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(store->SetInt("key" + std::to_string(i), i));
  store->CheckpointSoon();
  // Either result is right, depending on whether the checkpoint is still running. The test only
  // asks that the return value agrees with the unwritten count.
  const bool committedAtOnce = store->SetInt("during", 1);
  EXPECT_EQ(store->GetInt("during"), 1) << "reads back whether it waits or not";
  EXPECT_EQ(committedAtOnce, store->UnwrittenCount() == 0);
  // A checkpoint that never ends fails the assertion after 30 seconds instead of hanging the test
  // run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (store->CheckpointRunning() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(store->CheckpointRunning());
  store->Poll();
  EXPECT_EQ(store->UnwrittenCount(), 0u) << "committed by the first Poll() after it";
  EXPECT_FALSE(store->failure());
  // Not compared with 0, because the write made meanwhile may have been committed to the journal
  // after it was cut back.
  EXPECT_LT(WalSize(file), 100u * 4096u) << "the journal was moved in and cut back";
  store.reset();
  auto reopened = OpenOrFail(file);
  EXPECT_EQ(reopened->GetInt("key1999"), 1999);
  EXPECT_EQ(reopened->GetInt("during"), 1);
}

class SmallDiskStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so the tests may take the mount for
    // granted.
    if (!disk_.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk_.refusal();
  }
  // googletest builds a new fixture for each test, so a disk filled or made read-only by one is
  // not seen by the next.
  test::SmallDisk disk_{1};
};

TEST_F(SmallDiskStore, AFullDiskIsToldApartAndTheChangesGoInOnceSpaceComesBack) {
  auto store = OpenOrFail(disk_ / "store.db");
  ASSERT_TRUE(store->SetInt("numOfCoins", 100));
  ASSERT_TRUE(store->Checkpoint());
  ASSERT_TRUE(disk_.Fill());
  // 64 << 10 is 65536 bytes, or 16 pages of 4096, so a little space left after Fill() is not
  // enough for it.
  std::string big(64 << 10, 'x');  // more than any page left over
  EXPECT_FALSE(store->SetString("note", big));
  // Small enough that it might fit by itself, but it must not overtake the failed note, so it
  // fails too and waits with it.
  EXPECT_FALSE(store->SetInt("numOfCoins", 200));
  ASSERT_TRUE(store->failure());
  EXPECT_EQ(store->failure()->problem, StoreProblem::kDiskFull) << store->failure()->text;
  EXPECT_FALSE(store->Flush()) << "still full";
  disk_.Free();
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->failure());
  store.reset();
  EXPECT_EQ(OpenOrFail(disk_ / "store.db")->GetInt("numOfCoins"), 200);
}

TEST_F(SmallDiskStore, AReadOnlyFolderIsReportedAsNotWritable) {
  // Set before any store exists, so this first part covers creating one; the second part covers
  // opening one that is already there.
  ASSERT_TRUE(disk_.SetReadOnly(true));
  StoreOpenResult opened = Store::Open(disk_ / "store.db");
  EXPECT_FALSE(opened.store);
  EXPECT_NE(opened.error.find("is not writable (Read-only file system)"), std::string::npos)
      << opened.error;
  // SQLite's general message would hide the cause, so it must not appear in the text.
  EXPECT_EQ(opened.error.find("disk I/O error"), std::string::npos) << opened.error;

  // An existing store on a disk that turns read-only is refused the same way.
  ASSERT_TRUE(disk_.SetReadOnly(false));
  // The temporary store is destroyed at the end of this statement, so its file is closed before
  // the disk turns read-only.
  OpenOrFail(disk_ / "store.db")->SetInt("numOfCoins", 1);
  ASSERT_TRUE(disk_.SetReadOnly(true));
  opened = Store::Open(disk_ / "store.db");
  EXPECT_NE(opened.error.find("is not writable"), std::string::npos) << opened.error;
  ASSERT_TRUE(disk_.SetReadOnly(false));
}

}  // namespace
}  // namespace rc
