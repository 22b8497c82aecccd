#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fennec::nrbf {

// The neutral form of one MS-NRBF object graph: what Read produces and Write consumes.
// It names classes and members but never stands for a C++ type; turning it into game
// records is the caller's business. Everything is held in flat tables and linked by
// index, so a graph of a few hundred objects costs a handful of allocations.

// Primitive types as the format numbers them.
enum class PrimitiveType : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// How a member or an array element is declared, as the format numbers it.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

inline constexpr uint32_t kNone = 0xFFFFFFFFu;

// The declared type of a class member or of an array's elements.
struct TypeRef {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  uint32_t name = kNone;                          // SystemClass and Class: the type name, in Graph::strings
  uint32_t library = kNone;                       // Class: in Graph::libraries
};

struct Library {
  int32_t id = 0;  // the file's library id (0 in graphs built for writing)
  std::string name;
};

// A class layout, shared by every object of that class.
struct ClassInfo {
  std::string name;
  uint32_t library = kNone;  // in Graph::libraries; kNone for a system class
  std::vector<std::string> memberNames;
  // One per member; empty when the file gave no member types (each value then
  // stands as a record of its own).
  std::vector<TypeRef> memberTypes;
};

enum class ValueKind : uint8_t {
  Null,
  Primitive,
  Object,
  // An object id not resolved yet; only while a graph is being read.
  Reference,
};

// A member value or an array element.
struct Value {
  ValueKind kind = ValueKind::Null;
  PrimitiveType type = PrimitiveType::None;
  // Object: in Graph::objects. Null: how many nulls stand in a row (array elements
  // only; a member is always one null). Decimal: its text, in Graph::strings.
  uint32_t index = 1;
  // Primitive bits: integers sign- or zero-extended, Single in the low 32 bits, Double,
  // DateTime (ticks | kind << 62) and TimeSpan as stored, Char as its code point.
  uint64_t bits = 0;

  static Value Null(uint32_t count = 1) { return {ValueKind::Null, PrimitiveType::None, count, 0}; }
  static Value Ref(uint32_t object) { return {ValueKind::Object, PrimitiveType::None, object, 0}; }
  static Value Int32(int32_t v) {
    return {ValueKind::Primitive, PrimitiveType::Int32, 0, static_cast<uint64_t>(int64_t{v})};
  }
  static Value Single(float v) {
    return {ValueKind::Primitive, PrimitiveType::Single, 0, std::bit_cast<uint32_t>(v)};
  }
  static Value Boolean(bool v) { return {ValueKind::Primitive, PrimitiveType::Boolean, 0, v ? 1u : 0u}; }
  static Value DateTime(uint64_t raw) { return {ValueKind::Primitive, PrimitiveType::DateTime, 0, raw}; }

  bool Is(PrimitiveType t) const { return kind == ValueKind::Primitive && type == t; }
  int32_t AsInt32() const { return static_cast<int32_t>(bits); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  float AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }
  double AsDouble() const { return std::bit_cast<double>(bits); }
  bool AsBoolean() const { return bits != 0; }
};

enum class ObjectKind : uint8_t { Class, Array, String };

struct Object {
  ObjectKind kind = ObjectKind::Class;
  int32_t id = 0;               // the file's object id (0 in graphs built for writing)
  uint32_t classIndex = kNone;  // Class: in Graph::classes
  // Class: the member values, in Graph::values. Array of records: the stored items,
  // in Graph::values; a run of nulls is one item, so `count` may be far below
  // `length`. Array of primitives: the byte offset of its elements in Graph::packed,
  // `count` = `length`.
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t length = 0;    // Array: the elements, runs of nulls counted out
  uint32_t rank = 1;      // Array: dimensions (the extents are not kept)
  TypeRef element;        // Array: how its elements are declared
  uint32_t text = kNone;  // String: in Graph::strings
};

struct Graph {
  std::vector<Library> libraries;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;
  std::vector<Value> values;
  // The elements of primitive arrays, little-endian, PackedSize bytes each: the
  // format's own layout for fixed-size types, so an Int32[] is one copy either way.
  std::vector<uint8_t> packed;
  std::vector<std::string> strings;
  uint32_t root = kNone;  // in objects

  // Bytes per element in `packed`: the type's size; a Char is its 32-bit code point
  // and a Decimal the 32-bit index of its text in `strings`.
  static uint32_t PackedSize(PrimitiveType t);
  // Element `i` of primitive array `a`.
  Value Element(const Object& a, uint32_t i) const;

  // Empties every table and keeps their capacity.
  void Clear();

  const ClassInfo& ClassOf(const Object& o) const { return classes[o.classIndex]; }
  // The value of the member named `name` of class object `o`, or nullptr.
  const Value* Member(const Object& o, std::string_view name) const;
  // Calls f(const Value& item, uint32_t repeat) over the first `limit` elements of
  // array `a` (at most its length): once per stored item, `repeat` being how many
  // elements it stands for (more than 1 only for a run of nulls).
  template <class F>
  void ForEachElement(const Object& a, uint32_t limit, F&& f) const;
};

template <class F>
void Graph::ForEachElement(const Object& a, uint32_t limit, F&& f) const {
  uint32_t left = limit < a.length ? limit : a.length;
  if (a.element.binary == BinaryType::Primitive) {
    for (uint32_t i = 0; i < left; ++i) f(Element(a, i), 1u);
    return;
  }
  for (uint32_t i = 0; i < a.count && left > 0; ++i) {
    const Value& v = values[a.first + i];
    const uint32_t stands = v.kind == ValueKind::Null ? v.index : 1;
    const uint32_t repeat = stands < left ? stands : left;
    f(v, repeat);
    left -= repeat;
  }
}

}  // namespace fennec::nrbf
