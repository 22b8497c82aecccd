#include "story/fade_in_out_object.h"

#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

constexpr double kDt = 1.0 / 64;

// A crystal: two sprites, one half see-through, the other opaque.
struct Crystal {
  Crystal() {
    root = &engine->CreateObject("Crystal");
    glass = &root->AddComponent<SpriteRenderer>();
    glass->material.color = {0.2f, 0.6f, 1, 0.5f};
    shine = &engine->CreateObject("Shine", root).AddComponent<SpriteRenderer>();
    shine->material.color = {1, 1, 1, 1};
    fader = &root->AddComponent<FadeInOutObject>();
    fader->fadeTime = 0.5f;
  }
  float Alpha(const SpriteRenderer* r) const { return r->material.GetColor("_Color").a; }
  test::TestEngine engine;
  GameObject* root;
  SpriteRenderer* glass;
  SpriteRenderer* shine;
  FadeInOutObject* fader;
};

// A fade-out takes every renderer down from the most opaque one, on real time, and
// switches them off at its end; a fade-in brings each back to what it was, never beyond.
TEST(FadeInOutObject, FadesEveryRendererAndNeverBeyondItsOwnColour) {
  Crystal c;
  c.engine->time().timeScale = 0;
  c.engine.Run(1, kDt);
  c.fader->FadeOut();  // its first step comes with the call, by this frame's time
  EXPECT_NEAR(c.Alpha(c.shine), 1 - 1.0f / 32, 1e-5f);
  EXPECT_EQ(c.Alpha(c.glass), 0.5f) << "its own alpha until the fade is below it";
  c.engine.Run(19, kDt);
  EXPECT_NEAR(c.Alpha(c.shine), 1 - 20.0f / 32, 1e-5f);
  EXPECT_NEAR(c.Alpha(c.glass), 1 - 20.0f / 32, 1e-5f);
  EXPECT_TRUE(c.glass->enabled());
  c.engine.Run(20, kDt);
  EXPECT_EQ(c.Alpha(c.shine), 0);
  EXPECT_FALSE(c.shine->enabled());
  EXPECT_FALSE(c.glass->enabled());

  c.fader->FadeIn();
  EXPECT_TRUE(c.shine->enabled()) << "switched on to fade in";
  c.engine.Run(40, kDt);
  EXPECT_EQ(c.Alpha(c.shine), 1);
  EXPECT_EQ(c.Alpha(c.glass), 0.5f);
  const Color glass = c.glass->material.GetColor("_Color");
  EXPECT_EQ(glass.r, 0.2f);
  EXPECT_EQ(glass.b, 1);
}

// FadeOut(0) is a fade-out all the same (no sign to carry it), and a fade of no time
// or less is over on the next frame, in either direction.
TEST(FadeInOutObject, AFadeOfNoTimeGoesItsWayByTheNextFrame) {
  struct Case {
    float seconds;
    bool out;
  };
  for (const Case k : {Case{0, true}, Case{-0.0f, true}, Case{-1, true}, Case{0, false}, Case{-2, false}}) {
    SCOPED_TRACE(::testing::Message() << (k.out ? "out " : "in ") << k.seconds);
    Crystal c;
    if (!k.out) {
      c.fader->FadeOut(0);
      c.engine.Run(2, kDt);
    }
    if (k.out)
      c.fader->FadeOut(k.seconds);
    else
      c.fader->FadeIn(k.seconds);
    c.engine.Run(1, kDt);
    EXPECT_EQ(c.Alpha(c.shine), k.out ? 0 : 1);
    EXPECT_EQ(c.Alpha(c.glass), k.out ? 0 : 0.5f);
    EXPECT_EQ(c.shine->enabled(), !k.out);
  }
}

// Fading in on start begins from transparent even where the scene made the sprites
// opaque, after the delay in game time.
TEST(FadeInOutObject, AFadeInOnStartBeginsTransparentAfterItsDelay) {
  Crystal c;
  c.fader->fadeDelay = 0.25f;
  c.fader->fadeInOnStart = true;
  c.engine.Run(16, kDt);  // the delay is not over
  EXPECT_EQ(c.Alpha(c.shine), 1);
  c.engine.Run(1, kDt);
  EXPECT_LT(c.Alpha(c.shine), 0.1f);
  EXPECT_LT(c.Alpha(c.glass), 0.1f);
  c.engine.Run(40, kDt);
  EXPECT_EQ(c.Alpha(c.shine), 1);
  EXPECT_EQ(c.Alpha(c.glass), 0.5f);
}

// A renderer that joins after the first fade is remembered as it was then, and one
// that is gone mid-fade is left out.
TEST(FadeInOutObject, RenderersThatComeOrGoBetweenFades) {
  Crystal c;
  c.fader->FadeOut(0.25f);
  c.engine.Run(20, kDt);
  auto& spark = c.engine->CreateObject("Spark", c.root).AddComponent<SpriteRenderer>();
  spark.material.color = {1, 1, 0, 0.8f};
  c.fader->FadeIn(0.25f);
  c.engine.Run(4, kDt);
  c.engine->Destroy(&c.shine->gameObject());
  c.engine.Run(30, kDt);
  EXPECT_EQ(spark.material.GetColor("_Color").a, 0.8f);
  EXPECT_EQ(c.Alpha(c.glass), 0.5f);
}

}  // namespace
}  // namespace fennec
