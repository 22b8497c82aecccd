#pragma once

#include <cstdint>

#include "platform/scene/object.h"

namespace fennec {

class Collider2D;
class Collision2D;
class Engine;
class GameObject;
class Sequence;
class Transform;
struct Time;
struct TypeInfo;

// A handle to a running timed sequence; empty once it has ended.
struct SequenceHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

// The base of everything attached to a GameObject. One level deep by design: a
// component derives from this (or from another game component) and overrides the
// hooks it needs; the engine calls only the hooks a type overrides, so an empty hook
// costs nothing per frame.
//
// Lifecycle, as the engine drives it (see docs/architecture.md):
// - Awake, then OnEnable (when enabled), when the object first becomes active in the
//   hierarchy; Awake runs once even for a disabled component.
// - Start once, before the first FixedUpdate or Update, only while enabled.
// - Update, FixedUpdate, LateUpdate only while enabled on an active object.
// - Deactivating the object calls OnDisable and ends every sequence it owns; disabling
//   the component calls OnDisable but leaves its sequences running.
// - OnDestroy when the object (or the component) is removed at the end of a frame.
//
// Hooks are public so that the registry can see at compile time which ones a type
// overrides; only the engine calls them.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  // True once Engine::Destroy was asked for this component (it goes at the end of the frame).
  bool destroyQueued() const { return destroyQueued_; }

  template <class T>
  T* GetComponent() const;

  // Runs `sequence` at once up to its first wait; it belongs to this component and
  // ends when this component's object is deactivated or destroyed.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class ObjectFactory;
  friend class Scheduler;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledInScene_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  uint32_t runningSequences_ = 0;
};

}  // namespace fennec
