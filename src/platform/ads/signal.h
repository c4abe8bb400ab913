#pragma once
// Signal<Args...>: a list of handlers with arguments, for network
// notifications. Raising calls a snapshot, so handlers may remove themselves.
// Adding, removing and raising may happen on different threads (the fallback
// network raises on its worker): the list is guarded, and a handler removed
// while a raise is running on another thread is skipped if not yet called.
// Subscriptions keeps what one listener added to several signals, to remove it
// all at once.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rc {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;
  /// Returns a token for Remove.
  uint64_t Add(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::make_shared<Entry>(++lastToken_, std::move(handler)));
    return lastToken_;
  }
  void Remove(uint64_t token) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [token](const auto& e) {
      if (e->token != token) return false;
      e->removed = true;
      return true;
    });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    for (const auto& e : handlers_) e->removed = true;
    handlers_.clear();
  }
  void Raise(Args... args) const {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    for (const auto& e : snapshot) {
      if (!e->removed) e->handler(args...);
    }
  }
  int Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(handlers_.size());
  }

 private:
  struct Entry {
    Entry(uint64_t t, Handler h) : token(t), handler(std::move(h)) {}
    uint64_t token;
    Handler handler;
    std::atomic<bool> removed{false};
  };
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> handlers_;
  uint64_t lastToken_ = 0;
};

/// Handlers one listener added to several signals, removed together by Clear. It does not
/// clear itself when it goes: the signals may be gone first, so the listener clears it while
/// it knows they are there.
class Subscriptions {
 public:
  template <class... Args, class F>
  void Add(Signal<Args...>& signal, F&& handler) {
    const uint64_t token = signal.Add(std::forward<F>(handler));
    removers_.push_back([&signal, token] { signal.Remove(token); });
  }
  void Clear() {
    for (const auto& remove : removers_) remove();
    removers_.clear();
  }
  bool Empty() const { return removers_.empty(); }

 private:
  std::vector<std::function<void()>> removers_;
};

}  // namespace rc
