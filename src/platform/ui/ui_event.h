#pragma once
// UiEvent: a widget's handler list (a button's onClick, a slider's
// onValueChanged). It holds persistent calls written in content,
//
//   "onClick": [{"target": "Canvas/PausePanel", "component": "PauseMenu",
//                "operation": "Resume"}]
//
// resolved when the file is built (the target path inside the same file, the
// component by its registered type, the operation among the type's
// operations), and runtime listeners added from code. RemoveAllListeners
// removes the runtime listeners only, as in a game engine; persistent calls
// stay. Invoke calls the persistent calls first, then a snapshot of the
// listeners, so a listener may add or remove listeners while it runs.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/object/objects.h"
#include "platform/scene/field_codec.h"

namespace rc {

struct PersistentCall {
  std::string targetPath;
  std::string component;
  std::string operation;
  Ref<Component> target;
  ComponentType::Operation call;

  /// Runs the operation; false (and a warning) when its target is gone.
  bool Run() const;
};

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  /// Runtime listeners only; persistent calls from content stay.
  void RemoveAllListeners() { listeners_.clear(); }

  void Invoke(Args... args) const {
    const std::vector<PersistentCall> calls = persistent_;
    for (const PersistentCall& call : calls) call.Run();
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) entry.second(args...);
  }

  std::size_t PersistentCount() const { return persistent_.size(); }
  std::size_t ListenerCount() const { return listeners_.size(); }
  std::vector<PersistentCall>& Persistent() { return persistent_; }
  const std::vector<PersistentCall>& Persistent() const { return persistent_; }
  /// Adds a persistent call from code (what content does), resolved at once.
  void AddPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }

 private:
  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

/// Reads the persistent call list of a content file into `calls`; the
/// targets are resolved once the whole file is built.
bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& calls, ReadContext& ctx);

/// Builds a call to `operation` of the first component of type `component`
/// on `target`; empty `error` on success.
PersistentCall MakePersistentCall(GameObject& target, const std::string& component,
                                  const std::string& operation, std::string& error);

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static bool Read(const Json& j, UiEvent<Args...>& out, ReadContext& ctx) {
    return ReadPersistentCalls(j, out.Persistent(), ctx);
  }
};

}  // namespace rc
