/*
 * Steps single tweens and tween sequences through whole frames, then checks the values they wrote,
 * the callbacks they ran and how many are still active. With kDt, a duration of d seconds takes 64
 * * d frames, so 0.25 s is 16 frames and expected values follow from counting. Tweens and
 * sequences run on real time unless a test picks the game clock, which is why they go on at a
 * timeScale of zero. The last test awaits a tween from a component's coroutine, where the order of
 * passes within a frame decides when the coroutine goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/sequence/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/ui_tweens.h"
#include "platform/tween/wait_for_tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Frames of 1/64 s add up exactly, so durations land on frame boundaries.
constexpr double kDt = 1.0 / 64;

struct TweenFixture : ::testing::Test {
  // Must stay the first member: tweens and panel are initialised from it, and members are built in
  // the order they are declared.
  test::TestEngine engine;
  TweenSystem& tweens = *engine->system<TweenSystem>();
  GameObject& panel = engine->CreateObject("Panel");
  float alpha = 0;  // stands for a value that the panel holds

  // Ties the tween to panel while it writes the fixture's own alpha, so a test can read the value
  // directly. The returned handle lets a test chain settings or kill the tween.
  Tween FadeTo(float to, float seconds) { return tweens.To(panel, alpha, to, seconds); }
};

TEST_F(TweenFixture, ReachesItsEndExactlyWhenItsDurationHasPassed) {
  bool done = false;
  FadeTo(1, 0.25f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  engine.Run(1, kDt);  // the first frame that starts after it was made moves it
  EXPECT_FLOAT_EQ(alpha, 1.0f / 16);
  // Fifteen of the 16 frames have now passed, so a linear tween stands at 15/16 and must not have
  // called back yet.
  engine.Run(14, kDt);
  EXPECT_FLOAT_EQ(alpha, 1.0f - 1.0f / 16);
  EXPECT_FALSE(done);
  engine.Run(1, kDt);
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_TRUE(done);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, FollowsItsEase) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f},        {Ease::OutQuad, 0.75f},  // 1 - (1 - t)^2
      {Ease::InQuad, 0.25f},                                // t^2
      {Ease::OutCirc, 0.8660254f},                          // sqrt(1 - (t - 1)^2)
      {Ease::InOutQuad, 0.5f},
  };
  for (const Case& c : cases) {
    // Each case starts from 0 again. The second run of 32 frames finishes the tween, so none is
    // left writing alpha when the next case begins.
    alpha = 0;
    FadeTo(1, 1).SetEase(c.ease);
    engine.Run(32, kDt);
    EXPECT_NEAR(alpha, c.atHalf, 1e-5f) << static_cast<int>(c.ease);
    engine.Run(32, kDt);
    EXPECT_EQ(alpha, 1.0f);
  }
}

TEST_F(TweenFixture, TheDefaultEaseIsOutQuad) {
  FadeTo(1, 1);
  engine.Run(32, kDt);
  EXPECT_NEAR(alpha, 0.75f, 1e-5f);
}

TEST_F(TweenFixture, RealTimeTweensRunWhileTheGameIsStoppedAndGameTimeOnesWait) {
  engine->time().timeScale = 0;
  float gameAlpha = 0;
  bool realDone = false;
  FadeTo(1, 0.25f).OnComplete([&] { realDone = true; });
  tweens.To(panel, gameAlpha, 1.0f, 0.25f).SetClock(TweenClock::GameTime);
  // Four frames more than the 16 that 0.25 s needs, so the real-time tween is surely done while
  // the game-time one has not moved at all.
  engine.Run(20, kDt);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_EQ(gameAlpha, 0.0f);

  engine->time().timeScale = 1;
  // Game time passes only from here on: the waiting tween still has its full 16 frames to go, and
  // one frame is to spare.
  engine.Run(17, kDt);
  EXPECT_EQ(gameAlpha, 1.0f);
}

TEST_F(TweenFixture, TheDefaultClockCanBeGameTime) {
  tweens.defaultClock = TweenClock::GameTime;
  engine->time().timeScale = 0;
  FadeTo(1, 0.25f);
  engine.Run(20, kDt);
  EXPECT_EQ(alpha, 0.0f);
}

TEST_F(TweenFixture, KillStopsWhereItIsWithoutTheCallback) {
  bool done = false;
  Tween t = FadeTo(1, 1).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  // 16 of 64 frames on a linear ease leave alpha at 0.25, the value that must still stand 100
  // frames after the kill.
  engine.Run(16, kDt);
  t.Kill();
  EXPECT_FALSE(t.active());
  engine.Run(100, kDt);
  EXPECT_FLOAT_EQ(alpha, 0.25f);
  EXPECT_FALSE(done);
  t.Kill();  // a second kill of an ended tween does nothing
}

TEST_F(TweenFixture, KillWithCompleteJumpsToTheEndAndCallsBack) {
  int calls = 0;
  Tween t = FadeTo(0.5f, 10).OnComplete([&] { ++calls; });
  // No frame has run yet: the end value and the callback both come from inside Kill. The frames
  // run afterwards show that the callback does not come a second time.
  t.Kill(true);
  EXPECT_EQ(alpha, 0.5f);
  EXPECT_EQ(calls, 1);
  engine.Run(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, AStaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
  // A tween of zero length ends within the next two frames, which leaves this handle pointing at a
  // tween that is over. Killing through it must not touch the second tween, even if that one took
  // over the same record.
  Tween first = FadeTo(1, 0);
  engine.Run(2);
  EXPECT_FALSE(first.active());
  Tween second = FadeTo(0, 1);
  first.Kill();
  EXPECT_TRUE(second.active());
}

TEST_F(TweenFixture, ACallbackMayStartTheNextTweenWhichMovesFromTheNextFrame) {
  std::vector<float> ends;
  FadeTo(1, 0.25f).OnComplete([&] {
    ends.push_back(alpha);
    // Started from inside the first tween's callback, when alpha is already 1. This also checks
    // that the system can take a new tween while it is going through its running ones.
    FadeTo(0, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ends.push_back(alpha); });
  });
  engine.Run(16, kDt);
  EXPECT_EQ(alpha, 1.0f);  // made during this frame's tween pass: not moved yet
  engine.Run(1, kDt);
  EXPECT_FLOAT_EQ(alpha, 15.0f / 16);
  engine.Run(20, kDt);
  EXPECT_EQ(ends, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(TweenFixture, ATweenWhoseTargetIsDestroyedEndsQuietly) {
  GameObject& box = engine->CreateObject("Box");
  bool done = false;
  TweenPositionX(box.transform(), 5, 0.5f).OnComplete([&] { done = true; });
  // Only 4 of the 32 frames have passed, so the tween is surely under way when its target goes.
  engine.Run(4, kDt);
  engine->Destroy(&box);
  engine.Run(64, kDt);  // under the sanitizers, a write to the freed transform would fail here
  EXPECT_FALSE(done);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, ALinkedTweenEndsWithItsLink) {
  GameObject& menu = engine->CreateObject("Menu");
  bool done = false;
  // The tween's target is panel, which lives on; only the linked menu is destroyed. The link alone
  // must therefore end the tween, and alpha stays short of 1.
  FadeTo(1, 0.5f).SetLink(menu).OnComplete([&] { done = true; });
  engine.Run(2, kDt);
  engine->Destroy(&menu);
  engine.Run(64, kDt);
  EXPECT_FALSE(done);
  EXPECT_LT(alpha, 1.0f);
}

TEST_F(TweenFixture, TransformTweensMoveOneAxisAndKeepTheOthers) {
  GameObject& parent = engine->CreateObject("Root");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& child = engine->CreateObject("Saw", &parent);
  child.transform().SetLocalPosition({1, 2, 3});

  // Two tweens move the same transform in the same frames, so each may write only its own axis.
  // The child starts at (11, 2, 3) in the world; a world y of -4 and a local x of 0 under a parent
  // at x 10 give (10, -4, 3), with z untouched.
  TweenPositionY(child.transform(), -4, 0.25f);
  TweenLocalPositionX(child.transform(), 0, 0.25f);
  TweenLocalScale(child.transform(), {2, 2, 1}, 0.25f);
  engine.Run(20, kDt);
  EXPECT_EQ(child.transform().position(), (Vector3{10, -4, 3}));
  EXPECT_EQ(child.transform().localScale(), (Vector3{2, 2, 1}));

  // The target is in world space: to stand at the world origin under a parent at (10, 0, 0), the
  // child needs the local position (-10, 0, 0).
  TweenPosition(child.transform(), {0, 0, 0}, 0.25f);
  engine.Run(20, kDt);
  EXPECT_EQ(child.transform().localPosition(), (Vector3{-10, 0, 0}));
}

TEST_F(TweenFixture, WidgetTweensFadeAPanelAndATextsAlphaAlone) {
  auto& group = panel.AddComponent<CanvasGroup>();
  auto& label = engine->CreateObject("Label", &panel).AddComponent<Text>();
  group.alpha = 0;
  label.color = {0.25f, 0.5f, 0.75f, 1};
  engine->time().timeScale = 0;  // a pause menu opening
  TweenAlpha(group, 1, 0.25f).SetEase(Ease::Linear);
  TweenAlpha(label, 0, 0.25f).SetEase(Ease::Linear);
  // Half of the 16 frames: the group has risen from 0 to 0.5 and the label's alpha has fallen from
  // 1 to 0.5.
  engine.Run(8, kDt);
  EXPECT_FLOAT_EQ(group.alpha, 0.5f);
  EXPECT_EQ(label.color, (Color{0.25f, 0.5f, 0.75f, 0.5f}));
  label.color.r = 1;  // other code may recolour it meanwhile
  engine.Run(8, kDt);
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_EQ(label.color, (Color{1, 0.5f, 0.75f, 0}));

  TweenColor(label, Color::White(), 0.25f);
  engine.Run(16, kDt);
  EXPECT_EQ(label.color, Color::White());
}

// ---- sequences ----

struct Recorder {
  test::TestEngine& engine;
  std::vector<std::string> events;
  void Note(const std::string& what) {
    // Turns the time into a frame number. Adding 0.5 before the cast, which cuts off the fraction,
    // rounds to the nearest frame: 0.25 s gives 16.5 and so 16.
    events.push_back(what + "@" + std::to_string(static_cast<int>(engine->time().unscaledTime * 64 + 0.5)));
  }
};

TEST_F(TweenFixture, ASequenceRunsItsStepsInOrder) {
  // Events are noted by frame: frame n brings the sequence to n / 64 s.
  Recorder rec{engine, {}};
  float x = 0;
  GameObject& root = engine->CreateObject("Root");
  // The first tween and the joined fade start together, and the step lasts as long as the longer
  // one, to frame 32. The interval adds 16 frames, so the callback comes at 48. The second tween
  // starts in that same frame and ends at 64, along with the sequence. The frames from 65 to 80
  // must add no event.
  tweens.CreateSequence(root)
      .Append(tweens.To(root, x, 1.0f, 0.25f)
                  .SetEase(Ease::Linear)
                  .OnStart([&] { rec.Note("a-start"); })
                  .OnComplete([&] { rec.Note("a-end"); }))
      .Join(FadeTo(1, 0.5f).OnComplete([&] { rec.Note("joined-end"); }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { rec.Note("callback"); })
      .Append(tweens.To(root, x, 3.0f, 0.25f)
                  .SetEase(Ease::Linear)
                  .OnStart([&] { rec.Note("b-start"); })
                  .OnComplete([&] { rec.Note("b-end"); }))
      .OnComplete([&] { rec.Note("sequence-end"); });
  engine.Run(80, kDt);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"a-start@1", "a-end@16", "joined-end@32", "callback@48",
                                                  "b-start@48", "b-end@64", "sequence-end@64"}));
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(alpha, 1.0f);
}

TEST_F(TweenFixture, ASequenceTweenStartsFromTheValueItFindsWhenItsStepBegins) {
  float y = 0;
  std::vector<float> seen;
  GameObject& root = engine->CreateObject("Root");
  tweens.CreateSequence(root)
      .AppendInterval(0.25f)
      .AppendCallback([&] { y = 10; })
      .Append(tweens.To(root, y, 20.0f, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] { seen.push_back(y); });
  // The interval takes 16 frames and the tween has had 8 of its 16. Starting from the 10 that the
  // callback set, it stands at 15; had it kept the 0 from when it was made, it would stand at 10.
  engine.Run(24, kDt);  // halfway through the tween
  EXPECT_FLOAT_EQ(y, 15.0f);
  engine.Run(20, kDt);
  EXPECT_EQ(seen, (std::vector<float>{20.0f}));
}

TEST_F(TweenFixture, ASequenceRunsOnRealTimeUnlessToldOtherwise) {
  engine->time().timeScale = 0;
  GameObject& root = engine->CreateObject("Root");
  int real = 0, game = 0;
  tweens.CreateSequence(root).AppendInterval(0.25f).AppendCallback([&] { ++real; });
  tweens.CreateSequence(root).SetClock(TweenClock::GameTime).AppendInterval(0.25f).AppendCallback([&] {
    ++game;
  });
  // The intervals last 16 frames of their own clock. With the game stopped, 40 frames finish the
  // first one and leave the second at its start.
  engine.Run(40, kDt);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
}

TEST_F(TweenFixture, KillingASequenceStopsItsTweensAndCallbacks) {
  GameObject& root = engine->CreateObject("Root");
  int calls = 0;
  TweenSequence s = tweens.CreateSequence(root)
                        .Append(FadeTo(1, 0.5f).SetEase(Ease::Linear))
                        .AppendCallback([&] { ++calls; })
                        .OnComplete([&] { ++calls; });
  // 16 of the fade's 32 frames, so alpha is at 0.5 when the sequence is killed. Neither the
  // callback step nor the sequence's own completion may run after that.
  engine.Run(16, kDt);
  s.Kill();
  engine.Run(64, kDt);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, KillingASequenceWithCompleteRunsWhatIsLeftInOrder) {
  GameObject& root = engine->CreateObject("Root");
  std::vector<std::string> order;
  TweenSequence s = tweens.CreateSequence(root)
                        .Append(FadeTo(1, 5).OnComplete([&] { order.push_back("fade"); }))
                        .AppendCallback([&] { order.push_back("callback"); })
                        .OnComplete([&] { order.push_back("end"); });
  engine.Run(3, kDt);
  // The fade has had 3 of its 320 frames. The rest happens within this call: the fade jumps to its
  // end and calls back, then the callback step runs, then the sequence's completion.
  s.Kill(true);
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"fade", "callback", "end"}));
}

TEST_F(TweenFixture, ASequenceEndsQuietlyWhenItsOwnerOrATargetIsDestroyed) {
  for (bool destroyOwner : {true, false}) {
    GameObject& owner = engine->CreateObject("Owner");
    GameObject& target = engine->CreateObject("Target");
    // The callbacks hold a reference to this local, so no sequence may outlive its round of the
    // loop; the check that activeCount is 0 covers that too.
    int calls = 0;
    tweens.CreateSequence(owner)
        .Append(TweenPositionX(target.transform(), 4, 0.5f))
        .AppendCallback([&] { ++calls; })
        .OnComplete([&] { ++calls; });
    engine.Run(4, kDt);
    engine->Destroy(destroyOwner ? &owner : &target);
    engine.Run(64, kDt);
    EXPECT_EQ(calls, 0) << destroyOwner;
    EXPECT_EQ(tweens.activeCount(), 0u) << destroyOwner;
  }
}

TEST_F(TweenFixture, ACallbackMayKillItsOwnSequence) {
  GameObject& root = engine->CreateObject("Root");
  int after = 0;
  // The lambda holds s by reference and first runs in a frame, after the assignment, so it kills
  // through the finished handle. The steps behind it and the completion must then be skipped,
  // though the sequence is being run at that moment.
  TweenSequence s;
  s = tweens.CreateSequence(root)
          .AppendCallback([&] { s.Kill(); })
          .AppendCallback([&] { ++after; })
          .OnComplete([&] { ++after; });
  engine.Run(3, kDt);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(s.active());
}

TEST_F(TweenFixture, TweeningInSteadyPlayDoesNotAllocate) {
  // Warm the pool and the sequences' step lists; then tweens and sequences reuse them.
  GameObject& root = engine->CreateObject("Root");
  float x = 0;
  int completed = 0;
  // One round starts 20 fades and one sequence and lets them all end. The fades need 3.2 frames,
  // so they end in the fourth; the sequence's steps add up to at most 0.08 s, or 5.12 frames.
  // Eight frames therefore leave nothing active for the next round.
  auto round = [&] {
    for (int i = 0; i < 20; ++i)
      FadeTo(static_cast<float>(i), 0.05f).OnComplete([&completed] { ++completed; });
    tweens.CreateSequence(root)
        .Append(TweenPositionX(root.transform(), 3, 0.05f))
        .AppendInterval(0.01f)
        .Join(tweens.To(root, x, 1.0f, 0.02f))
        .AppendCallback([&completed] { ++completed; });
    engine.Run(8, kDt);
  };
  for (int i = 0; i < 3; ++i) round();
  test::AllocationCounter count;
  for (int i = 0; i < 10; ++i) round();
  EXPECT_EQ(count.allocations(), 0u);
  // 3 warming and 10 counted rounds, each with 20 fade callbacks and 1 sequence callback: 273 in
  // all. This shows that the counted rounds really did their work.
  EXPECT_EQ(completed, 13 * 21);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// ---- awaiting from a timed sequence ----

class Fader final : public Component {
 public:
  float alpha = 0;
  std::vector<std::string> log;
  Sequence FadeInThenNote() {
    // Suspends until the tween has ended, so the line below reads alpha at its end value. The
    // tween belongs to this component, which also holds the value it writes.
    co_await WaitForTween(engine().system<TweenSystem>()->To(*this, alpha, 1.0f, 0.25f));
    log.push_back("faded at " + std::to_string(alpha));
  }
};

TEST_F(TweenFixture, ATimedSequenceCanAwaitATween) {
  auto& fader = panel.AddComponent<Fader>();
  fader.StartSequence(fader.FadeInThenNote());
  engine.Run(16, kDt);
  EXPECT_TRUE(fader.log.empty());  // the tween ends after this frame's sequences ran
  engine.Run(1, kDt);
  EXPECT_EQ(fader.log, (std::vector<std::string>{"faded at 1.000000"}));
}

}  // namespace
}  // namespace fennec
