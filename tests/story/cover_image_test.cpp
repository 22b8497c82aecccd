#include "story/cover_image.h"

#include <gtest/gtest.h>

#include "platform/input/virtual_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A cover with its three images and on-screen controls to hide.
struct Covers {
  Covers() {
    GameObject& root = engine->CreateObject("Covers");
    root.AddComponent<Canvas>();
    for (const char* name : {"Plain", "Gradient", "GradientRed"}) {
      Image& image = engine->CreateObject(name, &root).AddComponent<Image>();
      image.color = {0, 0, 0, 0};
      image.raycastTarget = false;
      images.push_back(&image);
    }
    controls = &engine->CreateObject("MobileControls");
    cover = &root.AddComponent<CoverImage>();
    cover->plainImage = images[0];
    cover->gradientImage = images[1];
    cover->gradientRedImage = images[2];
    cover->mobileControls = controls;
  }
  std::function<void()> Count() {
    return [this] { ++done; };
  }
  test::TestEngine engine;
  std::vector<Image*> images;
  GameObject* controls;
  CoverImage* cover;
  int done = 0;
};

TEST(CoverImage, FadesOnRealTimeAndCallsBackWhenDone) {
  Covers c;
  c.engine->time().timeScale = 0;  // a stopped game: the fade still runs
  c.cover->Fade(CoverType::Gradient, 0.8f, 0.5f, c.Count());
  EXPECT_FALSE(c.controls->activeSelf()) << "hidden from the start of the fade";
  c.engine.Run(15);
  EXPECT_NEAR(c.images[1]->color.a, 0.4f, 0.03f);
  EXPECT_EQ(c.done, 0);
  EXPECT_FALSE(c.images[1]->raycastTarget);
  c.engine.Run(16);
  EXPECT_EQ(c.images[1]->color.a, 0.8f);
  EXPECT_TRUE(c.images[1]->raycastTarget) << "a cover that is up blocks touches";
  EXPECT_EQ(c.done, 1);
  EXPECT_EQ(c.images[0]->color.a, 0) << "only the chosen image";
  c.engine.Run(10);
  EXPECT_EQ(c.done, 1);
}

// A second fade stops the first, whose callback never comes; fading to 0 shows the
// controls again and lets touches through.
TEST(CoverImage, ANewFadeStopsTheOneInProgress) {
  Covers c;
  int first = 0;
  c.cover->Fade(CoverType::Gradient, 0.75f, 0.5f, [&] { ++first; });
  c.engine.Run(12);
  c.cover->Fade(CoverType::Gradient, 0, 0.5f, c.Count());
  EXPECT_TRUE(c.controls->activeSelf());
  c.engine.Run(40);
  EXPECT_EQ(c.images[1]->color.a, 0);
  EXPECT_FALSE(c.images[1]->raycastTarget);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(c.done, 1);
}

TEST(CoverImage, HidingTheControlsLetsGoOfWhatTheyHeld) {
  Covers c;
  auto& input = *c.engine->system<VirtualInput>();
  input.PressButton("Jump");
  input.SetAxis("Horizontal", 1);
  c.engine.Run(1);
  c.cover->Fade(CoverType::Plain, 0.5f, 0.25f, {});
  c.engine.Run(1);
  EXPECT_FALSE(input.VirtualButton("Jump"));
  EXPECT_EQ(input.VirtualAxis("Horizontal"), 0);
}

// A fade with nothing to fade, a cover asleep, or one of no time ends at once or on the
// next frame, and still calls back.
TEST(CoverImage, AFadeThatCannotRunStillCallsBack) {
  {
    Covers c;
    c.cover->gradientRedImage = nullptr;
    c.cover->Fade(CoverType::GradientRed, 1, 1, c.Count());
    EXPECT_EQ(c.done, 1) << "no image: at once";
  }
  {
    Covers c;
    c.cover->gameObject().SetActive(false);
    c.cover->Fade(CoverType::Plain, 1, 1, c.Count());
    EXPECT_EQ(c.done, 1) << "asleep: at once";
    EXPECT_EQ(c.images[0]->color.a, 1);
  }
  {
    Covers c;
    c.cover->Fade(CoverType::Plain, 1, 0, c.Count());
    EXPECT_EQ(c.done, 0);
    c.engine.Run(1);
    EXPECT_EQ(c.done, 1) << "no time: the next frame";
    EXPECT_EQ(c.images[0]->color.a, 1);
  }
}

TEST(CoverImage, TheFirstCoverIsTheCurrentOne) {
  Covers c;
  EXPECT_EQ(CoverImage::Current.get(), c.cover);
  GameObject& other = c.engine->CreateObject("Other");
  other.AddComponent<CoverImage>();
  EXPECT_EQ(CoverImage::Current.get(), c.cover);
}

}  // namespace
}  // namespace fennec
