// Writes store values forever and reports each committed write number on stdout, one per
// line, so that a test can kill it at any moment and check what survived.
// Usage: store_crash_writer FILE FIRST_INDEX
#include <unistd.h>

#include <cstdio>
#include <string>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "crash_values.h"
#include "platform/store/store.h"

namespace {

// Checkpoints now and then, so that some kills land in the middle of one.
constexpr std::int64_t kCheckpointEvery = 37;

bool Write(rc::Store& store, std::int64_t index) {
  const std::string key = rc::testing::CrashKey(index);
  const rc::StoreValue value = rc::testing::CrashValue(index);
  if (const auto* i = std::get_if<std::int64_t>(&value)) return store.SetInt(key, *i);
  if (const auto* d = std::get_if<double>(&value)) return store.SetFloat(key, *d);
  return store.SetString(key, std::get<std::string>(value));
}

bool Report(std::int64_t index) {
  const std::string line = std::to_string(index) + "\n";
  return write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE FIRST_INDEX\n", argv[0]);
    return 2;
  }
  // stdout carries the reports, so log lines go to stderr.
  spdlog::set_default_logger(spdlog::stderr_logger_st("writer"));
  rc::StoreOpenResult opened = rc::Store::Open(argv[1]);
  if (!opened.store) {
    std::fprintf(stderr, "store_crash_writer: %s\n", opened.error.c_str());
    return 3;
  }
  if (opened.moved_aside) {
    std::fprintf(stderr, "store_crash_writer: the store was damaged\n");
    return 4;
  }
  for (std::int64_t index = std::stoll(argv[2]);; ++index) {
    if (!Write(*opened.store, index) || !Report(index)) return 5;
    if (index % kCheckpointEvery == 0 && !opened.store->Checkpoint()) return 6;
  }
}
