#include "platform/scene/object.h"

#include <vector>

namespace fennec {
namespace {

// Slot 0 is never handed out, so a default Ref can never look alive.
struct SlotTable {
  std::vector<uint32_t> generations{0};
  std::vector<uint32_t> free;
  uint64_t nextId = 1;
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

}  // namespace

namespace detail {
bool SlotAlive(uint32_t slot, uint32_t generation) {
  const SlotTable& t = Slots();
  // An odd generation marks a live slot; destruction makes it even.
  return slot < t.generations.size() && t.generations[slot] == generation && (generation & 1u) != 0;
}
}  // namespace detail

Object::Object() {
  SlotTable& t = Slots();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
    generation_ = ++t.generations[slot_];  // even -> odd: alive
  } else {
    slot_ = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(1);
    generation_ = 1;
  }
  instanceId_ = t.nextId++;
}

void Object::Renew() {
  SlotTable& t = Slots();
  t.generations[slot_] += 2;  // still odd, so alive, but no earlier Ref matches it
  generation_ = t.generations[slot_];
  instanceId_ = t.nextId++;
}

Object::~Object() {
  SlotTable& t = Slots();
  ++t.generations[slot_];  // odd -> even: gone
  t.free.push_back(slot_);
}

}  // namespace fennec
