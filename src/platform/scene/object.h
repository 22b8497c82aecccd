#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace fennec {

// The identity every scene object and component carries. Liveness is tracked in a
// process-wide slot table so that a Ref can tell, without touching freed memory,
// whether what it points at still exists: destroying an object bumps its slot's
// generation, and every Ref to it reads as empty from that moment on.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique for the life of the process, never reused.
  uint64_t instanceId() const { return instanceId_; }

 protected:
  Object();
  // Becomes a new object in the same storage: a new instance id, and every Ref taken so
  // far reads as empty (the reuse of a retired copy).
  void Renew();

 private:
  template <class T>
  friend class Ref;
  uint32_t slot_;
  uint32_t generation_;
  uint64_t instanceId_;
};

namespace detail {
// The slot table's generations as object.cpp last left them: a Ref checks them inline,
// since game code checks its refs thousands of times a frame.
struct SlotView {
  const uint32_t* generations = nullptr;
  size_t count = 0;
};
inline SlotView gSlots;  // the engine runs on one thread

inline bool SlotAlive(uint32_t slot, uint32_t generation) {
  // An odd generation marks a live slot; destruction makes it even.
  return slot < gSlots.count && gSlots.generations[slot] == generation && (generation & 1u) != 0;
}
}  // namespace detail

// A reference to a GameObject or a component that reads as empty once the target is
// destroyed. Copying, comparing and dereferencing never allocate.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}             // NOLINT(google-explicit-constructor)
  Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    Reset(other.get());
  }

  T* get() const { return ptr_ != nullptr && detail::SlotAlive(slot_, generation_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // Also serves `if (ref)`.
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)

  void Reset(T* target = nullptr) {
    ptr_ = target;
    if (target != nullptr) {
      const Object& o = *target;
      slot_ = o.slot_;
      generation_ = o.generation_;
    } else {
      slot_ = generation_ = 0;
    }
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace fennec
