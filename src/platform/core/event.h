#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fennec {

// A list of listeners. Listeners added or removed while the event is raised take
// effect from the next Invoke.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  uint64_t AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(uint64_t id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    uint64_t id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  uint64_t lastId_ = 0;
};

}  // namespace fennec
