// Store write latency (p50, p99, max) with synchronous FULL and NORMAL, next to bare
// SQLite doing the same upsert with a cached statement, and the cost of Checkpoint().
// The files live in $RC_BENCH_DIR, or the system's temporary folder: put it on the disk
// the game would use, since fsync dominates FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 64;

class BenchFolder {
 public:
  BenchFolder() {
    const char* base = getenv("RC_BENCH_DIR");
    std::filesystem::path root =
        base != nullptr && *base != '\0' ? base : std::filesystem::temp_directory_path();
    std::string pattern = (root / "rc-store-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::filesystem::path File() const { return path_ / "store.db"; }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("key" + std::to_string(i));
  return keys;
}

// Latencies in microseconds as counters: Google Benchmark reports means only.
void ReportPercentiles(benchmark::State& state, std::vector<double> micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double fraction) {
    return micros[static_cast<std::size_t>(fraction * static_cast<double>(micros.size() - 1))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

rc::StoreSync SyncOf(const benchmark::State& state) {
  return state.range(0) == 1 ? rc::StoreSync::kFull : rc::StoreSync::kNormal;
}

void BM_StoreWrite(benchmark::State& state) {
  BenchFolder folder;
  auto store = rc::Store::Open(folder.File(), {SyncOf(state)}).store;
  const std::vector<std::string> keys = Keys();
  std::vector<double> micros;
  std::int64_t i = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!store->SetInt(keys[static_cast<std::size_t>(i % kKeys)], i)) {
      state.SkipWithError("write failed");
      break;
    }
    micros.push_back(MicrosSince(start));
    ++i;
  }
  ReportPercentiles(state, std::move(micros));
}

// The same upsert on a bare connection with the same journal settings: the reference the
// store's cost is compared with.
void BM_BareSqliteUpsert(benchmark::State& state) {
  BenchFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open(folder.File().c_str(), &db);
  const std::string setup =
      std::string("PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; ") +
      (state.range(0) == 1 ? "PRAGMA synchronous=FULL; " : "PRAGMA synchronous=NORMAL; ") +
      "PRAGMA wal_autocheckpoint=0; "
      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
      "WITHOUT ROWID";
  sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO entries (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  const std::vector<std::string> keys = Keys();
  std::vector<double> micros;
  std::int64_t i = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string& key = keys[static_cast<std::size_t>(i % kKeys)];
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert, 2, i);
    if (sqlite3_step(upsert) != SQLITE_DONE) {
      state.SkipWithError("write failed");
      break;
    }
    sqlite3_reset(upsert);
    micros.push_back(MicrosSince(start));
    ++i;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  ReportPercentiles(state, std::move(micros));
}

// Checkpoint() after `range(0)` writes (0: the nothing-to-do case at a quiet scene load).
void BM_Checkpoint(benchmark::State& state) {
  BenchFolder folder;
  auto store = rc::Store::Open(folder.File()).store;
  const std::vector<std::string> keys = Keys();
  store->SetInt("seed", 1);
  store->Checkpoint();
  std::vector<double> micros;
  std::int64_t i = 0;
  for (auto _ : state) {
    for (std::int64_t w = 0; w < state.range(0); ++w, ++i) {
      store->SetInt(keys[static_cast<std::size_t>(i % kKeys)], i);
    }
    const auto start = Clock::now();
    if (!store->Checkpoint()) {
      state.SkipWithError("checkpoint failed");
      break;
    }
    const double elapsed = MicrosSince(start);
    state.SetIterationTime(elapsed / 1e6);
    micros.push_back(elapsed);
  }
  ReportPercentiles(state, std::move(micros));
}

BENCHMARK(BM_StoreWrite)->ArgName("full")->Arg(1)->Arg(0)->Iterations(2000);
BENCHMARK(BM_BareSqliteUpsert)->ArgName("full")->Arg(1)->Arg(0)->Iterations(2000);
BENCHMARK(BM_Checkpoint)
    ->ArgName("writes")
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
