#pragma once
// SceneManager: the build's list of scenes and scene loading. Loading by name
// is asynchronous: the file is parsed off the main loop and the current scene
// is replaced at the end of the next frame (deterministically, whatever the
// thread's timing). Loading by build index replaces it at the end of this
// frame. The new scene is fully built before the old one is unloaded; when it
// cannot be built, the old scene stays and the error is reported.

#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/object/objects.h"
#include "platform/scene/content_error.h"
#include "platform/scene/content_library.h"

namespace rc {

class SceneManager {
 public:
  struct LoadRecord {
    std::string name;
    double requestedScaled = 0, requestedUnscaled = 0;  // clock seconds at the request
    double completedScaled = 0, completedUnscaled = 0;  // clock seconds when replaced
    double buildMilliseconds = 0;                       // wall-clock time to build
    bool ok = false;
    std::string error;
  };

  SceneManager(World& world, ContentLibrary& library, const FrameClock& clock);
  ~SceneManager();

  static SceneManager* Current() { return current_; }
  /// The content file of a scene: "scenes/<name>".
  static std::string SceneFile(const std::string& name) { return "scenes/" + name; }
  static void Bind(SceneManager* manager) { current_ = manager; }

  /// Reads "scenes/build.json": {"scenes": ["boot", ...]}, index 0 first.
  std::optional<ContentError> LoadBuildList();
  const std::vector<std::string>& BuildList() const { return buildList_; }
  int BuildIndexOf(const std::string& name) const;

  /// Replaces the current scene at once (start-up and tests).
  std::optional<ContentError> LoadSceneNow(const std::string& name);
  void LoadSceneAsync(const std::string& name);
  void LoadScene(int buildIndex);
  bool IsLoading() const { return pending_.has_value(); }

  /// End of frame: completes a load that is due.
  void ProcessPending();

  const std::vector<LoadRecord>& Records() const { return records_; }
  /// Called after each completed load, with the new scene.
  std::vector<std::function<void(Scene&)>> onSceneLoaded;
  /// Called when a requested scene cannot be built (logged when unset).
  std::function<void(const ContentError&)> onLoadFailed;

 private:
  struct Pending {
    std::string name;
    int64_t dueAfterFrame;  // completes at the end of the first frame after this one
    std::shared_future<void> parse;
    LoadRecord record;
  };
  std::optional<ContentError> Replace(const std::string& name, LoadRecord record);
  void Request(const std::string& name, int64_t dueAfterFrame);

  World& world_;
  ContentLibrary& library_;
  const FrameClock& clock_;
  std::vector<std::string> buildList_;
  std::optional<Pending> pending_;
  std::vector<LoadRecord> records_;
  static SceneManager* current_;
};

/// Shorthands for game code.
void LoadSceneAsync(const std::string& name);
void LoadScene(int buildIndex);

}  // namespace rc
