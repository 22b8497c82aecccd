/*
 * Turns PlayerData and GameData records into NRBF bytes and back, with an nrbf Graph in between.
 * Decoding reads the bytes into a graph, and Mapper walks it from the root record, charging all it
 * builds to two budgets; whatever does not fit is thrown as a Failure, which DecodeSaveFile turns
 * into its error text. Encoding fills an empty graph through Builder and hands it to nrbf::Write.
 * Both directions take names and order from each record's Fields, so a new member there needs no
 * change here if its type already has Map, TypeOf and Member overloads.
 */
#include "persistence/save_file_codec.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "platform/services/file_system.h"

namespace fennec {
namespace {

using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::Graph;
using nrbf::kNone;
using nrbf::Object;
using nrbf::ObjectKind;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::Value;
using nrbf::ValueKind;

// Used both ways: it begins the names of the lists written, and on reading it alone decides
// whether a class is a list. The element type in the rest of the name is not compared; the
// elements themselves are checked instead.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1";
// Goes only into the type names written. Reading never compares it, so a file that names another
// library version still maps.
constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// DateTime keeps its kind in the top two bits of the 64-bit value.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
constexpr int kKindShift = 62;

// Upper bounds of what our writer spends on the records, in bytes: a record after the
// first of its class (a ClassWithId) with the reference to it; a present list (the
// reference to it, its own record and the header of its element array); a run of
// nulls; and, once for the whole file, the class layouts.
constexpr size_t kRecordWritten = 9 + 5;
// The 22 is a ClassWithId of 9 bytes, a 5-byte reference to the element array and two Int32
// members of 4 bytes each.
constexpr size_t kListWritten = 5 + 22 + 32;
constexpr size_t kNullRunWritten = 5;
constexpr size_t kLayoutsWritten = size_t{8} << 10;

// The bytes a member's own value takes in its record, at most; what it refers to
// (a list, a record) is counted where that is mapped.
constexpr size_t WrittenSize(const int32_t&) { return 4; }
constexpr size_t WrittenSize(const float&) { return 4; }
constexpr size_t WrittenSize(const bool&) { return 1; }
// Eight bytes of value behind a record tag and a type tag, since the member is declared nullable
// and so must carry its type along.
constexpr size_t WrittenSize(const std::optional<SavedDateTime>&) { return 10; }
template <class T>
constexpr size_t WrittenSize(const T&) {
  // Reached by lists and nested records alone: for the other member types the plain overloads
  // above win over the template.
  return 5;  // a reference or a null
}

// Adds up a probe record's members once per T and keeps the sum. A GameData has two references, so
// 14 + 5 + 5 = 24 bytes; a LevelData comes to 14 + 40 for its ten Int32, 1 for its bool, 12 for
// three floats, 10 for the date and 35 for seven references, 112 in all.
template <class T>
size_t RecordWritten() {
  static const size_t size = [] {
    size_t n = kRecordWritten;
    T probe{};
    T::Fields(probe, [&](std::string_view, const auto& field) { n += WrittenSize(field); });
    return n;
  }();
  return size;
}

// The shift leaves 0 to 3. Both 2 and 3 become Local, so a record does not remember which of the
// two the file held.
SavedDateTime::Kind KindOf(uint64_t bits) {
  switch (bits >> kKindShift) {
    case 0:
      return SavedDateTime::Kind::Unspecified;
    case 1:
      return SavedDateTime::Kind::Utc;
    default:
      return SavedDateTime::Kind::Local;  // 3: a local time in the hour a clock change repeats
  }
}

template <class T>
constexpr std::string_view ClassName() {
  return T::kClassName;
}

// Thrown by Mapper and caught in DecodeSaveFile by this very type. It does not derive from
// std::exception, so a handler for that would miss it.
struct Failure {
  std::string message;
};

// Text from the file, fit for a message: printable ASCII, the rest as \xNN, cut short.
std::string Printable(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size() && i < 60; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The backslash is escaped too, as \x5c, so a \x in a message always comes from this function
    // and not from the file's text.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (s.size() > 60) out += "...";
  return out;
}

// ---- graph -> records ----

// The member being mapped, for messages.
struct Where {
  std::string_view record;
  std::string_view member;
};

// Serves one graph, which must outlive it: the budgets run over the whole file and both caches are
// indexed by that graph's class layouts. The overload of Map is picked by the field's type, so the
// nesting of the calls follows the record types and not the references in the file.
class Mapper {
 public:
  Mapper(const Graph& graph, size_t memoryBudget)
      : g_(graph),
        memoryBudget_(memoryBudget),
        writtenBudget_(kMaxSaveFileBytes - kLayoutsWritten),
        slots_(graph.classes.size()),
        lists_(graph.classes.size()) {}

  // `o` is known to be a class object named after T.
  template <class T>
  void Record(const Object& o, T& out) {
    // Charged before any member is mapped and again on each visit, so an object that many
    // references share counts once for each of them.
    Spend(sizeof(T), RecordWritten<T>());
    const std::vector<int32_t>& slots = SlotsOf<T>(o);
    size_t k = 0;
    T::Fields(out, [&](std::string_view name, auto& field) {
      const int32_t m = slots[k++];
      // A member the layout lacks leaves the field as it was, which is the default in a fresh
      // record. Members of the file that T does not have are never looked at.
      if (m >= 0) Map(g_.values[o.first + static_cast<uint32_t>(m)], field, {ClassName<T>(), name});
    });
  }

  // The class object `v` refers to, which must be a T.
  template <class T>
  const Object& RecordObject(const Value& v, Where w) const {
    // The class name has to match exactly; the library it is said to come from plays no part.
    // Wrong does not return, so no path runs off the end.
    if (v.kind == ValueKind::Object) {
      const Object& o = g_.objects[v.index];
      if (o.kind == ObjectKind::Class && g_.ClassOf(o).name == ClassName<T>()) return o;
    }
    Wrong(v, std::string("a ") + std::string(ClassName<T>()), w);
  }

 private:
  [[noreturn]] static void Fail(Where w, const std::string& what) {
    throw Failure{std::string(w.record) + "." + std::string(w.member) + ": " + what};
  }
  // Gives messages such as "LevelData.IsCompleted: holds null where a Boolean belongs".
  [[noreturn]] void Wrong(const Value& v, const std::string& expected, Where w) const {
    Fail(w, "holds " + Describe(v) + " where " + expected + " belongs");
  }
  std::string Describe(const Value& v) const {
    switch (v.kind) {
      case ValueKind::Null:
        return "null";
      case ValueKind::Primitive:
        return "a primitive of type " + std::to_string(static_cast<int>(v.type));
      case ValueKind::Reference:
        return "an unresolved reference";
      case ValueKind::Object:
        break;
    }
    const Object& o = g_.objects[v.index];
    if (o.kind == ObjectKind::Array) return "an array";
    if (o.kind == ObjectKind::String) return "a string";
    // The class name is text out of the file, so it goes through Printable before it reaches a
    // message.
    return "an object of class '" + Printable(g_.ClassOf(o).name) + "'";
  }

  // The records' memory, and the most our writer would spend on them. Shared
  // references and runs of nulls can multiply a small file; records that would not
  // fit in a save file once written again would be refused at the next load.
  void Spend(size_t memory, size_t written) {
    // The callers that allocate charge first and allocate after, so a list too long for the budget
    // throws before its memory is taken.
    memory_ += memory;
    written_ += written;
    if (memory_ > memoryBudget_)
      throw Failure{"the records would take more than " + std::to_string(memoryBudget_) +
                    " bytes, far more than the file's size; it is not a save file"};
    if (written_ > writtenBudget_)
      throw Failure{"the records would take more than " + std::to_string(writtenBudget_) +
                    " bytes once written again, more than a save file may hold; it is not a save file"};
  }

  // For each member of T in order, where the class layout of `o` holds it (or -1):
  // worked out once per layout, so members are matched by name, not by position.
  template <class T>
  const std::vector<int32_t>& SlotsOf(const Object& o) {
    // An empty entry means the layout has not been worked out. A GameData layout that stores
    // AdventureLevels before Levels gives {1, 0}, as Fields asks for Levels first. The reference
    // stays good while nested records fill other entries, because the outer vector keeps the size
    // it got in the constructor.
    std::vector<int32_t>& slots = slots_[o.classIndex];
    if (!slots.empty()) return slots;
    const ClassInfo& c = g_.ClassOf(o);
    T probe;
    T::Fields(probe, [&](std::string_view name, auto&) {
      int32_t found = -1;
      for (size_t m = 0; m < c.memberNames.size(); ++m) {
        if (c.memberNames[m] != name) continue;
        // Only names that T knows are checked for a second use. The throw can leave this entry
        // half filled, which does no harm because a Failure ends the whole decode.
        if (found >= 0) Fail({ClassName<T>(), name}, "the member is named twice");
        found = static_cast<int32_t>(m);
      }
      slots.push_back(found);
    });
    return slots;
  }

  // The scalar overloads demand the exact primitive type and convert nothing: a Single or a null
  // where an Int32 belongs is refused, not rounded or zeroed.
  void Map(const Value& v, int32_t& out, Where w) const {
    if (!v.Is(PrimitiveType::Int32)) Wrong(v, "an Int32", w);
    out = v.AsInt32();
  }
  void Map(const Value& v, float& out, Where w) const {
    if (!v.Is(PrimitiveType::Single)) Wrong(v, "a Single", w);
    out = v.AsSingle();
  }
  void Map(const Value& v, bool& out, Where w) const {
    if (!v.Is(PrimitiveType::Boolean)) Wrong(v, "a Boolean", w);
    out = v.AsBoolean();
  }
  void Map(const Value& v, std::optional<SavedDateTime>& out, Where w) const {
    if (v.kind == ValueKind::Null) {
      out.reset();
    } else if (v.Is(PrimitiveType::DateTime)) {
      // Splits the 64 bits: the low 62 are the ticks, the top two the kind. Without the mask a Utc
      // or Local time would carry its kind as a huge tick count.
      out = SavedDateTime{DateTime{static_cast<int64_t>(v.bits & kTicksMask)}, KindOf(v.bits)};
    } else {
      Wrong(v, "a DateTime", w);
    }
  }
  void Map(const Value& v, std::optional<SavedEnigma>& out, Where w) {
    if (v.kind == ValueKind::Null) {
      out.reset();
      return;
    }
    const Object& o = RecordObject<SavedEnigma>(v, w);
    // The emplace starts from a default record, so members missing from the file do not keep
    // values from an earlier enigma.
    Record(o, out.emplace());
  }

  // Where a class layout keeps a generic list's count and elements, worked out once.
  struct ListLayout {
    bool known = false;
    bool isList = false;
    int32_t items = -1;
    int32_t size = -1;
  };
  // Missing members stay -1 and are reported by List, which knows the record and member to name. A
  // non-list class is cached as well, with isList false.
  const ListLayout& ListLayoutOf(const Object& o) {
    ListLayout& l = lists_[o.classIndex];
    if (l.known) return l;
    const ClassInfo& c = g_.ClassOf(o);
    l.known = true;
    l.isList = c.name.starts_with(kListPrefix);
    for (size_t m = 0; m < c.memberNames.size(); ++m) {
      if (c.memberNames[m] == "_items") l.items = static_cast<int32_t>(m);
      if (c.memberNames[m] == "_size") l.size = static_cast<int32_t>(m);
    }
    return l;
  }

  // The element array (nullptr when the list has none) and the count of a list.
  struct ListParts {
    const Object* items = nullptr;
    uint32_t size = 0;
  };
  // Checks the list's shape in full, so callers can rely on two things: without an element array
  // the count is 0, and with one the count does not exceed the array's length.
  ListParts List(const Value& v, Where w) {
    const Object* list = v.kind == ValueKind::Object ? &g_.objects[v.index] : nullptr;
    const ListLayout* layout =
        list != nullptr && list->kind == ObjectKind::Class ? &ListLayoutOf(*list) : nullptr;
    if (layout == nullptr || !layout->isList) Wrong(v, "a list", w);
    const Value* size =
        layout->size >= 0 ? &g_.values[list->first + static_cast<uint32_t>(layout->size)] : nullptr;
    const Value* items =
        layout->items >= 0 ? &g_.values[list->first + static_cast<uint32_t>(layout->items)] : nullptr;
    // The sign has to be tested before the cast below, which would turn -1 into 4294967295.
    if (size == nullptr || !size->Is(PrimitiveType::Int32) || size->AsInt32() < 0)
      Fail(w, "the list has no count");
    if (items == nullptr) Fail(w, "the list has no element array");
    ListParts parts{nullptr, static_cast<uint32_t>(size->AsInt32())};
    if (items->kind == ValueKind::Null) {
      if (parts.size != 0)
        Fail(w, "a list of " + std::to_string(parts.size) + " elements has no element array");
      return parts;
    }
    const Object* array = items->kind == ValueKind::Object ? &g_.objects[items->index] : nullptr;
    if (array == nullptr || array->kind != ObjectKind::Array || array->rank != 1)
      Fail(w, "the list's elements are not a one-dimensional array");
    // A longer array is normal, since a .NET list keeps spare capacity: a count of 3 over an array
    // of 4 reads the first three elements.
    if (parts.size > array->length)
      Fail(w, "the list counts " + std::to_string(parts.size) + " elements; its array holds " +
                  std::to_string(array->length));
    parts.items = array;
    return parts;
  }

  // Null makes the list absent and a list without elements makes it present but empty; the two
  // must not be merged, as the records tell them apart.
  void Map(const Value& v, SavedList<int32_t>& out, Where w) {
    if (v.kind == ValueKind::Null) {
      out.reset();
      return;
    }
    const ListParts parts = List(v, w);
    std::vector<int32_t>& list = out.emplace();
    Spend(0, kListWritten);
    if (parts.items == nullptr) return;
    if (parts.items->element.binary != BinaryType::Primitive ||
        parts.items->element.primitive != PrimitiveType::Int32)
      Fail(w, "the list's elements are not Int32");
    // A primitive array stores every element, so the count is backed by the file.
    Spend(sizeof(int32_t) * parts.size, sizeof(int32_t) * parts.size);
    list.resize(parts.size);
    // Primitive elements lie in packed, so first is a byte offset here, not an index into values.
    // The test for zero keeps memcpy from being given the null pointer of an empty vector.
    if (parts.size > 0)
      std::memcpy(list.data(), g_.packed.data() + parts.items->first, sizeof(int32_t) * parts.size);
  }

  // A null element stays null: the game's load decides what becomes of it.
  template <class T>
  void Map(const Value& v, SavedRecordList<T>& out, Where w) {
    if (v.kind == ValueKind::Null) {
      out.reset();
      return;
    }
    const ListParts parts = List(v, w);
    std::vector<std::optional<T>>& list = out.emplace();
    Spend(0, kListWritten);
    if (parts.items == nullptr) return;
    if (parts.items->element.binary == BinaryType::Primitive) Fail(w, "the list's elements are primitives");
    // Reserves for what is stored, not for what is claimed: a count of a million over two stored
    // items reserves two, and the vector grows only as the budget allows.
    list.reserve(std::min(parts.size, parts.items->count));  // stored items, backed by the file
    g_.ForEachElement(*parts.items, parts.size, [&](const Value& e, uint32_t repeat) {
      if (e.kind == ValueKind::Null) {
        // A run of 300 nulls costs 300 elements of memory but only 5 bytes written, so the two
        // budgets are charged differently.
        Spend(sizeof(std::optional<T>) * size_t{repeat}, kNullRunWritten);
        list.insert(list.end(), repeat, std::nullopt);
        return;
      }
      const Object& o = RecordObject<T>(e, w);
      // Record charges sizeof(T) itself, so only what the optional adds is counted here.
      Spend(sizeof(std::optional<T>) - sizeof(T), 0);
      // The record is filled in place. Mapping it can grow its own lists but not this one, so the
      // reference to the new element holds.
      Record(o, list.emplace_back().emplace());
    });
  }

  const Graph& g_;
  size_t memoryBudget_;
  size_t writtenBudget_;
  // Running totals for the whole file; they only grow and are not reset between records.
  size_t memory_ = 0;
  size_t written_ = 0;
  std::vector<std::vector<int32_t>> slots_;  // by class layout; empty until worked out
  std::vector<ListLayout> lists_;            // by class layout
};

// ---- records -> graph ----

class Builder {
 public:
  // Starts the graph afresh with the save library at index 0, the index that ClassOf and ClassType
  // write as a plain 0. The class, list and array slots below are indexes into this graph, so a
  // Builder cannot be reused for another.
  explicit Builder(Graph& graph) : g_(graph) {
    g_.Clear();
    g_.libraries.push_back({0, std::string(kSaveLibraryName)});
  }

  template <class T>
  uint32_t Record(const T& record) {
    Object o;
    o.classIndex = ClassOf<T>();
    o.first = static_cast<uint32_t>(g_.values.size());
    o.count = static_cast<uint32_t>(g_.classes[o.classIndex].memberNames.size());
    const uint32_t index = Add(o);
    // The member slots first; nested objects append their own values after them.
    g_.values.resize(o.first + o.count);
    uint32_t k = 0;
    T::Fields(record, [&](std::string_view, const auto& field) {
      // Member can append to values and move its storage, so the result is taken first and the
      // slot looked up by index afterwards. In a GameData at the root, slots 0 and 1 are its own,
      // and what Levels appends starts at 2.
      const Value v = Member(field);
      g_.values[o.first + k++] = v;
    });
    return index;
  }

 private:
  uint32_t Add(const Object& o) {
    g_.objects.push_back(o);
    return static_cast<uint32_t>(g_.objects.size() - 1);
  }
  // Returns the index of the name, adding it on first use. A linear search will do, as only type
  // names come here.
  uint32_t Name(std::string_view s) {
    for (uint32_t i = 0; i < g_.strings.size(); ++i) {
      if (g_.strings[i] == s) return i;
    }
    g_.strings.emplace_back(s);
    return static_cast<uint32_t>(g_.strings.size() - 1);
  }
  // Forms the .NET name of a generic type: the type, then its argument and the argument's library
  // in double brackets.
  static std::string Generic(std::string_view type, std::string_view argument, std::string_view library) {
    return std::string(type) + "[[" + std::string(argument) + ", " + std::string(library) + "]]";
  }
  TypeRef ClassType(std::string_view name) { return {BinaryType::Class, PrimitiveType::None, Name(name), 0}; }
  TypeRef SystemType(const std::string& name) {
    return {BinaryType::SystemClass, PrimitiveType::None, Name(name), kNone};
  }

  // The TypeOf overloads look at the argument's type and not its value: they give the declared
  // type for the class layout, which is the same whether a list is present or absent.
  TypeRef TypeOf(const int32_t&) { return {BinaryType::Primitive, PrimitiveType::Int32}; }
  TypeRef TypeOf(const float&) { return {BinaryType::Primitive, PrimitiveType::Single}; }
  TypeRef TypeOf(const bool&) { return {BinaryType::Primitive, PrimitiveType::Boolean}; }
  // Declared as a nullable DateTime, though Member stores a bare DateTime or a null; .NET boxes a
  // nullable in just that way.
  TypeRef TypeOf(const std::optional<SavedDateTime>&) {
    return SystemType(Generic("System.Nullable`1", "System.DateTime", kMscorlib));
  }
  TypeRef TypeOf(const std::optional<SavedEnigma>&) { return ClassType(ClassName<SavedEnigma>()); }
  // Asking for the type also registers the list's class in the graph if it is not there yet.
  TypeRef TypeOf(const SavedList<int32_t>&) { return TypeOfClass(IntListClass()); }
  template <class T>
  TypeRef TypeOf(const SavedRecordList<T>&) {
    return TypeOfClass(RecordListClass<T>());
  }
  // A member declared as the system class `c`.
  TypeRef TypeOfClass(uint32_t c) { return SystemType(g_.classes[c].name); }

  // The pointer passed is null and only selects the overload. A new record type needs a slot of
  // its own here.
  uint32_t& ClassSlot(const PlayerData*) { return playerClass_; }
  uint32_t& ClassSlot(const GameData*) { return gameClass_; }
  uint32_t& ClassSlot(const LevelData*) { return levelClass_; }
  uint32_t& ClassSlot(const SavedStone*) { return stoneClass_; }
  uint32_t& ClassSlot(const SavedEnigma*) { return enigmaClass_; }

  uint32_t AddClass(ClassInfo c) {
    g_.classes.push_back(std::move(c));
    return static_cast<uint32_t>(g_.classes.size() - 1);
  }

  template <class T>
  uint32_t ClassOf() {
    uint32_t& slot = ClassSlot(static_cast<const T*>(nullptr));
    if (slot != kNone) return slot;
    // Built aside and added last, because TypeOf may itself add list classes to the graph while
    // the members are gathered.
    ClassInfo c;
    c.name = ClassName<T>();
    c.library = 0;
    T probe{};
    T::Fields(probe, [&](std::string_view name, const auto& field) {
      c.memberNames.emplace_back(name);
      c.memberTypes.push_back(TypeOf(field));
    });
    slot = AddClass(std::move(c));
    return slot;
  }

  // The class of List<T>: its element array, its count and its change counter.
  uint32_t ListClass(const std::string& name, const TypeRef& itemsType) {
    ClassInfo c;
    c.name = name;
    // Mapper finds the first two by these names. List appends its values in this same order, so
    // the two must change together.
    c.memberNames = {"_items", "_size", "_version"};
    c.memberTypes = {itemsType, TypeOf(int32_t{}), TypeOf(int32_t{})};
    return AddClass(std::move(c));
  }
  uint32_t IntListClass() {
    if (intList_ == kNone)
      intList_ = ListClass(Generic(kListPrefix, "System.Int32", kMscorlib),
                           {BinaryType::PrimitiveArray, PrimitiveType::Int32});
    return intList_;
  }
  template <class T>
  uint32_t RecordListClass() {
    uint32_t& slot = ListSlot(static_cast<const T*>(nullptr));
    if (slot == kNone)
      slot = ListClass(Generic(kListPrefix, ClassName<T>(), kSaveLibraryName),
                       ClassType(std::string(ClassName<T>()) + "[]"));
    return slot;
  }

  // The element array must already be in the graph; its index becomes the first of the three
  // members.
  uint32_t List(uint32_t listClass, uint32_t items, size_t size) {
    Object o;
    o.classIndex = listClass;
    o.first = static_cast<uint32_t>(g_.values.size());
    o.count = 3;
    g_.values.push_back(Value::Ref(items));
    g_.values.push_back(Value::Int32(static_cast<int32_t>(size)));
    g_.values.push_back(Value::Int32(static_cast<int32_t>(size)));  // as if built by that many Adds
    return Add(o);
  }

  // Adds the header alone. The first set here suits elements kept in values, which the caller must
  // append before anything else does; an Int32 array gets its first replaced by an offset into
  // packed.
  uint32_t Array(const TypeRef& element, size_t length) {
    Object a;
    a.kind = ObjectKind::Array;
    a.element = element;
    a.first = static_cast<uint32_t>(g_.values.size());
    a.count = a.length = static_cast<uint32_t>(length);
    return Add(a);
  }

  Value Member(int32_t v) { return Value::Int32(v); }
  Value Member(float v) { return Value::Single(v); }
  Value Member(bool v) { return Value::Boolean(v); }
  Value Member(const std::optional<SavedDateTime>& v) {
    if (!v) return Value::Null();
    // Undoes the split made by Mapper. The kind's own number goes into the top two bits, so its
    // values have to agree with those KindOf reads, or the kind would change between saving and
    // loading.
    return Value::DateTime((static_cast<uint64_t>(v->time.ticks) & kTicksMask) |
                           (uint64_t{static_cast<uint8_t>(v->kind)} << kKindShift));
  }
  Value Member(const std::optional<SavedEnigma>& v) { return v ? Value::Ref(Record(*v)) : Value::Null(); }

  Value Member(const SavedList<int32_t>& v) {
    if (!v) return Value::Null();
    const TypeRef element{BinaryType::Primitive, PrimitiveType::Int32};
    uint32_t items = emptyInts_;
    // A filled list gets an array of its own; the first empty one creates the shared array and the
    // later ones refer to it.
    if (!v->empty() || items == kNone) {
      items = Array(element, v->size());
      g_.objects[items].first = static_cast<uint32_t>(g_.packed.size());
      const auto* bytes = reinterpret_cast<const uint8_t*>(v->data());
      g_.packed.insert(g_.packed.end(), bytes, bytes + sizeof(int32_t) * v->size());
      if (v->empty()) emptyInts_ = items;
    }
    return Value::Ref(List(IntListClass(), items, v->size()));
  }

  template <class T>
  Value Member(const SavedRecordList<T>& v) {
    if (!v) return Value::Null();
    uint32_t& empty = EmptySlot(static_cast<const T*>(nullptr));
    uint32_t items = empty;
    if (!v->empty() || items == kNone) {
      items = Array(ClassType(ClassName<T>()), v->size());
      // Copied out, not held by reference, because Record adds to objects below and may move them.
      // The element slots are then reserved as one block, so the values of the records land after
      // it and not between the elements.
      const uint32_t first = g_.objects[items].first;
      g_.values.resize(first + v->size());
      for (size_t i = 0; i < v->size(); ++i) {
        const std::optional<T>& element = (*v)[i];
        const Value e = element ? Value::Ref(Record(*element)) : Value::Null();
        g_.values[first + i] = e;
      }
      if (v->empty()) empty = items;
    }
    return Value::Ref(List(RecordListClass<T>(), items, v->size()));
  }
  // As with ClassSlot, the null pointer only picks the slot. A list of a new record type needs
  // both an EmptySlot and a ListSlot.
  uint32_t& EmptySlot(const LevelData*) { return emptyLevels_; }
  uint32_t& EmptySlot(const SavedStone*) { return emptyStones_; }
  uint32_t& ListSlot(const LevelData*) { return levelList_; }
  uint32_t& ListSlot(const SavedStone*) { return stoneList_; }

  Graph& g_;
  // kNone marks what is not in the graph yet; 0 would not do, being a valid index.
  uint32_t playerClass_ = kNone, gameClass_ = kNone, levelClass_ = kNone, stoneClass_ = kNone,
           enigmaClass_ = kNone;
  uint32_t intList_ = kNone, levelList_ = kNone, stoneList_ = kNone;
  // Every empty list of one element type shares one empty array.
  uint32_t emptyInts_ = kNone, emptyLevels_ = kNone, emptyStones_ = kNone;
};

template <class T>
bool Encode(const T& record, std::string& out, std::string& error) {
  Graph graph;
  Builder builder(graph);
  graph.root = builder.Record(record);
  return nrbf::Write(graph, out, error);
}

// Decodes into a local record first, so out changes only on success, and a file that holds the
// other kind of record is an error.
template <class T>
bool DecodeAs(std::string_view bytes, T& out, std::string& error) {
  SaveRecord record;
  if (!DecodeSaveFile(bytes, record, error)) return false;
  if (T* found = std::get_if<T>(&record)) {
    out = std::move(*found);
    return true;
  }
  error = "the root record is not a " + std::string(ClassName<T>());
  return false;
}

}  // namespace

// When mapping fails part way, out already holds the new, partly filled record, so its content
// counts only if the result is true.
bool DecodeSaveFile(std::string_view bytes, SaveRecord& out, std::string& error) {
  if (bytes.size() > kMaxSaveFileBytes) {
    error = "a save file of " + std::to_string(bytes.size()) + " bytes is larger than any the game writes";
    return false;
  }
  Graph graph;
  if (!nrbf::Read(bytes, graph, error)) return false;
  try {
    // The memory budget is 16 times the file's size plus 1 MiB: a file of 1000 bytes may grow to
    // 16000 + 1048576 = 1064576 bytes of records. The fixed part leaves room for small files,
    // whose records can far outweigh their bytes.
    Mapper mapper(graph, 16 * bytes.size() + (size_t{1} << 20));
    const Object& root = graph.objects[graph.root];
    const std::string& name = graph.ClassOf(root).name;
    if (name == ClassName<PlayerData>()) {
      mapper.Record(root, out.emplace<PlayerData>());
    } else if (name == ClassName<GameData>()) {
      mapper.Record(root, out.emplace<GameData>());
    } else {
      error = "the root record is of class '" + Printable(name) + "', neither a PlayerData nor a GameData";
      return false;
    }
    return true;
  } catch (const Failure& f) {
    error = f.message;
    return false;
  }
}

bool DecodeSaveFile(std::string_view bytes, PlayerData& out, std::string& error) {
  return DecodeAs(bytes, out, error);
}

bool DecodeSaveFile(std::string_view bytes, GameData& out, std::string& error) {
  return DecodeAs(bytes, out, error);
}

bool EncodeSaveFile(const PlayerData& record, std::string& out, std::string& error) {
  return Encode(record, out, error);
}

bool EncodeSaveFile(const GameData& record, std::string& out, std::string& error) {
  return Encode(record, out, error);
}

// Only fetches the bytes; decoding is a separate step. The limit is the one DecodeSaveFile
// applies, and an oversized file gets a message that says so, while other read errors pass through
// as they are.
FileRead ReadSaveFile(const std::filesystem::path& path) {
  FileRead r = ReadWholeFile(path, kMaxSaveFileBytes);
  if (r.status == FileRead::Status::TooLarge)
    r.error = path.string() + ": larger than any save file the game writes (" +
              std::to_string(kMaxSaveFileBytes) + " bytes at most)";
  return r;
}

}  // namespace fennec
