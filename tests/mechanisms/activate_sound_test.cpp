/*
 * Checks two components that react to how near the hero is, one by distance and one by a trigger
 * area. Each test builds a small level from JSON and starts it with Begin. It then moves the
 * object or steers the hero, and runs a frame or two so the component can respond before its state
 * is read.
 */
#include "mechanisms/activate_sound.h"

#include <gtest/gtest.h>

#include "hero/hero_level.h"
#include "mechanisms/just_do_it.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"

namespace fennec {
namespace {

using test::HeroLevel;

// Its animator and sound run only while the hero is within sight range.
TEST(ActivateSound, RunsOnlyNearTheHero) {
  HeroLevel level(R"(
    { "name": "Mill", "position": [8, 1, 0],
      "components": [ { "type": "Animator", "controller": "Target" }, { "type": "AudioSource" },
                      { "type": "ActivateSound", "sightRange": 5 } ] })");
  level.Begin();
  GameObject& mill = level.Find("Mill");
  EXPECT_FALSE(mill.GetComponent<Animator>()->enabled());
  EXPECT_FALSE(mill.GetComponent<AudioSource>()->enabled());
  // Brings the mill from x = 8 to x = 4, inside the sightRange of 5, and one frame is enough for
  // it to switch on.
  mill.transform().SetPosition({4, 1, 0});
  level.Run(1);
  EXPECT_TRUE(mill.GetComponent<Animator>()->enabled());
  EXPECT_TRUE(mill.GetComponent<AudioSource>()->enabled());
}

// The hint sparkles while the hero stands in the switch's area, and stops as it leaves.
TEST(JustDoIt, SparklesWhileTheHeroIsAtTheSwitch) {
  HeroLevel level(R"(
    { "name": "Switch", "position": [3, 0, 0],
      "components": [ { "type": "BoxCollider2D", "size": [1, 2], "offset": [0, 1], "isTrigger": true },
                      { "type": "JustDoIt" } ],
      "children": [ { "name": "just_do_it", "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] } ] })");
  level.Begin();
  auto& sparkles = *level.Find("Switch/just_do_it").GetComponent<ParticleSystem>();
  EXPECT_EQ(level.Find("Switch").GetComponent<JustDoIt>()->doItParticle.get(), &sparkles);
  EXPECT_FALSE(sparkles.isPlaying());
  level.Steer(1);
  // The area is 1 wide around x = 3, so it spans 2.5 to 3.5 and a hero just past 3 is inside it.
  level.RunUntil([&] { return level.position().x > 3; }, 120);
  level.Steer(0);
  level.Run(2);
  EXPECT_TRUE(sparkles.isPlaying());
  level.Steer(-1);
  level.RunUntil([&] { return level.position().x < 0; }, 120);
  level.Steer(0);
  level.Run(2);
  EXPECT_FALSE(sparkles.isPlaying());
}

}  // namespace
}  // namespace fennec
