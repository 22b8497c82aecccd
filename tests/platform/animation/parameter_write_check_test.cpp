/*
 * Tests the check that holds the parameter types declared by components and state hooks against
 * the types in an animator controller. The writers are registered by static initialisers, so their
 * declarations exist before any test runs. A test first calls Controller to write the controller
 * file and start an engine on it, then Hero to make an object that plays it, and then checks
 * either a tree of objects or the controller's own hooks. The check appends what it finds to a
 * list, whose places and messages are compared as text.
 */
#include "platform/animation/parameter_write_check.h"

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/animation/state_hook.h"
#include "platform/reflection/reflect.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Writers as the game declares them: a component and a state hook, and a component
// derived from the first that inherits its declarations.
class ComboWriter : public Component {};
const bool kComboRegistered = RegisterComponent<ComboWriter>("TestComboWriter", [](auto& t) {
  t.WritesParameter("ComboPoints", AnimatorParameterType::Float);
  t.WritesParameter("Ground", AnimatorParameterType::Bool);
});
class DerivedWriter : public ComboWriter {};
// Constants in one file are initialised from top to bottom, so the base is already registered when
// this names it.
const bool kDerivedRegistered = RegisterComponent<DerivedWriter>("TestDerivedWriter", [](auto& t) {
  t.template Base<ComboWriter>();
  t.WritesParameter("Dead", AnimatorParameterType::Trigger);
});
class LandingHook : public StateHook {};
const bool kHookRegistered = RegisterStateHook<LandingHook>(
    "TestLandingHook", [](auto& t) { t.WritesParameter("Ground", AnimatorParameterType::Bool); });

std::vector<std::string> Messages(const std::vector<ReadContext::Problem>& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems) out.push_back(p.where + ": " + p.message);
  return out;
}

// Members are destroyed in reverse order, so the engine goes before the directory it was started
// on. Sharing one check_ within a test lets the check recognise a disagreement it has already
// reported.
class ParameterWriteCheckTest : public ::testing::Test {
 protected:
  // Content with controller "Hero" of the given parameters (and a landing hook).
  void Controller(const std::string& parameters) {
    test::WriteText(content_.path(), "animators/Hero.json",
                    R"({"parameters": [)" + parameters + R"(], "layers": [{"name": "Base", "states": [
                        {"name": "Land", "hooks": [{"type": "TestLandingHook"}]}]}]})");
    // The file has to be written first. Each call replaces the engine, so objects from an earlier
    // Hero call must not be used after it.
    engine_ = std::make_unique<test::TestEngine>(content_.path());
  }
  // An object with an animator playing "Hero" and a component of `writer`.
  template <class Writer>
  GameObject& Hero(const std::string& name = "Hero") {
    GameObject& o = (*engine_)->CreateObject(name);
    Animator& a = o.AddComponent<Animator>();
    ReadContext ctx;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_TRUE(AnimatorControllerAsset::Load(engine_->get(), "Hero", a.controller, ctx));
    o.AddComponent<Writer>();
    return o;
  }

  test::TempDir content_;
  std::unique_ptr<test::TestEngine> engine_;
  ParameterWriteCheck check_;
  std::vector<ReadContext::Problem> problems_;
};

TEST_F(ParameterWriteCheckTest, AComponentWritingAnotherTypeIsReportedOnce) {
  Controller(R"({"name": "ComboPoints", "type": "int"}, {"name": "Ground", "type": "bool"})");
  GameObject& hero = Hero<ComboWriter>();
  check_.CheckTree(hero, "scenes/1.json", problems_);
  // The same disagreement in a second scene is the same problem.
  check_.CheckTree(Hero<ComboWriter>("Again"), "scenes/2.json", problems_);
  // "Ground" is a bool on both sides, so only "ComboPoints" is named, under the scene that was
  // checked first.
  EXPECT_EQ(
      Messages(problems_),
      std::vector<std::string>{"scenes/1.json: Hero: animator controller \"Hero\": TestComboWriter writes "
                               "\"ComboPoints\" as a float, the controller has it as an int"});
}

TEST_F(ParameterWriteCheckTest, MatchingMissingAndInheritedParameters) {
  struct Case {
    const char* parameters;
    size_t problems;
    const char* mentions;
  };
  // In the third case the landing hook also writes "Ground" as a bool, yet one problem is
  // expected: CheckTree speaks for the components only.
  const Case cases[] = {
      // All as written, or absent from the controller: nothing to say.
      {R"({"name": "ComboPoints", "type": "float"}, {"name": "Ground", "type": "bool"})", 0, ""},
      {R"({"name": "Speed", "type": "float"})", 0, ""},
      // The base's declarations count for the derived type, its own too.
      {R"({"name": "Ground", "type": "trigger"})", 1, "TestDerivedWriter writes \"Ground\" as a bool"},
      {R"({"name": "Dead", "type": "bool"})", 1, "TestDerivedWriter writes \"Dead\" as a trigger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    Controller(c.parameters);
    GameObject& root = (*engine_)->CreateObject("Enemies");
    GameObject& child = Hero<DerivedWriter>("Bat");
    child.SetParent(&root);
    // A fresh check for each case, so nothing remembered from an earlier one can hold back a
    // report.
    ParameterWriteCheck check;
    std::vector<ReadContext::Problem> problems;
    check.CheckTree(root, "templates/Bat.json", problems);
    ASSERT_EQ(problems.size(), c.problems) << ::testing::PrintToString(Messages(problems));
    if (c.problems > 0) {
      EXPECT_EQ(problems[0].where, "templates/Bat.json: Enemies/Bat");
      EXPECT_NE(problems[0].message.find(c.mentions), std::string::npos) << problems[0].message;
    }
  }
}

TEST_F(ParameterWriteCheckTest, StateHooksAreHeldAgainstTheirOwnController) {
  Controller(R"({"name": "Ground", "type": "float"})");
  Animator* a = Hero<ComboWriter>().GetComponent<Animator>();
  ASSERT_NE(a->controller.data, nullptr);
  // The component on the object writes "Ground" as a bool too, but only the hook is reported,
  // placed by its layer and state.
  check_.CheckHooks(*a->controller.data, "animators/Hero.json", problems_);
  EXPECT_EQ(Messages(problems_),
            std::vector<std::string>{
                "animators/Hero.json: Base/Land: animator controller \"Hero\": "
                "TestLandingHook writes \"Ground\" as a bool, the controller has it as a float"});
}

}  // namespace
}  // namespace fennec
