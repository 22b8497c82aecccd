/*
 * Plays animation clips in a test engine and checks what they do to objects, frame by frame.
 * Frames last 1/60 s, so 30 of them are half a second, and the expected values follow from that.
 * Objects are built inactive, given their clips and then activated, because enabling the component
 * is what starts the default clip. Curves are also sampled directly, without an engine, to fix
 * their values and slopes at and between the keys.
 */
#include "platform/animation/animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// One clip of 0.5 s that ends and one of 1 s that loops, both without curves, so play time can be
// tested apart from movement.
Animation& MakeClips(test::TestEngine& engine, bool playAutomatically) {
  GameObject& o = engine->CreateObject("Door");
  o.SetActive(false);
  auto& a = o.AddComponent<Animation>();
  a.clips = {{"Open", 0.5f, false, {}}, {"Glow", 1, true, {}}};
  a.clip = "Open";
  a.playAutomatically = playAutomatically;
  o.SetActive(true);
  return a;
}

TEST(Animation, ClipPlaysForItsLengthUnlessItLoops) {
  test::TestEngine engine;
  Animation& a = MakeClips(engine, false);
  EXPECT_FALSE(a.isPlaying());
  ASSERT_TRUE(a.Play());
  EXPECT_TRUE(a.IsPlaying("Open"));
  // 29 frames are about 0.483 s, just short of the clip's length; the next frame reaches it and
  // ends the clip.
  engine.Run(29);
  EXPECT_TRUE(a.isPlaying());
  engine.Run(1);  // 0.5 s
  EXPECT_FALSE(a.isPlaying());

  ASSERT_TRUE(a.Play("Glow"));
  engine.Run(150);
  EXPECT_TRUE(a.IsPlaying("Glow"));
  EXPECT_FALSE(a.IsPlaying("Open"));
  // 150 frames are 2.5 s, so the looping clip is 0.5 s into its third round; play time is measured
  // within the round.
  EXPECT_NEAR(a.playTime(), 0.5, 1e-5);
  a.Stop();
  EXPECT_FALSE(a.isPlaying());

  // An unknown clip changes nothing; a clip played again starts over.
  a.Play("Open");
  engine.Run(20);
  EXPECT_FALSE(a.Play("Close"));
  EXPECT_TRUE(a.IsPlaying("Open"));
  a.Play("Open");
  // 20 + 20 frames are 0.67 s, longer than the clip. It still plays because the second call set
  // its time back to 0.
  engine.Run(20);
  EXPECT_TRUE(a.IsPlaying("Open"));
}

// Disabling holds the play time, here at 10 frames, instead of stopping the clip. After an
// explicit stop, enabling starts the default clip from 0.
TEST(Animation, PlaysTheDefaultClipWhenEnabledAndPausesWhenDisabled) {
  test::TestEngine engine;
  Animation& a = MakeClips(engine, true);
  EXPECT_TRUE(a.IsPlaying("Open"));
  engine.Run(10);
  a.SetEnabled(false);
  engine.Run(60);
  EXPECT_NEAR(a.playTime(), 10.0 / 60, 1e-5);
  a.Stop();
  a.SetEnabled(true);
  EXPECT_TRUE(a.IsPlaying("Open"));
  EXPECT_EQ(a.playTime(), 0);
}

// Keys 0 s at (0, 0), 1 s at (2, 4), then a jump at 1 s to (10, 0), and 2 s at (10, 2).
const std::vector<VectorKey> kPath = {{0, {0, 0, 0}}, {1, {2, 4, 0}}, {1, {10, 0, 0}}, {2, {10, 2, 0}}};

// Where two keys share a time, the later one counts from that time on: at 1 s the value is already
// (10, 0) and the slope that of the next stretch. At 0.25 s the value is a quarter of (2, 4).
// Outside the keys, and at the last one, the slope is zero.
TEST(AnimationClip, CurvesRunStraightBetweenKeysAndHoldBeyondThem) {
  struct Case {
    float time;
    Vector3 value, slope;
  };
  const Case cases[] = {
      {-1, {0, 0, 0}, {0, 0, 0}}, {0, {0, 0, 0}, {2, 4, 0}},     {0.25f, {0.5f, 1, 0}, {2, 4, 0}},
      {1, {10, 0, 0}, {0, 2, 0}}, {1.5f, {10, 1, 0}, {0, 2, 0}}, {2, {10, 2, 0}, {0, 0, 0}},
      {5, {10, 2, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const Vector3 v = SampleCurve(kPath, c.time), d = CurveSlope(kPath, c.time);
    EXPECT_NEAR(v.x, c.value.x, 1e-5);
    EXPECT_NEAR(v.y, c.value.y, 1e-5);
    EXPECT_NEAR(d.x, c.slope.x, 1e-5);
    EXPECT_NEAR(d.y, c.slope.y, 1e-5);
  }
  // A single key has no stretch to take a slope from, so its value holds at all times and the
  // slope is zero.
  const std::vector<VectorKey> one = {{0.5f, {3, 3, 3}}};
  EXPECT_EQ(SampleCurve(one, 0), (Vector3{3, 3, 3}));
  EXPECT_EQ(CurveSlope(one, 0.5f), (Vector3{}));
}

// A key takes effect at its own time. Before the first key its value already holds, which is why 0
// s gives true here.
TEST(AnimationClip, OnOffCurvesStepAtTheirKeys) {
  const std::vector<BoolKey> keys = {{0.5f, true}, {1.5f, false}, {2, true}};
  const std::pair<float, bool> cases[] = {{0, true},      {0.5f, true}, {1.49f, true}, {1.5f, false},
                                          {1.99f, false}, {2, true},    {9, true}};
  for (const auto& [time, on] : cases) EXPECT_EQ(SampleCurve(keys, time), on) << time;
}

// A door that slides 2 m in its 1 s clip; its arm turns a quarter and grows; a spark on
// the arm lights half-way. Keys given out of order are put in order.
Animation& MakeDoor(test::TestEngine& engine) {
  GameObject& door = engine->CreateObject("Door");
  // Activation starts the clip, so the children and curves must be complete before it.
  door.SetActive(false);
  GameObject& arm = engine->CreateObject("Arm");
  arm.SetParent(&door);
  GameObject& spark = engine->CreateObject("Spark");
  spark.SetParent(&arm);
  auto& a = door.AddComponent<Animation>();
  AnimationClip swing{"Swing", 1, false, {}};
  // An empty path means the object that carries the component; other paths lead from there to its
  // descendants.
  swing.curves.push_back({"", {{1, {2, 0, 0}}, {0, {0, 0, 0}}}, {}, {}, {}});
  swing.curves.push_back(
      {"Arm", {}, {{0, {0, 0, 0}}, {0.5f, {0, 0, 90}}}, {{0, {1, 1, 1}}, {1, {2, 2, 2}}}, {}});
  swing.curves.push_back({"Arm/Spark", {}, {}, {}, {{0, false}, {0.5f, true}}});
  // Leads to no object. The rest of the clip must play as if this curve were absent.
  swing.curves.push_back({"Arm/Nothing", {{0, {7, 7, 7}}}, {}, {}, {{0, false}}});
  a.clips = {swing};
  a.clip = "Swing";
  door.SetActive(true);
  return a;
}

// At 0.25 s the door is a quarter of the way to 2, and the arm is halfway through its 0.5 s turn,
// at 45 degrees. The turn then holds at 90 while the scale goes on growing to 2.
TEST(Animation, ClipCurvesMoveTheObjectAndItsDescendantsAndHoldTheLastKeys) {
  test::TestEngine engine;
  Animation& a = MakeDoor(engine);
  const Transform& door = a.transform();
  GameObject& arm = *a.gameObject().FindChild("Arm");
  GameObject& spark = *a.gameObject().FindChild("Arm/Spark");
  engine.Run(15);  // 0.25 s
  EXPECT_NEAR(door.localPosition().x, 0.5f, 1e-4);
  EXPECT_NEAR(arm.transform().localEulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(arm.transform().localScale().x, 1.25f, 1e-4);
  EXPECT_FALSE(spark.activeSelf());
  engine.Run(15);  // 0.5 s
  EXPECT_NEAR(door.localPosition().x, 1, 1e-4);
  EXPECT_NEAR(arm.transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_TRUE(spark.activeSelf());
  engine.Run(30);  // the end: exactly the last keys
  EXPECT_FALSE(a.isPlaying());
  // Compared exactly, since the ending clip must leave the last key's value and not a sample taken
  // slightly before it.
  EXPECT_EQ(door.localPosition(), (Vector3{2, 0, 0}));
  EXPECT_EQ(arm.transform().localScale(), (Vector3{2, 2, 2}));
  // Stopped, the clip writes nothing more.
  a.transform().SetLocalPosition({5, 0, 0});
  spark.SetActive(false);
  engine.Run(10);
  EXPECT_EQ(door.localPosition(), (Vector3{5, 0, 0}));
  EXPECT_FALSE(spark.activeSelf());
}

// At 1.25 s the curves are read at 0.25 s again, which puts the door back at 0.5 and switches the
// spark off, though it was on at the end of the first round.
TEST(Animation, ALoopingClipRunsItsCurvesAgain) {
  test::TestEngine engine;
  Animation& a = MakeDoor(engine);
  a.clips[0].loop = true;
  engine.Run(75);  // 1.25 s: a quarter through the second time
  EXPECT_TRUE(a.isPlaying());
  EXPECT_NEAR(a.transform().localPosition().x, 0.5f, 1e-3);
  EXPECT_FALSE(a.gameObject().FindChild("Arm/Spark")->activeSelf()) << "off again the second time";
  engine.Run(15);
  EXPECT_NEAR(a.transform().localPosition().x, 1, 1e-3);
  EXPECT_TRUE(a.gameObject().FindChild("Arm/Spark")->activeSelf());
}

// Playing clips with every kind of curve, looping and played again, a body moved by one,
// allocates nothing once the game runs.
TEST(Animation, PlayingCurvesAllocatesNothing) {
  test::TestEngine engine;
  Animation& door = MakeDoor(engine);
  door.clips[0].loop = true;
  GameObject& crate = engine->CreateObject("Crate");
  crate.SetActive(false);
  crate.AddComponent<BoxCollider2D>();
  crate.AddComponent<Rigidbody2D>().gravityScale = 0;
  auto& push = crate.AddComponent<Animation>();
  push.clips = {{"Push", 0.5f, false, {{"", {{0, {0, 0, 0}}, {1, {2, 0, 0}}}, {}, {}, {}}}}};
  push.clip = "Push";
  crate.SetActive(true);
  // The first second runs before counting, so allocations made while things start up are not
  // included.
  engine.Run(60);
  test::AllocationCounter count;
  for (int frame = 0; frame < 300; ++frame) {
    // The push lasts 30 frames and is started every 40, so it goes through start, end and idle.
    // The door is restarted in the middle of a round.
    if (frame % 40 == 0) push.Play();
    if (frame % 130 == 0) door.Play("Swing");
    engine.Run(1);
  }
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_TRUE(door.isPlaying());
}

// Curves as level data give them, every kind on a child; a key that is not a key is
// reported and its curve left out.
TEST(Animation, ClipCurvesComeFromLevelData) {
  test::TestEngine engine;
  ASSERT_TRUE(test::LoadSceneText(*engine, R"({"objects": [{"name": "Door", "components": [
      {"type": "Animation", "clip": "Open", "clips": [{"name": "Open", "length": 2, "curves": [
        {"path": "Arm", "localPosition": [{"time": 0, "value": [0, 1]}, {"time": 2, "value": [4, 1]}],
         "localRotation": [{"time": 2, "value": [0, 0, 180]}],
         "localScale": [{"time": 0, "value": [1, 1, 1]}, {"time": 2, "value": [3, 1, 1]}],
         "active": [{"time": 0, "value": true}, {"time": 1, "value": false}]}]}]}],
      "children": [{"name": "Arm"}]}]})")
                  .empty());
  const Transform& arm = engine->Find("Door/Arm")->transform();
  // At 0.5 s of 2 the position is a quarter of the way to 4, thus 1, and the scale 1.5. The
  // rotation has a single key at 2 s, which holds before its time as well.
  engine.Run(30);
  EXPECT_NEAR(arm.localPosition().x, 1, 1e-4);
  EXPECT_NEAR(arm.localPosition().y, 1, 1e-4);
  EXPECT_NEAR(arm.localEulerAngles().z, 180, 1e-3);
  EXPECT_NEAR(arm.localScale().x, 1.5f, 1e-4);
  EXPECT_TRUE(arm.gameObject().activeSelf());
  engine.Run(30);
  EXPECT_FALSE(arm.gameObject().activeSelf());

  const auto problems = test::LoadSceneText(*engine, R"({"objects": [{"name": "Door", "components": [
      {"type": "Animation", "clips": [{"name": "Open", "curves": [
        {"localPosition": [{"time": "soon", "value": [0, 1]}]}]}]}]}]})");
  // The bad time makes one problem, and its location names the curve so that the entry can be
  // found in the level data.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].where.find("localPosition"), std::string::npos) << problems[0].where;
}

// A crate on a body, moved 2 m right in 1 s by its clip, with no gravity: cut off
// half-way it carries on at the clip's 2 m/s; played to its last key it rests there.
TEST(Animation, ABodyMovedByAClipGoesAtItsSpeedAndCarriesOnFromItsEnd) {
  struct Case {
    const char* what;
    float length;
    float endX, endSpeed, laterX;
  };
  // The shorter clip ends at x = 1 with 2 m/s and covers another metre in the remaining half
  // second. The longer one reaches its last key at x = 2, where the slope is zero, and has no
  // remaining time to run.
  const Case cases[] = {{"cut off half-way", 0.5f, 1, 2, 2}, {"to its last key", 1, 2, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine engine;
    GameObject& crate = engine->CreateObject("Crate");
    crate.SetActive(false);
    crate.AddComponent<Rigidbody2D>().gravityScale = 0;
    auto& a = crate.AddComponent<Animation>();
    a.clips = {{"Push", c.length, false, {{"", {{0, {0, 0, 0}}, {1, {2, 0, 0}}}, {}, {}, {}}}}};
    a.clip = "Push";
    crate.SetActive(true);
    const Rigidbody2D& body = *crate.GetComponent<Rigidbody2D>();
    engine.Run(15);
    EXPECT_NEAR(body.velocity.x, 2, 1e-4) << "mid-clip";
    // The tolerance is a little more than one frame of travel, 2/60 or about 0.033 m.
    EXPECT_NEAR(body.position().x, 0.5f, 0.04f) << "physics moves it along";
    engine.Run(static_cast<int>(c.length * 60) - 15);
    ASSERT_FALSE(a.isPlaying());
    EXPECT_NEAR(crate.transform().position().x, c.endX, 1e-4);
    EXPECT_NEAR(body.velocity.x, c.endSpeed, 1e-4);
    engine.Run(static_cast<int>((1 - c.length) * 60));
    EXPECT_NEAR(crate.transform().position().x, c.laterX, 0.04f);
  }
}

}  // namespace
}  // namespace fennec
