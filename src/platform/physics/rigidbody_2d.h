#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

class b2Body;
class b2Joint;

namespace fennec {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// The flags of Rigidbody2D::constraints; any combination.
namespace RigidbodyConstraints2D {
inline constexpr int kNone = 0;
inline constexpr int kFreezePositionX = 1;
inline constexpr int kFreezePositionY = 2;
inline constexpr int kFreezeRotation = 4;
}  // namespace RigidbodyConstraints2D

// A body in the 2D simulation. Colliders on its object and its descendants (down to
// the next body) move with it. The object's transform and the body stay in step both
// ways: code that moves the transform, or a parent of it, puts the body there; each
// physics step writes the body's pose back (position x and y, the turn about z).
//
// The fields are level data and the run-time interface alike: the world picks up
// writes at the start of each frame and of each physics step, and writes `velocity`
// back after each step.
class Rigidbody2D final : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  // kg, whatever the shapes (clamped to 0.0001-1,000,000); only dynamic bodies have one.
  float mass = 1;
  // Times the world's gravity, (0, -9.81) m/s² by default.
  float gravityScale = 1;
  // RigidbodyConstraints2D flags, in world axes.
  int constraints = RigidbodyConstraints2D::kNone;
  // Draws the pose between the last two steps instead of the last one, for smooth
  // motion at frame rates above the step rate; queries and physics are unaffected.
  bool interpolation = false;
  // Off: no motion, no contacts, and queries do not see its colliders.
  bool simulated = true;
  Vector2 velocity;  // m/s

  // A force acts over the next physics step: the velocity changes by force × step ÷ mass
  // (a force of 400 on 1 kg adds 8 m/s in one 0.02 s step). An impulse changes the
  // velocity at once by impulse ÷ mass. Dynamic bodies only.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  // World metres: the area centre of its shapes, or the object's position without any.
  Vector2 worldCenterOfMass() const;
  // The body's pose in the simulation (which the transform shows after each step).
  Vector2 position() const;
  float rotation() const;  // degrees about z

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  // What the body was last given, so that field writes are noticed.
  struct Applied {
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    int constraints = 0;
    bool simulated = true;
    Vector2 velocity;
  };

  void CreateBody();
  void DestroyBody();
  // Hands changed fields to Box2D.
  void ApplyFields();
  void ApplyMass();
  // The joint that holds frozen axes (Box2D only has a flag for rotation).
  void ApplyPositionLock();
  // Puts the body where the transform is, when code moved it.
  void Teleport();
  // After a step: the pose to the transform, the velocity to its field.
  void WriteBack();
  // Shows the pose `alpha` of the way from the one before the last step to the last.
  void Interpolate(float alpha);
  void Show(Vector2 position, float angle, bool turned);

  PhysicsWorld* world_ = nullptr;  // set while the body is in the world
  b2Body* body_ = nullptr;
  b2Joint* lock_ = nullptr;
  std::vector<Collider2D*> colliders_;
  Applied applied_;
  uint32_t placedVersion_ = 0;  // the transform's version after our last write
  Vector2 lastPosition_;        // the pose last taken from or given to the transform
  float lastAngle_ = 0;         // radians
  Vector2 previousPosition_;    // the pose before the last step, for interpolation
  float previousAngle_ = 0;
  bool between_ = false;      // the transform shows an interpolated pose
  bool farReported_ = false;  // see PhysicsWorld::ReportUnusablePosition
  int depth_ = 0;             // parents above its object
  size_t index_ = 0;          // in the world's list
  bool massDirty_ = false;
};

}  // namespace fennec
