#pragma once

#include <string>

#include "enemies/dropped_item_type.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class AudioSource;
class Countdown;
class FenechStats;

// Anything the hero collects by touching it: a ball of health, energy or experience, a
// crystal, a bottle, a time bonus. Touched, it gives its value once, pops up a coloured
// label, then flies off to the on-screen counter (or straight up) while it grows, and
// goes. A lying pickup does no work per frame: it waits for the hero's contact.
class DroppedItem : public Component {
 public:
  static constexpr float kMinSpeed = 0.03f;  // the pull toward the counter, fraction per frame / 7
  static constexpr float kMaxSpeed = 0.07f;
  static constexpr float kGrowth = 1.5f;       // it goes once it has grown by half
  static constexpr float kNearCounter = 0.5f;  // units, in x and in y
  static constexpr float kLabelGrowTime = 1;   // seconds for the label to reach scale 2

  // ---- level data ----
  DroppedItemType ItemType = DroppedItemType::Health;
  float Value = 0;
  bool wantToFly = false;  // after the pick-up fly straight up instead of to the counter

  // ---- state ----
  bool canFly = false;           // the hero has touched it
  bool alreadyInPlayer = false;  // the value has been given
  float speed = 0;               // drawn at start from [kMinSpeed, kMaxSpeed]
  float flightTime = 0;          // seconds since the hero touched it
  Vector3 pos;                   // where it lay, raised by 1: the point a flight rises to
  Vector3 startPos;              // its local scale as it lay
  std::string text;              // the label's text

  // ---- found at start ----
  Ref<GameObject> player;
  Ref<GameObject> attractedTo;  // the hero's "CenterPoint"; without it the pickup never acts
  Ref<FenechStats> fenechStats;
  Ref<GameObject> dropItemText;  // the label it spawned
  Ref<GameObject> energyMask;
  Ref<GameObject> ExpParticle;
  Ref<GameObject> HealthParticle;
  Ref<GameObject> healthEffect;  // the hero's descendant "healthEffect"
  Ref<GameObject> UIObject;      // "MpTextCount": where it flies to
  Ref<Countdown> countdown;      // the adventure clock, when the level has one
  Ref<AudioSource> AudioGet;
  Ref<GameObject> adventureManager;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // Hands the value to the hero and pops up the label; once.
  void GiveValue();

 private:
  void Effect(std::string& label, Color& colour);
  void SpawnLabel(const Color& colour);
  Sequence GrowLabel(Ref<GameObject> label);
  bool CounterPoint(Vector3& at) const;
  void Fly(float dt);
};

}  // namespace fennec
