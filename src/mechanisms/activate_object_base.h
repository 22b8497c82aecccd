#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Camera2DFollow;

// What every activator shares: its flag, which watchers (doors, stones, pick-ups, and the
// level's ledger for a LeverArm's id) poll each frame, and what switching it on shows.
// Activate turns the lever and shows the target, taking the camera there while the hero
// stands frozen and cannot be hurt; SilentActivate reaches the same end state with no
// trip and no side effect, for a level put back as it was saved (the ledger already
// holds its id then).
//
// The trip waits 1 s with the hero frozen, moves the camera to the target (its own z
// kept), stays 2 s (none with WithoutDelay), then thaws the hero and gives the camera
// back to its follower, which glides it home. An activator switched off mid-trip thaws
// the hero and gives the camera back at once: a trip cut short must not leave the hero
// frozen for good.
class ActivateObjectBase : public Component {
 public:
  // How long the hero stands frozen before the camera moves, and how long it stays.
  static constexpr float kTripLead = 1;
  static constexpr float kTripStay = 2;

  bool activated = false;            // the activator is on
  bool WithoutDelay = false;         // the camera trip does not stay on the target
  Ref<GameObject> WhaToShow;         // level data, optional: the target shown on activation
  Ref<Camera2DFollow> cameraFollow;  // start: the follower on "MainCamera"
  Ref<GameObject> mainCamera;        // start: "MainCamera"
  Vector3 mainCameraPos;             // the camera's position as the trip starts
  Ref<GameObject> player;            // start: the object tagged "Player"

  void Start() override;
  virtual void SilentActivate();

  void Activate();
  // Off again, the lever turned back (a door closing calls it).
  void Deactivate();
  // The trip to WhaToShow alone, without switching anything (doors toggled in a row
  // each show it again).
  void StartCameraTrip();
  // A trip is under way: the hero is frozen and immortal.
  bool showing() const { return showing_; }

  void OnDisable() override;

 protected:
  ActivateObjectBase() = default;

 private:
  Sequence Show();
  void SetHeroHeld(bool held);
  void EndTrip();

  bool showing_ = false;
  SequenceHandle trip_;
};

}  // namespace fennec
