#include "hero/fenech_attack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hero/fenech_attack2.h"
#include "hero/hero_level.h"
#include "hero/stand_ins.h"
#include "hero/weapon.h"
#include "mechanisms/destoyed_object.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"

namespace fennec {
namespace {

using test::HeroLevel;
using test::RecordingStats;

constexpr double kFrame = 1.0 / 60;

// A dummy in the hero's reach, with a second shape on a child; `x` 30 puts it far away.
std::string Dummy(float x = 1) {
  return R"({ "name": "Dummy", "tag": "Enemy", "layer": "Enemy", "position": [)" + std::to_string(x) +
         R"(, 0.6, 0],
      "components": [ { "type": "Rigidbody2D", "bodyType": "Kinematic" }, { "type": "BoxCollider2D", "size": [0.8, 4] },
                      { "type": "RecordingStats", "health": { "maxValue": 1000, "currentVal": 1000 } } ],
      "children": [ { "name": "Head", "position": [0, 0.75, 0],
                      "components": [ { "type": "CircleCollider2D", "radius": 0.3 } ] } ] })";
}

const std::vector<RecordingStats::Hit>& Hits(HeroLevel& level) {
  return level.Find("Dummy").GetComponent<RecordingStats>()->hits;
}

std::string State(HeroLevel& level) {
  return std::string(level.animator().GetCurrentAnimatorStateInfo(0).name);
}

ParticleSystem& Effect(HeroLevel& level, const std::string& child) {
  return *level.Find("Hero/Rig/" + child).GetComponent<ParticleSystem>();
}

float Delay(HeroLevel& level) {
  return level.Find("Hero/Rig/WeaponTrigger").GetComponent<Weapon>()->attackDelay1;
}

// A ground attack shows the sword with its sound, marks the hero attacking on the
// ground, strikes once "AttackDelay1" into the state (the dummy's two shapes make one
// hit) and puts everything back as it ends.
TEST(FenechAttack, TheGroundAttackStrikesOnceAtItsDelayAndEndsClean) {
  HeroLevel level(Dummy());
  level.Begin();
  FenechCharacterController& hero = level.controller();
  AudioSource& swordSound = *hero.weapon->GetComponent<AudioSource>();
  swordSound.clip.length = 1;
  level.Hold("Attack", true);
  level.Run(1);
  level.Hold("Attack", false);
  ASSERT_EQ(State(level), "Attack");
  EXPECT_TRUE(hero.attacking);
  EXPECT_TRUE(level.animator().GetBool("Attack1"));
  EXPECT_TRUE(level.animator().GetBool("IsAttackingOnGround"));
  EXPECT_EQ(hero.weapon->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_TRUE(swordSound.isPlaying());
  EXPECT_GE(swordSound.volume, 0.8f);
  EXPECT_LE(swordSound.volume, 1.0f);
  EXPECT_GE(swordSound.pitch, 0.5f);
  EXPECT_LE(swordSound.pitch, 1.5f);

  const int frames = level.RunUntil([&] { return !Hits(level).empty(); });
  EXPECT_NEAR(frames * kFrame, Delay(level), 1e-9);
  ASSERT_GE(level.RunUntil([&] { return State(level) != "Attack"; }), 0);
  EXPECT_EQ(Hits(level).size(), 1u);
  EXPECT_FALSE(hero.attacking);
  EXPECT_FALSE(hero.canfly);
  EXPECT_FALSE(level.animator().GetBool("Attack1"));
  EXPECT_FALSE(level.animator().GetBool("IsAttackingOnGround"));
  EXPECT_EQ(hero.weapon->transform().localScale(), Vector3(0, 0, 0));
}

// Attack held through three attacks: ComboPoints alternates 1, 0, 1, and with it the
// ground attack state and its slash; each strike lands.
TEST(FenechAttack, AHeldAttackAlternatesTheTwoGroundAttacksAndTheirSlashes) {
  HeroLevel level(Dummy());
  level.Begin();
  struct Seen {
    std::string state;
    float combo;
    bool slash, slash2;
  };
  std::vector<Seen> seen;
  level.Hold("Attack", true);
  std::string last = State(level);
  for (int frame = 0; frame < 300 && seen.size() < 3; ++frame) {
    if (last != "Attack" && last != "Attack2") {
      Effect(level, "slash").Stop();
      Effect(level, "slash2").Stop();
    }
    level.Run(1);
    const std::string now = State(level);
    if (now != last && (now == "Attack" || now == "Attack2"))
      seen.push_back({now, level.controller().ComboPoints, Effect(level, "slash").isPlaying(),
                      Effect(level, "slash2").isPlaying()});
    last = now;
  }
  level.Hold("Attack", false);
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    const bool odd = i % 2 == 0;
    EXPECT_EQ(seen[i].state, odd ? "Attack" : "Attack2");
    EXPECT_EQ(seen[i].combo, odd ? 1 : 0);
    EXPECT_EQ(seen[i].slash, odd);
    EXPECT_EQ(seen[i].slash2, !odd);
  }
  ASSERT_GE(level.RunUntil([&] { return !level.controller().attacking; }), 0);
  EXPECT_EQ(Hits(level).size(), 3u);
}

// Puts the hero in the air attack: a jump, then the attack once it has left the ground.
void StartAirAttack(HeroLevel& level) {
  level.PressJump();
  level.Run(2);
  level.ReleaseJump();
  ASSERT_GE(level.RunUntil([&] { return !level.animator().GetBool("Ground"); }), 0);
  level.Hold("Attack", true);
  level.Run(1);
  level.Hold("Attack", false);
  ASSERT_EQ(State(level), "AirAttack");
  EXPECT_TRUE(level.animator().GetBool("AttackInAir"));
  EXPECT_TRUE(level.controller().attacking);
}

// The frames into the air attack state (1 = the first update after it began) at which it
// strikes when nothing is hit: from its delay until 80 % of the state (a frame that
// lands on 80 % is past it).
std::vector<int> AirWindow(HeroLevel& level) {
  const float length = level.animator().GetCurrentAnimatorStateInfo(0).length;
  std::vector<int> frames;
  for (int k = 1; k * kFrame < length; ++k) {
    const bool delayed = k * kFrame + FenechAttack::kTimeSlack >= Delay(level);
    if (delayed && k * kFrame / length + FenechAttack2::kWindowSlack < FenechAttack2::kWindowEnd)
      frames.push_back(k);
  }
  return frames;
}

// Missing, the air attack strikes on every update of its window: a breakable that takes
// many hits, in reach throughout, loses one on each.
TEST(FenechAttack2, AMissStrikesOnEveryUpdateOfTheWindow) {
  HeroLevel level(R"({ "name": "Column", "tag": "Destroyable", "position": [1, 1.5, 0],
      "components": [ { "type": "BoxCollider2D", "size": [0.4, 4] },
                      { "type": "DestoyedObject", "Multiple": true, "count": 100 } ] })");
  level.Begin();
  StartAirAttack(level);
  const std::vector<int> window = AirWindow(level);
  ASSERT_FALSE(window.empty());
  auto& column = *level.Find("Column").GetComponent<DestoyedObject>();
  for (int k = 1; State(level) == "AirAttack"; ++k) {
    const int before = column.count;
    level.Run(1);
    const bool inWindow = std::find(window.begin(), window.end(), k) != window.end();
    EXPECT_EQ(before - column.count, inWindow ? 1 : 0) << "frame " << k << " of the state";
  }
  EXPECT_EQ(100 - column.count, static_cast<int>(window.size()));
  EXPECT_FALSE(level.animator().GetBool("AttackInAir"));
  EXPECT_FALSE(level.controller().attacking);
}

// A dummy that comes into reach before or inside the window is hit once, at the first
// update of the window it is there for; one that comes after 80 % of the state is not.
TEST(FenechAttack2, AHitEndsTheStrikesAndNothingLandsAfterTheWindow) {
  struct Case {
    const char* when;
    int arrives;  // frame of the state the dummy is there from; 0: before the attack
    bool hit;
  };
  const Case cases[] = {{"before", 0, true}, {"inside", 20, true}, {"after", 25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    HeroLevel level(Dummy(c.arrives == 0 ? 1 : 30));
    level.Begin();
    StartAirAttack(level);
    const std::vector<int> window = AirWindow(level);
    ASSERT_EQ(window.back(), 23) << "the cases are laid out for a window ending at frame 23";
    int hitAt = -1;
    for (int k = 1; State(level) == "AirAttack"; ++k) {
      if (k == c.arrives) {
        GameObject& dummy = level.Find("Dummy");
        dummy.transform().SetPosition({level.position().x + 1, dummy.transform().position().y, 0});
      }
      level.Run(1);
      if (hitAt < 0 && !Hits(level).empty()) hitAt = k;
    }
    EXPECT_EQ(Hits(level).size(), c.hit ? 1u : 0u);
    if (c.hit) {
      EXPECT_EQ(hitAt, std::max(c.arrives, window.front()));
    }
  }
}

// The magic attack state marks the hero attacking while it lasts.
TEST(FenechMagicAttack, TheHeroAttacksWhileItCasts) {
  HeroLevel level;
  level.Begin();
  level.animator().SetTrigger("MagicAttack");
  level.Run(1);
  ASSERT_EQ(State(level), "MagicAttack");
  EXPECT_TRUE(level.controller().attacking);
  ASSERT_GE(level.RunUntil([&] { return State(level) != "MagicAttack"; }), 0);
  EXPECT_FALSE(level.controller().attacking);
}

}  // namespace
}  // namespace fennec
