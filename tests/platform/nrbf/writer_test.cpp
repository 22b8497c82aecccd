/*
 * Builds small graphs in memory, passes them to Write and compares the output with the expected
 * records, with Read as a second check that the bytes mean the same graph. WithArray gives the
 * null and refusal tests their common graph, Written expects success, and ArrayElements cuts out
 * the part of the output under test. A graph is joined by indices, so values, objects and classes
 * must be filled in matching order.
 */
#include "platform/nrbf/writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/nrbf/reader.h"

namespace fennec::nrbf {
namespace {

// A graph whose root "Root" (library "Lib") has one Object member referring to an
// object[] holding `items`.
Graph WithArray(std::vector<Value> items, uint32_t length) {
  Graph g;
  g.libraries.push_back({0, "Lib"});
  g.classes.push_back({"Root", 0, {"items"}, {TypeRef{BinaryType::Object}}});
  Object root;
  root.classIndex = 0;
  root.count = 1;
  // Value 0 is Root's one member and points to object 1, the array pushed further down, whose own
  // values start at 1.
  g.values.push_back(Value::Ref(1));
  g.objects.push_back(root);
  Object array;
  array.kind = ObjectKind::Array;
  array.first = 1;
  // count is the number of stored entries and length the number of elements they stand for; a run
  // of 3 nulls is one entry and three elements.
  array.count = static_cast<uint32_t>(items.size());
  array.length = length;
  g.values.insert(g.values.end(), items.begin(), items.end());
  g.objects.push_back(array);
  g.root = 0;
  return g;
}

std::string Written(const Graph& g) {
  std::string out, error;
  EXPECT_TRUE(Write(g, out, error)) << error;
  return out;
}

// The bytes after the object[] record's header (type, id, length), before the message end.
std::string ArrayElements(const std::string& bytes) {
  // 0x10 is the type of an object[] record, and the first such byte is the record only while no
  // id, length or name before it holds that value. The record header is 1 + 4 + 4 = 9 bytes; the
  // tenth byte left out is the message end.
  const size_t at = bytes.find('\x10');
  return bytes.substr(at + 9, bytes.size() - at - 10);
}

TEST(NrbfWriter, MergesNullsIntoTheShortestRuns) {
  const Value item = Value::Boolean(true);
  struct Case {
    std::vector<Value> items;
    uint32_t length;
    std::string elements;
  };
  // A lone null is one byte, a run up to 255 has a one-byte count, and a longer one a four-byte
  // count. Neighbouring runs are joined first: 200 + 56 = 256 becomes 0x0E with 00 01 00 00.
  const Case cases[] = {
      {{Value::Null()}, 1, "\x0A"},
      {{Value::Null(), Value::Null()}, 2, "\x0D\x02"},
      {{Value::Null(255)}, 255, "\x0D\xFF"},
      {{Value::Null(200), Value::Null(56)}, 256, std::string("\x0E\x00\x01\x00\x00", 5)},
      {{Value::Null(), item, Value::Null(3)}, 5, std::string("\x0A\x08\x01\x01\x0D\x03", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string bytes = Written(WithArray(c.items, c.length));
    EXPECT_EQ(ArrayElements(bytes), c.elements);
    Graph back;
    std::string error;
    ASSERT_TRUE(Read(bytes, back, error)) << error;
    EXPECT_EQ(back.objects[1].length, c.length);
  }
}

TEST(NrbfWriter, SpellsALayoutOutOnceAndNamesTheLibraryBeforeItsFirstUse) {
  // Root -> [Leaf, Leaf]: the second Leaf is a ClassWithId pointing at the first.
  Graph g;
  g.libraries.push_back({0, "Lib"});
  g.classes.push_back({"Root",
                       0,
                       {"a", "b"},
                       {TypeRef{BinaryType::Class, PrimitiveType::None, 0, 0},
                        TypeRef{BinaryType::Class, PrimitiveType::None, 0, 0}}});
  g.classes.push_back({"Leaf", 0, {"n"}, {TypeRef{BinaryType::Primitive, PrimitiveType::Int32}}});
  g.strings.push_back("Leaf");
  // Slots 0 and 1 are Root's members, slot 2 belongs to the first Leaf and slot 3 to the second,
  // as first and count in the tuples below say.
  g.values = {Value::Ref(1), Value::Ref(2), Value::Int32(7), Value::Int32(8)};
  for (auto [classIndex, first, count] : {std::tuple{0u, 0u, 2u}, {1u, 2u, 1u}, {1u, 3u, 1u}}) {
    Object& o = g.objects.emplace_back();
    o.classIndex = classIndex;
    o.first = first;
    o.count = count;
  }
  g.root = 0;
  const std::string bytes = Written(g);
  // header, library id 2, root id 1, Leaf id 3 in full, Leaf id 4 as ClassWithId of 3.
  EXPECT_EQ(bytes.substr(17, 5), std::string("\x0C\x02\x00\x00\x00", 5));
  // The library record is 1 + 4 + 1 + 3 = 9 bytes after the 17 of the header, which puts Root's
  // class record at 26.
  EXPECT_EQ(bytes[26], '\x05');
  const std::string tail = std::string("\x01\x04\x00\x00\x00\x03\x00\x00\x00\x08\x00\x00\x00\x0B", 14);
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  Graph back;
  std::string error;
  ASSERT_TRUE(Read(bytes, back, error)) << error;
  EXPECT_EQ(back.values[back.objects[2].first].AsInt32(), 8);
  EXPECT_EQ(back.objects[2].classIndex, back.objects[1].classIndex);
}

TEST(NrbfWriter, RefusesGraphsTheFormatCannotSayThisWay) {
  struct Case {
    const char* what;
    std::function<void(Graph&)> edit;
    const char* error;
  };
  const Case cases[] = {
      {"an array of two dimensions", [](Graph& g) { g.objects[1].rank = 2; },
       "an array of more than one dimension"},
      {"items that do not add up", [](Graph& g) { g.objects[1].length = 9; },
       "an array whose items do not add up to its length"},
      {"a run of nulls as a member", [](Graph& g) { g.values[0] = Value::Null(2); },
       "a run of nulls in a member"},
      {"a bare primitive of another type",
       [](Graph& g) {
         g.classes[0].memberTypes[0] = {BinaryType::Primitive, PrimitiveType::Int32};
       },
       "member items holds another type"},
      {"a reference out of range", [](Graph& g) { g.values[0] = Value::Ref(40); }, "out of range"},
      {"no root", [](Graph& g) { g.root = kNone; }, "the root is not a class object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graph g = WithArray({Value::Null()}, 1);
    c.edit(g);
    std::string out, error;
    EXPECT_FALSE(Write(g, out, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fennec::nrbf
