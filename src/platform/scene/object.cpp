#include "platform/scene/object.h"

#include <vector>

namespace fennec {
namespace {

// Slot 0 is never handed out, so a default Ref can never look alive.
struct SlotTable {
  SlotTable() { Publish(); }
  // Past the end of the process every Ref reads as empty.
  ~SlotTable() { detail::gSlots = {}; }
  void Publish() { detail::gSlots = {generations.data(), generations.size()}; }

  std::vector<uint32_t> generations{0};
  std::vector<uint32_t> free;
  uint64_t nextId = 1;
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Slots();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
    generation_ = ++t.generations[slot_];  // even -> odd: alive
  } else {
    slot_ = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(1);
    t.Publish();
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
