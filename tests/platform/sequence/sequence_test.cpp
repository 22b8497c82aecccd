#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflection/reflect.h"
#include "platform/sequence/scheduler.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A component whose sequences write down the frame at which each step ran.
class Sequencer : public Component {
 public:
  std::vector<std::string> log;

  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(engine().time().frameCount));
  }

  Sequence WaitGame(double seconds) {
    Mark("begin");
    co_await WaitForSeconds(seconds);
    Mark("end");
  }
  Sequence WaitReal(double seconds) {
    Mark("begin");
    co_await WaitForSecondsRealtime(seconds);
    Mark("end");
  }
  Sequence Inner() {
    Mark("inner");
    co_await NextFrame();
    Mark("inner done");
  }
  Sequence Outer() {
    Mark("outer");
    co_await Inner();
    Mark("outer done");
  }
  Sequence Forever() {
    for (;;) {
      co_await NextFrame();
      Mark("tick");
    }
  }
  Sequence DestroySelfThenWait() {
    engine().Destroy(&gameObject());
    Mark("asked");
    co_await NextFrame();
    Mark("after");  // never: the object is gone at the end of the frame
  }
  Sequence Until(const bool& flag) {
    co_await WaitUntil([&flag] { return flag; });
    Mark("until");
  }
  Sequence FixedSteps(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFixedStep();
      Mark("step");
    }
  }
};

const bool kRegistered = RegisterComponent<Sequencer>("Sequencer", [](auto&) {});

using Log = std::vector<std::string>;

class SequenceTest : public ::testing::Test {
 protected:
  test::TestEngine engine;
  Sequencer& s = engine->CreateObject("S").AddComponent<Sequencer>();
};

TEST_F(SequenceTest, GameTimeWaitAtHalfSpeedTakesTwiceTheRealTime) {
  engine->time().timeScale = 0.5f;
  s.StartSequence(s.WaitGame(1.0));
  engine.Run(119);  // 1.983 s real, 0.992 s game
  EXPECT_EQ(s.log, (Log{"begin@0"}));
  engine.Run(1);  // 2 s real, 1 s game
  EXPECT_EQ(s.log, (Log{"begin@0", "end@120"}));
}

TEST_F(SequenceTest, AtTimeScaleZeroGameWaitsStopButRealTimeWaitsGoOn) {
  engine->time().timeScale = 0;
  s.StartSequence(s.WaitGame(0.5));
  s.StartSequence(s.WaitReal(0.5));
  engine.Run(600);
  EXPECT_EQ(s.log, (Log{"begin@0", "begin@0", "end@30"}));
  EXPECT_EQ(engine->time().time, 0.0);
}

TEST_F(SequenceTest, ShortWaitResumesOnTheFirstFrameAtOrAfterItsTime) {
  // Started during frame 1 (t = 1/60): 0.1 s later is t = 7/60, frame 7 exactly.
  engine.Run(1);
  s.StartSequence(s.WaitGame(0.1));
  engine.Run(5);
  EXPECT_EQ(s.log.size(), 1u);
  engine.Run(1);
  EXPECT_EQ(s.log, (Log{"begin@1", "end@7"}));
  // At 25 frames per second the first frame at or after 0.1 s past frame 7 comes later.
  s.log.clear();
  s.StartSequence(s.WaitGame(0.1));
  engine.Run(2, 0.04);  // +0.08 s
  EXPECT_EQ(s.log.size(), 1u);
  engine.Run(1, 0.04);  // +0.12 s
  EXPECT_EQ(s.log.back(), "end@10");
}

TEST_F(SequenceTest, ZeroWaitStillYieldsToTheNextFrame) {
  engine.Run(1);
  s.StartSequence(s.WaitGame(0));
  EXPECT_EQ(s.log, (Log{"begin@1"}));
  engine.Run(1);
  EXPECT_EQ(s.log, (Log{"begin@1", "end@2"}));
}

TEST_F(SequenceTest, AwaitingASequenceRunsItInside) {
  s.StartSequence(s.Outer());
  EXPECT_EQ(s.log, (Log{"outer@0", "inner@0"}));
  engine.Run(1);
  EXPECT_EQ(s.log, (Log{"outer@0", "inner@0", "inner done@1", "outer done@1"}));
  EXPECT_EQ(engine->scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, StopAllWhileWaitingEndsEveryOneAndStopOneEndsOnlyThat) {
  const SequenceHandle a = s.StartSequence(s.Forever());
  s.StartSequence(s.Outer());
  engine.Run(2);
  s.StopSequence(a);
  EXPECT_FALSE(engine->scheduler().IsRunning(a));
  engine.Run(1);
  const size_t ticks =
      std::count(s.log.begin(), s.log.end(), "tick@1") + std::count(s.log.begin(), s.log.end(), "tick@2");
  EXPECT_EQ(ticks, 2u);
  EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "tick@3"), 0);

  s.StartSequence(s.Forever());
  s.StartSequence(s.WaitGame(10));
  s.StopAllSequences();
  engine.Run(700);
  EXPECT_EQ(engine->scheduler().runningCount(), 0u);
  EXPECT_EQ(s.log.back(), "begin@3");
}

TEST_F(SequenceTest, DeactivationEndsTheOwnersSequencesButDisablingDoesNot) {
  s.StartSequence(s.Forever());
  s.SetEnabled(false);
  engine.Run(1);
  EXPECT_EQ(s.log, (Log{"tick@1"}));
  s.SetEnabled(true);
  s.gameObject().SetActive(false);
  s.gameObject().SetActive(true);
  engine.Run(3);
  EXPECT_EQ(s.log, (Log{"tick@1"}));
  EXPECT_EQ(engine->scheduler().runningCount(), 0u);
  // And an inactive object starts none.
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.StartSequence(s.Forever()));
}

TEST_F(SequenceTest, ASequenceThatDestroysItsOwnObjectEndsCleanly) {
  s.StartSequence(s.DestroySelfThenWait());
  engine.Run(3);
  EXPECT_EQ(engine->FindIncludingInactive("S"), nullptr);
  EXPECT_EQ(engine->scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, SequenceRunsOnAnotherComponentAndEndsWithIt) {
  auto& other = engine->CreateObject("Other").AddComponent<Sequencer>();
  other.StartSequence(s.Forever());  // s's code, other's lifetime
  engine.Run(1);
  EXPECT_EQ(s.log.size(), 1u);
  engine->Destroy(&other.gameObject());
  engine.Run(3);
  EXPECT_EQ(s.log.size(), 2u);  // the frame of the Destroy still ticks
  EXPECT_EQ(engine->scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, WaitUntilAndFixedStepWaits) {
  bool flag = false;
  s.StartSequence(s.Until(flag));
  s.StartSequence(s.FixedSteps(3));
  engine.Run(3);  // 0.05 s: two physics steps
  flag = true;
  engine.Run(2);  // 0.083 s: four steps in all
  // Physics steps come before the update pass, so frame 4's step precedes its check.
  EXPECT_EQ(s.log, (Log{"step@2", "step@3", "step@4", "until@4"}));
}

TEST_F(SequenceTest, StartingSequencesInSteadyPlayDoesNotAllocate) {
  // Warm the pools, then short sequences reuse their frames and run records.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10; ++i) s.StartSequence(s.WaitGame(0));
    engine.Run(1);
  }
  s.log.reserve(s.log.size() + 200);
  test::AllocationCounter count;
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 10; ++i) s.StartSequence(s.WaitGame(0));
    engine.Run(1);
  }
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(engine->scheduler().runningCount(), 0u);
}

}  // namespace
}  // namespace fennec
