/*
 * Sends pointer input to overlapping buttons and checks which object takes it, by reading the
 * probe's counters after a tap or by calling Raycast directly. A hit goes to the topmost target
 * under the point, and a button above that target in the hierarchy takes the click, which is how a
 * label's hit presses its button. Groups, canvases, scale and the active state change what counts
 * as a target; being interactable only decides whether the button reacts. The screen is 1280 x 720
 * unless a test resizes it, so (640, 360) is the centre.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// Two buttons of the same size at the centre of the screen, Front drawn over Back;
// Front adds 10 to the probe, Back 1.
constexpr const char* kOverlapping = R"({"objects": [
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Probe:UiProbe", "method": "Add", "argument": 1}]}]},
    {"name": "Holder", "children": [
      {"name": "Front", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Probe:UiProbe", "method": "Add", "argument": 10}]}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "OK"}]}]}]}
  ]}
]})";

class EventSystemTest : public ::testing::Test {
 public:
  // Public because the case lambdas reach it through a reference to this base class, which a
  // test's derived class may not do with protected members. The path must name an existing object,
  // active or not.
  GameObject& Object(const char* path) { return *engine->FindIncludingInactive(path); }

 protected:
  // Loads the scene and finds its probe. The table test calls this again for each case, so the
  // probe has to be looked up after every load.
  void SetUp() override {
    ASSERT_TRUE(test::LoadSceneText(*engine, kOverlapping).empty());
    probe = engine->Find("Probe")->GetComponent<test::UiProbe>();
  }
  test::TestEngine engine;
  test::UiProbe* probe = nullptr;
};

TEST_F(EventSystemTest, ClickGoesToTheTopMostTargetThatWillTakeIt) {
  struct Case {
    const char* name;
    std::function<void(EventSystemTest&)> change;
    // The two amounts differ so that the total names the button; 11 would mean that both were
    // clicked.
    int total;  // 10: Front took the click, 1: it passed to Back, 0: nobody took it
  };
  const Case cases[] = {
      {"front on top", [](auto&) {}, 10},
      {"front's group lets pointers through",
       [](auto& t) { t.Object("Canvas/Holder").template AddComponent<CanvasGroup>().blocksRaycasts = false; },
       1},
      {"a disabled group has no say",
       [](auto& t) {
         // t has a deduced type, so the word template is needed for the compiler to read the angle
         // bracket as a template argument. The group would let pointers through, but once disabled
         // it no longer counts and Front takes the click.
         auto& g = t.Object("Canvas/Holder").template AddComponent<CanvasGroup>();
         g.blocksRaycasts = false;
         g.SetEnabled(false);
       },
       10},
      {"front not interactable still blocks",
       [](auto& t) { t.Object("Canvas/Holder/Front").template GetComponent<Button>()->interactable = false; },
       0},
      {"front's group not interactable",
       [](auto& t) { t.Object("Canvas/Holder").template AddComponent<CanvasGroup>().interactable = false; },
       0},
      {"front scaled to zero",
       [](auto& t) {
         // With no area left, Front cannot be under the pointer, so the click reaches Back.
         t.Object("Canvas/Holder/Front").transform().SetLocalScale({0, 0, 1});
       },
       1},
      {"front's own canvas off",
       [](auto& t) { t.Object("Canvas/Holder").template AddComponent<Canvas>().SetEnabled(false); }, 1},
      {"the whole canvas off",
       [](auto& t) { t.Object("Canvas").template GetComponent<Canvas>()->SetEnabled(false); }, 0},
      {"front inactive", [](auto& t) { t.Object("Canvas/Holder/Front").SetActive(false); }, 1},
      {"front's image not a target, its label still is",
       [](auto& t) { t.Object("Canvas/Holder/Front").template GetComponent<Image>()->raycastTarget = false; },
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a fresh scene; otherwise the groups and switches of earlier cases
    // would pile up and the totals would add together.
    SetUp();
    c.change(*this);
    test::Tap(*engine, 640, 360);
    EXPECT_EQ(probe->total, c.total);
  }
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverTheSameButton) {
  GameObject& back = Object("Canvas/Back");
  // Front covers x 540 to 740 and Back now 840 to 1040, so each pointer position below lies over
  // one button at most.
  back.GetComponent<RectTransform>()->anchoredPosition = {300, 0};  // back now at x 940 on screen
  test::QueuePointer(*engine, InputEvent::Kind::TouchBegin, 0, 640, 360);
  engine.Run(1);
  test::QueuePointer(*engine, InputEvent::Kind::TouchEnd, 0, 940, 360);  // released over Back
  engine.Run(1);
  // Neither button counts: Front was pressed but not released on, Back was released on but not
  // pressed.
  EXPECT_EQ(probe->total, 0);

  test::QueuePointer(*engine, InputEvent::Kind::TouchBegin, 0, 640, 360);
  test::QueuePointer(*engine, InputEvent::Kind::TouchMove, 0, 940, 360);
  test::QueuePointer(*engine, InputEvent::Kind::TouchEnd, 0, 660, 365);  // back over Front
  // Press, move and release arrive in one frame and are handled in order. Leaving the button on
  // the way does not spoil the click, as the release lies within Front again.
  engine.Run(1);
  EXPECT_EQ(probe->total, 10);
}

TEST_F(EventSystemTest, MouseClicksLikeATouchAndPressingSelects) {
  auto* events = engine->system<EventSystem>();
  ASSERT_NE(events, nullptr);
  test::QueuePointer(*engine, InputEvent::Kind::MouseDown, 0, 640, 360);
  engine.Run(1);
  // Selection comes with the press, before any release. The label is the topmost hit, yet the
  // selected object is Front, which holds the button.
  EXPECT_EQ(events->currentSelectedGameObject(), &Object("Canvas/Holder/Front"));
  test::QueuePointer(*engine, InputEvent::Kind::MouseUp, 0, 640, 360);
  engine.Run(1);
  EXPECT_EQ(probe->total, 10);
  // The right button does not click.
  test::QueuePointer(*engine, InputEvent::Kind::MouseDown, 1, 640, 360);
  test::QueuePointer(*engine, InputEvent::Kind::MouseUp, 1, 640, 360);
  engine.Run(1);
  EXPECT_EQ(probe->total, 10);
}

TEST_F(EventSystemTest, ACentredWidgetIsHitAtTheScreenCentreOnEveryScreen) {
  struct Screen {
    int w, h;
  };
  for (Screen s :
       {Screen{1280, 720}, Screen{1920, 1080}, Screen{800, 600}, Screen{2400, 1080}, Screen{720, 1280}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    engine->screen().width = s.w;
    engine->screen().height = s.h;
    auto* events = engine->system<EventSystem>();
    // Pixels for each canvas unit. On 1920 x 1080 this is 1.5, so the button reaches 150 pixels to
    // either side: 99 units land at 148.5, inside, and 101 at 151.5, outside.
    const float scale = Object("Canvas").GetComponent<Canvas>()->scaleFactor(engine->screen());
    const float cx = static_cast<float>(s.w) / 2, cy = static_cast<float>(s.h) / 2;
    // The label has no RectTransform and so fills its button; as a child it lies over the button's
    // image and is hit first.
    EXPECT_EQ(events->Raycast({cx, cy}).object, &Object("Canvas/Holder/Front/Label"));
    // Just inside and just outside the 200 x 100 canvas units of the button.
    EXPECT_NE(events->Raycast({cx + 99 * scale, cy + 49 * scale}).object, nullptr);
    // Back has the same size and place as Front, so a point outside one misses both and nothing is
    // hit.
    EXPECT_EQ(events->Raycast({cx + 101 * scale, cy}).object, nullptr);
    EXPECT_EQ(events->Raycast({cx, cy - 51 * scale}).object, nullptr);
  }
}

TEST_F(EventSystemTest, LaterRootCanvasesAndHigherSortingOrdersLieOnTop) {
  GameObject& over = engine->CreateObject("Over");
  over.AddComponent<Canvas>();
  GameObject& cover = engine->CreateObject("Cover", &over);
  cover.AddComponent<Image>();  // fills the whole screen
  auto* events = engine->system<EventSystem>();
  EXPECT_EQ(events->Raycast({640, 360}).object, &cover);
  // Takes effect on the next Raycast without a frame in between. At equal orders the canvas made
  // later lies on top; a lower order puts it underneath.
  over.GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(events->Raycast({640, 360}).object, &Object("Canvas/Holder/Front/Label"));
  test::Tap(*engine, 10, 10);  // the cover elsewhere takes taps, and nothing breaks
  over.GetComponent<Canvas>()->sortingOrder = 1;
  // The cover has no button, but its image still takes the tap, so nothing reaches the buttons
  // below it.
  test::Tap(*engine, 640, 360);
  EXPECT_EQ(probe->total, 0);
}

TEST(EventSystem, AWorldSpaceCanvasTakesNoPointerHits) {
  // A button that covers the whole screen on an overlay canvas, and the same in the world.
  for (const char* mode : {"ScreenSpaceOverlay", "WorldSpace"}) {
    SCOPED_TRACE(mode);
    test::TestEngine engine;
    // The mode is pasted into the scene text, so both rounds differ in that one value. The overlay
    // round must count a hit, which proves that the button works and that the zero in the world
    // round comes from the mode.
    ASSERT_TRUE(test::LoadSceneText(*engine, std::string(R"({"objects": [
        {"name": "Probe", "components": [{"type": "UiProbe"}]},
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": ")") +
                                                 mode + R"("}], "children": [
          {"name": "Cover", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [4000, 4000]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Probe:UiProbe", "method": "Hit"}]}]}]}]})")
                    .empty());
    test::Tap(*engine, 640, 360);
    EXPECT_EQ(engine->Find("Probe")->GetComponent<test::UiProbe>()->hits,
              std::string(mode) == "WorldSpace" ? 0 : 1);
  }
}

}  // namespace
}  // namespace fennec
