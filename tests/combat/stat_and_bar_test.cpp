/*
 * Checks the clamping, saving and restoring of a Stat, and how a BarScript turns a value and its
 * maximum into a fill, a number and a width. A Stat passes its values to the bar at once, but the
 * images and the width change as frames run, so the bar tests set values first and then call Run.
 * Where a change is gradual they check bounds soon after it starts and the settled value later.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/bar_script.h"
#include "combat/stat.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A bar on a canvas: a fill image, optionally a trail child, a number and a rectangle.
struct BarFixture {
  // Members are built in the order they are declared: the engine must come first because the
  // objects below are created from it, and each child needs its parent's reference ready.
  test::TestEngine engine;
  GameObject& canvas = engine->CreateObject("UI");
  GameObject& object = engine->CreateObject("HealthBar", &canvas);
  BarScript& bar = object.AddComponent<BarScript>();
  Image& fill = engine->CreateObject("Content", &object).AddComponent<Image>();
  RectTransform& rect = object.AddComponent<RectTransform>();

  BarFixture() {
    canvas.AddComponent<Canvas>();
    bar.content = &fill;
    bar.lerpSpeed = 5;
    fill.fillAmount = 1;
  }
  Image& AddChildImage(const char* name) {
    Image& i = engine->CreateObject(name, &object).AddComponent<Image>();
    i.fillAmount = 1;
    return i;
  }
};

TEST(Stat, WritesClampButANewMaximumDoesNotReclamp) {
  Stat s;
  s.maxValue = 100;
  // Below 0, above the maximum, in range, and not a number: the last is stored as 0, so it cannot
  // spread into later arithmetic.
  const std::pair<float, float> writes[] = {{-5, 0}, {150, 100}, {37.5f, 37.5f}, {NAN, 0}};
  for (auto [in, stored] : writes) {
    s.SetCurrentVal(in);
    EXPECT_EQ(s.CurrentVal(), stored) << in;
  }
  s.SetCurrentVal(80);
  s.SetMaxValue(50);
  EXPECT_EQ(s.CurrentVal(), 80);  // until the next write
  s.SetCurrentVal(s.CurrentVal());
  EXPECT_EQ(s.CurrentVal(), 50);
  s.Save();
  s.SetCurrentVal(10);
  s.Restore();
  EXPECT_EQ(s.CurrentVal(), 50);
  s.SetCurrentVal(1);
  s.RestoreMaximum();
  EXPECT_EQ(s.CurrentVal(), 50);
}

TEST(Stat, MirrorsOntoItsBarAndTheNumberOnlyWhereTheLabelHoldsText) {
  BarFixture f;
  Text& number = f.engine->CreateObject("Value", &f.object).AddComponent<Text>();
  f.bar.valueText = &number;
  Stat s;
  s.bar = &f.bar;
  s.maxValue = 200;
  s.initialMaxValue = 100;
  // Writing the field directly skips the bar; Initialize then passes on the value and both maxima,
  // giving a fill of 75 / 200 = 0.375.
  s.currentVal = 75;
  s.Initialize();
  EXPECT_EQ(f.bar.MaxValue, 200);
  EXPECT_EQ(f.bar.InitialMaxValue, 100);
  EXPECT_FLOAT_EQ(f.bar.fillAmount, 0.375f);
  EXPECT_EQ(number.text, "");  // an empty read-out stays empty
  number.text = "0";
  s.SetCurrentVal(37.5f);
  EXPECT_EQ(number.text, "37.5");
  EXPECT_EQ(s.savedValue, 75);
  // A maximum of 0 gives an empty fill, not a meaningless one.
  f.bar.MaxValue = 0;
  f.bar.SetValue(5);
  EXPECT_EQ(f.bar.fillAmount, 0);
}

TEST(BarScript, FillFollowsOnRealTimeEvenWhenTheGameIsStopped) {
  BarFixture f;
  f.engine->time().timeScale = 0;
  f.bar.MaxValue = 100;
  f.bar.SetValue(50);
  f.engine.Run(1);
  const float afterOne = f.fill.fillAmount;
  EXPECT_LT(afterOne, 1);
  EXPECT_GT(afterOne, 0.5f);
  f.engine.Run(300);
  EXPECT_NEAR(f.fill.fillAmount, 0.5f, 1e-3);
}

TEST(BarScript, TrailDrainsBehindWhileTheFillJumpsAndTheBossAddFillLeads) {
  BarFixture trail;
  Image& yellow = trail.AddChildImage("HealthYellow");
  trail.bar.MaxValue = 100;
  trail.engine.Run(1);  // Start finds the child
  trail.bar.SetValue(40);
  trail.engine.Run(1);
  EXPECT_FLOAT_EQ(trail.fill.fillAmount, 0.4f);
  EXPECT_GT(yellow.fillAmount, 0.4f);
  EXPECT_LT(yellow.fillAmount, 1);

  BarFixture boss;
  Image& added = boss.AddChildImage("AddHealthBoss");
  // Both images start at 0.2 so that the value rises: the added image jumps to 60 / 100 = 0.6 and
  // the fill catches up, the reverse of the trail above.
  boss.fill.fillAmount = added.fillAmount = 0.2f;
  boss.bar.MaxValue = 100;
  boss.engine.Run(1);
  boss.bar.SetValue(60);
  boss.engine.Run(1);
  EXPECT_FLOAT_EQ(added.fillAmount, 0.6f);
  EXPECT_GT(boss.fill.fillAmount, 0.2f);
  EXPECT_LT(boss.fill.fillAmount, 0.6f);
}

TEST(BarScript, AWiderMaximumWidensTheBarSmoothlyAndItSettlesWithinHalfAUnit) {
  BarFixture f;
  f.rect.sizeDelta = {200, 20};
  f.bar.variableWidth = true;
  f.bar.initialWidth = 200;
  f.bar.InitialMaxValue = 100;
  f.bar.MaxValue = 150;
  f.engine.Run(1);
  f.engine.Run(1);
  const float early = f.rect.sizeDelta.x;
  EXPECT_GT(early, 200);
  EXPECT_LT(early, 300);
  f.engine.Run(600);
  // The target is 200 × 150 / 100 = 300. The rectangle approaches it from below and may stop up to
  // 0.5 short, hence the range.
  EXPECT_EQ(f.bar.currentWidth, 300);
  EXPECT_GE(f.rect.sizeDelta.x, 299.5f);
  EXPECT_LE(f.rect.sizeDelta.x, 300);
  const float settled = f.rect.sizeDelta.x;
  f.engine.Run(60);
  EXPECT_EQ(f.rect.sizeDelta.x, settled);  // within 0.5 it stops adjusting
  EXPECT_EQ(f.rect.sizeDelta.y, 20);
}

TEST(BarScript, AFirstMaximumOfZeroGivesNoWidthRatherThanAnInfiniteOne) {
  // A maximum over a first maximum of 0 divides by zero: the bar shrinks away, as its
  // fill empties, and stays a number the layout can use.
  for (float maximum : {150.0f, 0.0f}) {
    SCOPED_TRACE(maximum);
    BarFixture f;
    f.rect.sizeDelta = {200, 20};
    f.bar.variableWidth = true;
    f.bar.initialWidth = 200;
    f.bar.InitialMaxValue = 0;
    f.bar.MaxValue = maximum;
    // In floating point 150 / 0 is infinite and 0 / 0 is not a number, so the two maxima try both
    // bad quotients; from 200 the bar must still shrink to within half a unit of 0.
    f.engine.Run(600);
    EXPECT_EQ(f.bar.currentWidth, 0);
    EXPECT_TRUE(std::isfinite(f.rect.sizeDelta.x));
    EXPECT_LE(f.rect.sizeDelta.x, 0.5f);
  }
}

}  // namespace
}  // namespace fennec
