#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec::test {

// Small reflected types shared by the reflection, scene-data and sim tests.

enum class Mood { Calm = 0, Angry = 2 };

// A bounded value whose setter clamps, like the game's stats.
struct Gauge {
  float maxValue = 100;
  float currentVal = 0;
  float CurrentVal() const { return currentVal; }
  void SetCurrentVal(float v) { currentVal = v < 0 ? 0 : (v > maxValue ? maxValue : v); }
};

class Target : public Component {
 public:
  int hits = 0;
};

class Creature : public Component {
 public:
  float speed = 1;
  int lives = 3;
  bool brave = false;
  std::string title;
  Vector3 home;
  Color tint = Color::White();
  Mood mood = Mood::Calm;
  Gauge health;
  std::vector<int> ids;
  std::vector<Gauge> gauges;
  Ref<GameObject> friendObject;
  Ref<Target> target;
  std::vector<Ref<GameObject>> flock;
  LayerMask ground;

  int calls = 0;
  float lastArg = 0;
  bool isAlive() const { return health.currentVal > 0; }
  void Heal() {
    ++calls;
    health.SetCurrentVal(health.maxValue);
  }
  void Hurt(float amount) {
    ++calls;
    lastArg = amount;
    health.SetCurrentVal(health.currentVal - amount);
  }
  // Registered as an operation of four arguments.
  std::string lastWhy;
  void Strike(float amount, int times, Mood now, std::string_view why) {
    ++calls;
    lastArg = amount * static_cast<float>(times);
    mood = now;
    lastWhy = why;
  }
};

// Inherits Creature's fields and operations and adds its own.
class Dragon : public Creature {
 public:
  float fire = 5;
  void Roar() { ++calls; }
};

}  // namespace fennec::test
