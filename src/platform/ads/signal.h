#pragma once
// Signal<Args...>: a list of handlers with arguments, for network
// notifications. Raising calls a snapshot, so handlers may remove themselves.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rc {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;
  /// Returns a token for Remove.
  uint64_t Add(Handler handler) {
    handlers_.push_back(std::make_shared<Entry>(Entry{++lastToken_, std::move(handler)}));
    return lastToken_;
  }
  void Remove(uint64_t token) {
    std::erase_if(handlers_, [token](const auto& e) {
      if (e->token != token) return false;
      e->removed = true;
      return true;
    });
  }
  void Clear() { handlers_.clear(); }
  void Raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& e : snapshot) {
      if (!e->removed) e->handler(args...);
    }
  }
  int Count() const { return static_cast<int>(handlers_.size()); }

 private:
  struct Entry {
    uint64_t token;
    Handler handler;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> handlers_;
  uint64_t lastToken_ = 0;
};

}  // namespace rc
