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

// Each image fades on its own: a fade of one does not stop another's, and both call
// back (a death's cover and a dialog's may overlap).
TEST(CoverImage, FadesOfDifferentImagesRunSideBySide) {
  Covers c;
  int plain = 0;
  c.cover->Fade(CoverType::Plain, 1, 0.5f, [&] { ++plain; });
  c.engine.Run(6);
  c.cover->Fade(CoverType::Gradient, 0.75f, 0.25f, c.Count());
  c.cover->Fade(CoverType::GradientRed, 0.5f, 0.25f, {});
  c.engine.Run(40);
  EXPECT_EQ(c.images[0]->color.a, 1);
  EXPECT_EQ(c.images[1]->color.a, 0.75f);
  EXPECT_EQ(c.images[2]->color.a, 0.5f);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(c.done, 1);
}

// The controls come back with the last cover that clears, not with the first: from the
// start of a fade to 0 when every other image is clear or clearing, else they wait.
TEST(CoverImage, TheControlsComeBackOnlyWhenEveryCoverIsClear) {
  struct Case {
    const char* what;
    CoverType other;
    float otherAlpha;      // where the other cover is (or is going)
    bool otherFading;      // on its way there
    bool shownAfterClear;  // after Fade(Plain, 0)
  };
  const Case cases[] = {
      {"another cover up", CoverType::Gradient, 0.75f, false, false},
      {"another cover on its way up", CoverType::GradientRed, 0.5f, true, false},
      {"another cover on its way down", CoverType::Gradient, 0, true, true},
      {"the others clear", CoverType::Gradient, 0, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Covers c;
    c.cover->Fade(CoverType::Plain, 0.75f, 0.1f, {});
    c.engine.Run(10);
    c.images[static_cast<size_t>(k.other)]->color.a = k.otherFading ? 0.6f : k.otherAlpha;
    if (k.otherFading) c.cover->Fade(k.other, k.otherAlpha, 1, {});
    c.cover->Fade(CoverType::Plain, 0, 0.1f, {});
    EXPECT_EQ(c.controls->activeSelf(), k.shownAfterClear);
    EXPECT_EQ(c.cover->AnyCoverUp(), !k.shownAfterClear);
  }
  // The last cover to clear shows them.
  Covers c;
  c.cover->Fade(CoverType::Plain, 0.75f, 0, {});
  c.cover->Fade(CoverType::Gradient, 0.75f, 0, {});
  c.engine.Run(2);
  c.cover->Fade(CoverType::Gradient, 0, 0.1f, {});
  EXPECT_FALSE(c.controls->activeSelf());
  c.cover->Fade(CoverType::Plain, 0, 0.1f, {});
  EXPECT_TRUE(c.controls->activeSelf());
}

// A cover put to sleep mid-fade (the interface hidden by a cutscene) leaves the image
// where the fade was going, so that what it says of itself stays true.
TEST(CoverImage, AFadeCutShortBySleepEndsAtItsTarget) {
  Covers c;
  c.cover->Fade(CoverType::Plain, 1, 1, {});
  c.engine.Run(10);
  c.cover->gameObject().SetActive(false);
  EXPECT_EQ(c.images[0]->color.a, 1);
  EXPECT_TRUE(c.images[0]->raycastTarget);
  EXPECT_TRUE(c.cover->AnyCoverUp());
  c.cover->gameObject().SetActive(true);
  c.cover->Fade(CoverType::Plain, 0, 0.1f, c.Count());
  c.engine.Run(10);
  EXPECT_EQ(c.images[0]->color.a, 0);
  EXPECT_EQ(c.done, 1);
  EXPECT_TRUE(c.controls->activeSelf());
}

// The interface with its covers is kept across scene loads; each new scene brings its
// own camera and controls, which the cover takes up, hiding them if it is still up.
TEST(CoverImage, ANewSceneGivesTheCoverItsCameraAndControls) {
  test::TempDir content;
  test::WriteText(content.path(), "build.json", R"({"scenes": ["Menu", "Level"]})");
  test::WriteText(content.path(), "scenes/Menu.json", R"({"objects": [
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Covers", "components": [{"type": "CoverImage", "plainImage": "UI/Covers/Plain",
                                          "gradientImage": "UI/Covers/Gradient"}],
         "children": [
           {"name": "Plain", "components": [{"type": "Canvas"}, {"type": "Image", "color": [0, 0, 0, 0]}]},
           {"name": "Gradient", "components": [{"type": "Canvas"}, {"type": "Image", "color": [0, 0, 0, 0]}]}]}]}]})");
  test::WriteText(content.path(), "scenes/Level.json", R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "MobileControls", "components": [{"type": "Canvas"}]}]})");
  for (const bool coverUp : {false, true}) {
    SCOPED_TRACE(coverUp ? "the cover is up" : "the covers are clear");
    test::TestEngine engine(content.path());
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Menu"));
    engine->DontDestroyOnLoad(*engine->Find("UI"));
    CoverImage& cover = *engine->Find("UI/Covers")->GetComponent<CoverImage>();
    EXPECT_EQ(cover.mobileControls.get(), nullptr);
    if (coverUp) cover.Fade(CoverType::Plain, 1, 0, {});
    engine.Run(2);
    ASSERT_TRUE(engine->scenes().LoadScene("Level"));
    engine.Run(1);
    GameObject* camera = engine->Find("MainCamera");
    GameObject* controls = engine->FindIncludingInactive("MobileControls");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(cover.mobileControls.get(), controls);
    for (const char* image : {"UI/Covers/Plain", "UI/Covers/Gradient"})
      EXPECT_EQ(engine->Find(image)->GetComponent<Canvas>()->renderCamera.get(), camera) << image;
    EXPECT_EQ(controls->activeSelf(), !coverUp);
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
