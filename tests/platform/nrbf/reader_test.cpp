/*
 * Feeds hand-built MS-NRBF streams to Read and checks either the Graph it fills or the error it
 * gives. Bytes appends records field by field, Decoded expects success and hands back the graph,
 * and ErrorOf expects failure with an empty graph. The graph is flat: objects point by index into
 * shared lists of values, strings and classes, so the tests follow an object's first and count to
 * reach its contents. The last two tests cover malformed input, one for the wording of the error
 * and one for the peak of heap use.
 */
#include "platform/nrbf/reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/nrbf/writer.h"
#include "support/allocation_counter.h"

namespace fennec::nrbf {
namespace {

// Builds a stream byte by byte, so each test shows the records it is about.
struct Bytes {
  // The stream so far. The appenders return the object itself, so calls chain in stream order.
  std::string b;
  Bytes& U8(uint8_t v) {
    b.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& I32(int32_t v) {
    char raw[4];
    // Copies the value in the machine's own byte order, which matches the format's little-endian
    // integers on a little-endian machine.
    std::memcpy(raw, &v, 4);
    b.append(raw, 4);
    return *this;
  }
  Bytes& Raw(std::string_view s) {
    b.append(s);
    return *this;
  }
  Bytes& Str(std::string_view s) {
    // The length goes first, seven bits to a byte with the lowest first, and the top bit says that
    // another byte follows. A size of 300 gives 0xAC 0x02: 300 | 0x80 cut to a byte is 0xAC, then
    // 300 >> 7 is 2. Size 0 still writes one byte, as the test for the end comes after the write.
    for (auto n = static_cast<uint32_t>(s.size());; n >>= 7) {
      U8(static_cast<uint8_t>(n < 0x80 ? n : (n | 0x80)));
      if (n < 0x80) break;
    }
    return Raw(s);
  }
  // These are 17 bytes: the record type, the root's id, a header id, and the version as major 1
  // and minor 0. The first record after them therefore starts at byte 17.
  Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Bytes& Library(int32_t id = 2, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
  // ClassWithMembersAndTypes of library 2 whose members are all of binary type Object.
  Bytes& ObjectClass(int32_t id, std::string_view name, std::initializer_list<std::string_view> members) {
    // Names come first as one list, then one binary type per member, then the library id. Type
    // Object carries no extra type data, so nothing stands between the types and the id. The
    // member values are the caller's to append, in the order of the names.
    U8(5).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
    for (auto m : members) Str(m);
    for (size_t i = 0; i < members.size(); ++i) U8(2);
    return I32(2);
  }
  Bytes& End() { return U8(11); }
};

Graph Decoded(const std::string& bytes) {
  Graph g;
  std::string error;
  EXPECT_TRUE(Read(bytes, g, error)) << error;
  return g;
}

std::string ErrorOf(const std::string& bytes) {
  Graph g;
  std::string error;
  EXPECT_FALSE(Read(bytes, g, error));
  // A failed read leaves nothing half built in the graph.
  EXPECT_TRUE(g.objects.empty());
  return error;
}

TEST(NrbfReader, ResolvesReferencesForwardAndBackAndExpandsNullRuns) {
  // The strings with zero bytes pass their length to std::string because a plain literal would end
  // at its first zero. The array's 300 elements add up as one reference, 2 nulls and 297 nulls.
  const std::string bytes = Bytes()
                                .Header()
                                .Library()
                                .ObjectClass(1, "Root", {"text", "boxed", "items", "inline"})
                                .U8(6)
                                .I32(3)
                                .Str("hi")  // text: a string, inline
                                .U8(8)
                                .U8(6)
                                .Raw(std::string("\0\0\0\0\0\0\x04\x40", 8))  // boxed: Double 2.5
                                .U8(9)
                                .I32(0x7FFFFFF0)  // items: forward, sparse id
                                .U8(12)
                                .I32(7)
                                .Str("Late")  // a library before a value
                                .U8(15)
                                .I32(2)
                                .I32(2)
                                .U8(8)
                                .I32(-1)
                                .I32(9)  // inline: Int32[2], id 2 = the library's
                                .U8(16)
                                .I32(0x7FFFFFF0)
                                .I32(300)  // object[300]
                                .U8(9)
                                .I32(3)  //   back to the string
                                .U8(13)
                                .U8(2)  //   2 nulls
                                .U8(14)
                                .I32(297)  //   297 nulls
                                .End()
                                .b;
  const Graph g = Decoded(bytes);
  const Object& root = g.objects[g.root];
  EXPECT_EQ(g.ClassOf(root).name, "Root");
  EXPECT_EQ(g.libraries.size(), 2u);
  const Value& text = *g.Member(root, "text");
  ASSERT_EQ(text.kind, ValueKind::Object);
  EXPECT_EQ(g.strings[g.objects[text.index].text], "hi");
  EXPECT_TRUE(g.Member(root, "boxed")->Is(PrimitiveType::Double));
  EXPECT_EQ(g.Member(root, "boxed")->AsDouble(), 2.5);

  const Object& inlined = g.objects[g.Member(root, "inline")->index];
  ASSERT_EQ(inlined.length, 2u);
  EXPECT_EQ(g.Element(inlined, 0).AsInt32(), -1);
  EXPECT_EQ(g.Element(inlined, 1).AsInt32(), 9);

  const Object& items = g.objects[g.Member(root, "items")->index];
  EXPECT_EQ(items.length, 300u);
  EXPECT_EQ(items.count, 2u);  // the runs in a row stay one run
  std::vector<std::pair<ValueKind, uint32_t>> seen;
  // The limit of 250 cuts the stored run short: one reference, then 249 of the 299 nulls.
  g.ForEachElement(items, 250, [&](const Value& v, uint32_t repeat) { seen.emplace_back(v.kind, repeat); });
  EXPECT_EQ(seen,
            (std::vector<std::pair<ValueKind, uint32_t>>{{ValueKind::Object, 1}, {ValueKind::Null, 249}}));
  // The string given inline as text and the reference back to it end at the same object.
  EXPECT_EQ(g.values[items.first].index, text.index);
}

TEST(NrbfReader, ReadsEveryPrimitiveTypeAndUntypedAndRectangularRecords) {
  Bytes s;
  // Primitive types are numbered 1 to 16 with 4 left out, hence 15 members. The three loops below
  // write three whole lists in turn: names, binary types and primitive types. As a system class it
  // has no library id after them.
  s.Header().U8(4).I32(1).Str("AllTypes").I32(15);
  for (int t = 1; t <= 16; ++t)
    if (t != 4) s.Str("m" + std::to_string(t));
  for (int t = 1; t <= 16; ++t)
    if (t != 4) s.U8(0);  // Primitive
  for (int t = 1; t <= 16; ++t)
    if (t != 4) s.U8(static_cast<uint8_t>(t));
  s.U8(1)                                           // Boolean
      .U8(200)                                      // Byte
      .Raw("\xC3\xA9")                              // Char U+00E9
      .Str("1.5")                                   // Decimal
      .Raw(std::string("\0\0\0\0\0\0\xF8\x3F", 8))  // Double 1.5
      .Raw("\xFE\xFF")                              // Int16 -2
      .I32(-3)                                      // Int32
      .Raw("\xFC\xFF\xFF\xFF\xFF\xFF\xFF\xFF")      // Int64 -4
      .U8(0xFB)                                     // SByte -5
      .Raw(std::string("\0\0\xC0\x40", 4))          // Single 6
      .Raw(std::string("\x07\0\0\0\0\0\0\0", 8))    // TimeSpan 7
      .Raw(std::string("\x08\0\0\0\0\0\0\x80", 8))  // DateTime 8, local
      .Raw(std::string("\x09\0", 2))                // UInt16
      .Raw(std::string("\x0A\0\0\0", 4))            // UInt32
      .Raw(std::string("\x0B\0\0\0\0\0\0\0", 8));   // UInt64
  // An untyped system class: each value a record of its own.
  s.U8(2).I32(5).Str("Untyped").I32(1).Str("v").U8(8).U8(8).I32(42);
  // A 2 x 3 rectangular Int32 array, elements bare.
  s.U8(7).I32(6).U8(2).I32(2).I32(2).I32(3).U8(0).U8(8);
  for (int i = 0; i < 6; ++i) s.I32(i);
  s.End();
  const Graph g = Decoded(s.b);
  const Object& root = g.objects[g.root];
  // The raw 64 bits a value holds: signed integers are sign-extended, a Single keeps its 32-bit
  // pattern in the low half, and a DateTime keeps its kind in the top bits. The fourth is 0
  // because a Decimal is kept as text, which the strings list holds.
  const uint64_t expected[] = {1,
                               200,
                               0xE9,
                               0,
                               0x3FF8000000000000,
                               static_cast<uint64_t>(-2),
                               static_cast<uint64_t>(-3),
                               static_cast<uint64_t>(-4),
                               static_cast<uint64_t>(-5),
                               0x40C00000,
                               7,
                               0x8000000000000008,
                               9,
                               10,
                               11};
  for (uint32_t i = 0; i < 15; ++i)
    EXPECT_EQ(g.values[root.first + i].bits, expected[i]) << g.ClassOf(root).memberNames[i];
  EXPECT_EQ(g.strings[g.values[root.first + 3].index], "1.5");
  EXPECT_EQ(g.objects[1].count, 1u);
  EXPECT_EQ(g.values[g.objects[1].first].AsInt32(), 42);
  EXPECT_EQ(g.objects[2].length, 6u);
  EXPECT_EQ(g.objects[2].rank, 2u);
}

TEST(NrbfReader, RejectsHostileStreamsWithAClearErrorAndWithoutAllocating) {
  // Root's single member x still lacks its value, so the record a case appends is read in the
  // place of that value.
  const auto root = [] { return Bytes().Header().Library().ObjectClass(1, "Root", {"x"}); };
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  std::string deep = root().b;
  // These are 70 object arrays of one element, each inner one standing as the element of the array
  // before it.
  for (int i = 0; i < 70; ++i) deep += Bytes().U8(16).I32(10 + i).I32(1).b;
  // A stream may simply stop once it has passed the bad field, since the error has to come before
  // the missing rest is read. Some claimed sizes are far larger than the bytes that follow: 0xFF
  // 0xFF 0x7F announces a name of 2,097,151 bytes with 3 present. 0x10000 × 0x10000 is 2^32, which
  // would wrap to 0 in 32 bits, so the product has to be judged without wrapping.
  const Case cases[] = {
      {"nothing", "", "byte 0: this is not an MS-NRBF stream: it does not start with a stream header"},
      {"another format", "PK\x03\x04", "byte 0: this is not an MS-NRBF stream"},
      {"a later version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().b,
       "format version 2.0; only 1.0 exists"},
      {"no message end", Bytes().Header().Library().b, "the file ends before its message-end record"},
      {"a string longer than the file",
       Bytes().Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0x7F).Raw("abc").b,
       "a library name runs past the end of the file"},
      {"a string length of six bytes", Bytes().Header().U8(12).I32(2).Raw("\xFF\xFF\xFF\xFF\xFF\x01").b,
       "the length of a library name does not fit 31 bits"},
      {"a member count beyond the file", Bytes().Header().Library().U8(5).I32(1).Str("R").I32(0x7FFFFFFF).b,
       "a member count of 2147483647 runs past the end of the file"},
      {"a negative member count", Bytes().Header().Library().U8(5).I32(1).Str("R").I32(-1).b,
       "a member count is negative (-1)"},
      {"a primitive array beyond the file", root().U8(15).I32(3).I32(0x10000000).U8(8).I32(1).b,
       "an array of 268435456 elements runs past the end of the file"},
      {"a run of nulls past the array", root().U8(16).I32(3).I32(2).U8(14).I32(3).End().b,
       "a run of 3 nulls goes past the end of an array of 2"},
      {"an empty run of nulls", root().U8(16).I32(3).I32(2).U8(13).U8(0).End().b, "a run of no nulls"},
      {"a run of nulls as a member", root().U8(13).U8(2).End().b, "a run of nulls outside an array"},
      {"a reference to nothing", root().U8(9).I32(99).End().b,
       "a reference to object 99, which the file does not hold"},
      {"an id used twice", root().U8(6).I32(1).Str("s").End().b, "object id 1 is used"},
      {"an id used twice, not adjacent",
       root().U8(9).I32(3).U8(6).I32(3).Str("a").U8(6).I32(3).Str("b").End().b,
       "object id 3 is used by two records"},
      {"object id 0", root().U8(6).I32(0).Str("s").End().b, "object id 0 is not allowed"},
      {"a layout nobody carried", root().U8(1).I32(3).I32(77).End().b,
       "object 3 takes its class from object 77, which no earlier class record carries"},
      {"a layout from object 0 before any class (found by fuzzing)",
       Bytes().Header().U8(1).I32(1).I32(0).End().b,
       "object 1 takes its class from object 0, which no earlier class record carries"},
      {"a library used before it is declared", Bytes().Header().ObjectClass(1, "Root", {}).End().b,
       "library 2 is used before it is declared"},
      {"a library declared twice", Bytes().Header().Library().Library().End().b,
       "library id 2 is declared twice"},
      {"no root", Bytes().Header(5).Library().ObjectClass(1, "Root", {}).End().b,
       "the file does not hold its root object 5"},
      {"an array for a root", Bytes().Header().U8(15).I32(1).I32(0).U8(8).End().b,
       "the root object 1 is not a class record"},
      {"a method call", Bytes().Header().U8(21).End().b,
       "byte 17: a record of type 21 cannot stand between objects"},
      {"a null at the top", Bytes().Header().U8(10).End().b,
       "a record of type 10 cannot stand between objects"},
      {"a header among the values", root().U8(0).b, "a record of type 0 cannot stand as a value"},
      {"a string among primitives", Bytes().Header().U8(15).I32(1).I32(1).U8(18).b,
       "primitive type 18 is not a value type"},
      {"a member type beyond the format",
       Bytes().Header().Library().U8(5).I32(1).Str("R").I32(1).Str("m").U8(8).b,
       "member type 8 does not exist"},
      {"an array rank beyond the file", root().U8(7).I32(3).U8(2).I32(1000).b,
       "an array rank of 1000 runs past the end of the file"},
      {"an array of more than 2^31 elements", root().U8(7).I32(3).U8(2).I32(2).I32(0x10000).I32(0x10000).b,
       "an array of more than 2^31 elements"},
      {"a single array of rank 2", root().U8(7).I32(3).U8(0).I32(2).b, "an array of rank 2 for its shape"},
      {"a char that is not UTF-8", root().U8(8).U8(3).U8(0xFF).b, "a char is not UTF-8"},
      {"records nested 70 deep", deep, "records nest more than 64 deep"},
      {"a layout of many members named again by a nested record of a few bytes",
       [] {
         // A member value needs at least one byte. After the nested record 1001 bytes remain,
         // enough for the 1000 members of object 2 taken alone, but Root still awaits 999 more, so
         // 1999 are owed. The error therefore depends on counting the members still open in outer
         // records.
         Bytes b = Bytes().Header().Library().U8(5).I32(1).Str("Root").I32(1000);
         for (int i = 0; i < 1000; ++i) b.Str("");
         for (int i = 0; i < 1000; ++i) b.U8(2);
         b.I32(2).U8(1).I32(2).I32(1);             // its first member: another Root, 9 bytes
         for (int i = 0; i < 1000; ++i) b.U8(10);  // the bytes for the members of one Root
         return b.End().b;
       }(),
       "the 1000 members of object 2 run past the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Looks for a part of the message, so the byte offset matters only in the cases that spell it
    // out.
    EXPECT_NE(ErrorOf(c.bytes).find(c.error), std::string::npos) << ErrorOf(c.bytes);
  }
}

// Files of the largest size a save may have, each shaped to make a reader keep far
// more than its bytes: member slots claimed by a layout given once, strings and
// values of a byte each.
std::string Padded(Bytes b, size_t size, uint8_t filler) {
  // One byte is held back for the message end, so the file is exactly size bytes long. The stream
  // must be shorter than that, as resize would cut it. A filler of 10 is a null record, and 0 is a
  // string of length 0.
  b.b.resize(size - 1, static_cast<char>(filler));
  return b.End().b;
}

TEST(NrbfReader, HostileFilesOfAMebibyteTakeBoundedMemory) {
  constexpr size_t kSize = size_t{1} << 20;
  struct Case {
    const char* what;
    std::string bytes;
  };
  Bytes nested = Bytes().Header().Library().U8(5).I32(1).Str("Root").I32(20000);
  for (int i = 0; i < 20000; ++i) nested.Str("");
  for (int i = 0; i < 20000; ++i) nested.U8(2);
  nested.I32(2);
  // Each of these records takes 9 bytes and claims 20,000 members, so 576 bytes ask for 1,280,000
  // slots, more than the file has bytes.
  for (int depth = 0; depth < 64; ++depth) nested.U8(1).I32(10 + depth).I32(1);
  // A nameless member costs one zero byte here, so the names alone fill about half of the file.
  Bytes names = Bytes().Header().U8(2).I32(1).Str("Root").I32(static_cast<int32_t>(kSize / 2 - 40));
  const Case cases[] = {
      {"64 nested records of a layout of 20000 members, each the first member of the one before",
       Padded(nested, kSize, 10)},
      {"a class of half a million nameless members", Padded(names, kSize, 0)},
      {"an array of empty decimals",
       Padded(Bytes().Header().U8(15).I32(1).I32(static_cast<int32_t>(kSize - 30)).U8(5), kSize, 0)},
      {"an array of single nulls",
       Padded(Bytes().Header().U8(16).I32(1).I32(static_cast<int32_t>(kSize - 30)), kSize, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.bytes.size(), kSize);
    Graph g;
    std::string error;
    long long peak = 0;
    {
      test::HeapPeak heap;
      Read(c.bytes, g, error);
      peak = heap.bytes();
    }
    // The values, set aside once at the most the budget allows, and the budget.
    EXPECT_LT(peak, 2 * kMemoryPerByte * kSize + (4 << 20)) << error;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace fennec::nrbf
