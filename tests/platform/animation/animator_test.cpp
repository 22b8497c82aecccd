#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation/skeleton_animation.h"
#include "platform/animation/state_hook.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/reflection/object_member.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Collects what the hooks on its object's animator report.
class HookLog : public Component {
 public:
  std::vector<std::string> lines;
  float lastUpdateTime = -1;
  int lastUpdates = -1;  // the reporting hook's own counter
};
const bool kLogRegistered = RegisterComponent<HookLog>("TestHookLog", [](auto&) {});

// Reports enter, update and exit to the HookLog of the animator's object.
class RecordingHook : public StateHook {
 public:
  std::string label;
  int updates = 0;  // per animator: its own copy counts
  void OnStateEnter(Animator& a, const AnimatorStateInfo& s, int) override { Log(a, s, ".enter"); }
  void OnStateUpdate(Animator& a, const AnimatorStateInfo& s, int) override {
    ++updates;
    Log(a, s, ".update");
    if (auto* log = a.gameObject().GetComponent<HookLog>()) {
      log->lastUpdateTime = s.normalizedTime;
      log->lastUpdates = updates;
    }
  }
  void OnStateExit(Animator& a, const AnimatorStateInfo& s, int) override { Log(a, s, ".exit"); }

 private:
  void Log(Animator& a, const AnimatorStateInfo& s, const char* what) {
    if (auto* log = a.gameObject().GetComponent<HookLog>())
      log->lines.push_back((label.empty() ? std::string(s.name) : label) + what);
  }
};
const bool kHookRegistered = RegisterStateHook<RecordingHook>("TestRecordingHook", [](auto& t) {
  t.Field("label", &RecordingHook::label);
  t.Field("updates", &RecordingHook::updates);
});

// Switches its animator off when its state is left, as a dropped item does on landing.
class SwitchOffOnExit : public StateHook {
 public:
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetEnabled(false); }
};
const bool kSwitchOffRegistered = RegisterStateHook<SwitchOffOnExit>("TestSwitchOffOnExit", [](auto&) {});

std::vector<std::string> Repeat(const std::string& line, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), line);
}
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void WriteController(const std::string& name, const std::string& json) {
    test::WriteText(content_.path(), "animators/" + name + ".json", json);
  }
  test::TestEngine& engine() {
    if (!engine_) engine_ = std::make_unique<test::TestEngine>(content_.path());
    return *engine_;
  }
  // A new object with a hook log and an animator playing `controller`.
  Animator& Make(const std::string& controller, const std::string& name = "Thing") {
    GameObject& o = engine()->CreateObject(name);
    o.AddComponent<HookLog>();
    Animator& a = o.AddComponent<Animator>();
    ReadContext ctx;
    EXPECT_TRUE(AnimatorControllerAsset::Load(*engine(), controller, a.controller, ctx));
    EXPECT_TRUE(ctx.problems.empty()) << ctx.problems.front().where << ": " << ctx.problems.front().message;
    return a;
  }
  static std::vector<std::string>& Log(Animator& a) { return a.gameObject().GetComponent<HookLog>()->lines; }
  static std::string State(const Animator& a, int layer = 0) {
    return std::string(a.GetCurrentAnimatorStateInfo(layer).name);
  }

  test::TempDir content_;
  std::unique_ptr<test::TestEngine> engine_;
};

constexpr const char* kHurtController = R"({
  "parameters": [ {"name": "Hit", "type": "trigger"}, {"name": "Block", "type": "trigger"} ],
  "layers": [ { "name": "Base", "states": [
    {"name": "Idle", "length": 1, "loop": true, "hooks": [{"type": "TestRecordingHook"}],
     "transitions": [ {"to": "Hurt", "conditions": [{"parameter": "Hit"}]} ]},
    {"name": "Hurt", "length": 0.25, "hooks": [{"type": "TestRecordingHook"}],
     "transitions": [ {"to": "Idle", "exitTime": 1} ]}
  ] } ]
})";

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  WriteController("Hurt", kHurtController);
  Animator& a = Make("Hurt");
  engine().Run(1);
  ASSERT_EQ(State(a), "Idle");

  a.SetTrigger("Hit");
  EXPECT_TRUE(a.GetBool("Hit"));
  engine().Run(1);
  EXPECT_EQ(State(a), "Hurt");
  EXPECT_FALSE(a.GetBool("Hit")) << "the transition consumes its trigger";

  // Hurt lasts 0.25 s = 15 frames and then goes back to Idle, which stays: the trigger
  // was used up and does not fire a second time.
  engine().Run(15);
  EXPECT_EQ(State(a), "Idle");
  engine().Run(60);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(std::count(Log(a).begin(), Log(a).end(), "Hurt.enter"), 1);

  // A trigger set where no transition tests it waits until one does.
  a.SetTrigger("Hit");
  engine().Run(1);
  ASSERT_EQ(State(a), "Hurt");
  a.SetTrigger("Hit");
  engine().Run(5);
  EXPECT_EQ(State(a), "Hurt");
  EXPECT_TRUE(a.GetBool("Hit"));
  engine().Run(11);  // Hurt ends, Idle takes the waiting trigger at once
  EXPECT_EQ(State(a), "Hurt");
  EXPECT_FALSE(a.GetBool("Hit"));

  // ResetTrigger takes a trigger back before it is used.
  engine().Run(15);
  ASSERT_EQ(State(a), "Idle");
  a.SetTrigger("Hit");
  a.ResetTrigger("Hit");
  engine().Run(5);
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, ExitTimeTransitionHappensOnTheFrameTheTimeIsReached) {
  struct Case {
    const char* what;
    float length;
    bool loop;
    float exitTime;
    float stateSpeed;
    float animatorSpeed;
    double dt;
    int frame;  // 1-based frame of the change; the first frame enters the default state
  };
  const Case cases[] = {
      {"end of a 0.5 s state", 0.5f, false, 1, 1, 1, 1.0 / 60, 31},
      {"half-way through a looping state", 1, true, 0.5f, 1, 1, 0.1, 6},
      {"after two loops", 0.5f, true, 2, 1, 1, 1.0 / 60, 61},
      {"state speed 2", 0.5f, false, 1, 2, 1, 1.0 / 60, 16},
      {"animator speed 0.5", 0.25f, false, 1, 1, 0.5f, 1.0 / 60, 31},
      {"exit time 0 of a state that does not loop", 0.5f, false, 0, 1, 1, 1.0 / 60, 2},
      // Five frames of 0.04 s add up to a hair less than 0.2 s in floats.
      {"frame times that sum just short of the length", 0.2f, false, 1, 1, 1, 0.04, 6},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Exit" + std::to_string(n++);
    nlohmann::json doc = {{"layers",
                           {{{"states",
                              {{{"name", "A"},
                                {"length", c.length},
                                {"loop", c.loop},
                                {"speed", c.stateSpeed},
                                {"transitions", {{{"to", "B"}, {"exitTime", c.exitTime}}}}},
                               {{"name", "B"}}}}}}}};
    WriteController(name, doc.dump());
  }
  n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "Exit" + std::to_string(n++);
    Animator& a = Make(name, name);
    a.speed = c.animatorSpeed;
    int changed = 0;
    for (int frame = 1; frame <= 200 && changed == 0; ++frame) {
      engine()->Frame(c.dt);
      if (State(a) == "B") changed = frame;
    }
    EXPECT_EQ(changed, c.frame);
    a.gameObject().SetActive(false);
  }
}

TEST_F(AnimatorTest, LoopingExitTimeWaitsForTheNextLoopWhenTheConditionComesLate) {
  WriteController("Late", R"({
    "parameters": [ {"name": "Go", "type": "bool"} ],
    "layers": [ { "states": [
      {"name": "A", "length": 1, "loop": true,
       "transitions": [ {"to": "B", "exitTime": 0.5, "conditions": [{"parameter": "Go"}]} ]},
      {"name": "B"} ] } ]
  })");
  Animator& a = Make("Late");
  engine().Run(1, 0.1);  // enter A
  engine().Run(6, 0.1);  // A at 0.6: past the exit time with Go unset
  a.SetBool("Go", true);
  engine().Run(8, 0.1);  // 1.4: not yet at the next loop's 1.5
  EXPECT_EQ(State(a), "A");
  engine().Run(1, 0.1);  // 1.5
  EXPECT_EQ(State(a), "B");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesWhateverStateIsCurrent) {
  WriteController("Any", R"({
    "parameters": [ {"name": "Health", "type": "float", "default": 1},
                    {"name": "Speed", "type": "float"}, {"name": "Hit", "type": "trigger"} ],
    "layers": [ { "states": [
      {"name": "Idle", "loop": true, "hooks": [{"type": "TestRecordingHook"}],
       "transitions": [ {"to": "Run", "conditions": [{"parameter": "Speed", "greater": 0.1}]} ]},
      {"name": "Run", "loop": true, "hooks": [{"type": "TestRecordingHook"}]},
      {"name": "Hurt", "hooks": [{"type": "TestRecordingHook"}],
       "transitions": [ {"to": "Idle", "exitTime": 1} ]},
      {"name": "Dead", "loop": true, "hooks": [{"type": "TestRecordingHook"}]} ],
      "anyState": [
        {"to": "Dead", "canTransitionToSelf": false, "conditions": [{"parameter": "Health", "less": 0.5}]},
        {"to": "Hurt", "conditions": [{"parameter": "Hit"}]} ] } ]
  })");
  for (const char* from : {"Idle", "Run", "Hurt"}) {
    SCOPED_TRACE(from);
    Animator& a = Make("Any", from);
    engine().Run(1);
    a.Play(from);
    engine().Run(1);
    ASSERT_EQ(State(a), from);
    a.SetFloat("Health", 0);
    engine().Run(1);
    EXPECT_EQ(State(a), "Dead");
    // The condition still holds, but the transition may not lead back into its own state.
    engine().Run(30);
    EXPECT_EQ(std::count(Log(a).begin(), Log(a).end(), "Dead.enter"), 1);
    a.gameObject().SetActive(false);
  }

  // "Any state" transitions go before the state's own; one allowed into itself restarts it.
  Animator& a = Make("Any", "Both");
  engine().Run(1);
  a.SetFloat("Speed", 1);
  a.SetTrigger("Hit");
  engine().Run(1);
  EXPECT_EQ(State(a), "Hurt");
  engine().Run(10);
  Log(a).clear();
  a.SetTrigger("Hit");
  engine().Run(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"Hurt.update", "Hurt.exit", "Hurt.enter"}));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimatorTest, HooksGetEnterUpdatesAndExitInOrderAcrossATransition) {
  WriteController("Order", R"({
    "layers": [ { "states": [
      {"name": "A", "length": 0.1, "hooks": [{"type": "TestRecordingHook", "label": "A1"},
                                             {"type": "TestRecordingHook", "label": "A2"}],
       "transitions": [ {"to": "B", "exitTime": 1, "duration": 0.05} ]},
      {"name": "B", "hooks": [{"type": "TestRecordingHook", "label": "B"}]} ] } ]
  })");
  Animator& a = Make("Order");
  engine().Run(1);  // A entered; its time starts moving at the next advance
  EXPECT_EQ(Log(a), (std::vector<std::string>{"A1.enter", "A2.enter"}));
  engine().Run(6);  // A is 0.1 s = 6 frames long: its last update sees the end, then it is left
  const auto aUpdates = Join({Repeat("A1.update", 1), Repeat("A2.update", 1)});
  std::vector<std::string> want = {"A1.enter", "A2.enter"};
  for (int i = 0; i < 6; ++i) want.insert(want.end(), aUpdates.begin(), aUpdates.end());
  want.insert(want.end(), {"A1.exit", "A2.exit", "B.enter"});
  EXPECT_EQ(Log(a), want);
  EXPECT_GE(a.gameObject().GetComponent<HookLog>()->lastUpdateTime, 1.0f - 1e-5f);
  EXPECT_TRUE(a.IsInTransition(0)) << "a 0.05 s cross-fade follows";
  engine().Run(1);
  EXPECT_EQ(Log(a).back(), "B.update");
  engine().Run(3);
  EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnHookCopiesWithTheDataValues) {
  WriteController("Count", R"({
    "layers": [ { "states": [ {"name": "A", "loop": true,
      "hooks": [{"type": "TestRecordingHook", "label": "A", "updates": 100}]} ] } ]
  })");
  Animator& first = Make("Count", "First");
  engine().Run(4);  // first: enter, then 3 updates
  Animator& second = Make("Count", "Second");
  engine().Run(2);  // second: enter, then 1 update; first: 2 more
  // The counter starts at the data's 100 in each animator and counts on its own.
  EXPECT_EQ(first.gameObject().GetComponent<HookLog>()->lastUpdates, 105);
  EXPECT_EQ(second.gameObject().GetComponent<HookLog>()->lastUpdates, 101);
}

TEST_F(AnimatorTest, PlayRunsTheExitAndEnterHooks) {
  WriteController("Play", R"({
    "layers": [ { "states": [
      {"name": "A", "loop": true, "hooks": [{"type": "TestRecordingHook"}]},
      {"name": "B", "loop": true, "hooks": [{"type": "TestRecordingHook"}]} ] } ]
  })");
  Animator& a = Make("Play");
  a.Play("B");  // before the first advance: A is never entered
  engine().Run(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"B.enter"}));

  engine().Run(2);
  Log(a).clear();
  a.Play("A");
  EXPECT_EQ(State(a), "B") << "a play takes effect when the machine advances";
  engine().Run(1);
  EXPECT_EQ(State(a), "A");
  EXPECT_EQ(Log(a), (std::vector<std::string>{"B.exit", "A.enter"}));

  // Playing the current state without a time leaves it alone ...
  engine().Run(3);
  Log(a).clear();
  a.Play("A");
  engine().Run(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"A.update"}));
  // ... with a time it restarts there.
  Log(a).clear();
  a.Play("A", 0, 0.5f);
  engine().Run(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"A.exit", "A.enter"}));
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

  // Unknown states and layers change nothing.
  Log(a).clear();
  a.Play("Nowhere");
  a.Play("B", 3);
  engine().Run(1);
  EXPECT_EQ(Log(a), (std::vector<std::string>{"A.update"}));
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorCallsHooks) {
  WriteController("Hurt", kHurtController);
  for (bool deactivateObject : {false, true}) {
    SCOPED_TRACE(deactivateObject ? "object deactivated" : "animator disabled");
    Animator& a = Make("Hurt", deactivateObject ? "Deactivated" : "Disabled");
    engine().Run(10);
    auto off = [&](bool on) {
      if (deactivateObject)
        a.gameObject().SetActive(on);
      else
        a.SetEnabled(on);
    };
    off(false);
    const auto lines = Log(a).size();
    const float time = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
    a.SetTrigger("Hit");
    engine().Run(30);
    EXPECT_EQ(Log(a).size(), lines);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, time);
    EXPECT_EQ(State(a), "Idle");
    // Switched on again it goes on from where it was, with what was set meanwhile.
    off(true);
    engine().Run(1);
    EXPECT_EQ(State(a), "Hurt");
    EXPECT_EQ(Log(a)[lines], "Idle.update");
    a.gameObject().SetActive(false);
  }
}

TEST_F(AnimatorTest, HookThatSwitchesTheAnimatorOffLeavesItConsistent) {
  WriteController("Drop", R"({
    "layers": [ { "states": [
      {"name": "Falling", "length": 0.1, "hooks": [{"type": "TestSwitchOffOnExit"}, {"type": "TestRecordingHook"}],
       "transitions": [ {"to": "Landed", "exitTime": 1} ]},
      {"name": "Landed", "loop": true, "hooks": [{"type": "TestRecordingHook"}]} ] } ]
  })");
  Animator& a = Make("Drop");
  engine().Run(7);
  EXPECT_FALSE(a.enabled());
  EXPECT_EQ(State(a), "Landed");
  // The exit hooks after the one that switched it off wait, and so does the enter.
  EXPECT_EQ(std::count(Log(a).begin(), Log(a).end(), "Falling.exit"), 0);
  EXPECT_EQ(std::count(Log(a).begin(), Log(a).end(), "Landed.enter"), 0);
  a.SetEnabled(true);
  engine().Run(2);
  EXPECT_EQ(std::count(Log(a).begin(), Log(a).end(), "Landed.enter"), 1);
  EXPECT_EQ(Log(a).back(), "Landed.update");
}

TEST_F(AnimatorTest, ParametersByNameAndTheirDefaults) {
  WriteController("Params", R"({
    "parameters": [ {"name": "Speed", "type": "float", "default": 2.5}, {"name": "Combo", "type": "int", "default": 3},
                    {"name": "Ground", "type": "bool", "default": true}, {"name": "Jump", "type": "trigger"} ],
    "layers": [ { "states": [ {"name": "Idle"} ] } ]
  })");
  Animator& a = Make("Params");
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(a.GetInteger("Combo"), 3);
  EXPECT_TRUE(a.GetBool("Ground"));
  EXPECT_FALSE(a.GetBool("Jump"));
  a.SetFloat("Speed", -1);
  a.SetInteger("Combo", 7);
  a.SetBool("Ground", false);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -1);
  EXPECT_EQ(a.GetInteger("Combo"), 7);
  EXPECT_FALSE(a.GetBool("Ground"));
  // Wrong names and wrong types change nothing and read as zero.
  a.SetFloat("Combo", 9);
  a.SetBool("Jump", true);
  a.SetBool("Missing", true);
  EXPECT_EQ(a.GetInteger("Combo"), 7);
  EXPECT_FALSE(a.GetBool("Jump"));
  EXPECT_FALSE(a.GetBool("Missing"));
  EXPECT_FLOAT_EQ(a.GetFloat("Ground"), 0);
  EXPECT_TRUE(a.HasParameter("Jump"));
  EXPECT_FALSE(a.HasParameter("Missing"));
}

TEST_F(AnimatorTest, AWriteOfTheWrongTypeIsIgnoredAndLoggedOncePerParameter) {
  WriteController("Hero", R"({
    "parameters": [ {"name": "ComboPoints", "type": "int", "default": 4}, {"name": "Speed", "type": "float"},
                    {"name": "Ground", "type": "bool", "default": true}, {"name": "Jump", "type": "trigger"} ],
    "layers": [ { "states": [ {"name": "Idle"} ] } ]
  })");
  Animator& a = Make("Hero", "Hero");
  std::vector<std::string> warnings;
  auto previous = log::SetSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Warning) warnings.emplace_back(line);
  });
  struct Case {
    const char* parameter;
    void (*write)(Animator&);
    const char* says;
  };
  const Case cases[] = {
      {"ComboPoints", [](Animator& x) { x.SetFloat("ComboPoints", 1); },
       "\"ComboPoints\" is an int parameter of controller \"Hero\"; a float write of it is ignored"},
      {"Speed", [](Animator& x) { x.SetInteger("Speed", 3); }, "\"Speed\" is a float parameter"},
      {"Ground", [](Animator& x) { x.SetTrigger("Ground"); }, "\"Ground\" is a bool parameter"},
      {"Jump", [](Animator& x) { x.SetBool("Jump", true); }, "\"Jump\" is a trigger parameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    warnings.clear();
    for (int i = 0; i < 3; ++i) c.write(a);  // every frame, as a controller would
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Animator on 'Hero': "), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
  }
  warnings.clear();
  // A name the controller lacks stays silent (optional parts), and right writes still land.
  a.SetFloat("Missing", 1);
  a.SetInteger("ComboPoints", 2);
  log::SetSink(std::move(previous));
  ASSERT_EQ(warnings.size(), 0u) << warnings[0];
  EXPECT_EQ(a.GetInteger("ComboPoints"), 2);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0);
  EXPECT_TRUE(a.GetBool("Ground"));
  EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorTest, ParametersAreMembersByNameForToolsToWatchAndSet) {
  WriteController("Params", R"({
    "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Combo", "type": "int", "default": 3},
                    {"name": "Ground", "type": "bool"}, {"name": "Jump", "type": "trigger"} ],
    "layers": [ { "states": [ {"name": "Idle"} ] } ]
  })");
  Animator& a = Make("Params", "Hero");
  std::string error;
  auto member = [&](const std::string& name) {
    return *ObjectMember::Parse("Hero:Animator.parameters" + name, error);
  };
  struct Case {
    const char* name;
    nlohmann::json value;
    bool ok;
  };
  const Case cases[] = {
      {".Speed", 2.5, true},      {".Combo", 7, true},    {".Ground", true, true}, {".Jump", true, true},
      {".Speed", "fast", false},  {".Combo", 1.5, false}, {".Ground", 1, false},   {".Missing", 1, false},
      {"", {{"Combo", 8}}, true},  // only the named ones change
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value.dump());
    EXPECT_EQ(WriteObjectMember(*engine(), member(c.name), c.value, error), c.ok) << error;
  }
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(a.GetInteger("Combo"), 8);
  EXPECT_TRUE(a.GetBool("Ground"));
  EXPECT_TRUE(a.GetBool("Jump"));
  nlohmann::json all;
  ASSERT_TRUE(ReadObjectMember(*engine(), member(""), all, error)) << error;
  EXPECT_EQ(all, (nlohmann::json{{"Speed", 2.5}, {"Combo", 8}, {"Ground", true}, {"Jump", true}}));
  // A trigger set false is reset.
  ASSERT_TRUE(WriteObjectMember(*engine(), member(".Jump"), false, error)) << error;
  EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorTest, GameTimeOrRealTime) {
  WriteController("Clock", R"({ "layers": [ { "states": [ {"name": "A", "loop": true} ] } ] })");
  Animator& game = Make("Clock", "Game");
  Animator& real = Make("Clock", "Real");
  real.updateMode = AnimatorUpdateMode::UnscaledTime;
  engine().Run(1);
  engine()->time().timeScale = 0;
  engine().Run(30);
  EXPECT_FLOAT_EQ(game.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  EXPECT_NEAR(real.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ControllerFromSceneDataAndWatchedByName) {
  WriteController("Lab", kHurtController);
  test::WriteText(content_.path(), "scenes/Lab.json", R"({ "objects": [
    { "name": "Thing", "components": [ { "type": "Animator", "controller": "Lab", "speed": 2 } ] },
    { "name": "Broken", "components": [ { "type": "Animator", "controller": "Nowhere" } ] } ] })");
  std::vector<ReadContext::Problem> problems;
  ASSERT_TRUE(engine()->scenes().LoadSceneFile(content_.path() / "scenes/Lab.json", &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].where.find("Broken"), std::string::npos);
  EXPECT_NE(problems[0].message.find("no usable animator controller 'Nowhere'"), std::string::npos);

  engine().Run(1);
  nlohmann::json value;
  std::string error;
  ASSERT_TRUE(ReadObjectMember(*engine(), *ObjectMember::Parse("Thing:Animator.currentStates.0", error),
                               value, error))
      << error;
  EXPECT_EQ(value, "Idle");
  // By name, as messages and bindings call it.
  Animator* a = engine()->Find("Thing")->GetComponent<Animator>();
  const TypeInfo* declaring = nullptr;
  const OperationInfo* op = a->type().FindOperation("SetTrigger", &declaring);
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->Invoke(declaring->fromComponent(a), std::string_view("Hit")));
  engine().Run(1);
  ASSERT_TRUE(
      ReadObjectMember(*engine(), *ObjectMember::Parse("Thing:Animator.currentStates", error), value, error));
  EXPECT_EQ(value, nlohmann::json::array({"Hurt"}));
  // The broken one is inert and harmless.
  Animator* broken = engine()->Find("Broken")->GetComponent<Animator>();
  broken->SetTrigger("Hit");
  broken->Play("Idle");
  engine().Run(2);
  EXPECT_EQ(broken->layerCount(), 0);
  EXPECT_EQ(State(*broken), "");
}

TEST_F(AnimatorTest, TemplateCopiesStartFreshOnTheSameController) {
  WriteController("Hurt", kHurtController);
  Animator& original = Make("Hurt", "Original");
  engine().Run(1);
  original.SetTrigger("Hit");
  engine().Run(1);
  ASSERT_EQ(State(original), "Hurt");
  GameObject& copy = engine()->Instantiate(original.gameObject());
  Animator* c = copy.GetComponent<Animator>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->controller.data, original.controller.data);
  engine().Run(1);
  EXPECT_EQ(State(*c), "Idle");
  EXPECT_EQ(Log(*c), (std::vector<std::string>{"Idle.enter"}));
}

TEST(AnimationLab, SceneCyclesThroughItsStatesOnBothLayers) {
  test::TestEngine engine;
  std::vector<ReadContext::Problem> problems;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("AnimationLab", &problems));
  for (const auto& p : problems) ADD_FAILURE() << p.where << ": " << p.message;
  Animator* a = engine->Find("Thing")->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  std::vector<std::string> base, face;
  for (int frame = 0; frame < 130; ++frame) {
    engine.Run(1);
    const std::string b(a->GetCurrentAnimatorStateInfo(0).name), f(a->GetCurrentAnimatorStateInfo(1).name);
    if (base.empty() || base.back() != b) base.push_back(b);
    if (face.empty() || face.back() != f) face.push_back(f);
  }
  EXPECT_EQ(base, (std::vector<std::string>{"Idle", "Walk", "Run", "Jump", "Idle"}));
  EXPECT_EQ(face, (std::vector<std::string>{"Open", "Blink", "Open", "Blink", "Open"}));
  a->SetTrigger("Hit");
  engine.Run(1);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Hurt");
}

TEST(AnimationFrames, SteadyPlayDoesNotAllocate) {
  // The lab machine keeps changing state on both layers, a trigger restarts it now and
  // then, a skeleton loops with a completion handler, a sound loops and an effect plays.
  test::TestEngine engine;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("AnimationLab"));
  Animator* a = engine->Find("Thing")->GetComponent<Animator>();
  GameObject& o = engine->CreateObject("Effects");
  auto& sound = o.AddComponent<AudioSource>();
  sound.clip = {"Hum", 0.3f};
  sound.loop = true;
  sound.Play();
  auto& effect = o.AddComponent<ParticleSystem>();
  auto& skeleton = o.AddComponent<SkeletonAnimation>();
  skeleton.skeletonData.data = std::make_shared<SkeletonData>(SkeletonData{"S", {{"idle_1", 0.2f}}});
  TrackEntry* idle = skeleton.SetAnimation(0, "idle_1", true);
  int loops = 0;
  idle->Complete.AddListener([&](TrackEntry&) { ++loops; });
  engine.Run(150);
  test::AllocationCounter count;
  for (int frame = 0; frame < 600; ++frame) {
    a->SetFloat("Speed", frame % 240 < 120 ? 1.0f : 0.0f);
    if (frame % 100 == 0) a->SetTrigger("Hit");
    if (frame % 50 == 0) effect.Stop();
    if (frame % 50 == 25) effect.Play();
    engine.Run(1);
  }
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(loops, 62);  // every 0.2 s of 750 frames of 1/60 s
  EXPECT_EQ(skeleton.GetCurrent(0), idle);
  EXPECT_NEAR(idle->trackTime, 750.0 / 60, 1e-6);
  EXPECT_TRUE(sound.isPlaying());
}

}  // namespace
}  // namespace fennec
