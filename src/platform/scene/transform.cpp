/*
 * Composes an object's world transform from its own local fields and its parents', and turns world
 * writes into local ones. The local setters go through Touch, which outdates the cached matrix;
 * the next read through World recomputes it and gives it a new stamp, by which a child sees that
 * its own matrix is out of date. Points use the full matrix, while rotation and lossyScale
 * multiply up the parents separately.
 */
#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"

namespace fennec {
namespace {

Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
  auto div = [](float n, float d) { return d != 0 ? n / d : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& r) {
  localRotation_ = r;
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

Matrix4x4 Transform::localToWorldMatrix() const { return World(); }

const Matrix4x4& Transform::World() const {
  static uint64_t stamps = 0;  // the engine runs on one thread
  const Transform* p = parent();
  // The parent must be brought up to date first: this call may give it a new stamp, which the next
  // line reads.
  const Matrix4x4* above = p != nullptr ? &p->World() : nullptr;
  const uint64_t aboveStamp = p != nullptr ? p->world_.stamp : 0;
  if (world_.stamp == 0 || world_.ownVersion != ownVersion_ || world_.parent != p ||
      world_.parentStamp != aboveStamp) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    world_.matrix = above != nullptr ? *above * local : local;
    // Stamps start at 1, which leaves 0 for a matrix never computed and for having no parent.
    world_.stamp = ++stamps;
    world_.ownVersion = ownVersion_;
    world_.parent = p;
    world_.parentStamp = aboveStamp;
  }
  return world_.matrix;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  if (const auto inverse = localToWorldMatrix().Inverse()) return *inverse;
  // Flattened: undo the rotation and divide by the scales there are, so that points
  // still land on the object's own axes.
  const Quaternion back = rotation().Inverse();
  const Vector3 s = lossyScale();
  // Scales of (2, 0, 4) give (0.5, 0, 0.25), so the flat axis maps to 0 rather than to infinity.
  const Vector3 undo = SafeDivide(Vector3::One(), s);
  Matrix4x4 m{Vector3::Scale(undo, back * Vector3{1, 0, 0}),
              Vector3::Scale(undo, back * Vector3{0, 1, 0}),
              Vector3::Scale(undo, back * Vector3{0, 0, 1}),
              {}};
  // Sends the object's own position to the local origin.
  m.t = -m.MultiplyVector(position());
  return m;
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return World().MultiplyPoint(local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return worldToLocalMatrix().MultiplyPoint(world);
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p != nullptr ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p != nullptr ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  const Transform* par = parent();
  SetLocalPosition(par != nullptr ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
  const Transform* par = parent();
  // World rotation is the parent's times the local one, so the parent's inverse goes on the left.
  SetLocalRotation(par != nullptr ? par->rotation().Inverse() * r : r);
}

// Sums the write counts up the chain: 3 here and 5 in the parent give 8, and a write to either
// makes it 9.
uint32_t Transform::version() const {
  uint32_t v = ownVersion_;
  for (const Transform* p = parent(); p != nullptr; p = p->parent()) v += p->ownVersion_;
  return v;
}

}  // namespace fennec
