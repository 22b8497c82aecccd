#include "platform/nrbf/reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <utility>

#include "platform/nrbf/record_type.h"

namespace fennec::nrbf {
namespace {

static_assert(std::endian::native == std::endian::little,
              "values are copied as they stand: the format and every target are little-endian");

struct Failure {
  std::string message;
};

// What one entry of a std::map takes: its node, with the key, the value and three links.
constexpr size_t kMapEntry = 48;

// A genuine save file takes three to four times its size once read (member slots,
// object records, class layouts); a file of nothing but level records with every
// list absent, the densest honest shape, about six.
size_t MemoryBudget(size_t fileBytes) { return kMemoryPerByte * fileBytes + (size_t{64} << 10); }

bool IsValuePrimitive(uint8_t t) { return (t >= 1 && t <= 16 && t != 4); }

// The fewest bytes one element of a primitive array can take.
size_t MinimumSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::DateTime:
    case PrimitiveType::TimeSpan:
      return 8;
    default:
      return 1;  // Boolean, Byte, SByte, Char (1 to 4), Decimal (a string)
  }
}

class Reader {
 public:
  Reader(std::string_view bytes, Graph& graph)
      : begin_(reinterpret_cast<const uint8_t*>(bytes.data())),
        p_(begin_),
        end_(begin_ + bytes.size()),
        g_(graph),
        budget_(MemoryBudget(bytes.size())) {
    ids_.reserve(graph.objects.capacity());
    pending_.reserve(graph.objects.capacity());
  }

  void Run() {
    if (Left() == 0 || *p_ != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      Fail("this is not an MS-NRBF stream: it does not start with a stream header");
    ++p_;
    const int32_t rootId = I32("the stream header");
    I32("the stream header");  // the header id, which nothing uses
    const int32_t major = I32("the stream header");
    const int32_t minor = I32("the stream header");
    if (major != 1 || minor != 0)
      Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + "; only 1.0 exists");
    for (;;) {
      if (Left() == 0) Fail("the file ends before its message-end record");
      const auto type = static_cast<RecordType>(*p_++);
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        ReadLibrary();
      } else if (IsObjectRecord(type)) {
        ReadObject(type, 0);
      } else {
        Back("a record of type " + std::to_string(static_cast<int>(type)) + " cannot stand between objects");
      }
    }
    Resolve(rootId);
  }

 private:
  // ---- bytes ----
  [[noreturn]] void Fail(const std::string& what) const {
    throw Failure{"byte " + std::to_string(p_ - begin_) + ": " + what};
  }
  // A failure of the byte just read.
  [[noreturn]] void Back(const std::string& what) {
    --p_;
    Fail(what);
  }
  size_t Left() const { return static_cast<size_t>(end_ - p_); }

  // What the graph is about to keep, charged before it grows: no file, however its
  // records are shaped, makes the reader hold more than its budget.
  void Charge(size_t bytes) {
    held_ += bytes;
    if (held_ > budget_)
      Fail("reading on would take more than " + std::to_string(budget_) +
           " bytes of memory, far more than a file of this size needs");
  }
  // A string's own bytes, beyond what its slot in a table takes.
  static size_t HeapOf(size_t length) { return length < sizeof(std::string) / 2 ? 0 : length + 1; }
  void Need(size_t n, const char* what) const {
    if (Left() < n) Fail(std::string(what) + " runs past the end of the file");
  }
  template <class T>
  T Raw(const char* what) {
    Need(sizeof(T), what);
    T v;
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    return v;
  }
  uint8_t U8(const char* what) { return Raw<uint8_t>(what); }
  int32_t I32(const char* what) { return Raw<int32_t>(what); }
  uint32_t Count(const char* what) {
    const int32_t n = I32(what);
    if (n < 0) Fail(std::string(what) + " is negative (" + std::to_string(n) + ")");
    return static_cast<uint32_t>(n);
  }
  int32_t ObjectId() {
    const int32_t id = I32("an object id");
    if (id == 0) Fail("object id 0 is not allowed");
    return id;
  }

  // A length-prefixed UTF-8 string; the prefix is 7 bits a byte, at most 5 bytes.
  std::string String(const char* what) {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      const uint8_t b = U8(what);
      if (i == 4 && (b & 0xF8) != 0) Fail(std::string("the length of ") + what + " does not fit 31 bits");
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    Need(length, what);
    Charge(HeapOf(length));  // its slot is charged with the table that keeps it
    std::string s(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return s;
  }
  uint32_t AddString(std::string s) {
    Charge(sizeof(std::string));
    g_.strings.push_back(std::move(s));
    return static_cast<uint32_t>(g_.strings.size() - 1);
  }

  PrimitiveType ValuePrimitive(const char* what) {
    const uint8_t t = U8(what);
    if (!IsValuePrimitive(t)) Back("primitive type " + std::to_string(t) + " is not a value type");
    return static_cast<PrimitiveType>(t);
  }

  BinaryType Binary() {
    const uint8_t t = U8("a member type");
    if (t > static_cast<uint8_t>(BinaryType::PrimitiveArray))
      Back("member type " + std::to_string(t) + " does not exist");
    return static_cast<BinaryType>(t);
  }

  // A char is its UTF-8 encoding, 1 to 4 bytes.
  uint32_t Utf8Char() {
    const uint8_t lead = U8("a char");
    int extra = 0;
    uint32_t cp = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      extra = lead <= 0xEF ? 2 : -1;
      cp = lead & 0x0F;
    } else if (lead >= 0xC2) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0x80) {
      extra = -1;
    }
    if (extra < 0) Back("a char is not UTF-8");
    for (int i = 0; i < extra; ++i) {
      const uint8_t b = U8("a char");
      if ((b & 0xC0) != 0x80) Back("a char is not UTF-8");
      cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
  }

  Value Primitive(PrimitiveType t) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.type = t;
    switch (t) {
      case PrimitiveType::Boolean:
        v.bits = U8("a Boolean") != 0 ? 1 : 0;
        break;
      case PrimitiveType::Byte:
        v.bits = U8("a Byte");
        break;
      case PrimitiveType::SByte:
        v.bits = static_cast<uint64_t>(int64_t{Raw<int8_t>("an SByte")});
        break;
      case PrimitiveType::Int16:
        v.bits = static_cast<uint64_t>(int64_t{Raw<int16_t>("an Int16")});
        break;
      case PrimitiveType::UInt16:
        v.bits = Raw<uint16_t>("a UInt16");
        break;
      case PrimitiveType::Int32:
        v.bits = static_cast<uint64_t>(int64_t{I32("an Int32")});
        break;
      case PrimitiveType::UInt32:
        v.bits = Raw<uint32_t>("a UInt32");
        break;
      case PrimitiveType::Single:
        v.bits = Raw<uint32_t>("a Single");
        break;
      case PrimitiveType::Char:
        v.bits = Utf8Char();
        break;
      case PrimitiveType::Decimal:
        v.index = AddString(String("a Decimal"));
        break;
      default:
        v.bits = Raw<uint64_t>("an 8-byte value");
        break;  // 64-bit integers, Double, DateTime, TimeSpan
    }
    return v;
  }

  // ---- records ----
  static bool IsObjectRecord(RecordType t) {
    switch (t) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  void ReadLibrary() {
    const int32_t id = I32("a library id");
    std::string name = String("a library name");
    Charge(sizeof(Library) + kMapEntry);
    if (!libraries_.emplace(id, static_cast<uint32_t>(g_.libraries.size())).second)
      Fail("library id " + std::to_string(id) + " is declared twice");
    g_.libraries.push_back({id, std::move(name)});
  }

  uint32_t LibraryIndex() {
    const int32_t id = I32("a library id");
    const auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail("library " + std::to_string(id) + " is used before it is declared");
    return it->second;
  }

  void ReadTypeInfo(TypeRef& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = ValuePrimitive("a primitive type");
        break;
      case BinaryType::SystemClass:
        t.name = AddString(String("a type name"));
        break;
      case BinaryType::Class:
        t.name = AddString(String("a type name"));
        t.library = LibraryIndex();
        break;
      default:
        break;  // String, Object, ObjectArray and StringArray need nothing more
    }
  }

  uint32_t AddObject(const Object& o) {
    // With its entry in the id table, and the up to four slots per object that the
    // table indexed by id may take.
    Charge(sizeof(Object) + sizeof(ids_[0]) + 4 * sizeof(uint32_t));
    const auto index = static_cast<uint32_t>(g_.objects.size());
    g_.objects.push_back(o);
    ids_.emplace_back(o.id, index);
    return index;
  }

  // Value `at` holds an object id, to be resolved once every record is read.
  void Pending(uint32_t at) {
    Charge(sizeof(uint32_t));
    pending_.push_back(at);
  }

  // Moves the values read for object `index` since `mark` into the graph.
  void Flush(size_t mark, uint32_t index) {
    Object& o = g_.objects[index];
    o.first = static_cast<uint32_t>(g_.values.size());
    o.count = static_cast<uint32_t>(scratch_.size() - mark);
    for (size_t i = mark; i < scratch_.size(); ++i) {
      if (scratch_[i].kind == ValueKind::Reference) Pending(o.first + static_cast<uint32_t>(i - mark));
    }
    g_.values.insert(g_.values.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(mark), scratch_.end());
    scratch_.resize(mark);
  }

  uint32_t ReadObject(RecordType type, int depth) {
    if (depth > kMaxDepth) Fail("records nest more than " + std::to_string(kMaxDepth) + " deep");
    switch (type) {
      case RecordType::BinaryObjectString: {
        Object o;
        o.kind = ObjectKind::String;
        o.id = ObjectId();
        o.text = AddString(String("a string"));
        return AddObject(o);
      }
      case RecordType::BinaryArray:
        return ReadBinaryArray(depth);
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        Object o;
        o.kind = ObjectKind::Array;
        o.id = ObjectId();
        o.length = Count("an array length");
        if (type == RecordType::ArraySinglePrimitive) {
          o.element = {BinaryType::Primitive, ValuePrimitive("an element type")};
        } else {
          o.element.binary = type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        }
        return ReadElements(o, depth);
      }
      default:
        return ReadClass(type, depth);
    }
  }

  uint32_t ReadClass(RecordType type, int depth) {
    const int32_t id = ObjectId();
    uint32_t classIndex = 0;
    if (type == RecordType::ClassWithId) {
      const int32_t metadataId = I32("a metadata id");
      // Objects of one class tend to come in a row.
      if (!lastMetadataValid_ || metadataId != lastMetadata_.first) {
        const auto it = metadata_.find(metadataId);
        if (it == metadata_.end())
          Fail("object " + std::to_string(id) + " takes its class from object " + std::to_string(metadataId) +
               ", which no earlier class record carries");
        lastMetadata_ = *it;
        lastMetadataValid_ = true;
      }
      classIndex = lastMetadata_.second;
    } else {
      ClassInfo c;
      c.name = String("a class name");
      const uint32_t members = Count("a member count");
      if (members > Left())
        Fail("a member count of " + std::to_string(members) + " runs past the end of the file");
      Charge(sizeof(ClassInfo) + kMapEntry + size_t{members} * sizeof(std::string));
      c.memberNames.reserve(members);
      for (uint32_t i = 0; i < members; ++i) c.memberNames.push_back(String("a member name"));
      if (type == RecordType::SystemClassWithMembersAndTypes ||
          type == RecordType::ClassWithMembersAndTypes) {
        Charge(size_t{members} * sizeof(TypeRef));
        c.memberTypes.reserve(members);
        for (uint32_t i = 0; i < members; ++i) c.memberTypes.push_back({Binary()});
        for (TypeRef& t : c.memberTypes) ReadTypeInfo(t);
      }
      if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes)
        c.library = LibraryIndex();
      classIndex = static_cast<uint32_t>(g_.classes.size());
      g_.classes.push_back(std::move(c));
      if (!metadata_.emplace(id, classIndex).second)
        Fail("object id " + std::to_string(id) + " is used twice");
    }
    Object o;
    o.id = id;
    o.classIndex = classIndex;
    o.first = static_cast<uint32_t>(g_.values.size());
    o.count = static_cast<uint32_t>(g_.classes[classIndex].memberNames.size());
    // Every member value takes at least a byte, and so does every one still owed to
    // the records this one is nested in: a layout of many members, given once and
    // then named by records of a few bytes each, cannot claim more than the file holds.
    if (size_t{o.count} + owed_ > Left())
      Fail("the " + std::to_string(o.count) + " members of object " + std::to_string(id) +
           " run past the end of the file");
    const uint32_t index = AddObject(o);
    // The member slots first; an object nested inline puts its own values after them.
    Charge(size_t{o.count} * sizeof(Value));
    g_.values.resize(o.first + o.count);
    owed_ += o.count;
    // A record read inline may add class layouts, so the types are looked up again after one.
    const bool typed = !g_.classes[classIndex].memberTypes.empty();
    const TypeRef* types = g_.classes[classIndex].memberTypes.data();
    for (uint32_t i = 0; i < o.count; ++i) {
      --owed_;
      Value v;
      if (typed && types[i].binary == BinaryType::Primitive) {
        v = Primitive(types[i].primitive);
      } else {
        v = ValueRecord(depth, false);
        types = g_.classes[classIndex].memberTypes.data();
        if (v.kind == ValueKind::Reference) Pending(o.first + i);
      }
      g_.values[o.first + i] = v;
    }
    return index;
  }

  uint32_t ReadBinaryArray(int depth) {
    Object o;
    o.kind = ObjectKind::Array;
    o.id = ObjectId();
    const uint8_t shape = U8("an array shape");
    if (shape > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
      Back("array shape " + std::to_string(shape) + " does not exist");
    const uint32_t rank = Count("an array rank");
    const bool rectangular = shape == static_cast<uint8_t>(BinaryArrayType::Rectangular) ||
                             shape == static_cast<uint8_t>(BinaryArrayType::RectangularOffset);
    if (rank == 0 || (!rectangular && rank != 1))
      Fail("an array of rank " + std::to_string(rank) + " for its shape");
    if (rank > Left() / 4)
      Fail("an array rank of " + std::to_string(rank) + " runs past the end of the file");
    uint64_t total = 1;
    for (uint32_t r = 0; r < rank; ++r) {
      total *= Count("an array length");
      if (total > 0x7FFFFFFF) Fail("an array of more than 2^31 elements");
    }
    const bool offset = shape >= static_cast<uint8_t>(BinaryArrayType::SingleOffset);
    for (uint32_t r = 0; offset && r < rank; ++r) I32("an array lower bound");
    o.length = static_cast<uint32_t>(total);
    o.rank = rank;
    o.element.binary = Binary();
    ReadTypeInfo(o.element);
    return ReadElements(o, depth);
  }

  uint32_t ReadElements(const Object& array, int depth) {
    const uint32_t index = AddObject(array);
    if (array.element.binary == BinaryType::Primitive) {
      // Primitive elements stand bare, in the layout Graph::packed keeps for fixed sizes.
      const PrimitiveType t = array.element.primitive;
      if (array.length > Left() / MinimumSize(t))
        Fail("an array of " + std::to_string(array.length) + " elements runs past the end of the file");
      const uint32_t size = Graph::PackedSize(t);
      const size_t first = g_.packed.size();
      const size_t bytes = size_t{array.length} * size;
      if (first + bytes > 0xFFFFFFFFu) Fail("more than 4 GiB of primitive elements");
      Charge(bytes);
      g_.packed.resize(first + bytes);
      uint8_t* out = g_.packed.data() + first;
      if (t == PrimitiveType::Decimal) {
        // The texts' slots at once: a table of strings grown by doubling would hold
        // both its old and its new slots for a moment.
        Charge(size_t{array.length} * sizeof(std::string));
        g_.strings.reserve(g_.strings.size() + array.length);
        for (uint32_t i = 0; i < array.length; ++i) {
          const auto u = static_cast<uint32_t>(g_.strings.size());
          g_.strings.push_back(String("a Decimal"));
          std::memcpy(out + size_t{i} * 4, &u, 4);
        }
      } else if (t == PrimitiveType::Char) {
        for (uint32_t i = 0; i < array.length; ++i) {
          const uint32_t u = Utf8Char();
          std::memcpy(out + size_t{i} * 4, &u, 4);
        }
      } else if (bytes > 0) {
        std::memcpy(out, p_, bytes);
        p_ += bytes;
      }
      g_.objects[index].first = static_cast<uint32_t>(first);
      g_.objects[index].count = array.length;
      return index;
    }
    const size_t mark = scratch_.size();
    for (uint32_t filled = 0; filled < array.length;) {
      const Value v = ValueRecord(depth, true);
      const uint32_t stands = v.kind == ValueKind::Null ? v.index : 1;
      if (stands > array.length - filled)
        Fail("a run of " + std::to_string(stands) + " nulls goes past the end of an array of " +
             std::to_string(array.length));
      filled += stands;
      // Nulls in a row are one run, however the file spells them: a null takes a byte
      // of the file and would otherwise take a whole value.
      if (v.kind == ValueKind::Null && scratch_.size() > mark && scratch_.back().kind == ValueKind::Null) {
        scratch_.back().index += stands;
        continue;
      }
      Charge(sizeof(Value));
      scratch_.push_back(v);
    }
    Flush(mark, index);
    return index;
  }

  // One member value or array element that stands as a record of its own.
  Value ValueRecord(int depth, bool inArray) {
    for (;;) {
      const auto type = static_cast<RecordType>(U8("a value"));
      switch (type) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          continue;
        case RecordType::MemberReference: {
          const int32_t id = I32("a reference");
          if (id == 0) Fail("a reference to object id 0");
          Value v;
          v.kind = ValueKind::Reference;
          v.bits = static_cast<uint32_t>(id);
          return v;
        }
        case RecordType::ObjectNull:
          return Value::Null();
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!inArray) Back("a run of nulls outside an array");
          const uint32_t n =
              type == RecordType::ObjectNullMultiple256 ? U8("a null count") : Count("a null count");
          if (n == 0) Fail("a run of no nulls");
          return Value::Null(n);
        }
        case RecordType::MemberPrimitiveTyped:
          return Primitive(ValuePrimitive("a primitive type"));
        default:
          if (!IsObjectRecord(type))
            Back("a record of type " + std::to_string(static_cast<int>(type)) + " cannot stand as a value");
          return Value::Ref(ReadObject(type, depth + 1));
      }
    }
  }

  // ---- after the message end ----
  [[noreturn]] static void FailWhole(const std::string& what) { throw Failure{what}; }

  // Object ids are looked up in a table indexed by id when they span a range not much
  // wider than their number (as a genuine writer's do), else by binary search in the
  // sorted ids. Either way no id a file can choose makes a lookup slow or the table big.
  void IndexIds() {
    if (ids_.empty()) return;
    if (!std::is_sorted(ids_.begin(), ids_.end())) std::sort(ids_.begin(), ids_.end());
    for (size_t i = 1; i < ids_.size(); ++i) {
      if (ids_[i].first == ids_[i - 1].first)
        FailWhole("object id " + std::to_string(ids_[i].first) + " is used by two records");
    }
    lowest_ = ids_.front().first;
    const uint64_t span = static_cast<uint64_t>(int64_t{ids_.back().first} - lowest_) + 1;
    if (span <= 4 * ids_.size() + 1024) {
      byId_.assign(span, kNone);
      for (const auto& [id, index] : ids_) byId_[static_cast<uint64_t>(int64_t{id} - lowest_)] = index;
    }
  }

  uint32_t Find(int32_t id) const {
    if (!byId_.empty()) {
      const int64_t at = int64_t{id} - lowest_;
      return at >= 0 && static_cast<uint64_t>(at) < byId_.size() ? byId_[static_cast<size_t>(at)] : kNone;
    }
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), std::pair<int32_t, uint32_t>(id, 0));
    return it != ids_.end() && it->first == id ? it->second : kNone;
  }

  void Resolve(int32_t rootId) {
    IndexIds();
    for (uint32_t at : pending_) {
      Value& v = g_.values[at];
      const auto id = static_cast<int32_t>(static_cast<uint32_t>(v.bits));
      const uint32_t target = Find(id);
      if (target == kNone)
        FailWhole("a reference to object " + std::to_string(id) + ", which the file does not hold");
      v = Value::Ref(target);
    }
    g_.root = Find(rootId);
    if (g_.root == kNone) FailWhole("the file does not hold its root object " + std::to_string(rootId));
    if (g_.objects[g_.root].kind != ObjectKind::Class)
      FailWhole("the root object " + std::to_string(rootId) + " is not a class record");
  }

  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
  Graph& g_;
  std::map<int32_t, uint32_t> libraries_;  // library id -> Graph::libraries
  std::map<int32_t, uint32_t> metadata_;   // id of an object that carried a class layout -> Graph::classes
  std::pair<int32_t, uint32_t> lastMetadata_{0, 0};  // the last one found, once there is one
  bool lastMetadataValid_ = false;
  std::vector<std::pair<int32_t, uint32_t>> ids_;  // object id -> Graph::objects
  std::vector<uint32_t> byId_;                     // id - lowest_ -> Graph::objects, when dense
  int32_t lowest_ = 0;
  std::vector<uint32_t> pending_;  // values that are still object ids
  std::vector<Value> scratch_;     // values of the objects being read, innermost last
  size_t owed_ = 0;                // member slots reserved and not read yet
  size_t held_ = 0;                // bytes of memory charged so far
  size_t budget_;
};

}  // namespace

bool Read(std::string_view bytes, Graph& graph, std::string& error) {
  graph.Clear();
  // Sized by the bytes at hand, not by anything they claim. The values, the largest
  // table, get room for as many as the memory budget allows, so they never move to
  // grow; the others start at what a genuine save file holds (about one value per 12
  // bytes and one object per 50).
  graph.values.reserve(MemoryBudget(bytes.size()) / sizeof(Value));
  graph.objects.reserve(bytes.size() / 32);
  graph.packed.reserve(bytes.size() / 2);
  graph.strings.reserve(64);
  try {
    Reader(bytes, graph).Run();
    return true;
  } catch (const Failure& f) {
    error = f.message;
    graph.Clear();
    return false;
  }
}

}  // namespace fennec::nrbf
