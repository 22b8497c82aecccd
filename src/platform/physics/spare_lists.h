#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace fennec {

// The storage of the lists that colliders and bodies leave behind as they leave the
// world, handed to the next ones that come: objects made and destroyed in play (pooled
// pop-ups, bullets) then allocate nothing once the game has warmed up.
template <class T>
class SpareLists {
 public:
  // Takes the storage of `list`, which is left empty and without any.
  void Keep(std::vector<T>& list) {
    if (list.capacity() == 0) return;
    list.clear();
    spare_.push_back(std::move(list));
    list = std::vector<T>();
  }
  // Gives `list` storage when it has none: a kept one, else room for `reserve` entries.
  void Give(std::vector<T>& list, size_t reserve = 0) {
    if (list.capacity() > 0) return;
    if (!spare_.empty()) {
      list = std::move(spare_.back());
      spare_.pop_back();
    } else if (reserve > 0) {
      list.reserve(reserve);
    }
  }

 private:
  std::vector<std::vector<T>> spare_;
};

}  // namespace fennec
