/*
 * Swaps the world's current scene for one built from a content file. A request by name or build
 * index becomes the single pending load, which starts parsing on another thread, and
 * ProcessPending carries it out at the end of the frame it is due. Replace does the swap for both
 * that path and LoadSceneNow, and adds one record per attempt, failed or not. The free functions
 * at the end go through the bound manager, so Bind must come before them.
 */
#include "platform/scene/scene_manager.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "platform/scene/object_builder.h"

namespace rc {

SceneManager* SceneManager::current_ = nullptr;

SceneManager::SceneManager(World& world, ContentLibrary& library, const FrameClock& clock)
    : world_(world), library_(library), clock_(clock) {}

SceneManager::~SceneManager() {
  // The parse task holds a plain pointer to the library, so it has to end before the manager goes.
  if (pending_ && pending_->parse.valid()) pending_->parse.wait();
  if (current_ == this) current_ = nullptr;
}

std::optional<ContentError> SceneManager::LoadBuildList() {
  ContentError error;
  auto doc = library_.Load("scenes/build", error);
  if (!doc) return error;
  const auto it = doc->find("scenes");
  // An empty list counts as an error too. The earlier list is cleared only after this check, so it
  // survives a document without a usable one.
  if (it == doc->end() || !it->is_array() || it->empty()) {
    return ContentError{"scenes/build.json", "", "expected {\"scenes\": [names...]}"};
  }
  buildList_.clear();
  for (const auto& name : *it) {
    if (!name.is_string()) return ContentError{"scenes/build.json", "", "scene names must be texts"};
    buildList_.push_back(name.get<std::string>());
  }
  return std::nullopt;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i] == name) return static_cast<int>(i);
  }
  // Replace passes this -1 on to CreateScene, so a scene outside the build list can still be
  // loaded by name.
  return -1;
}

std::optional<ContentError> SceneManager::LoadSceneNow(const std::string& name) {
  LoadRecord record;
  record.name = name;
  record.requestedScaled = clock_.Time();
  record.requestedUnscaled = clock_.UnscaledTime();
  return Replace(name, record);
}

void SceneManager::Request(const std::string& name, int64_t dueAfterFrame) {
  if (pending_) {
    spdlog::warn("Scene load of '{}' replaces the pending load of '{}'", name, pending_->name);
    // Waiting here keeps two parse tasks from using the library at once.
    if (pending_->parse.valid()) pending_->parse.wait();
  }
  Pending p;
  p.name = name;
  p.dueAfterFrame = dueAfterFrame;
  p.record.name = name;
  p.record.requestedScaled = clock_.Time();
  p.record.requestedUnscaled = clock_.UnscaledTime();
  ContentLibrary* library = &library_;
  p.parse = std::async(std::launch::async, [library, name] {
              ContentError ignored;  // reported when the scene is built
              library->Load(SceneFile(name), ignored);
            }).share();
  pending_ = std::move(p);
}

void SceneManager::LoadSceneAsync(const std::string& name) { Request(name, clock_.FrameCount()); }

void SceneManager::LoadScene(int buildIndex) {
  // With three scenes, index 3 is logged and dropped, and a load already pending stays as it was.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    spdlog::error("LoadScene: build index {} is outside the build list (0..{})", buildIndex,
                  static_cast<int>(buildList_.size()) - 1);
    return;
  }
  // One frame less than LoadSceneAsync uses: a request in frame 10 stores 9, so the end of frame
  // 10 already passes the test in ProcessPending, while a stored 10 waits for frame 11.
  Request(buildList_[static_cast<size_t>(buildIndex)], clock_.FrameCount() - 1);
}

void SceneManager::ProcessPending() {
  if (!pending_ || clock_.FrameCount() <= pending_->dueAfterFrame) return;
  // The slot is emptied before Replace runs, so a callback that requests another scene fills a
  // fresh slot and its request is not erased afterwards.
  Pending p = std::move(*pending_);
  pending_.reset();
  p.parse.wait();
  if (auto error = Replace(p.name, p.record)) {
    if (onLoadFailed) {
      onLoadFailed(*error);
    } else {
      spdlog::error("{}", error->ToString());
    }
  }
}

std::optional<ContentError> SceneManager::Replace(const std::string& name, LoadRecord record) {
  const auto started = std::chrono::steady_clock::now();
  ObjectBuilder builder(world_, library_);
  ObjectBuilder::Result built = builder.BuildFile(SceneFile(name));
  record.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  record.completedScaled = clock_.Time();
  record.completedUnscaled = clock_.UnscaledTime();
  if (!built) {
    record.error = built.error->ToString();
    records_.push_back(record);
    return built.error;
  }
  for (Scene* scene : world_.Scenes()) {
    if (scene != &world_.PersistentScene()) world_.UnloadScene(*scene);
  }
  Scene& scene = world_.CreateScene(name, BuildIndexOf(name));
  world_.SetActiveScene(scene);
  world_.AttachRoots(built.roots, scene);
  record.ok = true;
  // Recorded before the callbacks run, so they already find this load in Records(). A callback
  // must not add to onSceneLoaded, as that could invalidate the loop over it.
  records_.push_back(record);
  spdlog::info("Scene '{}' loaded ({} objects, {:.1f} ms)", name, world_.ObjectCount(),
               record.buildMilliseconds);
  for (auto& callback : onSceneLoaded) callback(scene);
  return std::nullopt;
}

void LoadSceneAsync(const std::string& name) { SceneManager::Current()->LoadSceneAsync(name); }
void LoadScene(int buildIndex) { SceneManager::Current()->LoadScene(buildIndex); }

}  // namespace rc
