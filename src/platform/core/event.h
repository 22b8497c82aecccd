#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace fennec {

// A list of listeners. A listener added while the event is raised is first called at
// the next Invoke; one removed while it is raised is not called again, even later in
// the same Invoke. Raising allocates nothing.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  uint64_t AddListener(Listener listener) {
    // While raising, the running listener lives in listeners_: growing it now would
    // move that listener from under its own feet.
    (raising_ > 0 ? added_ : listeners_).push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(uint64_t id) {
    for (auto* list : {&listeners_, &added_}) {
      for (Entry& e : *list) {
        if (e.id == id) e.id = 0;
      }
    }
    Settle();
  }
  void RemoveAllListeners() {
    for (auto* list : {&listeners_, &added_}) {
      for (Entry& e : *list) e.id = 0;
    }
    Settle();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (const auto* list : {&listeners_, &added_}) {
      for (const Entry& e : *list) n += e.id != 0;
    }
    return n;
  }

  void Invoke(Args... args) {
    ++raising_;
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].id != 0) listeners_[i].fn(args...);
    }
    --raising_;
    Settle();
  }

 private:
  struct Entry {
    uint64_t id;  // 0: removed
    Listener fn;
  };
  // Once no Invoke runs: drops removed listeners and takes in those added meanwhile.
  void Settle() {
    if (raising_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    for (Entry& e : added_) {
      if (e.id != 0) listeners_.push_back(std::move(e));
    }
    added_.clear();
  }
  std::vector<Entry> listeners_;
  std::vector<Entry> added_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
};

}  // namespace fennec
