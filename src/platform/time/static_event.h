#pragma once
// Static events: lists of parameterless handlers, raised at once (not queued).
// Raising calls a snapshot of the list, so a handler may subscribe or
// unsubscribe itself or others while the event is being raised; a handler
// removed during the raise and not yet called is skipped. Adding the same
// handler twice adds it twice and removing removes one, the way multicast
// delegates behave.
//
// An event may carry a name ("MissionCollider.OnMissionCompleted"); when an
// observer is installed (the program's report, tests), every raise of a named
// event is told to it first, so a run's mission events can be read in order.
// Further listeners (a scenario runner beside the report) add themselves with
// AddObserver and are told after the observer, in the order they were added.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rc {

class StaticEvent {
 public:
  using Observer = std::function<void(const char* name)>;

  StaticEvent() = default;
  explicit StaticEvent(const char* name) : name_(name) {}
  const char* Name() const { return name_; }
  /// Installs the observer of every named event (one for the process; empty to remove).
  static void Observe(Observer observer) { ObserverSlot() = std::move(observer); }
  /// Adds a listener of every named event beside the observer; returns its id.
  static int AddObserver(Observer listener) {
    const int id = ++NextListenerId();
    Listeners().push_back({id, std::move(listener)});
    return id;
  }
  static void RemoveObserver(int id) {
    std::erase_if(Listeners(), [id](const auto& entry) { return entry.first == id; });
  }

  /// Subscribes `object->method`.
  template <class T>
  void Add(T* object, void (T::*method)()) {
    handlers_.push_back(std::make_shared<Handler>(
        Handler{object, KeyOf(method), [object, method] { (object->*method)(); }}));
  }
  /// Unsubscribes the most recently added matching `object->method`.
  template <class T>
  void Remove(T* object, void (T::*method)()) {
    const Key key = KeyOf(method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if ((*it)->object == object && (*it)->key == key) {
        (*it)->removed = true;
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  /// Subscribes a free function or lambda under an owner, removed with RemoveAll.
  void Add(const void* owner, std::function<void()> fn) {
    handlers_.push_back(std::make_shared<Handler>(Handler{owner, Key{}, std::move(fn)}));
  }
  void RemoveAll(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& h) {
      if (h->object != owner) return false;
      h->removed = true;
      return true;
    });
  }
  void Clear() {
    for (auto& h : handlers_) h->removed = true;
    handlers_.clear();
  }

  void Raise() const {
    if (name_) Tell(name_);
    const auto snapshot = handlers_;
    for (const auto& handler : snapshot) {
      if (!handler->removed) handler->fn();
    }
  }
  void operator()() const { Raise(); }

  int Count() const { return static_cast<int>(handlers_.size()); }
  bool Empty() const { return handlers_.empty(); }

 private:
  struct Key {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const Key& other) const {
      return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
    }
  };
  struct Handler {
    const void* object;
    Key key;
    std::function<void()> fn;
    bool removed = false;
  };

  template <class M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key::bytes));
    Key key;
    std::memcpy(key.bytes, &method, sizeof(M));
    return key;
  }

  static Observer& ObserverSlot() {
    static Observer observer;
    return observer;
  }
  static std::vector<std::pair<int, Observer>>& Listeners() {
    static std::vector<std::pair<int, Observer>> listeners;
    return listeners;
  }
  static int& NextListenerId() {
    static int id = 0;
    return id;
  }
  static void Tell(const char* name) {
    if (ObserverSlot()) ObserverSlot()(name);
    const auto listeners = Listeners();  // a listener may remove itself
    for (const auto& entry : listeners) entry.second(name);
  }

  const char* name_ = nullptr;
  std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace rc
