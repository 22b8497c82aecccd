#include "platform/nrbf/graph.h"

namespace fennec::nrbf {

void Graph::Clear() {
  libraries.clear();
  classes.clear();
  objects.clear();
  values.clear();
  strings.clear();
  root = kNone;
}

const Value* Graph::Member(const Object& o, std::string_view name) const {
  if (o.kind != ObjectKind::Class) return nullptr;
  const ClassInfo& c = ClassOf(o);
  for (uint32_t i = 0; i < c.memberNames.size() && i < o.count; ++i) {
    if (c.memberNames[i] == name) return &values[o.first + i];
  }
  return nullptr;
}

}  // namespace fennec::nrbf
