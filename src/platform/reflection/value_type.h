#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/text_asset.h"
#include "platform/math/vector.h"
#include "platform/reflection/type_info.h"
#include "platform/scene/object.h"

namespace fennec {

class Component;
class GameObject;
class Object;
class RefTypeBase;

// Gathers what goes wrong while reading level data, and the references that can only
// be resolved once the whole file is built.
class ReadContext {
 public:
  struct Problem {
    std::string where;  // "content/scenes/1.json: Hero/Sword: Damage.damage"
    std::string message;
  };
  struct PendingReference {
    const RefTypeBase* type;
    void* address;
    std::string target;
    std::string where;
  };

  // What one read keeps at most, far beyond real data, so that broken or hostile data
  // cannot make its problems and references cost more memory than the data itself.
  static constexpr size_t kMaxProblems = 1000;
  static constexpr size_t kMaxReferences = 100'000;

  std::string file;
  std::string objectPath;
  std::string member;  // "Component.field", while a field is read

  // Records a problem at Where(): the first kMaxProblems, then one note that there are more.
  void Error(std::string message);
  void Add(Problem problem);
  // The file, object path and member; a very long path shows only its ends.
  std::string Where() const;
  // Past kMaxReferences the field stays empty, and that is reported once.
  void DeferReference(const RefTypeBase& type, void* address, std::string target);

  std::vector<Problem> problems;
  std::vector<PendingReference> references;

 private:
  bool tooManyReferences_ = false;
};

// Maps objects of a copied tree to their copies, so that references that pointed
// inside the original point inside the copy. A plain sorted list: cleared and filled
// again for every copy, it keeps its storage, so copying in steady play allocates
// nothing here.
class CopyContext {
 public:
  void Clear() { copies_.clear(); }
  void Add(const Object* original, Object* copy) { copies_.emplace_back(original, copy); }
  // Call once every pair is added, before Remap.
  void Seal();
  // The copy of `original`, or `original` itself when it is outside the copied tree.
  Object* Remap(Object* original) const;

 private:
  std::vector<std::pair<const Object*, Object*>> copies_;
};

// How the registry reads, writes and copies one C++ value type. Values are read from
// and written to JSON (scene data, `fennec sim`); copies follow references into the
// copied tree.
class ValueType {
 public:
  virtual ~ValueType() = default;
  virtual std::string_view name() const = 0;
  // On failure reports through ctx.Error and leaves *dst as it was.
  virtual bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const = 0;
  virtual void Write(const void* src, nlohmann::json& out) const = 0;
  virtual void Copy(void* dst, const void* src, const CopyContext& ctx) const = 0;
  // The members of a nested record, for paths such as "health.currentVal".
  virtual const TypeInfo* record() const { return nullptr; }
  // For member paths into plain values: whether `path` (one or more dotted parts) can
  // name a part of a value of this type ("x" or "1" of a vector: parts are picked by
  // index or by x, y, z, w). Where the parts vary from value to value (the elements of a
  // list of bindings, an animator's parameters by name) any that may be there is
  // accepted; reading shows what is.
  virtual bool HasPart(std::string_view path) const;
};

// A set of physics layers, one bit per layer 0-31.
struct LayerMask {
  uint32_t value = 0;
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
  }
  bool operator==(const LayerMask&) const = default;
};

// Sets the members of a record or component from a JSON object: fields in the order the
// type declares them, then writable properties, whatever the order of the keys (so a
// maximum is in place before a clamping setter sees the value). `owner(declaring)`
// gives the object to write for members registered by `declaring`; `skip` names keys
// the caller handles itself. Every other key is reported as unknown.
bool ReadMembers(const TypeInfo& type, const nlohmann::json& in, ReadContext& ctx,
                 void* (*owner)(const TypeInfo& declaring, void* object), void* object,
                 std::initializer_list<std::string_view> skip = {});

// ---- the building blocks behind ValueTypeOf ----

class EnumTypeBase : public ValueType {
 public:
  std::string typeName;
  std::vector<std::pair<std::string, int64_t>> names;

  std::string_view name() const override { return typeName; }
  bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override;
  void Write(const void* src, nlohmann::json& out) const override;
  void Copy(void* dst, const void* src, const CopyContext&) const override { Set(dst, Get(src)); }

 protected:
  virtual int64_t Get(const void* src) const = 0;
  virtual void Set(void* dst, int64_t v) const = 0;
};

template <class E>
class EnumValueType final : public EnumTypeBase {
 protected:
  int64_t Get(const void* src) const override { return static_cast<int64_t>(*static_cast<const E*>(src)); }
  void Set(void* dst, int64_t v) const override { *static_cast<E*>(dst) = static_cast<E>(v); }
};

class ListTypeBase : public ValueType {
 public:
  explicit ListTypeBase(const ValueType& element) : element_(element) {}
  std::string_view name() const override { return "list"; }
  bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override;
  void Write(const void* src, nlohmann::json& out) const override;
  void Copy(void* dst, const void* src, const CopyContext& ctx) const override;
  const ValueType& element() const { return element_; }
  virtual size_t Size(const void* list) const = 0;
  virtual void Resize(void* list, size_t n) const = 0;
  virtual void* Element(void* list, size_t i) const = 0;
  virtual const void* Element(const void* list, size_t i) const = 0;

 protected:
  // A scratch list to read into, so that a bad element leaves the field as it was.
  virtual void* NewList() const = 0;
  virtual void DeleteList(void* list) const = 0;
  // Swapping keeps the elements where they are, so deferred references stay valid.
  virtual void SwapLists(void* a, void* b) const = 0;

 private:
  const ValueType& element_;
};

template <class T>
class ListValueType final : public ListTypeBase {
 public:
  using ListTypeBase::ListTypeBase;
  size_t Size(const void* l) const override { return static_cast<const std::vector<T>*>(l)->size(); }
  void Resize(void* l, size_t n) const override { static_cast<std::vector<T>*>(l)->resize(n); }
  void* Element(void* l, size_t i) const override { return &(*static_cast<std::vector<T>*>(l))[i]; }
  const void* Element(const void* l, size_t i) const override {
    return &(*static_cast<const std::vector<T>*>(l))[i];
  }

 protected:
  void* NewList() const override { return new std::vector<T>(); }
  void DeleteList(void* l) const override { delete static_cast<std::vector<T>*>(l); }
  void SwapLists(void* a, void* b) const override {
    static_cast<std::vector<T>*>(a)->swap(*static_cast<std::vector<T>*>(b));
  }
};

// A reference to a GameObject (componentType null) or to a component of a type.
// In level data: "Path/From/Root", "Path:ComponentType", or "template:Name".
class RefTypeBase : public ValueType {
 public:
  explicit RefTypeBase(const TypeInfo* componentType) : componentType_(componentType) {}
  std::string_view name() const override { return "reference"; }
  bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override;
  void Write(const void* src, nlohmann::json& out) const override;
  void Copy(void* dst, const void* src, const CopyContext& ctx) const override;
  const TypeInfo* componentType() const { return componentType_; }
  // The referenced object as an Object, and the GameObject it is or sits on.
  virtual Object* Target(const void* ref) const = 0;
  virtual GameObject* TargetObject(const void* ref) const = 0;
  // Points the reference at `object` or, for a component reference, at the first
  // component of the wanted type on it (a named type must also be of the wanted type).
  // False when there is no such component.
  bool Assign(void* ref, GameObject* object, const TypeInfo* named) const;

 protected:
  virtual void SetObject(void* ref, GameObject* object) const = 0;
  virtual bool SetComponent(void* ref, Component* component) const = 0;
  virtual void Clear(void* ref) const = 0;
  virtual void AssignCopy(void* dst, Object* target) const = 0;

 private:
  const TypeInfo* componentType_;
};

class RecordTypeBase final : public ValueType {
 public:
  RecordTypeBase(const TypeInfo& info, void (*copy)(void*, const void*)) : info_(info), assign_(copy) {}
  std::string_view name() const override;
  bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override;
  void Write(const void* src, nlohmann::json& out) const override;
  void Copy(void* dst, const void* src, const CopyContext& ctx) const override;
  const TypeInfo* record() const override { return &info_; }

 private:
  const TypeInfo& info_;
  void (*assign_)(void*, const void*);
};

// ---- ValueTypeOf<T>(): the one ValueType of each supported C++ type ----

// Any class without a specialisation below is a registered plain record (see
// RegisterRecord in reflect.h).
template <class T>
struct ValueTypeFor {
  static_assert(std::is_class_v<T>, "no reflection for this value type");
  static const ValueType& Get() {
    static const RecordTypeBase type(
        TypeOf<T>(), [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); });
    return type;
  }
};

template <class T>
const ValueType& ValueTypeOf() {
  return ValueTypeFor<T>::Get();
}

template <>
struct ValueTypeFor<bool> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<int> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<int64_t> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<float> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<double> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<std::string> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<Vector2> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<Vector3> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<Quaternion> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<Color> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<Rect> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<LayerMask> {
  static const ValueType& Get();
};
template <>
struct ValueTypeFor<TextAsset> {
  static const ValueType& Get();
};

template <class T>
  requires std::is_enum_v<T>
struct ValueTypeFor<T> {
  static EnumValueType<T>& Mutable() {
    static EnumValueType<T> type;
    return type;
  }
  static const ValueType& Get() { return Mutable(); }
};

template <class T>
struct ValueTypeFor<std::vector<T>> {
  static const ValueType& Get() {
    static const ListValueType<T> type(ValueTypeOf<T>());
    return type;
  }
};

// Defined in reflect.h, where GameObject and the component types are complete.
template <class T>
class RefValueType;

template <class T>
struct ValueTypeFor<Ref<T>> {
  static const ValueType& Get() {
    static const RefValueType<T> type;
    return type;
  }
};

}  // namespace fennec
