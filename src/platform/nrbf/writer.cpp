/*
 * Serialises an object graph by working through a queue: the root goes in first, and writing an
 * object's values queues each object they name for the first time, until nothing new turns up. Ids
 * live in tables indexed by the graph's own positions, where 0 means not assigned or written yet.
 * Bytes are appended to the caller's string as the walk goes, so a library record must be out
 * before the record that names it begins. Inconsistent input throws from wherever it is found, and
 * Write turns that into false and a message.
 */
#include "platform/nrbf/writer.h"

#include <bit>
#include <cstring>

#include "platform/nrbf/record_type.h"

namespace fennec::nrbf {
namespace {

// Caught only in Write; other exceptions, such as a failed allocation, pass through to the caller.
struct Failure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& what) { throw Failure{what}; }

class Writer {
 public:
  Writer(const Graph& graph, std::string& out)
      : g_(graph),
        out_(out),
        objectIds_(graph.objects.size(), 0),
        libraryIds_(graph.libraries.size(), 0),
        classIds_(graph.classes.size(), 0) {}

  void Run() {
    if (g_.root >= g_.objects.size() || g_.objects[g_.root].kind != ObjectKind::Class)
      Fail("the root is not a class object");
    // Cleared only after the root check, so a bad root leaves the old contents in place.
    out_.clear();
    Record(RecordType::SerializedStreamHeader);
    I32(1);   // the root's id
    I32(-1);  // the header id
    I32(1);   // version 1.0
    I32(0);
    objectIds_[g_.root] = next_++;
    queue_.push_back(g_.root);
    // By index, because writing an object can push onto the queue and reallocate it.
    for (size_t i = 0; i < queue_.size(); ++i) WriteObject(queue_[i]);
    Record(RecordType::MessageEnd);
  }

 private:
  // ---- bytes ----
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Record(RecordType t) { U8(static_cast<uint8_t>(t)); }
  // Copies the value in host byte order; the format is little-endian, so this relies on such a
  // host.
  template <class T>
  void Raw(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out_.append(b, sizeof(T));
  }
  void I32(int32_t v) { Raw(v); }
  void String(std::string_view s) {
    if (s.size() > 0x7FFFFFFF) Fail("a string longer than 2^31 bytes");
    // Seven bits a byte, lowest first, with the high bit set while more follow: a length of 300
    // becomes AC 02, and an empty string a single 0.
    for (auto n = static_cast<uint32_t>(s.size());; n >>= 7) {
      if (n < 0x80) {
        U8(static_cast<uint8_t>(n));
        break;
      }
      U8(static_cast<uint8_t>(n | 0x80));
    }
    out_.append(s);
  }
  const std::string& Text(uint32_t index) const {
    if (index >= g_.strings.size()) Fail("a string index out of range");
    return g_.strings[index];
  }

  void Utf8(uint32_t cp) {
    if (cp < 0x80) {
      U8(static_cast<uint8_t>(cp));
    } else if (cp < 0x800) {
      U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x110000) {
      U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      Fail("a char beyond Unicode");
    }
  }

  // Signed and floating-point numbers go out as their stored bit patterns, so only the width
  // matters; nothing here says the type, which the reader must know already.
  void Primitive(const Value& v) {
    switch (v.type) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
        U8(static_cast<uint8_t>(v.bits));
        break;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        Raw(static_cast<uint16_t>(v.bits));
        break;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        Raw(static_cast<uint32_t>(v.bits));
        break;
      case PrimitiveType::Char:
        Utf8(static_cast<uint32_t>(v.bits));
        break;
      case PrimitiveType::Decimal:
        String(Text(v.index));
        break;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::DateTime:
      case PrimitiveType::TimeSpan:
        Raw(v.bits);
        break;
      default:
        Fail("a primitive of type " + std::to_string(static_cast<int>(v.type)));
    }
  }

  // ---- ids ----
  int32_t IdOf(uint32_t object) {
    if (object >= g_.objects.size())
      Fail("a reference to object " + std::to_string(object) + " out of range");
    // Numbering and queueing happen together, so an object enters the queue once and a cycle in
    // the graph ends here.
    if (objectIds_[object] == 0) {
      objectIds_[object] = next_++;
      queue_.push_back(object);
    }
    return objectIds_[object];
  }

  // Writes the library record the first time a record is about to name it.
  void NeedLibrary(uint32_t library) {
    if (library >= g_.libraries.size()) Fail("a library index out of range");
    if (libraryIds_[library] != 0) return;
    libraryIds_[library] = next_++;
    Record(RecordType::BinaryLibrary);
    I32(libraryIds_[library]);
    String(g_.libraries[library].name);
  }
  void NeedLibrary(const TypeRef& t) {
    if (t.binary == BinaryType::Class) NeedLibrary(t.library);
  }

  // For a Class type NeedLibrary must have run first: it checks the index and assigns the id
  // written here.
  void TypeInfo(const TypeRef& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        String(Text(t.name));
        break;
      case BinaryType::Class:
        String(Text(t.name));
        I32(libraryIds_[t.library]);
        break;
      default:
        break;
    }
  }

  // ---- records ----
  void WriteObject(uint32_t index) {
    const Object& o = g_.objects[index];
    // Arrays are checked in WriteArray, since primitive ones index the packed bytes instead of the
    // values. Widening keeps the sum from wrapping at 32 bits.
    if (o.kind != ObjectKind::Array && o.first + uint64_t{o.count} > g_.values.size())
      Fail("object values out of range");
    switch (o.kind) {
      case ObjectKind::Class:
        WriteClass(o, objectIds_[index]);
        break;
      case ObjectKind::Array:
        WriteArray(o, objectIds_[index]);
        break;
      case ObjectKind::String:
        Record(RecordType::BinaryObjectString);
        I32(objectIds_[index]);
        String(Text(o.text));
        break;
    }
  }

  // A member value that is not a bare primitive: a reference, a null or a typed primitive.
  void ValueRecord(const Value& v) {
    switch (v.kind) {
      case ValueKind::Null:
        Record(RecordType::ObjectNull);
        break;
      case ValueKind::Primitive:
        Record(RecordType::MemberPrimitiveTyped);
        U8(static_cast<uint8_t>(v.type));
        Primitive(v);
        break;
      case ValueKind::Object: {
        const int32_t id = IdOf(v.index);
        Record(RecordType::MemberReference);
        I32(id);
        break;
      }
      case ValueKind::Reference:
        Fail("an unresolved reference");
    }
  }

  void WriteClass(const Object& o, int32_t id) {
    if (o.classIndex >= g_.classes.size()) Fail("a class index out of range");
    const ClassInfo& c = g_.classes[o.classIndex];
    const bool typed = !c.memberTypes.empty();
    if (o.count != c.memberNames.size() || (typed && c.memberTypes.size() != c.memberNames.size()))
      Fail("class " + c.name + ": the values do not match the members");
    // The first object of a class, say id 3, writes the layout and leaves 3 in the table; a later
    // one with id 7 writes just 7 and 3 before its values.
    if (int32_t& metadata = classIds_[o.classIndex]; metadata != 0) {
      Record(RecordType::ClassWithId);
      I32(id);
      I32(metadata);
    } else {
      const bool system = c.library == kNone;
      if (!system) NeedLibrary(c.library);
      // Library records cannot sit inside the class record, so they all go out before it starts;
      // repeats return at once.
      for (const TypeRef& t : c.memberTypes) NeedLibrary(t);
      Record(
          typed ? (system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes)
                : (system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
      I32(id);
      String(c.name);
      I32(static_cast<int32_t>(c.memberNames.size()));
      for (const std::string& name : c.memberNames) String(name);
      // All the type bytes come first, then the extra details, as the format orders them.
      for (const TypeRef& t : c.memberTypes) U8(static_cast<uint8_t>(t.binary));
      for (const TypeRef& t : c.memberTypes) TypeInfo(t);
      if (!system) I32(libraryIds_[c.library]);
      metadata = id;
    }
    for (uint32_t i = 0; i < o.count; ++i) {
      const Value& v = g_.values[o.first + i];
      // A declared primitive is written bare, so a value of another type could have the wrong
      // width and shift everything after it.
      if (typed && c.memberTypes[i].binary == BinaryType::Primitive) {
        if (!v.Is(c.memberTypes[i].primitive))
          Fail("class " + c.name + ": member " + c.memberNames[i] + " holds another type");
        Primitive(v);
      } else {
        // For a null, index is the length of the run, and a member is exactly one value.
        if (v.kind == ValueKind::Null && v.index != 1)
          Fail("class " + c.name + ": a run of nulls in a member");
        ValueRecord(v);
      }
    }
  }

  void WriteArray(const Object& o, int32_t id) {
    if (o.rank != 1) Fail("an array of more than one dimension");
    const TypeRef& e = o.element;
    if (e.binary == BinaryType::Primitive) {
      const uint32_t size = Graph::PackedSize(e.primitive);
      // Here first is a byte offset into the packed data: 10 elements of 4 bytes from offset 8
      // need at least 48 bytes there.
      if (o.count != o.length || o.first + uint64_t{o.length} * size > g_.packed.size())
        Fail("primitive array elements out of range");
      Record(RecordType::ArraySinglePrimitive);
      I32(id);
      I32(static_cast<int32_t>(o.length));
      U8(static_cast<uint8_t>(e.primitive));
      // These two vary in length in the stream, so they are encoded one by one; the rest are
      // copied as packed.
      if (e.primitive == PrimitiveType::Char || e.primitive == PrimitiveType::Decimal) {
        for (uint32_t i = 0; i < o.length; ++i) Primitive(g_.Element(o, i));
      } else {
        out_.append(reinterpret_cast<const char*>(g_.packed.data() + o.first), size_t{o.length} * size);
      }
      return;
    }
    if (o.first + uint64_t{o.count} > g_.values.size()) Fail("array values out of range");
    if (e.binary == BinaryType::Object || e.binary == BinaryType::String) {
      Record(e.binary == BinaryType::Object ? RecordType::ArraySingleObject : RecordType::ArraySingleString);
      I32(id);
      I32(static_cast<int32_t>(o.length));
    } else {
      NeedLibrary(e);
      Record(RecordType::BinaryArray);
      I32(id);
      U8(static_cast<uint8_t>(BinaryArrayType::Single));
      I32(1);  // rank
      I32(static_cast<int32_t>(o.length));
      U8(static_cast<uint8_t>(e.binary));
      TypeInfo(e);
    }
    uint64_t elements = 0;
    uint32_t nulls = 0;
    // Picks the shortest record for the pending run: 1 null takes no count, 2 to 255 a one-byte
    // count, 256 and up a four-byte one. With none pending it writes nothing.
    auto flushNulls = [&] {
      if (nulls == 1) {
        Record(RecordType::ObjectNull);
      } else if (nulls > 1 && nulls < 256) {
        Record(RecordType::ObjectNullMultiple256);
        U8(static_cast<uint8_t>(nulls));
      } else if (nulls >= 256) {
        Record(RecordType::ObjectNullMultiple);
        I32(static_cast<int32_t>(nulls));
      }
      nulls = 0;
    };
    for (uint32_t i = 0; i < o.count; ++i) {
      const Value& v = g_.values[o.first + i];
      if (v.kind == ValueKind::Null) {
        // Subtracting avoids overflow in the sum and keeps the run within a signed 32-bit count.
        if (v.index > 0x7FFFFFFFu - nulls) Fail("a run of more than 2^31 nulls");
        // Neighbouring runs merge: nulls of 2 and 3 and then an object give one run of 5 and a
        // reference, 6 elements in all.
        nulls += v.index;
        elements += v.index;
        continue;
      }
      flushNulls();
      ValueRecord(v);
      ++elements;
    }
    flushNulls();
    // The length was written before the items, so a mismatch shows only now, with bytes already in
    // the output.
    if (elements != o.length) Fail("an array whose items do not add up to its length");
  }

  const Graph& g_;
  std::string& out_;
  std::vector<int32_t> objectIds_;   // 0 until first referenced
  std::vector<int32_t> libraryIds_;  // 0 until written
  std::vector<int32_t> classIds_;    // the id of the object that carried the layout, 0 before
  std::vector<uint32_t> queue_;      // objects in the order they are written
  int32_t next_ = 1;
};

}  // namespace

bool Write(const Graph& graph, std::string& out, std::string& error) {
  try {
    Writer(graph, out).Run();
    return true;
  } catch (const Failure& f) {
    error = f.message;
    return false;
  }
}

}  // namespace fennec::nrbf
