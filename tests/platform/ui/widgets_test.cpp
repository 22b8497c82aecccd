/*
 * Exercises the Slider and Toggle widgets through simulated pointers and direct setter calls. The
 * fixture loads one scene and keeps pointers to both widgets and to a UiProbe, which their
 * onValueChanged bindings write to. The tests compare three things that must agree or deliberately
 * differ: the widget's value, the graphic that displays it, and what the probe was told.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// A slider 400 units wide at the centre (screen x 440 to 840) and a toggle at the top left.
constexpr const char* kWidgets = R"({"objects": [
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image"},
      {"type": "Slider", "value": 0.5, "minValue": 0, "maxValue": 1, "fill": "Canvas/Volume/Fill",
       "onValueChanged": [{"target": "Probe:UiProbe", "method": "Level"}]}],
     "children": [{"name": "Fill", "components": [{"type": "Image", "raycastTarget": false}]}]},
    {"name": "Check", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [50, 50]},
      {"type": "Image"}, {"type": "Toggle", "graphic": "Canvas/Check/Mark",
       "onValueChanged": [{"target": "Probe:UiProbe", "method": "Flag"}]}],
     "children": [{"name": "Mark", "components": [{"type": "Image", "raycastTarget": false}]}]}]}
]})";

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::LoadSceneText(*engine, kWidgets).empty());
    probe = engine->Find("Probe")->GetComponent<test::UiProbe>();
    slider = engine->Find("Canvas/Volume")->GetComponent<Slider>();
    toggle = engine->Find("Canvas/Check")->GetComponent<Toggle>();
  }
  test::TestEngine engine;
  // These three point into the scene loaded by SetUp and are not owned here; they are null until
  // then.
  test::UiProbe* probe = nullptr;
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
};

TEST_F(WidgetsTest, SliderFollowsThePointerAlongItsWidthAndReportsChanges) {
  EXPECT_FLOAT_EQ(slider->fill->fillAmount, 0.5f);  // level data sets the value quietly
  // The probe still holds its untouched -1; a notification during loading would have made it 0.5.
  EXPECT_FLOAT_EQ(probe->level, -1);
  // The slider starts at x 440 and is 400 wide: (540 - 440) / 400 = 0.25.
  test::QueuePointer(*engine, InputEvent::Kind::TouchBegin, 0, 540, 360);  // a quarter in
  engine.Run(1);
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(probe->level, 0.25f);
  // The finger that began on the slider keeps driving it from outside. (1200 - 440) / 400 is 1.9,
  // which is limited to maxValue.
  test::QueuePointer(*engine, InputEvent::Kind::TouchMove, 0, 1200, 100);  // past the end, off the slider
  engine.Run(1);
  EXPECT_FLOAT_EQ(slider->value, 1);
  EXPECT_FLOAT_EQ(slider->fill->fillAmount, 1);
  test::QueuePointer(*engine, InputEvent::Kind::TouchEnd, 0, 1200, 100);
  engine.Run(1);

  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(1);  // no change: no report
  // Limited to minValue, so listeners hear 0 and not -3.
  slider->SetValue(-3);
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // With the new maximum of 10, 6.6 is in range and is rounded to 7. Changing maxValue and
  // wholeNumbers directly reported nothing, so seen holds just 0 and 7.
  slider->SetValue(6.6f);
  EXPECT_EQ(seen, (std::vector<float>{0, 7}));
  slider->interactable = false;
  // The right end would mean 10, but a slider that is not interactable keeps its 7.
  test::Tap(*engine, 840, 360);
  EXPECT_FLOAT_EQ(slider->value, 7);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsMarkWhileOn) {
  Image* mark = engine->Find("Canvas/Check/Mark")->GetComponent<Image>();
  // The mark is shown and hidden through the Image's enabled state, already matched to the toggle
  // when the scene loads.
  EXPECT_FALSE(mark->enabled());
  test::Tap(*engine, 20, 20);  // screen top left
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(probe->flag);
  EXPECT_TRUE(mark->enabled());
  toggle->SetIsOnWithoutNotify(false);
  // The toggle is off now, but the probe was not told and keeps the earlier true.
  EXPECT_TRUE(probe->flag);
  toggle->SetIsOn(true);
  // Setting the same state again does not flip it: the toggle stays on, so the tap below turns it
  // off.
  toggle->SetIsOn(true);
  test::Tap(*engine, 20, 20);
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(probe->flag);
  EXPECT_FALSE(mark->enabled());
}

}  // namespace
}  // namespace fennec
