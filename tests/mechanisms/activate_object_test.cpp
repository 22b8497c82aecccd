#include "mechanisms/activate_object.h"

#include <gtest/gtest.h>

#include <string>

#include "camera/camera_2d_follow.h"
#include "flow/level_goals.h"
#include "hero/hero_level.h"
#include "mechanisms/just_do_it.h"
#include "mechanisms/lever_arm.h"
#include "persistence/save_game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

using test::HeroLevel;

// A lever where the hero stands, with its turning "point", its hint, its arrow and a
// target far to the right; `lever` adds fields of its ActivateObject.
std::string LeverAt(float x, const std::string& lever = "") {
  return R"(
    { "name": "Target", "position": [15, 4, 0],
      "components": [ { "type": "Animator", "controller": "Target" },
                      { "type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.5 } ] },
    { "name": "Arrow", "active": false },
    { "name": "Gate", "components": [ { "type": "BoxCollider2D", "size": [1, 1], "enabled": false } ] },
    { "name": "LedgerKeeper", "components": [ { "type": "LevelGoals" } ] },
    { "name": "Lever", "position": [)" +
         std::to_string(x) + R"(, 0, 0],
      "components": [ { "type": "BoxCollider2D", "size": [1.4, 1.6], "offset": [0, 0.8], "isTrigger": true },
                      { "type": "AudioSource", "clip": "HeroPickup", "playOnAwake": false },
                      { "type": "ActivateObject", "WhaToShow": "Target", "ActivateArrow": "Arrow",
                        "enableObject": "Gate" )" +
         lever + R"( },
                      { "type": "LeverArm", "Id": 4 }, { "type": "JustDoIt" } ],
      "children": [ { "name": "point", "components": [ { "type": "Animator", "controller": "Lever" } ] },
                    { "name": "just_do_it", "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] } ] })";
}

// A saved run of story level 1 that had pulled the lever of id 4.
void SaveLeverPulled() {
  SaveGameManager& saves = SaveGameManager::Instance();
  saves.CurrentGameType = GameType::HISTORY;
  saves.CurrentLevelNumber = 1;
  auto& levels = saves.GameData.Levels;
  levels.emplace();
  levels->emplace_back(LevelData{});
  (*levels)[0]->LevelNumber = 1;
  (*levels)[0]->LeverArms = std::vector<int32_t>{4};
}

struct LeverLevel {
  explicit LeverLevel(const std::string& lever = "", float x = 0, bool pulledBefore = false)
      : level(LeverAt(x, lever)) {
    if (pulledBefore) SaveLeverPulled();
    level.Begin();
  }

  ActivateObject& lever() { return *level.Find("Lever").GetComponent<ActivateObject>(); }
  std::string_view pointState() {
    return level.Find("Lever/point").GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }
  bool held() { return level.controller().Freezed() && level.stats().Immortal; }
  bool thawed() { return !level.controller().Freezed() && !level.stats().Immortal; }
  Vector3 camera() { return level.Find("MainCamera").transform().position(); }
  Camera2DFollow& follower() { return *level.Find("MainCamera").GetComponent<Camera2DFollow>(); }
  void Use() {
    level.Press(KeyCode::E);
    level.Run(1);
    level.Release(KeyCode::E);
    level.Run(1);
  }

  HeroLevel level;
};

// The whole trip of a lever used with the "Activate" key: the lever turns, the target
// lights up, the hero is held a second, the camera goes to the target (its own depth
// kept), stays two seconds and is given back to its follower with the hero thawed.
TEST(ActivateObject, TheActivateKeyTurnsTheLeverAndTakesTheCameraToItsTarget) {
  LeverLevel l;
  l.level.Run(5);
  ASSERT_TRUE(l.lever().isTouched) << "the hero stands at the lever";
  EXPECT_FALSE(l.lever().activated);
  const float cameraZ = l.camera().z;

  l.Use();
  EXPECT_TRUE(l.lever().activated);
  EXPECT_EQ(l.pointState(), "Richag");
  EXPECT_TRUE(l.level.Find("Target").GetComponent<Animator>()->GetBool("Active"));
  EXPECT_TRUE(l.level.Find("Target").GetComponent<ParticleSystem>()->isPlaying());
  EXPECT_TRUE(l.level.Find("Arrow").activeSelf());
  EXPECT_TRUE(l.level.Find("Gate").GetComponent<BoxCollider2D>()->enabled());
  EXPECT_TRUE(l.level.Find("Lever").GetComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(l.level.Find("Lever").GetComponent<JustDoIt>()->enabled()) << "the hint is done with";
  EXPECT_EQ(LevelGoals::Current->LeverArms, std::vector<int32_t>{4});

  EXPECT_TRUE(l.held());
  l.level.RunSeconds(0.8);
  EXPECT_TRUE(l.held());
  EXPECT_LT(l.camera().x, 10) << "the camera waits a second before it moves";
  l.level.RunSeconds(0.3);
  EXPECT_FLOAT_EQ(l.camera().x, 15);
  EXPECT_FLOAT_EQ(l.camera().y, 4);
  EXPECT_FLOAT_EQ(l.camera().z, cameraZ);
  EXPECT_FALSE(l.follower().enabled());
  l.level.RunSeconds(1.8);
  EXPECT_TRUE(l.held()) << "it stays two seconds on the target";
  EXPECT_FLOAT_EQ(l.camera().x, 15);
  l.level.RunSeconds(0.3);
  EXPECT_TRUE(l.thawed());
  EXPECT_TRUE(l.follower().enabled());
  l.level.RunSeconds(2);
  EXPECT_LT(l.camera().x, 10) << "the follower glides the camera home";
}

TEST(ActivateObject, WithoutDelayTheTripEndsAsTheCameraArrives) {
  LeverLevel l(R"(, "WithoutDelay": true)");
  l.level.Run(5);
  l.Use();
  l.level.RunSeconds(1.1);
  EXPECT_TRUE(l.thawed());
  EXPECT_TRUE(l.follower().enabled());
}

// A single-use lever used again does nothing more: no second trip, no second sound, one
// entry in the ledger; away from the lever the key does nothing at all.
TEST(ActivateObject, ASingleUseLeverActivatesOnceAndOnlyWhereTheHeroStands) {
  LeverLevel away("", 6);
  away.level.Run(5);
  away.Use();
  EXPECT_FALSE(away.lever().isTouched);
  EXPECT_FALSE(away.lever().activated);

  LeverLevel l;
  l.level.Run(5);
  l.Use();
  l.level.RunSeconds(3.5);
  ASSERT_TRUE(l.thawed());
  l.Use();
  EXPECT_TRUE(l.thawed()) << "no second trip";
  EXPECT_EQ(l.level.Find("Lever").GetComponent<AudioSource>()->playCount(), 1u);
  EXPECT_EQ(LevelGoals::Current->LeverArms, std::vector<int32_t>{4});

  // A door closing turns it back, and it can be used again.
  l.lever().Deactivate();
  l.level.Run(1);
  EXPECT_EQ(l.pointState(), "RichagMirror");
  l.Use();
  EXPECT_TRUE(l.lever().activated);
  EXPECT_EQ(l.pointState(), "Richag");
}

// A repeatable switch flips its lever at each use and stays usable, and shows nothing.
TEST(ActivateObject, ARepeatableSwitchAlternatesItsLeverAtEachUse) {
  LeverLevel l(R"(, "CanActivateFewTimes": true)");
  l.level.Run(5);
  for (const char* expected : {"Richag", "RichagMirror", "Richag", "RichagMirror"}) {
    l.Use();
    EXPECT_EQ(l.pointState(), expected);
    EXPECT_TRUE(l.lever().activated);
    EXPECT_TRUE(l.thawed()) << "a plain repeatable switch takes no camera trip";
  }
  EXPECT_EQ(l.lever().number, 1);
}

// A finger that comes down on the lever itself uses it, as the key does; one that
// comes down elsewhere does not.
TEST(ActivateObject, ATouchOnTheLeverUsesIt) {
  for (const bool onLever : {false, true}) {
    LeverLevel l;
    l.level.Run(5);
    const Camera& camera = *Camera::main(l.level.e());
    const Vector3 at = camera.WorldToScreenPoint(onLever ? Vector3{0, 0.8f, 0} : Vector3{4, 3, 0});
    test::QueuePointer(l.level.e(), InputEvent::Kind::TouchBegin, 0, at.x, 720 - at.y);
    l.level.Run(1);
    EXPECT_EQ(l.lever().activated, onLever) << (onLever ? "on the lever" : "beside it");
    test::QueuePointer(l.level.e(), InputEvent::Kind::TouchEnd, 0, at.x, 720 - at.y);
    l.level.Run(1);
  }
}

// A remembered lever at the next start of its level: the same end state, with no trip,
// no sound, no arrow and its id once in the ledger; a used switch's object is switched
// on as well.
TEST(ActivateObject, ARememberedLeverComesBackOnSilently) {
  LeverLevel l("", 0, true);
  l.level.Run(2);
  EXPECT_TRUE(l.lever().activated);
  EXPECT_EQ(l.pointState(), "Richag");
  EXPECT_TRUE(l.level.Find("Target").GetComponent<Animator>()->GetBool("Active"));
  EXPECT_TRUE(l.level.Find("Gate").GetComponent<BoxCollider2D>()->enabled());
  EXPECT_FALSE(l.level.Find("Arrow").activeSelf());
  EXPECT_EQ(l.level.Find("Lever").GetComponent<AudioSource>()->playCount(), 0u);
  EXPECT_EQ(LevelGoals::Current->LeverArms, std::vector<int32_t>{4});
  l.level.RunSeconds(1.5);
  EXPECT_TRUE(l.thawed());
  EXPECT_TRUE(l.follower().enabled());
}

// A lever whose object is switched off in the middle of its trip (a scripted scene
// hides it) gives the hero and the camera back at once.
TEST(ActivateObject, ATripCutShortThawsTheHero) {
  LeverLevel l;
  l.level.Run(5);
  l.Use();
  l.level.RunSeconds(1.5);
  ASSERT_TRUE(l.held());
  l.level.Find("Lever").SetActive(false);
  l.level.Run(1);
  EXPECT_TRUE(l.thawed());
  EXPECT_TRUE(l.follower().enabled());
}

// A trigger zone fires as the hero walks in, and walking through it again does nothing;
// a zone for enemies ignores the hero.
TEST(ActivateObject, ATriggerZoneFiresOnceForWhoItIsFor) {
  struct Case {
    const char* fields;
    bool fires;
  };
  for (const Case c :
       {Case{R"(, "ActivateOnEnter": true)", true}, Case{R"(, "ActivateOnEnemyEnter": true)", false}}) {
    LeverLevel l(c.fields, 3);
    l.level.Run(5);
    l.level.Steer(1);
    l.level.RunUntil([&] { return l.level.position().x > 3; }, 120);
    l.level.Steer(0);
    l.level.Run(2);
    EXPECT_EQ(l.lever().activated, c.fires) << c.fields;
    if (!c.fires) continue;
    EXPECT_TRUE(l.held());
    EXPECT_FALSE(l.level.Find("Lever").GetComponent<BoxCollider2D>()->enabled());
    l.level.RunSeconds(3.5);
    ASSERT_TRUE(l.thawed());
    l.level.Steer(-1);
    l.level.RunSeconds(0.5);
    l.level.Steer(1);
    l.level.RunSeconds(0.5);
    EXPECT_TRUE(l.thawed()) << "no second trip";
  }
}

// An enemy falling into a zone for enemies fires it, once, and its box goes off.
TEST(ActivateObject, AnEnemyWalkingInFiresAZoneForEnemies) {
  HeroLevel level(R"(
    { "name": "Zone", "position": [10, 0, 0],
      "components": [ { "type": "BoxCollider2D", "size": [2, 4], "offset": [0, 2], "isTrigger": true },
                      { "type": "ActivateObject", "ActivateOnEnemyEnter": true } ] },
    { "name": "Enemy", "tag": "Enemy", "position": [10, 6, 0],
      "components": [ { "type": "Rigidbody2D", "gravityScale": 1 }, { "type": "BoxCollider2D", "size": [0.8, 0.8] } ] })");
  level.Begin();
  auto& zone = *level.Find("Zone").GetComponent<ActivateObject>();
  EXPECT_FALSE(zone.activated);
  level.RunUntil([&] { return zone.activated; }, 120);
  EXPECT_TRUE(zone.activated);
  EXPECT_FALSE(level.Find("Zone").GetComponent<BoxCollider2D>()->enabled());
}

}  // namespace
}  // namespace fennec
