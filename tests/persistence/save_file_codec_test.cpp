/*
 * Exercises the save file codec on genuine fixtures and on variants made from them. A variant
 * starts as fixture bytes, is read into an nrbf graph, edited by the helpers below, written back
 * to bytes and only then decoded, so the codec meets it as it would meet a file. Class objects own
 * no values: each has a range, first and count, in one table shared by the graph, and an edit that
 * changes the table's length has to move ranges too. Results are compared as records, as JSON text
 * or as error messages, and the last tests press on size and memory limits.
 */
#include "persistence/save_file_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "persistence/save_file_json.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "platform/services/file_system.h"
#include "support/save_json_compare.h"

namespace fennec {
namespace {

using nrbf::BinaryType;
using nrbf::Graph;
using nrbf::Object;
using nrbf::ObjectKind;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::Value;
using nrbf::ValueKind;

// A file that cannot be read is reported here and then stands as empty bytes, which the decoder
// refuses, so the calling test goes on and fails a second time with the decoder's message.
std::string DataFile(const std::string& name) {
  const auto bytes = ReadFile(std::string(FENNEC_TEST_DATA_DIR) + "/nrbf/" + name);
  EXPECT_TRUE(bytes.has_value()) << name;
  return bytes.value_or("");
}

// T selects the decoder: with PlayerData or GameData the root of the file must be of that very
// class. The check is an EXPECT because the ASSERT macros return without a value and so cannot
// stand in a function that returns one; after a failure the caller gets whatever decoding left in
// `out`.
template <class T>
T Decoded(std::string_view bytes) {
  T out;
  std::string error;
  EXPECT_TRUE(DecodeSaveFile(bytes, out, error)) << error;
  return out;
}

// For input that must be refused. The refusal itself is checked here, the wording by the caller;
// if the bytes decode after all, the test fails at this point and the caller compares whatever
// `error` holds.
std::string DecodeError(std::string_view bytes) {
  SaveRecord out;
  std::string error;
  EXPECT_FALSE(DecodeSaveFile(bytes, out, error));
  return error;
}

// Takes a concrete record, not the variant, so callers that hold a SaveRecord come here through
// std::visit.
template <class T>
std::string Encoded(const T& record) {
  std::string bytes, error;
  EXPECT_TRUE(EncodeSaveFile(record, bytes, error)) << error;
  return bytes;
}

Graph GraphOf(std::string_view bytes) {
  Graph g;
  std::string error;
  EXPECT_TRUE(nrbf::Read(bytes, g, error)) << error;
  return g;
}

std::string BytesOf(const Graph& g) {
  std::string bytes, error;
  EXPECT_TRUE(nrbf::Write(g, bytes, error)) << error;
  return bytes;
}

// ---- editing a decoded graph, to make the variants a genuine writer may produce ----

uint32_t ClassIndex(const Graph& g, std::string_view name) {
  // The first match wins. A name with a backtick is compared as a prefix, so a bare
  // "System.Collections.Generic.List`1" finds whichever list class comes first; a file with lists
  // of several element types needs the longer form that names the element. Other names must match
  // whole. A miss fails the test but still returns 0, so what follows may edit the wrong class.
  for (uint32_t i = 0; i < g.classes.size(); ++i) {
    // A generic list is named by its start, "System.Collections.Generic.List`1[[LevelData".
    const bool generic = name.find('`') != std::string_view::npos;
    if (g.classes[i].name == name || (generic && g.classes[i].name.starts_with(name))) return i;
  }
  ADD_FAILURE() << "no class " << name;
  return 0;
}

// The n-th object (from 0, in graph order) of the class named `name`.
uint32_t ObjectOf(const Graph& g, std::string_view name, int n = 0) {
  const uint32_t c = ClassIndex(g, name);
  for (uint32_t i = 0; i < g.objects.size(); ++i) {
    // The countdown stands last in the condition, so it runs for objects of the wanted class
    // alone. With n = 1 the first match compares 1 with 0 and leaves n at 0, and the second match
    // is returned.
    if (g.objects[i].kind == ObjectKind::Class && g.objects[i].classIndex == c && n-- == 0) return i;
  }
  ADD_FAILURE() << "no object " << name;
  return 0;
}

uint32_t MemberIndex(const Graph& g, uint32_t classIndex, std::string_view member) {
  const auto& names = g.classes[classIndex].memberNames;
  for (uint32_t i = 0; i < names.size(); ++i) {
    if (names[i] == member) return i;
  }
  ADD_FAILURE() << "no member " << member;
  return 0;
}

// Members are stored in layout order from the object's `first`: with first 10 and a member at
// index 2 the value is values[12]. The reference points into g.values, so it must not be kept
// across InsertValue or EraseValue.
Value& MemberOf(Graph& g, uint32_t object, std::string_view member) {
  return g.values[g.objects[object].first + MemberIndex(g, g.objects[object].classIndex, member)];
}

// Inserts `v` at `at` in the value table, keeping every object's range.
void InsertValue(Graph& g, uint32_t at, uint32_t owner, const Value& v) {
  // The caller has to name the owner because a position alone is ambiguous: the end of one
  // object's range is also where the next may start. Inserting at 12 extends a range of 10 and 11
  // only if that object is the owner. The owner's `first` stays put even when `at` equals it.
  g.values.insert(g.values.begin() + at, v);
  for (uint32_t i = 0; i < g.objects.size(); ++i) {
    if (i == owner)
      ++g.objects[i].count;
    else if (g.objects[i].first >= at)
      ++g.objects[i].first;
  }
}

void EraseValue(Graph& g, uint32_t at, uint32_t owner) {
  // The owner loses one value and keeps its `first`, even when the erased value was its first one,
  // since the next value slides into that place.
  g.values.erase(g.values.begin() + at);
  for (uint32_t i = 0; i < g.objects.size(); ++i) {
    if (i == owner)
      --g.objects[i].count;
    else if (g.objects[i].first > at)
      --g.objects[i].first;
  }
}

// Adds a member at the end of class `c`, holding `v` in every object of the class.
void AddMember(Graph& g, uint32_t c, const std::string& name, TypeRef type, const Value& v) {
  // Names, types and values are matched by position, so the new member goes to the end of all
  // three. The loop reads first and count afresh for each object, because every insertion has
  // moved the ranges behind it.
  g.classes[c].memberNames.push_back(name);
  g.classes[c].memberTypes.push_back(type);
  for (uint32_t i = 0; i < g.objects.size(); ++i) {
    if (g.objects[i].kind == ObjectKind::Class && g.objects[i].classIndex == c)
      InsertValue(g, g.objects[i].first + g.objects[i].count, i, v);
  }
}

void RemoveMember(Graph& g, uint32_t c, std::string_view name) {
  // The index has to be taken while the name is still in the layout; the values are then found by
  // that same position. An object's `first` is read anew on each turn, as earlier removals have
  // shifted it.
  const uint32_t m = MemberIndex(g, c, name);
  g.classes[c].memberNames.erase(g.classes[c].memberNames.begin() + m);
  g.classes[c].memberTypes.erase(g.classes[c].memberTypes.begin() + m);
  for (uint32_t i = 0; i < g.objects.size(); ++i) {
    if (g.objects[i].kind == ObjectKind::Class && g.objects[i].classIndex == c)
      EraseValue(g, g.objects[i].first + m, i);
  }
}

void SwapMembers(Graph& g, uint32_t c, std::string_view a, std::string_view b) {
  // Name, type and value change places together, so each member keeps its meaning and only its
  // position in the file differs. The value table keeps its length, so no range needs moving.
  const uint32_t ia = MemberIndex(g, c, a), ib = MemberIndex(g, c, b);
  std::swap(g.classes[c].memberNames[ia], g.classes[c].memberNames[ib]);
  std::swap(g.classes[c].memberTypes[ia], g.classes[c].memberTypes[ib]);
  for (const Object& o : g.objects) {
    if (o.kind == ObjectKind::Class && o.classIndex == c)
      std::swap(g.values[o.first + ia], g.values[o.first + ib]);
  }
}

// A new primitive Int32 array holding `ints`.
uint32_t AddIntArray(Graph& g, const std::vector<int32_t>& ints) {
  Object a;
  a.kind = ObjectKind::Array;
  a.element = {BinaryType::Primitive, PrimitiveType::Int32};
  // For a primitive array `first` is a byte offset into g.packed, not a position in g.values,
  // while count and length are in elements: three ints added to 20 packed bytes give first 20,
  // count 3 and 32 packed bytes.
  a.first = static_cast<uint32_t>(g.packed.size());
  a.count = a.length = static_cast<uint32_t>(ints.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(ints.data());
  g.packed.insert(g.packed.end(), bytes, bytes + 4 * ints.size());
  // Appending may move g.objects, so a reference to an Object must not be held across this call.
  // References into g.values stay good, as that table is not touched.
  g.objects.push_back(a);
  return static_cast<uint32_t>(g.objects.size() - 1);
}

// The array object a list object's _items refers to.
uint32_t ItemsOf(Graph& g, uint32_t list) { return MemberOf(g, list, "_items").index; }

// ---- the genuine fixtures ----

class SaveFixture : public ::testing::TestWithParam<const char*> {};

// Ties the decoder to data it did not produce itself: a round trip alone would miss an error that
// reading and writing share. On a mismatch `where` is printed.
TEST_P(SaveFixture, DecodesToTheValuesItsJsonShows) {
  SaveRecord record;
  std::string error, where;
  ASSERT_TRUE(DecodeSaveFile(DataFile(std::string(GetParam()) + ".db"), record, error)) << error;
  EXPECT_TRUE(
      test::SameJsonText(SaveRecordToJson(record), DataFile(std::string(GetParam()) + ".json"), where))
      << where;
}

TEST_P(SaveFixture, WhatWeWriteDecodesToTheSameValues) {
  SaveRecord record, again;
  std::string error;
  ASSERT_TRUE(DecodeSaveFile(DataFile(std::string(GetParam()) + ".db"), record, error)) << error;
  // The visit hands over the concrete record type, which the encoder needs. The bytes may differ
  // from the fixture's, for instance in list capacity or ids, so they are decoded again and the
  // values compared.
  const std::string bytes = std::visit([](const auto& r) { return Encoded(r); }, record);
  ASSERT_TRUE(DecodeSaveFile(bytes, again, error)) << error;
  EXPECT_EQ(SaveRecordToJson(again), SaveRecordToJson(record));
}

INSTANTIATE_TEST_SUITE_P(Genuine, SaveFixture,
                         ::testing::Values("player_new", "player_null_chests",
                                           "player_legacy_no_chests_member", "game_empty",
                                           "game_null_adventure", "game_legacy_no_adventure_member",
                                           "game_big", "game_nulls_and_kinds"));

TEST(SaveFileCodec, WritesTheGenuineBytesOfFilesWithNothingToChoose) {
  // With no capacities, change counters or id gaps to differ on, our layout is the genuine one.
  for (const char* name : {"player_new.db", "game_empty.db"}) {
    const std::string genuine = DataFile(name);
    SaveRecord record;
    std::string error;
    ASSERT_TRUE(DecodeSaveFile(genuine, record, error)) << error;
    EXPECT_EQ(std::visit([](const auto& r) { return Encoded(r); }, record), genuine) << name;
  }
}

TEST(SaveFileCodec, ReadsDatesBeyondDoublePrecisionUnderEitherDeclaredType) {
  const std::string big = DataFile("game_big.db");
  const Graph g = GraphOf(big);
  const uint32_t level = ClassIndex(g, "LevelData");
  // A class layout keeps a type's name as an index into g.strings, so the text has to be looked up
  // there.
  const TypeRef declared = g.classes[level].memberTypes[MemberIndex(g, level, "FirstCompletionTime")];
  EXPECT_EQ(g.strings[declared.name], "System.DateTime");  // the first record holds a date
  const GameData game = Decoded<GameData>(big);
  ASSERT_TRUE(game.Levels->at(0)->FirstCompletionTime.has_value());
  EXPECT_EQ(game.Levels->at(0)->FirstCompletionTime->time.ticks, 638453322150000000);  // above 2^53, exactly
  size_t nulls = 0;
  // Both the list and its entries are dereferenced without a check, so this relies on game_big.db
  // having adventure levels and no null record among them.
  for (const std::optional<LevelData>& l : *game.AdventureLevels)
    nulls += !l->FirstCompletionTime.has_value();
  EXPECT_GT(nulls, 0u) << "nulls under the DateTime-declared member";

  // We always declare the nullable type; a date under it is read back as well.
  const std::string ours = Encoded(game);
  const Graph og = GraphOf(ours);
  const uint32_t ourLevel = ClassIndex(og, "LevelData");
  EXPECT_TRUE(
      og.strings[og.classes[ourLevel].memberTypes[MemberIndex(og, ourLevel, "FirstCompletionTime")].name]
          .starts_with("System.Nullable`1[[System.DateTime"));
  EXPECT_EQ(Decoded<GameData>(ours).Levels->at(0)->FirstCompletionTime->time.ticks, 638453322150000000);
}

TEST(SaveFileCodec, KeepsTheKindOfADateThroughReadingAndWriting) {
  Graph g = GraphOf(DataFile("game_big.db"));
  Value& date = MemberOf(g, ObjectOf(g, "LevelData"), "FirstCompletionTime");
  // The 64 bits of a date hold the ticks in the low 62 and the kind in the top two. The mask 2^62
  // - 1 strips the kind, so each case below can put its own in.
  const uint64_t ticks = date.bits & ((uint64_t{1} << 62) - 1);
  struct Case {
    uint64_t bits;
    SavedDateTime::Kind kind;
    uint64_t written;
  };
  const Case cases[] = {
      {0, SavedDateTime::Kind::Unspecified, 0},
      {1, SavedDateTime::Kind::Utc, 1},
      {2, SavedDateTime::Kind::Local, 2},
      {3, SavedDateTime::Kind::Local, 2},  // local, in the hour a clock change repeats
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    // The shift binds before the |, so kind 2 sets bit 63 alone and kind 3 sets bits 62 and 63.
    // Kind 3 reads as Local and is written back as 2: that bit is the one thing the round trip
    // drops. `date` stays a good reference because BytesOf leaves the graph as it is.
    date.bits = ticks | c.bits << 62;
    const GameData game = Decoded<GameData>(BytesOf(g));
    EXPECT_EQ(game.Levels->at(0)->FirstCompletionTime,
              (SavedDateTime{DateTime{static_cast<int64_t>(ticks)}, c.kind}));
    Graph again = GraphOf(Encoded(game));
    EXPECT_EQ(MemberOf(again, ObjectOf(again, "LevelData"), "FirstCompletionTime").bits,
              ticks | c.written << 62);
  }
}

TEST(SaveFileCodec, TakesExactlyTheCountOfAListsElements) {
  // player_new's BoosterChests, and game_null_adventure's one story record among three
  // trailing nulls; each variant puts something else past the count.
  struct Case {
    const char* what;
    const char* fixture;
    std::function<void(Graph&)> edit;
    std::function<void(const SaveRecord&)> check;
  };
  const Case cases[] = {
      {"stale ints past the count, as a cleared list leaves them", "player_new.db",
       [](Graph& g) {
         const uint32_t list = ObjectOf(g, "System.Collections.Generic.List`1");
         // Four ints are stored but the list counts two, so the result is {4, 6}; the 6 and 0
         // behind them must not show up in the record.
         MemberOf(g, list, "_items") = Value::Ref(AddIntArray(g, {4, 6, 6, 0}));
         MemberOf(g, list, "_size") = Value::Int32(2);
       },
       [](const SaveRecord& r) {
         EXPECT_EQ(std::get<PlayerData>(r).BoosterChests, std::vector<int32_t>({4, 6}));
       }},
      {"whole records past the count", "game_null_adventure.db",
       [](Graph& g) {
         const uint32_t items = ItemsOf(g, ObjectOf(g, "System.Collections.Generic.List`1[[LevelData"));
         // The index is copied out before the table is edited, and the second slot can then name
         // the same object as the first.
         const uint32_t record = g.values[g.objects[items].first].index;
         // The run of three trailing nulls becomes the record again and two nulls.
         g.values[g.objects[items].first + 1] = Value::Ref(record);
         // A run of nulls is one value that stands for several elements. The array goes from a
         // record and Null(3) to two records and Null(2): three stored values instead of two, but
         // still four elements, so `length` needs no change while InsertValue raises `count`.
         InsertValue(g, g.objects[items].first + 2, items, Value::Null(2));
       },
       [](const SaveRecord& r) { EXPECT_EQ(std::get<GameData>(r).Levels->size(), 1u); }},
      {"an element array trimmed to the count", "game_null_adventure.db",
       [](Graph& g) {
         Object& items = g.objects[ItemsOf(g, ObjectOf(g, "System.Collections.Generic.List`1[[LevelData"))];
         // Length counts elements and count counts stored values. With both at 1 the run of nulls
         // falls outside the range, and the array holds exactly the one record the list counts.
         items.length = items.count = 1;
       },
       [](const SaveRecord& r) { EXPECT_EQ(std::get<GameData>(r).Levels->at(0)->LevelNumber, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graph g = GraphOf(DataFile(c.fixture));
    c.edit(g);
    SaveRecord record;
    std::string error;
    ASSERT_TRUE(DecodeSaveFile(BytesOf(g), record, error)) << error;
    c.check(record);
  }
}

TEST(SaveFileCodec, MatchesMembersByNameWhateverTheLibraryOrLayout) {
  const PlayerData expected = Decoded<PlayerData>(DataFile("player_null_chests.db"));
  struct Case {
    const char* what;
    std::function<void(Graph&)> edit;
    std::function<void(PlayerData&)> expect;  // how the result differs from the fixture's
  };
  const Case cases[] = {
      {"another library name, also inside the generic names",
       [](Graph& g) {
         g.libraries[0].name = "OtherGame01, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
       },
       [](PlayerData&) {}},
      {"two members in swapped order",
       [](Graph& g) { SwapMembers(g, ClassIndex(g, "PlayerData"), "FullCrystals", "LevelUpPoints"); },
       [](PlayerData&) {}},
      {"an unknown extra member",
       [](Graph& g) {
         // The type declares Int64 and the value carries an Int64 of 77, so the stream is
         // consistent and the decoder has to skip eight bytes for a name it does not know. Members
         // read after it would be wrong if it skipped too few.
         AddMember(g, ClassIndex(g, "PlayerData"), "Nickname", {BinaryType::Primitive, PrimitiveType::Int64},
                   {ValueKind::Primitive, PrimitiveType::Int64, 0, 77});
       },
       [](PlayerData&) {}},
      {"a member missing", [](Graph& g) { RemoveMember(g, ClassIndex(g, "PlayerData"), "FullCrystals"); },
       [](PlayerData& p) { p.FullCrystals = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graph g = GraphOf(DataFile("player_null_chests.db"));
    c.edit(g);
    // Copied for each case, so that what one case expects does not carry over into the next.
    PlayerData want = expected;
    c.expect(want);
    EXPECT_EQ(SaveRecordToJson(Decoded<PlayerData>(BytesOf(g))), SaveRecordToJson(want));
  }
}

TEST(SaveFileCodec, ReadsAClassLayoutRepeatedInFull) {
  const std::string big = DataFile("game_big.db");
  Graph g = GraphOf(big);
  // A second copy of the LevelData layout makes the writer spell it out again.
  g.classes.push_back(g.classes[ClassIndex(g, "LevelData")]);
  // The second LevelData object moves to the copied layout, which has the same content under
  // another index. The decoder therefore has to go by the layout's name and members, not by having
  // seen one LevelData layout before.
  g.objects[ObjectOf(g, "LevelData", 1)].classIndex = static_cast<uint32_t>(g.classes.size() - 1);
  EXPECT_EQ(SaveRecordToJson(Decoded<GameData>(BytesOf(g))), SaveRecordToJson(Decoded<GameData>(big)));
}

TEST(SaveFileCodec, KeepsNullsInsideAListOfRecords) {
  Graph g = GraphOf(DataFile("game_big.db"));
  const uint32_t levels = ItemsOf(g, ObjectOf(g, "System.Collections.Generic.List`1[[LevelData"));
  // Element 2 sits at first + 2 only because no run of nulls stands before it; a Null(3) ahead of
  // it would fill three elements with one value.
  g.values[g.objects[levels].first + 2] = Value::Null();
  const uint32_t stones = ItemsOf(g, MemberOf(g, ObjectOf(g, "LevelData"), "SavedStones").index);
  g.values[g.objects[stones].first + 1] = Value::Null();
  const GameData game = Decoded<GameData>(BytesOf(g));
  ASSERT_EQ(game.Levels->size(), 10u);
  EXPECT_FALSE(game.Levels->at(2).has_value());
  // The null must keep its place: if it were dropped, level 5 would stand at index 3. The third
  // stone below checks the same for the inner list.
  EXPECT_EQ(game.Levels->at(3)->LevelNumber, 4);
  ASSERT_EQ(game.Levels->at(0)->SavedStones->size(), 3u);
  EXPECT_FALSE(game.Levels->at(0)->SavedStones->at(1).has_value());
  EXPECT_EQ(game.Levels->at(0)->SavedStones->at(2)->Id, 3);
  // Written again, they are nulls in the file.
  Graph again = GraphOf(Encoded(game));
  // Looked up afresh, since our writer lays out its own objects and indexes from the fixture's
  // graph mean nothing in this one.
  const uint32_t ourLevels = ItemsOf(again, ObjectOf(again, "System.Collections.Generic.List`1[[LevelData"));
  EXPECT_EQ(again.values[again.objects[ourLevels].first + 2].kind, ValueKind::Null);
  EXPECT_EQ(Decoded<GameData>(Encoded(game)), game);
}

TEST(SaveFileCodec, RejectsWhatIsNotASaveRecordNamingThePlace) {
  struct Case {
    const char* what;
    const char* fixture;
    std::function<void(Graph&)> edit;
    const char* error;
  };
  const Case cases[] = {
      {"a root of another class", "player_new.db",
       [](Graph& g) { g.classes[ClassIndex(g, "PlayerData")].name = "Wallet"; },
       "the root record is of class 'Wallet', neither a PlayerData nor a GameData"},
      {"an Int32 where a Single belongs", "player_new.db",
       [](Graph& g) {
         const uint32_t c = ClassIndex(g, "PlayerData");
         // The declared type and the value change together. With only one of them changed the
         // stream would contradict itself, and the test would no longer be about a valid Int32 in
         // the wrong member. The 8 in the message is the format's number for Int32.
         g.classes[c].memberTypes[MemberIndex(g, c, "FullCrystals")].primitive = PrimitiveType::Int32;
         MemberOf(g, ObjectOf(g, "PlayerData"), "FullCrystals") = Value::Int32(90);
       },
       "PlayerData.FullCrystals: holds a primitive of type 8 where a Single belongs"},
      {"a list counting more than its array holds", "game_null_adventure.db",
       [](Graph& g) {
         // The array has one record and three nulls, so it holds 4 elements and a count of 5 is
         // one too many. Nulls count as elements here.
         MemberOf(g, ObjectOf(g, "System.Collections.Generic.List`1[[LevelData"), "_size") = Value::Int32(5);
       },
       "GameData.Levels: the list counts 5 elements; its array holds 4"},
      {"an array where a list belongs", "game_null_adventure.db",
       [](Graph& g) {
         Value& points = MemberOf(g, ObjectOf(g, "LevelData"), "CheckPoints");
         // `points` refers into g.values, and AddIntArray appends to the packed bytes and the
         // objects alone, so the reference is still good when it is assigned.
         points = Value::Ref(AddIntArray(g, {1}));
       },
       "LevelData.CheckPoints: holds an array where a list belongs"},
      {"a stone where a level belongs", "game_big.db",
       [](Graph& g) {
         const uint32_t levels = ItemsOf(g, ObjectOf(g, "System.Collections.Generic.List`1[[LevelData"));
         // The stone is a sound object of the file, so every reference resolves; only its class is
         // wrong for this list.
         g.values[g.objects[levels].first] = Value::Ref(ObjectOf(g, "SavedStone"));
       },
       "GameData.Levels: holds an object of class 'SavedStone' where a LevelData belongs"},
      {"a list of ints whose elements are records", "game_big.db",
       [](Graph& g) {
         MemberOf(g, ObjectOf(g, "LevelData"), "CheckPoints") =
             MemberOf(g, ObjectOf(g, "LevelData"), "SavedStones");
       },
       "LevelData.CheckPoints: the list's elements are not Int32"},
      {"a list without its count", "player_new.db",
       [](Graph& g) { RemoveMember(g, ClassIndex(g, "System.Collections.Generic.List`1"), "_size"); },
       "PlayerData.BoosterChests: the list has no count"},
      {"a member named twice", "player_new.db",
       [](Graph& g) {
         AddMember(g, ClassIndex(g, "PlayerData"), "HasSword",
                   {BinaryType::Primitive, PrimitiveType::Boolean}, Value::Boolean(true));
       },
       "PlayerData.HasSword: the member is named twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graph g = GraphOf(DataFile(c.fixture));
    c.edit(g);
    // The whole message is compared, place included, so rewording one in the decoder means
    // changing it here too.
    EXPECT_EQ(DecodeError(BytesOf(g)), c.error);
  }
  std::string error;
  PlayerData player;
  // The file is a sound GameData and would decode into a SaveRecord. Asked for a PlayerData, the
  // decoder must refuse it rather than hand back a player of defaults.
  EXPECT_FALSE(DecodeSaveFile(DataFile("game_empty.db"), player, error));
  EXPECT_EQ(error, "the root record is not a PlayerData");
}

// game_null_adventure with its one level holding `points` checkpoints, named `copies`
// times from the story list: the records grow with the copies, the file hardly does.
std::string SharedLevelFile(uint32_t points, uint32_t copies) {
  Graph g = GraphOf(DataFile("game_null_adventure.db"));
  const uint32_t level = ObjectOf(g, "LevelData");
  const uint32_t list = MemberOf(g, level, "CheckPoints").index;
  // Both the array and the list's count have to be replaced: the count is what the decoder takes,
  // and it may not exceed the array.
  MemberOf(g, list, "_items") = Value::Ref(AddIntArray(g, std::vector<int32_t>(points, 7)));
  MemberOf(g, list, "_size") = Value::Int32(static_cast<int32_t>(points));
  const uint32_t levels = ObjectOf(g, "System.Collections.Generic.List`1[[LevelData");
  // Copied by value on purpose: the kind and element type carry over to the new array, and the
  // push_back below could move g.objects under a reference.
  Object array = g.objects[ItemsOf(g, levels)];
  // The start is taken before the references are appended, so the new range covers exactly those.
  // They go at the end of the table, where no other object's range has to move.
  array.first = static_cast<uint32_t>(g.values.size());
  array.count = array.length = copies;
  g.values.insert(g.values.end(), copies, Value::Ref(level));
  g.objects.push_back(array);
  MemberOf(g, levels, "_items") = Value::Ref(static_cast<uint32_t>(g.objects.size() - 1));
  MemberOf(g, levels, "_size") = Value::Int32(static_cast<int32_t>(copies));
  return BytesOf(g);
}

TEST(SaveFileCodec, WhatDecodesComesBackThroughOurWriterAsAFileTheGameReads) {
  // A thousand checkpoints take some 4 KB written out; about 250 copies fill a save file.
  size_t decoded = 0, refused = 0;
  for (uint32_t copies = 200; copies <= 300; copies += 4) {
    SCOPED_TRACE(copies);
    const std::string bytes = SharedLevelFile(1000, copies);
    // The checkpoints are stored once, 1000 * 4 bytes, and each copy adds only a reference of five
    // bytes: 300 copies come to about 5,500 bytes plus the class layouts.
    ASSERT_LT(bytes.size(), 10'000u);
    SaveRecord record;
    std::string error, again;
    // Either outcome is right, but they exclude each other: a file is refused for what it would
    // take when written out, or it decodes and must then encode within the limit. At 4,000 bytes a
    // copy, 200 copies come to 800,000 bytes and 300 to 1,200,000, on either side of the 1,048,576
    // allowed.
    if (!DecodeSaveFile(bytes, record, error)) {
      EXPECT_NE(error.find("once written again, more than a save file may hold"), std::string::npos) << error;
      ++refused;
      continue;
    }
    ++decoded;
    ASSERT_TRUE(EncodeSaveFile(std::get<GameData>(record), again, error)) << error;
    EXPECT_LE(again.size(), kMaxSaveFileBytes);
    EXPECT_EQ(Decoded<GameData>(again).Levels->size(), copies);
  }
  // Both counts must be above zero, or the sizes tried would lie on one side of the limit and say
  // nothing about it.
  EXPECT_GT(decoded, 0u);
  EXPECT_GT(refused, 0u);
}

TEST(SaveFileCodec, RefusesFilesThatWouldMultiplyInMemory) {
  // A small file can name one big list from many places, or claim a long run of nulls
  // in a few bytes; either would cost far more memory than the file's size.
  const std::string sharedBytes = SharedLevelFile(20000, 3000);
  EXPECT_LT(sharedBytes.size(), 200'000u);
  EXPECT_NE(DecodeError(sharedBytes).find("once written again, more than a save file may hold"),
            std::string::npos);

  Graph nulls = GraphOf(DataFile("game_null_adventure.db"));
  const uint32_t list = ObjectOf(nulls, "System.Collections.Generic.List`1[[LevelData");
  Object& items = nulls.objects[ItemsOf(nulls, list)];
  // The array's length, its stored values and the list's count have to agree: one record and a run
  // of 0x7FFFFFFE nulls make 0x7FFFFFFF elements. Otherwise the mismatch would be refused first
  // and the memory limit never reached.
  items.length = 0x7FFFFFFF;
  nulls.values[items.first + 1] = Value::Null(0x7FFFFFFE);
  MemberOf(nulls, list, "_size") = Value::Int32(0x7FFFFFFF);
  const std::string nullBytes = BytesOf(nulls);
  EXPECT_LT(nullBytes.size(), 3000u);
  EXPECT_NE(DecodeError(nullBytes).find("far more than the file's size"), std::string::npos);
}

TEST(SaveFileCodec, HonestFilesOfEveryShapeFitTheReadersMemoryBudget) {
  // The densest honest shapes: many small records, each member a byte or a few.
  GameData bare, emptied, stones;
  // The counterpart to the refusals above: three shapes that cost much memory for their bytes and
  // must still decode. They are 6,000 records with only a number, 2,000 with six empty lists and a
  // date, and one record with 30,000 stones.
  auto& bareLevels = bare.Levels.emplace();
  for (int i = 1; i <= 6000; ++i) bareLevels.emplace_back().emplace().LevelNumber = i;
  auto& emptiedLevels = emptied.Levels.emplace();
  for (int i = 1; i <= 2000; ++i) {
    LevelData& l = emptiedLevels.emplace_back().emplace();
    l.LevelNumber = i;
    l.CheckPoints.emplace();
    l.SaveDestroyedObjects.emplace();
    l.LeverArms.emplace();
    l.OpenedChests.emplace();
    l.SavedStones.emplace();
    l.SavedEnigma.emplace();
    l.FirstCompletionTime = SavedDateTime{DateTime{5}};
  }
  // At 30,000 stones there is room for less than 35 bytes each below the size limit, so the number
  // cannot grow much.
  stones.Levels.emplace().emplace_back().emplace().SavedStones.emplace(30000, SavedStone{1, 2, 3, 4});
  for (const GameData* game : {&bare, &emptied, &stones}) {
    const std::string bytes = Encoded(*game);
    SCOPED_TRACE(bytes.size());
    // The lower bound keeps the shapes large enough to weigh on the budget if the encoding ever
    // gets tighter.
    EXPECT_GT(bytes.size(), 200'000u);
    EXPECT_LE(bytes.size(), kMaxSaveFileBytes);
    EXPECT_EQ(Decoded<GameData>(bytes), *game);
  }
}

TEST(SaveFileCodec, RefusesFilesLargerThanAnySaveFile) {
  std::string bytes = DataFile("player_new.db");
  // The genuine file still stands at the front, with zeros behind it, so its content gives no
  // earlier reason for refusal. One byte over the limit of 1,048,576 is enough.
  bytes.resize(kMaxSaveFileBytes + 1);
  EXPECT_EQ(DecodeError(bytes), "a save file of 1048577 bytes is larger than any the game writes");
}

TEST(SaveFileCodec, EveryTruncationAndEveryDamagedByteFailsCleanly) {
  for (const char* name : {"player_new.db", "game_null_adventure.db"}) {
    SCOPED_TRACE(name);
    const std::string bytes = DataFile(name);
    // The prefixes run from empty to one byte short. DecodeError also fails the test if a prefix
    // decodes, so the full length must stay out of the loop.
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(DecodeError(bytes.substr(0, n)).empty()) << n;
    // A damaged byte may still decode (a value changed); it must never crash, and what
    // decodes must encode again.
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Where the byte already has the chosen value the copy is undamaged and decodes, so success
      // cannot be ruled out in general.
      for (char damage : {'\x00', '\x7f', '\xff'}) {
        std::string bad = bytes;
        bad[i] = damage;
        SaveRecord record;
        std::string error, again;
        if (DecodeSaveFile(bad, record, error)) {
          EXPECT_TRUE(std::visit([&](const auto& r) { return EncodeSaveFile(r, again, error); }, record))
              << error;
        } else {
          // A refusal has to give its reason, since the message is all the caller has to go by.
          EXPECT_FALSE(error.empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace fennec
