/*
 * Turns a folder of recipes and WAV files into named clips, making each one at most once and
 * sharing the result. Opening the folder fills a map whose keys then stay fixed; callers and
 * background workers meet in one resolving step, which moves an entry from not made through making
 * to done. One mutex guards those stages, the work queue and the set of names already warned
 * about, and it is released while a clip is being made. Workers hold a raw pointer to the shared
 * state, so they must be joined before that state is destroyed.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/audio/recipe.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

enum class Stage { NotMade, Making, Done };

constexpr unsigned kMaxWorkers = 4;
// Above the normal 0: the workers get what CPU the frame leaves.
constexpr int kWorkerNice = 10;

struct Entry {
  std::string path;
  bool isWav = false;
  synth::Recipe recipe;
  // Guarded by the state's mutex once workers run; `clip` and `error` hold a result only when this
  // is Done.
  Stage stage = Stage::NotMade;
  ClipPtr clip;
  std::string error;  // kept once making failed, so a bad clip is not retried every frame
};

AudioResult<ClipPtr> Make(const std::string& name, const Entry& entry) {
  return entry.isWav ? LoadWav(entry.path) : synth::Render(entry.recipe, name);
}

}  // namespace

struct ClipLibrary::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Entry, std::less<>> entries;  // keys and recipes never change
  std::set<std::string, std::less<>> warned;
  std::vector<std::thread> workers;
  std::vector<std::string> order;  // what the workers make, in this order
  size_t next = 0;                 // the next entry of `order` to take
  bool stop = false;

  // Makes the entry's clip unless another thread is at it, then returns its result. `lock`
  // is held on entry and on return.
  AudioResult<ClipPtr> Resolve(std::unique_lock<std::mutex>& lock, const std::string& name,
                               Entry& entry) {
    // The wait releases the lock, so the thread making this clip can retake it and store the
    // result.
    changed.wait(lock, [&] { return entry.stage != Stage::Making; });
    if (entry.stage == Stage::NotMade) {
      // Claimed before unlocking, so a second caller waits above instead of making the clip again.
      // The reference to the entry stays valid while unlocked because map nodes do not move.
      entry.stage = Stage::Making;
      lock.unlock();
      auto made = Make(name, entry);
      lock.lock();
      if (made) {
        entry.clip = made.value();
      } else {
        entry.error = made.error();
      }
      entry.stage = Stage::Done;
      // Waiters for different entries share this one condition, so all of them wake and recheck
      // their own stage.
      changed.notify_all();
    }
    if (entry.clip) return AudioResult<ClipPtr>::Ok(entry.clip);
    return AudioResult<ClipPtr>::Fail(entry.error);
  }

  void Work() {
    // Sounds are made while the game starts and plays: on a machine of two cores the
    // frame (and the driver's raster threads) come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
    std::unique_lock lock(mutex);
    while (!stop && next < order.size()) {
      auto it = entries.find(order[next++]);
      // Clips another thread has claimed are skipped, so a worker moves on to the next name rather
      // than waiting.
      if (it != entries.end() && it->second.stage == Stage::NotMade) {
        Resolve(lock, it->first, it->second);
      }
    }
  }
};

ClipLibrary::ClipLibrary() : state_(std::make_unique<State>()) {}
ClipLibrary::ClipLibrary(ClipLibrary&&) noexcept = default;

ClipLibrary& ClipLibrary::operator=(ClipLibrary&& other) noexcept {
  // Must come before the old state is released: its workers still use it, and destroying a
  // joinable std::thread ends the program.
  StopWorkers();
  state_ = std::move(other.state_);
  return *this;
}

ClipLibrary::~ClipLibrary() {
  StopWorkers();
}

void ClipLibrary::StopWorkers() {
  // The state is null after this library has been moved from.
  if (!state_ || state_->workers.empty()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  for (std::thread& worker : state_->workers) worker.join();
  state_->workers.clear();
}

AudioResult<ClipLibrary> ClipLibrary::OpenFolder(const std::string& folder) {
  using R = AudioResult<ClipLibrary>;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    const std::string ext = item.path().extension().string();
    if (item.is_regular_file() && (ext == ".json" || ext == ".wav")) files.push_back(item.path());
  }
  if (ec) return R::Fail(fmt::format("{}: cannot read the sound folder: {}", folder, ec.message()));
  // Directory order is unspecified; sorting makes the first error reported the same on each run.
  // With a.json and a.wav, the .wav is the one named as the duplicate.
  std::sort(files.begin(), files.end());

  ClipLibrary library;
  auto& entries = library.state_->entries;
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    if (entries.count(name)) {
      return R::Fail(fmt::format("{}: the sound \"{}\" is given twice", file.string(), name));
    }
    Entry entry;
    entry.path = file.string();
    entry.isWav = file.extension() == ".wav";
    if (!entry.isWav) {
      auto recipe = synth::LoadRecipeFile(entry.path);
      if (!recipe) return R::Fail(recipe.error());
      entry.recipe = std::move(recipe.value());
    }
    entries.emplace(name, std::move(entry));
  }
  return R::Ok(std::move(library));
}

bool ClipLibrary::Has(std::string_view name) const {
  return state_->entries.find(name) != state_->entries.end();
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, _] : state_->entries) names.push_back(name);
  return names;
}

AudioResult<ClipPtr> ClipLibrary::Load(std::string_view name) {
  auto it = state_->entries.find(name);
  if (it == state_->entries.end()) {
    return AudioResult<ClipPtr>::Fail(fmt::format("no sound named \"{}\"", name));
  }
  std::unique_lock lock(state_->mutex);
  return state_->Resolve(lock, it->first, it->second);
}

ClipPtr ClipLibrary::Get(std::string_view name) {
  auto clip = Load(name);
  if (clip) return clip.value();
  // Load has already released the mutex, which is not recursive, so it can be locked again here.
  std::lock_guard lock(state_->mutex);
  if (state_->warned.emplace(name).second) spdlog::warn("Sound not played: {}", clip.error());
  return nullptr;
}

void ClipLibrary::PrepareInBackground(const std::vector<std::string>& first) {
  StopWorkers();
  std::vector<std::string> order = first;
  for (const std::string& name : Names()) {
    // Names in `first` that are unknown or repeated do no harm, as the workers pass over them.
    if (std::find(first.begin(), first.end(), name) == first.end()) order.push_back(name);
  }
  state_->order = std::move(order);
  state_->next = 0;
  state_->stop = false;
  // Leave a core for the game's own thread; a few workers are plenty for a folder of sounds.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which counts as 2 cores and gives 1 worker; 4 cores give 3,
  // and 16 give the maximum of 4.
  const unsigned count = std::min(kMaxWorkers, cores - 1);
  for (unsigned i = 0; i < count; ++i) {
    state_->workers.emplace_back([state = state_.get()] { state->Work(); });
  }
}

void ClipLibrary::WaitUntilPrepared() {
  // Unlike StopWorkers, this leaves `stop` unset, so the workers run through the whole queue
  // before they end.
  for (std::thread& worker : state_->workers) worker.join();
  state_->workers.clear();
}

}  // namespace rc
