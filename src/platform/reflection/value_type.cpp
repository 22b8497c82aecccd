/*
 * Converts reflected values to and from JSON and copies them between objects, through one shared
 * ValueType object for each kind of value. Lists and records recurse into the types of their
 * elements and fields, so one Read descends a whole nested value while the ReadContext carries the
 * current place and gathers problems. References met on the way are only queued with the address
 * to fill, so those addresses must stay valid until the queue is worked off. Copies use the same
 * types with a CopyContext that maps originals to their copies and must be sealed before it is
 * asked.
 */
#include "platform/reflection/value_type.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/file_system.h"

namespace fennec {

using nlohmann::json;

void ReadContext::Error(std::string message) {
  // Past the limit the place is not needed: Add only notes that there are more.
  Add({problems.size() < kMaxProblems ? Where() : std::string(), std::move(message)});
}

// The list grows to at most kMaxProblems + 1 entries. The extra one is the note that there are
// more; once it is in, neither branch matches and later problems are dropped.
void ReadContext::Add(Problem problem) {
  if (problems.size() < kMaxProblems) {
    problems.push_back(std::move(problem));
  } else if (problems.size() == kMaxProblems) {
    problems.push_back(
        {file, "more than " + std::to_string(kMaxProblems) + " problems; the rest are not listed"});
  }
}

std::string ReadContext::Where() const {
  // Long names deep down would make every message as long as all of them together.
  constexpr size_t kHead = 80, kTail = 120;
  std::string w = file;
  if (!objectPath.empty()) {
    w += w.empty() ? "" : ": ";
    // Shortens only where that saves something: 80 + 120 characters and the dots make 203, so a
    // path of 203 stays whole and one of 204 is cut to 203.
    if (objectPath.size() <= kHead + kTail + 3)
      w += objectPath;
    else
      w += objectPath.substr(0, kHead) + "..." + objectPath.substr(objectPath.size() - kTail);
  }
  if (!member.empty()) w += (w.empty() ? "" : ": ") + member;
  return w;
}

// std::less: a total order over pointers into different objects.
void CopyContext::Seal() {
  // Remap does a binary search, so this must run after the last copy is added and before the first
  // Remap.
  std::sort(copies_.begin(), copies_.end(),
            [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
}

Object* CopyContext::Remap(Object* original) const {
  auto it = std::lower_bound(
      copies_.begin(), copies_.end(), original,
      [](const auto& entry, const Object* o) { return std::less<const Object*>()(entry.first, o); });
  // An object outside the copied set maps to itself, so a copy keeps its references to things that
  // were not copied along.
  return it != copies_.end() && it->first == original ? it->second : original;
}

void ReadContext::DeferReference(const RefTypeBase& type, void* address, std::string target) {
  if (references.size() < kMaxReferences) {
    // Stores the address and not the value, so the holder must not move or die before the
    // reference is filled in. The place is recorded now because the context will have moved on by
    // then.
    references.push_back({&type, address, std::move(target), Where()});
  } else if (!tooManyReferences_) {
    // The flag makes this a single error, however many references follow.
    tooManyReferences_ = true;
    Error("more than " + std::to_string(kMaxReferences) + " references; this one and the rest stay empty");
  }
}

namespace {

std::string Describe(const json& in) {
  std::string s = in.dump();
  // Keeps a large object from flooding the message: 41 bytes or more are cut to 37 and three dots.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

bool Expect(bool ok, const char* what, const json& in, ReadContext& ctx) {
  if (!ok) ctx.Error(std::string("expected ") + what + ", got " + Describe(in));
  return ok;
}

// Vectors, colours and rectangles are arrays of numbers; a 2-vector also accepts 3
// numbers (the z is dropped) and a 3-vector 2 (z = 0), so positions read naturally.
bool ReadFloats(const json& in, float* out, size_t minCount, size_t maxCount) {
  if (!in.is_array() || in.size() < minCount || in.size() > maxCount) return false;
  // Every element is checked before the first is stored, so a refused array leaves `out`
  // untouched. Entries past in.size() keep what the caller put there, which is how defaults such
  // as alpha 1 come about. `out` needs room for maxCount floats.
  for (const auto& v : in) {
    if (!v.is_number()) return false;
  }
  for (size_t i = 0; i < in.size(); ++i) out[i] = in[i].get<float>();
  return true;
}

// Whether `part` picks one of `count` parts of an array-shaped value: by index, or by
// one of the letters x, y, z, w.
bool IsPartOf(std::string_view part, size_t count) {
  size_t i = 0;
  if (part.size() == 1 && std::string_view("xyzw").find(part[0]) != std::string_view::npos) {
    i = std::string_view("xyzw").find(part[0]);
  } else {
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), i);
    // The whole text must be an index: "1x" stops early, and "-1" or an empty text does not parse
    // as unsigned. With 3 parts, "z" and "2" pass while "w" and "3" fail the test below.
    if (ec != std::errc() || p != part.data() + part.size()) return false;
  }
  return i < count;
}

// A value handled by a pair of functions, one to read and one to write. Read works on a local
// value that starts as the current one and is stored only on success, so refused input changes
// nothing.
template <class T, class ReadFn, class WriteFn>
class SimpleType final : public ValueType {
 public:
  SimpleType(const char* name, ReadFn r, WriteFn w, size_t parts)
      : name_(name), read_(r), write_(w), parts_(parts) {}
  std::string_view name() const override { return name_; }
  bool HasPart(std::string_view part) const override { return IsPartOf(part, parts_); }
  bool Read(void* dst, const json& in, ReadContext& ctx) const override {
    T value = *static_cast<T*>(dst);
    if (!read_(in, value)) {
      ctx.Error(std::string("expected ") + name_ + ", got " + Describe(in));
      return false;
    }
    *static_cast<T*>(dst) = value;
    return true;
  }
  void Write(const void* src, json& out) const override { write_(*static_cast<const T*>(src), out); }
  void Copy(void* dst, const void* src, const CopyContext&) const override {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
  }

 private:
  // Not owned: it must live as long as the type object, which is a static, so callers pass
  // literals.
  const char* name_;
  ReadFn read_;
  WriteFn write_;
  size_t parts_;  // of an array-shaped value (a vector, a colour); 0: none
};

template <class T, class R, class W>
const ValueType& MakeSimple(const char* name, R r, W w, size_t parts = 0) {
  // Each lambda expression has a type of its own, so each caller below gets its own instantiation
  // and its own static. Only the first call constructs it; later ones return the same object.
  static const SimpleType<T, R, W> type(name, r, w, parts);
  return type;
}

// Floats print in their shortest round-trip form; non-finite ones as null, which JSON
// would otherwise refuse.
// As a double holding the float's shortest decimal form, so that 0.3f prints as 0.3.
json FloatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  char buffer[32];
  // Widening 0.3f straight to double would print as 0.30000001192092896. Its shortest text is
  // "0.3", and that text read as a double prints as 0.3 again. A float's shortest form is far
  // below 32 characters, which leaves room for the terminator strtod needs.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
  *end = '\0';
  return std::strtod(buffer, nullptr);
}

json FloatArray(std::initializer_list<float> values) {
  json a = json::array();
  for (float v : values) a.push_back(FloatJson(v));
  return a;
}

}  // namespace

const ValueType& ValueTypeFor<bool>::Get() {
  return MakeSimple<bool>(
      "a boolean",
      [](const json& in, bool& v) {
        // Strict: the numbers 0 and 1 are not taken for booleans.
        if (!in.is_boolean()) return false;
        v = in.get<bool>();
        return true;
      },
      [](const bool& v, json& out) { out = v; });
}

const ValueType& ValueTypeFor<int>::Get() {
  return MakeSimple<int>(
      "a whole number",
      [](const json& in, int& v) {
        if (in.is_number_integer()) {
          // Read as 64 bits so that 3000000000 is refused instead of wrapping to a negative int.
          const auto n = in.get<int64_t>();
          if (n < INT32_MIN || n > INT32_MAX) return false;
          v = static_cast<int>(n);
          return true;
        }
        if (in.is_number_float()) {
          const double d = in.get<double>();
          // 3.0 passes as 3 and 3.5 is refused. The range test must come before the cast, which is
          // undefined for a double that does not fit an int.
          if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
          v = static_cast<int>(d);
          return true;
        }
        return false;
      },
      [](const int& v, json& out) { out = v; });
}

const ValueType& ValueTypeFor<int64_t>::Get() {
  return MakeSimple<int64_t>(
      "a whole number",
      [](const json& in, int64_t& v) {
        // Stricter than int: a number written with a fraction is refused, even 3.0.
        if (!in.is_number_integer()) return false;
        v = in.get<int64_t>();
        return true;
      },
      [](const int64_t& v, json& out) { out = v; });
}

const ValueType& ValueTypeFor<float>::Get() {
  return MakeSimple<float>(
      "a number",
      [](const json& in, float& v) {
        if (!in.is_number()) return false;
        v = in.get<float>();
        return true;
      },
      [](const float& v, json& out) { out = FloatJson(v); });
}

const ValueType& ValueTypeFor<double>::Get() {
  return MakeSimple<double>(
      "a number",
      [](const json& in, double& v) {
        if (!in.is_number()) return false;
        v = in.get<double>();
        return true;
      },
      [](const double& v, json& out) { out = std::isfinite(v) ? json(v) : json(nullptr); });
}

const ValueType& ValueTypeFor<std::string>::Get() {
  return MakeSimple<std::string>(
      "a string",
      [](const json& in, std::string& v) {
        if (!in.is_string()) return false;
        v = in.get<std::string>();
        return true;
      },
      [](const std::string& v, json& out) { out = v; });
}

const ValueType& ValueTypeFor<Vector2>::Get() {
  return MakeSimple<Vector2>(
      "[x, y]",
      [](const json& in, Vector2& v) {
        // The third slot gives ReadFloats room for a z that is then dropped: [1, 2, 9] gives (1,
        // 2).
        float f[3] = {v.x, v.y, 0};
        if (!ReadFloats(in, f, 2, 3)) return false;
        v = {f[0], f[1]};
        return true;
      },
      [](const Vector2& v, json& out) {
        out = FloatArray({v.x, v.y});
      },
      2);
}

const ValueType& ValueTypeFor<Vector3>::Get() {
  return MakeSimple<Vector3>(
      "[x, y, z]",
      [](const json& in, Vector3& v) {
        // The third slot starts at 0 and not at v.z, so [1, 2] puts z at 0 whatever it was before.
        float f[3] = {v.x, v.y, 0};
        if (!ReadFloats(in, f, 2, 3)) return false;
        v = {f[0], f[1], f[2]};
        return true;
      },
      [](const Vector3& v, json& out) {
        out = FloatArray({v.x, v.y, v.z});
      },
      3);
}

const ValueType& ValueTypeFor<Quaternion>::Get() {
  // Level data gives rotations as Euler degrees.
  return MakeSimple<Quaternion>(
      "[x, y, z] degrees",
      [](const json& in, Quaternion& v) {
        float f[3] = {0, 0, 0};
        // A lone number is a turn about z: 90 means the same as [0, 0, 90].
        if (in.is_number()) {
          v = Quaternion::Euler({0, 0, in.get<float>()});
          return true;
        }
        if (!ReadFloats(in, f, 3, 3)) return false;
        v = Quaternion::Euler({f[0], f[1], f[2]});
        return true;
      },
      [](const Quaternion& v, json& out) {
        // The value keeps no angles, so they are worked out from the quaternion each time it is
        // written.
        const Vector3 e = v.EulerAngles();
        out = FloatArray({e.x, e.y, e.z});
      },
      3);
}

const ValueType& ValueTypeFor<Color>::Get() {
  return MakeSimple<Color>(
      "[r, g, b, a] in 0..1 or \"#RRGGBB(AA)\"",
      [](const json& in, Color& v) {
        if (in.is_string()) {
          const std::string s = in.get<std::string>();
          if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
          // Alpha starts at 255 for the form without it: "#FF8000" runs the loop three times and
          // gives about (1, 0.502, 0, 1), while "#FF800080" runs it four times and gives an alpha
          // of about 0.502.
          float parts[4] = {0, 0, 0, 255};
          for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            const std::string hex = s.substr(1 + i * 2, 2);
            // Tested before the conversion because stoul alone would accept " 7" or "+7" and would
            // throw on "zz".
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
            parts[i] = static_cast<float>(std::stoul(hex, nullptr, 16));
          }
          v = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
          return true;
        }
        // Three numbers leave alpha at 1. Numbers are stored as given, without clamping.
        float f[4] = {0, 0, 0, 1};
        if (!ReadFloats(in, f, 3, 4)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
      },
      [](const Color& v, json& out) {
        out = FloatArray({v.r, v.g, v.b, v.a});
      },
      4);
}

const ValueType& ValueTypeFor<Rect>::Get() {
  return MakeSimple<Rect>(
      "[x, y, width, height]",
      [](const json& in, Rect& v) {
        float f[4];
        // Exactly four numbers or a refusal, so the array is fully written whenever it is used.
        if (!ReadFloats(in, f, 4, 4)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
      },
      [](const Rect& v, json& out) {
        out = FloatArray({v.x, v.y, v.width, v.height});
      },
      4);
}

const ValueType& ValueTypeFor<LayerMask>::Get() {
  // A number (the bits), or a list of layer names and numbers.
  return MakeSimple<LayerMask>(
      "a layer mask: a number or a list of layer names",
      [](const json& in, LayerMask& v) {
        if (in.is_number_integer()) {
          const auto n = in.get<int64_t>();
          // Negative numbers stand for the same 32 bits: -1 sets every layer, and -5 sets all but
          // layer 2.
          if (n < INT32_MIN || n > UINT32_MAX) return false;
          v.value = static_cast<uint32_t>(n);
          return true;
        }
        if (!in.is_array()) return false;
        uint32_t bits = 0;
        for (const auto& e : in) {
          int layer = -1;
          if (e.is_string())
            layer = layers::NameToLayer(e.get<std::string>());
          else if (e.is_number_integer())
            layer = e.get<int>();
          // Also refuses an element that is neither a name nor a whole number, since it leaves
          // `layer` at -1. One bad element refuses the whole list.
          if (layer < 0 || layer > 31) return false;
          // [0, 5] gives 1 | 32 = 33; a repeated layer changes nothing, and an empty list gives an
          // empty mask.
          bits |= 1u << layer;
        }
        v.value = bits;
        return true;
      },
      [](const LayerMask& v, json& out) { out = v.value; });
}

const ValueType& ValueTypeFor<TextAsset>::Get() {
  // JSON carries only the name, while the value holds the name and the text: Read loads the file,
  // Write gives the name back. The asset is replaced only once the file has been read, so a
  // failure leaves the old one; null clears it.
  class TextAssetType final : public ValueType {
   public:
    std::string_view name() const override { return "a text file"; }
    bool Read(void* dst, const json& in, ReadContext& ctx) const override {
      auto& asset = *static_cast<TextAsset*>(dst);
      if (in.is_null()) {
        asset = {};
        return true;
      }
      const std::string s = in.is_string() ? in.get<std::string>() : std::string();
      const size_t slash = s.find('/');
      // There must be text on both sides of the first slash. Later slashes belong to the name:
      // "a/b/c" is folder "a" and name "b/c". Input that is not a string became empty above and is
      // refused here.
      if (slash == std::string::npos || slash == 0 || slash + 1 == s.size()) {
        ctx.Error("expected a text file as \"folder/Name\", got " + Describe(in));
        return false;
      }
      // With no current engine there is no content to search, and the read ends in the same error
      // as a missing file.
      Engine* engine = Engine::current();
      const auto file = engine != nullptr
                            ? engine->content().Find(s.substr(0, slash), s.substr(slash + 1), ".txt")
                            : std::nullopt;
      if (!file) {
        ctx.Error("no text file '" + s + "' in the content");
        return false;
      }
      std::string error;
      auto text = ReadFile(*file, &error);
      if (!text) {
        ctx.Error(error);
        return false;
      }
      asset = {s, std::move(*text)};
      return true;
    }
    void Write(const void* src, json& out) const override {
      const auto& asset = *static_cast<const TextAsset*>(src);
      out = asset.name.empty() ? json(nullptr) : json(asset.name);
    }
    void Copy(void* dst, const void* src, const CopyContext&) const override {
      *static_cast<TextAsset*>(dst) = *static_cast<const TextAsset*>(src);
    }
  };
  static const TextAssetType type;
  return type;
}

// ---- enums ----

bool EnumTypeBase::Read(void* dst, const json& in, ReadContext& ctx) const {
  if (in.is_string()) {
    const std::string s = in.get<std::string>();
    for (const auto& [n, v] : names) {
      if (n == s) {
        Set(dst, v);
        return true;
      }
    }
    std::string known;
    for (const auto& [n, v] : names) known += (known.empty() ? "" : ", ") + n;
    ctx.Error("'" + s + "' is not a " + typeName + " (" + known + ")");
    return false;
  }
  if (in.is_number_integer()) {
    // Stored without a look at `names`, so a value that has no registered name can still be given.
    Set(dst, in.get<int64_t>());
    return true;
  }
  return Expect(false, "a name or a number", in, ctx);
}

// The default for a type whose values have no parts to pick by index or letter.
bool ValueType::HasPart(std::string_view) const { return false; }

void EnumTypeBase::Write(const void* src, json& out) const {
  const int64_t v = Get(src);
  // Where two names share a value, the one registered first is written.
  for (const auto& [n, value] : names) {
    if (value == v) {
      out = n;
      return;
    }
  }
  // A value without a name goes out as its number, which Read accepts.
  out = v;
}

// ---- lists ----

bool ListTypeBase::Read(void* dst, const json& in, ReadContext& ctx) const {
  if (!Expect(in.is_array(), "a list", in, ctx)) return false;
  // Elements are read into a separate list that replaces dst only when all of them fit, so one bad
  // element leaves dst as it was. References queued meanwhile hold addresses inside the scratch
  // list, so SwapLists has to hand over that storage itself and not copy the elements.
  void* scratch = NewList();
  // Sized once, before the loop, so that no element moves after its address has been queued.
  Resize(scratch, in.size());
  const std::string member = ctx.member;
  const size_t pendingBefore = ctx.references.size();
  bool ok = true;
  for (size_t i = 0; i < in.size(); ++i) {
    // Places add up as reading descends: "drops" becomes "drops[2]", and a field of a record in it
    // "drops[2].item".
    ctx.member = member + "[" + std::to_string(i) + "]";
    // Read stands before `&& ok` so that the elements after a bad one are still read and their
    // problems reported too.
    ok = element_.Read(Element(scratch, i), in[i], ctx) && ok;
  }
  ctx.member = member;
  if (ok)
    SwapLists(dst, scratch);
  else
    ctx.references.resize(pendingBefore);  // they pointed into the scratch list
  // After a swap, this frees the former contents of dst.
  DeleteList(scratch);
  return ok;
}

void ListTypeBase::Write(const void* src, json& out) const {
  out = json::array();
  for (size_t i = 0; i < Size(src); ++i) {
    json e;
    element_.Write(Element(src, i), e);
    out.push_back(std::move(e));
  }
}

void ListTypeBase::Copy(void* dst, const void* src, const CopyContext& ctx) const {
  // Goes element by element, not by assigning the whole list, so that references inside the
  // elements reach ctx.Remap.
  Resize(dst, Size(src));
  for (size_t i = 0; i < Size(src); ++i) element_.Copy(Element(dst, i), Element(src, i), ctx);
}

// ---- references ----

bool RefTypeBase::Read(void* dst, const json& in, ReadContext& ctx) const {
  if (in.is_null()) {
    Clear(dst);
    return true;
  }
  if (!Expect(in.is_string(), "a reference: \"Path/To/Object\", \"Path:Component\" or \"template:Name\"", in,
              ctx))
    return false;
  // The target may not exist yet, so the text is only queued and dst keeps its old value for now.
  // True means that the input was a string, not that it names anything.
  ctx.DeferReference(*this, dst, in.get<std::string>());
  return true;
}

void RefTypeBase::Write(const void* src, json& out) const {
  GameObject* o = TargetObject(src);
  // A reference to a component is written as the path of its object alone. Assign, when given no
  // component type, falls back on the type of the reference itself.
  out = o != nullptr ? json(o->path()) : json(nullptr);
}

void RefTypeBase::Copy(void* dst, const void* src, const CopyContext& ctx) const {
  Object* t = Target(src);
  AssignCopy(dst, t != nullptr ? ctx.Remap(t) : nullptr);
}

bool RefTypeBase::Assign(void* ref, GameObject* object, const TypeInfo* named) const {
  if (object == nullptr) {
    Clear(ref);
    return true;
  }
  // No component type means that the reference is to a GameObject. A component named along with it
  // must be present on the object, but the reference still goes to the object.
  if (componentType_ == nullptr) {
    if (named != nullptr) {
      Component* c = object->GetComponent(*named);
      if (c == nullptr) return false;
    }
    SetObject(ref, object);
    return true;
  }
  const TypeInfo& want = named != nullptr ? *named : *componentType_;
  // A named type may narrow the search to a subclass of the reference's type; a base or an
  // unrelated type is refused. On refusal, or when the object has no such component, the reference
  // is not touched.
  if (named != nullptr && !named->IsA(*componentType_)) return false;
  Component* c = object->GetComponent(want);
  return c != nullptr && SetComponent(ref, c);
}

// ---- records ----

std::string_view RecordTypeBase::name() const { return info_.name; }

bool RecordTypeBase::Read(void* dst, const json& in, ReadContext& ctx) const {
  if (!Expect(in.is_object(), ("a " + info_.name + " record").c_str(), in, ctx)) return false;
  // The same pointer serves for every declaring type, so the base of a record must lie at the
  // start of it.
  return ReadMembers(
      info_, in, ctx, [](const TypeInfo&, void* o) { return o; }, dst);
}

// Sets the members of `object` that `in` names: first fields, then properties, then a check for
// unknown keys. A setter therefore runs after the fields are read, in registration order and not
// in the order of the keys. Members are set in place: those that fit stay set even when another
// fails and the result is false. `owner` gives the pointer that suits the type declaring each
// member.
bool ReadMembers(const TypeInfo& type, const json& in, ReadContext& ctx,
                 void* (*owner)(const TypeInfo& declaring, void* object), void* object,
                 std::initializer_list<std::string_view> skip) {
  const std::string member = ctx.member;
  // At the top, places start with the type's name, as in "BarScript.fillAmount"; inside another
  // member they extend that member's place.
  const std::string prefix = member.empty() ? type.name + "." : member + ".";
  bool ok = true;
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
  type.AllFields(fields);
  for (const auto& [f, declaring] : fields) {
    auto it = in.find(f->name);
    // An absent key is no error; the member keeps its value.
    if (it == in.end()) continue;
    ctx.member = prefix + f->name;
    ok = f->type->Read(f->Address(owner(*declaring, object)), *it, ctx) && ok;
  }
  std::vector<std::pair<const PropertyInfo*, const TypeInfo*>> properties;
  type.AllProperties(properties);
  for (const auto& [p, declaring] : properties) {
    auto it = in.find(p->name);
    // A field hides a property of the same name, which would otherwise be set again from the same
    // key.
    if (it == in.end() || type.FindField(p->name) != nullptr) continue;
    ctx.member = prefix + p->name;
    // Reported here because Set on a property without a setter returns false and adds no message.
    if (!p->writable) {
      ctx.Error("property '" + p->name + "' is read-only");
      ok = false;
      continue;
    }
    ok = p->Set(owner(*declaring, object), *it, ctx) && ok;
  }
  for (const auto& [key, value] : in.items()) {
    // `skip` only silences this check: a listed key that is also a field or property has been read
    // above.
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    if (type.FindField(key) != nullptr || type.FindProperty(key) != nullptr) continue;
    ctx.member = prefix + key;
    ctx.Error("no field or property '" + key + "' in " + type.name);
    ok = false;
  }
  // Put back so that the caller's next message names its own place.
  ctx.member = member;
  return ok;
}

void RecordTypeBase::Write(const void* src, json& out) const {
  out = json::object();
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
  info_.AllFields(fields);
  for (const auto& [f, owner] : fields) {
    // Address takes a non-const pointer, but the field is only read here. Properties are left out
    // of the output.
    f->type->Write(f->Address(const_cast<void*>(src)), out[f->name]);
  }
}

void RecordTypeBase::Copy(void* dst, const void* src, const CopyContext& ctx) const {
  // Must come before the loop: the plain assignment gets no ctx and cannot remap references. Each
  // field's own Copy then sends them through Remap, and the other order would overwrite that
  // result with the originals.
  assign_(dst, src);
  // Straight through the registry, not a gathered list: copies in steady play (pooled
  // pop-ups) allocate nothing.
  for (const TypeInfo* t = &info_; t != nullptr; t = t->base) {
    for (const auto& f : t->fields) f->type->Copy(f->Address(dst), f->Address(const_cast<void*>(src)), ctx);
  }
}

}  // namespace fennec
