#pragma once

#include <string>
#include <vector>

#include "enemies/enemy_controller.h"
#include "enemies/enemy_stats.h"
#include "hero/hero_level.h"
#include "platform/physics/rigidbody_2d.h"

namespace fennec::test {

// The game's own hero on flat ground (HeroLevel) with what enemies lean on: the pop-up
// templates, a stand-in crystal, the level's ledger. `objects` adds the enemies, as
// scene entries of the enemy templates with their overrides.
class EnemyLevel : public HeroLevel {
 public:
  explicit EnemyLevel(const std::string& objects, const std::string& hero = "");

  using HeroLevel::body;  // the hero's, beside the enemies' by name
  using HeroLevel::controller;
  using HeroLevel::stats;

  EnemyController& controller(const std::string& name);
  EnemyStats& stats(const std::string& name);
  Rigidbody2D& body(const std::string& name);
  int kills();
  // The live copies of a template, by name, and their texts.
  std::vector<std::string> PopUps(const std::string& name);
  int Count(const std::string& name);
};

// A scene entry of an enemy template at (x, y) with extra controller and stats fields
// ("" for none), e.g. Enemy("Slizen", 3, 0.6, R"("canPatrol": false)").
std::string Enemy(const std::string& templ, float x, float y, const std::string& controllerFields = "",
                  const std::string& statsFields = "", const std::string& name = "");

// Controller fields of an enemy that stands and looks nowhere: for the hits.
inline const char* const kStill = R"("canPatrol": false, "canSeeForward": false)";

}  // namespace fennec::test
