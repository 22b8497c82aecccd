/*
 * Checks bindings written in level data, which let a widget's event call an operation on another
 * object or component without code. Scenes are loaded from JSON text, a tap or a direct Invoke
 * fires the event, and the effects are read from a UiProbe component or from an object's active
 * state. The tests cover argument passing and order, the problems reported at load, values
 * supplied by the event itself, targets inside copied templates, and targets destroyed during
 * play.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/reflection/object_member.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// A full-screen button with the given onClick list, a probe and a panel.
std::string SceneWithBindings(const std::string& onClick) {
  // onClick is pasted in as raw JSON, so it can be something other than a list, which
  // NotAListIsReported relies on. The Button has no RectTransform of its own and fills the screen,
  // so a tap at 100, 100 hits it.
  return R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Panel"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "components": [{"type": "Image"}, {"type": "Button", "onClick": )" +
         onClick + R"(}]}]}
  ]})";
}

TEST(UiBinding, ClickCallsEachBoundOperationWithItsArgumentInOrder) {
  test::TestEngine engine;
  ASSERT_TRUE(test::LoadSceneText(*engine, SceneWithBindings(R"([
      {"target": "Probe:UiProbe", "method": "Add", "argument": 7},
      {"target": "Probe:UiProbe", "method": "Name", "argument": "seven"},
      {"target": "Probe:UiProbe", "method": "Hit"},
      {"target": "Panel", "method": "SetActive", "argument": false},
      {"target": "Probe:UiProbe", "method": "Level", "argument": 2}])"))
                  .empty());
  auto* probe = engine->Find("Probe")->GetComponent<test::UiProbe>();
  bool listenerRan = false;
  // Level is the last of the five bindings and sets 2, so seeing 2 inside the listener proves the
  // list had already run to its end.
  engine->Find("Canvas/Button")->GetComponent<Button>()->onClick.AddListener([&] {
    // Listeners run after the bindings.
    listenerRan = probe->level == 2;
  });
  test::Tap(*engine, 100, 100);
  EXPECT_EQ(probe->total, 7);
  EXPECT_EQ(probe->name, "seven");
  EXPECT_EQ(probe->hits, 1);
  EXPECT_FLOAT_EQ(probe->level, 2);  // a whole number serves a float operation
  // The click has made Panel inactive, hence the lookup that includes inactive objects.
  EXPECT_FALSE(engine->FindIncludingInactive("Panel")->activeSelf());
  EXPECT_TRUE(listenerRan);

  // The bindings read back as they were written.
  nlohmann::json j;
  std::string error;
  // The member is addressed by object path, component type and member name; on failure the error
  // text is printed with the assertion.
  ASSERT_TRUE(ReadObjectMember(*engine, {"Canvas/Button", "Button", "onClick"}, j, error)) << error;
  // Entries 0 and 3 stand for the two target forms: "object:Component" with a number, and a plain
  // object with a boolean.
  EXPECT_EQ(j[0], nlohmann::json::parse(R"({"target": "Probe:UiProbe", "method": "Add", "argument": 7})"));
  EXPECT_EQ(j[3], nlohmann::json::parse(R"({"target": "Panel", "method": "SetActive", "argument": false})"));
}

TEST(UiBinding, BadBindingsAreReportedAndDroppedAndTheRestStillWork) {
  // binding is the JSON of one list entry; problem is a piece of the expected message, not its
  // full text.
  struct Case {
    const char* binding;
    const char* problem;
  };
  // The cases cover targets that do not resolve, methods that do not exist or do not fit,
  // arguments that are missing, surplus or of the wrong type, and entries of the wrong shape.
  // Probe carries just a UiProbe, so the Strike case also shows that the argument count is what
  // gets reported, not the absent Creature component.
  const Case cases[] = {
      {R"({"target": "Probe:Nothing", "method": "Hit"})", "unknown component type 'Nothing'"},
      {R"({"target": "Probe:UiProbe", "method": "Jump"})", "UiProbe has no operation 'Jump'"},
      {R"({"target": "Probe:UiProbe", "method": "Add"})", "UiProbe.Add needs an argument: a whole number"},
      {R"({"target": "Probe:UiProbe", "method": "Hit", "argument": 1})", "UiProbe.Hit takes no argument"},
      {R"({"target": "Probe:Creature", "method": "Strike", "argument": 1})",
       "Creature.Strike takes 4 arguments; a binding passes one at most"},
      {R"({"target": "Probe:UiProbe", "method": "Add", "argument": "x"})",
       "UiProbe.Add takes a whole number"},
      {R"({"target": "Probe:UiProbe", "method": "Add", "argument": [1]})",
       "must be a boolean, a number or a string"},
      {R"({"target": "Panel", "method": "Destroy"})", "'Destroy' is not an operation of an object"},
      {R"({"target": "Panel", "method": "SetActive"})", "SetActive needs an argument: a boolean"},
      {R"({"target": "Nowhere:UiProbe", "method": "Hit"})", "no object at 'Nowhere'"},
      {R"({"target": "Panel:UiProbe", "method": "Hit"})", "'Panel' has no UiProbe component"},
      {R"({"method": "Hit"})", "a binding needs a \"target\""},
      {R"({"target": "Probe:UiProbe"})", "a binding needs a \"method\""},
      {R"({"target": "Probe:UiProbe", "method": "Hit", "when": 1})", "unknown key 'when'"},
      {R"("Probe:UiProbe.Hit")", "a binding is {"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    // A new engine for each case, so hits starts from zero and no earlier problem carries over.
    test::TestEngine engine;
    // A good Hit binding follows the bad one, so the bad one is at index 0, which the location
    // check below expects.
    const auto problems =
        test::LoadSceneText(*engine, SceneWithBindings(std::string("[") + c.binding +
                                                       R"(, {"target": "Probe:UiProbe", "method": "Hit"}])"));
    // Stops here on a wrong count, because problems[0] is read next.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
    EXPECT_NE(problems[0].where.find("Canvas/Button: Button.onClick[0]"), std::string::npos)
        << problems[0].where;
    test::Tap(*engine, 100, 100);
    // Exactly one hit: the good binding survived, and a bad entry that also names Hit was dropped,
    // or the count would be 2.
    EXPECT_EQ(engine->Find("Probe")->GetComponent<test::UiProbe>()->hits, 1);
  }
}

TEST(UiBinding, NotAListIsReported) {
  test::TestEngine engine;
  // A single binding object without the surrounding brackets gives one problem for the whole
  // member, not one per key.
  const auto problems = test::LoadSceneText(*engine, SceneWithBindings(R"({"target": "Panel"})"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("expected a list of bindings"), std::string::npos);
}

TEST(UiBinding, ValueEventsPassTheirValueToBindingsWithoutAnArgument) {
  test::TestEngine engine;
  // None of these bindings has an argument. For a click, SetActive without one is an error, as the
  // table above shows, but onValueChanged carries a boolean that fills the gap. Hit takes no
  // argument and is still called.
  ASSERT_TRUE(test::LoadSceneText(*engine, R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Panel"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Check", "components": [{"type": "Image"}, {"type": "Toggle", "onValueChanged": [
        {"target": "Probe:UiProbe", "method": "Flag"},
        {"target": "Panel", "method": "SetActive"},
        {"target": "Probe:UiProbe", "method": "Hit"}]}]}]}
  ]})")
                  .empty());
  auto* probe = engine->Find("Probe")->GetComponent<test::UiProbe>();
  // The first tap turns the toggle on, so Flag and SetActive receive true; the second turns it off
  // and both receive false. Hit runs both times, hence 2.
  test::Tap(*engine, 640, 360);
  EXPECT_TRUE(probe->flag);
  EXPECT_TRUE(engine->FindIncludingInactive("Panel")->activeSelf());
  test::Tap(*engine, 640, 360);
  EXPECT_FALSE(probe->flag);
  EXPECT_FALSE(engine->FindIncludingInactive("Panel")->activeSelf());
  EXPECT_EQ(probe->hits, 2);
}

// A dialog template whose close button hides the dialog itself.
constexpr const char* kDialogTemplate = R"({"objects": [
  {"name": "Dialog", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}], "children": [
    {"name": "Close", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Dialog", "method": "SetActive", "argument": false},
                                     {"target": "Dialog/Close:Button", "method": "Select"}]}]}]}
]})";

// The template's bindings name their targets by paths starting at "Dialog", yet the copies are
// called Left and Right. Each copy's bindings must therefore lead to the objects of that copy and
// not be looked up by the template's names.
TEST(UiBinding, CopiesOfATemplateCallIntoTheirOwnCopy) {
  test::TempDir content;
  test::WriteText(content.path(), "build.json", R"({"scenes": []})");
  test::WriteText(content.path(), "project.json", "{}");
  test::WriteText(content.path(), "templates/Dialog.json", kDialogTemplate);
  // The content folder is filled before the engine is given its path.
  test::TestEngine engine(content.path());
  ASSERT_TRUE(test::LoadSceneText(*engine, R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Left", "template": "Dialog", "components": [{"type": "RectTransform", "anchoredPosition": [-300, 0]}]},
      {"name": "Right", "template": "Dialog", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}]}
    ]}]})")
                  .empty());
  GameObject& left = *engine->Find("Canvas/Left");
  GameObject& right = *engine->Find("Canvas/Right");
  // Right is anchored 300 to the right of the centre: 640 + 300 = 940. Left's button is at 340.
  test::Tap(*engine, 940, 360);  // Right's close button
  EXPECT_TRUE(left.activeSelf());
  EXPECT_FALSE(right.activeSelf());

  // A copy made while playing points at itself too, not at the original.
  GameObject& third = engine->Instantiate(left, left.parent());
  third.SetName("Third");
  left.SetActive(false);
  auto* thirdClose = third.FindChild("Close")->GetComponent<Button>();
  // Invoke fires the bindings without a pointer, so the copy's place on the screen plays no part.
  thirdClose->onClick.Invoke();
  EXPECT_FALSE(third.activeSelf());
  EXPECT_FALSE(left.activeSelf());
  // The second binding ran too, even though the first had just hidden the dialog its button
  // belongs to.
  EXPECT_TRUE(thirdClose->selected());
  left.SetActive(true);
  // The third copy sits where left does but is hidden, so the tap at 340 reaches left's button.
  // That button's own Select binding then takes the selection away from the third copy's.
  test::Tap(*engine, 340, 360);
  EXPECT_FALSE(left.activeSelf());
  EXPECT_FALSE(thirdClose->selected());
}

TEST(UiBinding, ATargetRemovedWhilePlayingIsSkipped) {
  test::TestEngine engine;
  ASSERT_TRUE(test::LoadSceneText(*engine, SceneWithBindings(R"([
      {"target": "Panel", "method": "SetActive", "argument": false},
      {"target": "Probe:UiProbe", "method": "Hit"}])"))
                  .empty());
  // A frame runs between the Destroy and the tap, so the click finds Panel gone. The Hit binding
  // listed after it must still be called.
  engine->Destroy(engine->Find("Panel"));
  engine.Run(1);
  test::Tap(*engine, 100, 100);
  EXPECT_EQ(engine->Find("Probe")->GetComponent<test::UiProbe>()->hits, 1);
}

}  // namespace
}  // namespace fennec
