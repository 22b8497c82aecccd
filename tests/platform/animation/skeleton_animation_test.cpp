/*
 * Tests the playback of skeleton animations on numbered tracks: when an entry's Complete event
 * fires, what handlers may do inside it, and what clearing, disabling and scene data do to a
 * track. The fixture writes a small skeleton file, starts an engine on it, and Make puts a
 * component with that skeleton on a new object. Time passes only through engine_->Run, in frames
 * of 1/60 s, so each expected count follows from a duration and a time scale. The last test reads
 * a faulty skeleton file directly, without an engine.
 */
#include "platform/animation/skeleton_animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/test_engine.h"

namespace fennec {
namespace {

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  // At 60 frames a second the animations last 60, 30 and 15 frames. The file must exist before the
  // engine starts and Make loads it.
  SkeletonAnimationTest() {
    test::WriteText(content_.path(), "skeletons/Robot.json", R"({ "animations": [
      {"name": "idle_1", "duration": 1}, {"name": "hit_1", "duration": 0.5}, {"name": "death", "duration": 0.25} ] })");
    engine_ = std::make_unique<test::TestEngine>(content_.path());
  }
  SkeletonAnimation& Make() {
    auto& s = (*engine_)->CreateObject("Robot").AddComponent<SkeletonAnimation>();
    ReadContext ctx;
    EXPECT_TRUE(SkeletonDataAsset::Load(engine_->get(), "Robot", s.skeletonData, ctx));
    return s;
  }
  test::TempDir content_;
  std::unique_ptr<test::TestEngine> engine_;
};

TEST_F(SkeletonAnimationTest, CompletionIsRaisedAtTheEndOnceOrEveryLoop) {
  struct Case {
    const char* animation;
    bool loop;
    float timeScale;
    int frames;  // of 1/60 s
    int completions;
    int firstAt;  // frame of the first completion
  };
  // Frames to the first completion are duration / timeScale * 60: 0.5 s at half speed gives 60,
  // and 1 s at double speed gives 30. A loop of 30 frames completes at 30, 60, 90 and 120, hence
  // four times.
  const Case cases[] = {
      {"hit_1", false, 1, 120, 1, 30},  // 0.5 s, then it holds its last pose
      {"hit_1", true, 1, 120, 4, 30},   // every 0.5 s
      {"hit_1", false, 0.5f, 120, 1, 60},
      {"idle_1", true, 2, 120, 4, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looping" : " once") + " at " +
                 std::to_string(c.timeScale));
    SkeletonAnimation& s = Make();
    s.timeScale = c.timeScale;
    TrackEntry* e = s.SetAnimation(0, c.animation, c.loop);
    ASSERT_NE(e, nullptr);
    // Declared outside the loop so that the listener, which holds it by reference, can read the
    // frame being run.
    int completions = 0, firstAt = 0, frame = 0;
    e->Complete.AddListener([&](TrackEntry& done) {
      EXPECT_EQ(&done, e);
      if (++completions == 1) firstAt = frame;
    });
    for (frame = 1; frame <= c.frames; ++frame) engine_->Run(1);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(firstAt, c.firstAt);
    // The engine is shared by all cases, and the listener refers to this round's locals. Switched
    // off, a looping track cannot raise Complete into variables that no longer exist.
    s.gameObject().SetActive(false);
  }
}

TEST_F(SkeletonAnimationTest, HandlerUnsubscribesAndStartsTheNextAnimation) {
  SkeletonAnimation& s = Make();
  int attackDone = 0;
  // Declared ahead of the listener and captured by reference, because the id is known only after
  // AddListener returns.
  uint64_t id = 0;
  TrackEntry* attack = s.SetAnimation(0, "hit_1", false);
  id = attack->Complete.AddListener([&](TrackEntry& e) {
    ++attackDone;
    e.Complete.RemoveListener(id);
    // Replaces the entry whose event is being raised.
    s.SetAnimation(0, "idle_1", true);
  });
  // This reference does not keep the entry alive: it reads null once the entry is destroyed, which
  // the end of the test relies on.
  Ref<TrackEntry> watched(attack);
  // 30 frames are the 0.5 s of "hit_1", so the handler runs in the last of them.
  engine_->Run(30);
  EXPECT_EQ(attackDone, 1);
  ASSERT_NE(s.GetCurrent(0), nullptr);
  EXPECT_EQ(s.GetCurrent(0)->animation, "idle_1");
  // Started in the handler, it begins moving at the next advance.
  EXPECT_EQ(s.GetCurrent(0)->trackTime, 0);
  engine_->Run(120);
  EXPECT_EQ(attackDone, 1);
  EXPECT_EQ(watched.get(), nullptr) << "the replaced entry is gone";
}

// "death" would end after 15 frames and "idle_1" after 60. Clearing at frame 5 comes before both,
// so a completion in the next 120 frames could only come from a track that was not really cleared.
TEST_F(SkeletonAnimationTest, ClearingEndsTracksWithoutCompletion) {
  SkeletonAnimation& s = Make();
  int completions = 0;
  s.SetAnimation(0, "death", false)->Complete.AddListener([&](TrackEntry&) { ++completions; });
  s.SetAnimation(2, "idle_1", true)->Complete.AddListener([&](TrackEntry&) { ++completions; });
  EXPECT_EQ(s.GetCurrent(1), nullptr);
  engine_->Run(5);
  s.ClearTracks();
  engine_->Run(120);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(s.GetCurrent(0), nullptr);
  EXPECT_EQ(s.GetCurrent(2), nullptr);

  // An unknown animation or track changes nothing.
  TrackEntry* idle = s.SetAnimation(0, "idle_1", true);
  // Both refused calls return null and leave the running entry in place, so a caller must test the
  // result before adding a listener to it.
  EXPECT_EQ(s.SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(s.SetAnimation(-1, "idle_1", true), nullptr);
  EXPECT_EQ(s.GetCurrent(0), idle);
  EXPECT_FLOAT_EQ(s.Duration("hit_1"), 0.5f);
  EXPECT_FLOAT_EQ(s.Duration("dance"), -1);
}

TEST_F(SkeletonAnimationTest, DisabledSkeletonHoldsStill) {
  SkeletonAnimation& s = Make();
  int completions = 0;
  s.SetAnimation(0, "hit_1", false)->Complete.AddListener([&](TrackEntry&) { ++completions; });
  engine_->Run(10);
  s.SetEnabled(false);
  engine_->Run(60);
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(s.GetCurrent(0)->trackTime, 10.0 / 60, 1e-6);
  s.SetEnabled(true);
  // 10 frames before the pause and 20 after it make the 30 that "hit_1" needs; the 60 disabled
  // frames count for nothing.
  engine_->Run(20);
  EXPECT_EQ(completions, 1);
}

TEST_F(SkeletonAnimationTest, SceneDataStartsTheNamedAnimation) {
  test::WriteText(content_.path(), "scenes/S.json", R"({ "objects": [
    { "name": "Robot", "components": [ { "type": "SkeletonAnimation", "skeletonData": "Robot",
                                          "AnimationName": "idle_1", "loop": true, "timeScale": 0.5 } ] },
    { "name": "Ghost", "components": [ { "type": "SkeletonAnimation", "skeletonData": "Ghost" } ] } ] })");
  std::vector<ReadContext::Problem> problems;
  ASSERT_TRUE((*engine_)->scenes().LoadSceneFile(content_.path() / "scenes/S.json", &problems));
  // The missing "Ghost" skeleton is a reported problem and not a failed load, so "Robot" still
  // plays.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("no usable skeleton 'Ghost'"), std::string::npos);
  auto* s = (*engine_)->Find("Robot")->GetComponent<SkeletonAnimation>();
  ASSERT_NE(s->GetCurrent(0), nullptr);
  EXPECT_EQ(s->GetCurrent(0)->animation, "idle_1");
  EXPECT_TRUE(s->GetCurrent(0)->loop);
  engine_->Run(60);
  // 60 frames at half speed move the track by 0.5 s, which is short of the 1 s length, so the loop
  // has not wrapped.
  EXPECT_NEAR(s->GetCurrent(0)->trackTime, 0.5, 1e-6);
}

TEST(SkeletonData, BrokenEntriesAreReportedAndLeftOut) {
  test::TempDir dir;
  test::WriteText(dir.path(), "skeletons/S.json", R"({ "animations": [
    {"name": "ok", "duration": 1}, {"name": "bad", "duration": -1}, {"duration": 2}, {"name": "ok", "duration": 3},
    {"name": "odd", "duration": 1, "speed": 2} ], "bones": [] })");
  std::vector<ReadContext::Problem> problems;
  auto data = ReadSkeletonData(dir.path() / "skeletons/S.json", "S", problems);
  ASSERT_NE(data, nullptr);
  // "ok" and "odd" remain: an unknown key is reported but does not cost the entry its place.
  ASSERT_EQ(data->animations.size(), 2u);
  EXPECT_EQ(data->animations[0].name, "ok");
  // Of two entries with the same name the first wins: 1 and not 3.
  EXPECT_EQ(data->animations[0].duration, 1);
  // One problem each for "bones", the negative duration, the missing name, the second "ok" and
  // "speed". The unknown key of the file itself comes first, then the entries in their order.
  ASSERT_EQ(problems.size(), 5u);
  for (const auto& p : problems) EXPECT_NE(p.where.find("S.json"), std::string::npos);
  EXPECT_NE(problems[0].message.find("unknown key 'bones'"), std::string::npos);
  EXPECT_NE(problems[3].message.find("a second animation 'ok'"), std::string::npos);
  EXPECT_NE(problems[4].message.find("odd: unknown key 'speed'"), std::string::npos);
}

}  // namespace
}  // namespace fennec
