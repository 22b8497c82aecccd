#pragma once

#include <cstdint>

#include "platform/math/matrix4x4.h"
#include "platform/math/vector.h"

namespace fennec {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World values
// are composed through the parents on each read (hierarchies are shallow); writes to
// world values are turned into local ones.
//
// Points go through full affine matrices (localToWorldMatrix): each object scales,
// then rotates (Euler z, then x, then y), then moves, inside its parent's matrix. So a
// scale of -1 mirrors, under rotated parents too, and a parent's scale applies after a
// child's rotation: a scale of -1 on z mirrors what a quarter turn about y has laid
// along z (the hero's rig). Drawing, colliders and the point conversions all use it.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& r);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  // The product of the rotations down to this object (the mirroring and skew that
  // scales add are the matrix's, not the rotation's).
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  // The product of the scales down to this object (ignoring the skew that rotated,
  // non-uniformly scaled parents would add).
  Vector3 lossyScale() const;
  // The object's own space to the world's, and back. A transform scaled to nothing on
  // some axis (the hero hidden at scale 0) has no exact inverse; worldToLocalMatrix then
  // undoes the rotations and divides by the scales that are not 0.
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& r);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

  void Translate(const Vector3& delta) { SetPosition(position() + delta); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }

  // Bumped on every write here or in a parent; physics uses it to notice code that
  // moved a body's object.
  uint32_t version() const;

 private:
  void Touch() { ++ownVersion_; }
  // The world matrix, kept from its last computation while neither this object's own
  // fields, nor its parent, nor the parent's matrix have changed since. Checking costs a
  // walk up the parents; computing afresh costs a matrix product at each of them, and
  // positions are asked for hundreds of times a frame.
  const Matrix4x4& World() const;

  // Each computation gets a stamp no other computation anywhere has had, so a child
  // notices a parent's new matrix even when the parent object is a pooled copy at an
  // address a former parent used.
  struct WorldCache {
    Matrix4x4 matrix;
    uint64_t stamp = 0;  // 0: never computed
    uint32_t ownVersion = 0;
    const Transform* parent = nullptr;
    uint64_t parentStamp = 0;
  };

  GameObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  uint32_t ownVersion_ = 0;
  mutable WorldCache world_;
};

}  // namespace fennec
