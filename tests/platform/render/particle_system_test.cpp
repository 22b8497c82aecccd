/*
 * Checks when a particle effect emits, how long its particles outlive that, and which calls reach
 * child effects. The tests share one two-level effect and step it in frames of 1/60 s, so 60
 * frames make up its duration and 30 its particle lifetime. Playing means still emitting, while
 * alive also covers particles left over after emission.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace fennec {
namespace {

// An explosion with a child spark effect, neither playing on its own.
struct Effect {
  explicit Effect(test::TestEngine& engine) {
    GameObject& root = engine->CreateObject("Explosion");
    GameObject& child = engine->CreateObject("Sparks", &root);
    // A component added to an active object wakes at once, so the root sleeps until playOnAwake is
    // off and the timings are set.
    root.SetActive(false);
    main = &root.AddComponent<ParticleSystem>();
    sparks = &child.AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {main, sparks}) {
      p->playOnAwake = false;
      p->loop = false;
      p->duration = 1;
      p->startLifetime = 0.5f;
    }
    root.SetActive(true);
  }
  ParticleSystem* main;
  ParticleSystem* sparks;
};

TEST(ParticleSystem, EmitsForItsDurationAndStaysAliveForTheLifetime) {
  test::TestEngine engine;
  Effect e(engine);
  engine.Run(1);
  e.main->Play(false);
  EXPECT_TRUE(e.main->isPlaying());
  EXPECT_FALSE(e.sparks->isPlaying());
  engine.Run(59);
  EXPECT_TRUE(e.main->isPlaying());
  engine.Run(1);  // 1 s: emission ends
  EXPECT_FALSE(e.main->isPlaying());
  EXPECT_TRUE(e.main->IsAlive());
  engine.Run(30);  // the last particles die 0.5 s later
  EXPECT_FALSE(e.main->IsAlive());

  // Time scale 0 holds the effect as it is.
  e.main->Play();
  engine->time().timeScale = 0;
  engine.Run(600);
  EXPECT_TRUE(e.main->isPlaying());
}

TEST(ParticleSystem, WithChildrenReachesTheDescendants) {
  test::TestEngine engine;
  Effect e(engine);
  engine.Run(1);
  e.main->Play();
  EXPECT_TRUE(e.sparks->isPlaying());
  engine.Run(10);
  e.main->Stop(false);
  EXPECT_FALSE(e.main->isPlaying());
  EXPECT_TRUE(e.sparks->isPlaying());
  engine.Run(30);
  // The main system stopped after 10 frames and its particles have had 30 more, 0.5 s, to die. The
  // sparks are at frame 40 of their 60.
  EXPECT_FALSE(e.main->IsAlive(false));
  EXPECT_TRUE(e.main->IsAlive()) << "the sparks still emit";
  e.main->Stop();
  e.main->Clear();
  EXPECT_FALSE(e.main->IsAlive());

  // An inactive descendant is not reached.
  e.sparks->gameObject().SetActive(false);
  e.main->Play();
  // playOnAwake is false, so waking the sparks does not start them and the check below sees only
  // what Play did.
  e.sparks->gameObject().SetActive(true);
  EXPECT_FALSE(e.sparks->isPlaying());
}

TEST(ParticleSystem, PlayingAgainDoesNotRestartAndDeactivationClears) {
  test::TestEngine engine;
  Effect e(engine);
  e.main->loop = true;
  engine.Run(1);
  e.main->Play(false);
  engine.Run(30);
  e.main->Play(false);
  // 30 frames make 0.5 s; a restart would have put the time back to 0.
  EXPECT_NEAR(e.main->playTime(), 0.5f, 1e-5f);
  engine.Run(60);
  EXPECT_TRUE(e.main->isPlaying()) << "a looping effect goes on";
  e.main->gameObject().SetActive(false);
  EXPECT_FALSE(e.main->IsAlive());
  e.main->playOnAwake = true;
  e.main->gameObject().SetActive(true);
  EXPECT_TRUE(e.main->isPlaying());
  // A start through playOnAwake stays with its own system, unlike Play(), which takes the children
  // along.
  EXPECT_FALSE(e.sparks->isPlaying());
}

}  // namespace
}  // namespace fennec
