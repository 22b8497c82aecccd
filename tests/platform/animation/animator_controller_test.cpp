#include "platform/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_engine.h"

namespace fennec {
namespace {

// A hook whose only field is a number, to show field values and their problems.
class TimedHook : public StateHook {
 public:
  float delay = 0.5f;
};
const bool kRegistered =
    RegisterStateHook<TimedHook>("TestTimedHook", [](auto& t) { t.Field("delay", &TimedHook::delay); });

std::shared_ptr<const AnimatorController> Read(const test::TempDir& dir, const std::string& text,
                                               std::vector<ReadContext::Problem>& problems) {
  test::WriteText(dir.path(), "animators/C.json", text);
  return ReadAnimatorController(dir.path() / "animators/C.json", "C", problems);
}

// One state "A" and one "B" with a bool "Go", a float "Speed" and a trigger "Hit", with
// `stateA` spliced into the first state.
std::string WithStateA(const std::string& stateA) {
  return R"({ "parameters": [ {"name": "Go", "type": "bool"}, {"name": "Speed", "type": "float"},
                              {"name": "Hit", "type": "trigger"} ],
              "layers": [ { "name": "Base", "states": [ {"name": "A")" +
         stateA + R"(}, {"name": "B"} ] } ] })";
}

TEST(AnimatorControllerData, BrokenPartsAreReportedWithTheFileAndLeftOut) {
  struct Case {
    const char* stateA;   // spliced into state A
    const char* where;    // expected in the problem's place
    const char* message;  // expected in the problem's message
    size_t transitions;   // what is left of A's transitions
    size_t hooks;         // and of its hooks
  };
  const Case cases[] = {
      {R"(, "transitions": [ {"to": "Nowhere", "exitTime": 1} ])", "Base/A -> Nowhere", "no state 'Nowhere'",
       0, 0},
      {R"(, "transitions": [ {"to": "B", "conditions": [{"parameter": "Missing"}]} ])", "Base/A -> B",
       "no parameter 'Missing'", 0, 0},
      {R"(, "transitions": [ {"to": "B", "conditions": [{"parameter": "Go", "greater": 1}]} ])",
       "Base/A -> B", "a bool takes nothing (true) or \"equals\"", 0, 0},
      {R"(, "transitions": [ {"to": "B", "conditions": [{"parameter": "Speed"}]} ])", "Base/A -> B",
       "a float takes \"greater\" or \"less\"", 0, 0},
      {R"(, "transitions": [ {"to": "B", "conditions": [{"parameter": "Hit", "equals": true}]} ])",
       "Base/A -> B", "a trigger takes nothing", 0, 0},
      {R"(, "transitions": [ {"to": "B"} ])", "Base/A -> B", "needs conditions or an exit time", 0, 0},
      {R"(, "transitions": [ {"to": "B", "exitTime": -1} ])", "Base/A -> B", "cannot be negative", 0, 0},
      {R"(, "transitions": [ {"to": "B", "exitTime": 1, "duration": "long"} ])", "duration",
       "expected a number", 1, 0},
      {R"(, "length": 0)", "Base/A: length", "above 0 seconds", 0, 0},
      {R"(, "hooks": [ {"type": "NoSuchHook"} ])", "Base/A: hooks", "unknown hook class 'NoSuchHook'", 0, 0},
      {R"(, "hooks": [ {"type": "TestTimedHook", "delay": "soon"} ])", "TestTimedHook.delay",
       "expected a number", 0, 1},
      {R"(, "hooks": [ {"type": "TestTimedHook", "later": 1} ])", "TestTimedHook.later",
       "no field or property 'later'", 0, 1},
      {R"(, "lenght": 2)", "Base/A: lenght", "unknown key 'lenght'", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stateA);
    test::TempDir dir;
    std::vector<ReadContext::Problem> problems;
    auto controller = Read(dir, WithStateA(c.stateA), problems);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].where.find((dir.path() / "animators/C.json").string()), std::string::npos)
        << problems[0].where;
    EXPECT_NE(problems[0].where.find(c.where), std::string::npos) << problems[0].where;
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    // The rest loads: both states, with what of A was sound.
    ASSERT_EQ(controller->layers.size(), 1u);
    ASSERT_EQ(controller->layers[0].states.size(), 2u);
    EXPECT_EQ(controller->layers[0].states[0].transitions.size(), c.transitions);
    EXPECT_EQ(controller->layers[0].states[0].hooks.size(), c.hooks);
    EXPECT_EQ(controller->layers[0].states[0].length, 1);
  }
}

TEST(AnimatorControllerData, WholeFileProblems) {
  struct Case {
    const char* text;
    const char* message;
    bool loads;
  };
  const Case cases[] = {
      {"{ not json", "not valid JSON", false},
      {"[1, 2]", "not a JSON object", false},
      {"{}", "at least one layer", true},
      {R"({ "layers": [ { "states": [] } ] })", "at least one state", true},
      {R"({ "layers": [ { "states": [ {"name": "A"}, {"name": "A"} ] } ] })", "a second state of this name",
       true},
      {R"({ "parameters": [ {"name": "X", "type": "vector"} ], "layers": [ { "states": [ {"name": "A"} ] } ] })",
       "float, int, bool or trigger", true},
      {R"({ "layers": [ { "defaultState": "Z", "states": [ {"name": "A"} ] } ] })", "no state 'Z'", true},
      {R"({ "layers": [ { "states": [ {"name": "A"} ], "anyState": [ {"to": "A", "exitTime": 1, "conditions": []} ] } ] })",
       "the exit time is ignored", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    test::TempDir dir;
    std::vector<ReadContext::Problem> problems;
    auto controller = Read(dir, c.text, problems);
    EXPECT_EQ(controller != nullptr, c.loads);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
  }
}

TEST(AnimatorControllerData, HookFieldsAndDefaultsAreRead) {
  test::TempDir dir;
  std::vector<ReadContext::Problem> problems;
  auto c = Read(dir, R"({
    "parameters": [ {"name": "N", "type": "int", "default": 4} ],
    "layers": [ { "name": "Base", "defaultState": "B", "states": [
      {"name": "A", "hooks": [ {"type": "TestTimedHook", "delay": 0.25}, {"type": "TestTimedHook"} ]},
      {"name": "B", "length": 2, "speed": -1, "loop": true,
       "transitions": [ {"to": "A", "exitTime": 0.5, "duration": 0.1, "conditions": [{"parameter": "N", "notEquals": 3}]} ]}
    ] } ] })",
                problems);
  ASSERT_TRUE(problems.empty()) << problems[0].where << ": " << problems[0].message;
  const AnimatorLayer& l = c->layers[0];
  EXPECT_EQ(l.defaultState, 1);
  EXPECT_EQ(c->parameters[0].defaultInt, 4);
  ASSERT_EQ(l.states[0].hooks.size(), 2u);
  auto copy = CopyStateHook(l.states[0].hooks[0]);
  EXPECT_FLOAT_EQ(dynamic_cast<TimedHook&>(*copy).delay, 0.25f);
  EXPECT_FLOAT_EQ(dynamic_cast<TimedHook&>(*CopyStateHook(l.states[0].hooks[1])).delay, 0.5f);
  const AnimatorTransition& t = l.states[1].transitions[0];
  EXPECT_EQ(t.to, 0);
  EXPECT_FLOAT_EQ(*t.exitTime, 0.5f);
  EXPECT_FLOAT_EQ(t.duration, 0.1f);
  EXPECT_EQ(t.conditions[0].mode, AnimatorConditionMode::NotEquals);
  EXPECT_EQ(t.conditions[0].intThreshold, 3);
  EXPECT_FLOAT_EQ(l.states[1].speed, -1);
  EXPECT_TRUE(l.states[1].loop);
}

}  // namespace
}  // namespace fennec
