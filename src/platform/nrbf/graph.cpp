/*
 * Looks up class members by name and turns packed array elements back into Values. Element widens
 * each one to the form the reader gives single primitives, so callers treat both alike; PackedSize
 * sets the stride that reading and decoding must share.
 */
#include "platform/nrbf/graph.h"

#include <cstring>

namespace fennec::nrbf {

void Graph::Clear() {
  libraries.clear();
  classes.clear();
  objects.clear();
  values.clear();
  packed.clear();
  strings.clear();
  root = kNone;
}

const Value* Graph::Member(const Object& o, std::string_view name) const {
  if (o.kind != ObjectKind::Class) return nullptr;
  const ClassInfo& c = ClassOf(o);
  // Names and values run in parallel from o.first; the bound on o.count keeps the search out of
  // the next object's values. The first match wins.
  for (uint32_t i = 0; i < c.memberNames.size() && i < o.count; ++i) {
    if (c.memberNames[i] == name) return &values[o.first + i];
  }
  return nullptr;
}

uint32_t Graph::PackedSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::DateTime:
    case PrimitiveType::TimeSpan:
      return 8;
    default:
      return 4;  // Int32, UInt32, Single, Char, Decimal
  }
}

Value Graph::Element(const Object& a, uint32_t i) const {
  const PrimitiveType t = a.element.primitive;
  const uint32_t size = PackedSize(t);
  const uint8_t* at = packed.data() + a.first + size_t{i} * size;
  Value v{ValueKind::Primitive, t, 0, 0};
  switch (size) {
    case 1:
      // Sign extension makes the byte 0xFF read as -1 for an SByte, while a Byte stays 255.
      v.bits = t == PrimitiveType::SByte ? static_cast<uint64_t>(int64_t{static_cast<int8_t>(*at)})
                                         : (t == PrimitiveType::Boolean ? (*at != 0) : *at);
      break;
    case 2: {
      uint16_t u;
      // Copied with memcpy because an offset into packed need not be aligned: a byte array of odd
      // length shifts whatever follows it.
      std::memcpy(&u, at, 2);
      v.bits = t == PrimitiveType::Int16 ? static_cast<uint64_t>(int64_t{static_cast<int16_t>(u)}) : u;
      break;
    }
    case 4: {
      uint32_t u;
      std::memcpy(&u, at, 4);
      v.bits = t == PrimitiveType::Int32 ? static_cast<uint64_t>(int64_t{static_cast<int32_t>(u)}) : u;
      // The slot holds an index into strings, not a number, so it moves to index.
      if (t == PrimitiveType::Decimal) {
        v.index = u;
        v.bits = 0;
      }
      break;
    }
    default:
      std::memcpy(&v.bits, at, 8);
      break;
  }
  return v;
}

}  // namespace fennec::nrbf
