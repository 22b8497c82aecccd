/*
 * Checks how the engine reuses destroyed copies of a template: a destroyed copy is retired, and
 * the next Instantiate of that template takes it again with its fields, names, tag and position
 * reset. A probe component logs its hooks through a global pointer into the fixture's list, so
 * that their order and the label they saw can be compared. Further tests cover which copies are
 * not kept and that a warm pool allocates nothing.
 */
#include "platform/core/object_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflection/reflect.h"
#include "platform/render/text_mesh.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

std::vector<std::string>* gHeard = nullptr;

// A pop-up's behaviour: a field the template sets, and state of its own that only its
// constructor sets (as the game's components keep theirs).
class PopUpProbe : public Component {
 public:
  std::string label;
  int updatesSeen() const { return updates_; }

  void Awake() override { Hear("Awake"); }
  void Start() override { Hear("Start"); }
  void Update() override { ++updates_; }
  void OnDestroy() override { Hear("OnDestroy"); }

 private:
  void Hear(const char* hook) {
    if (gHeard != nullptr) gHeard->push_back(label + "." + hook);
  }
  int updates_ = 0;
};

// Registers during static initialisation, so the name is known before a template's JSON asks for
// it.
const bool kRegistered =
    RegisterComponent<PopUpProbe>("PopUpProbe", [](auto& t) { t.Field("label", &PopUpProbe::label); });

class ObjectFactoryTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine exists before its files do. This
  // relies on its constructor needing neither of them.
  ObjectFactoryTest() {
    test::WriteText(content.path(), "build.json", R"({"scenes": []})");
    test::WriteText(content.path(), "templates/PopUp.json", R"json({"objects": [
      {"name": "PopUp", "position": [1, 2, 0], "components": [{"type": "PopUpProbe", "label": "hit"}],
       "children": [{"name": "Text", "components": [{"type": "TextMesh", "text": "0"}]}]}]})json");
    gHeard = &heard;
  }
  // Runs before the members are destroyed. heard goes before engine, being declared after it, so a
  // hook called during the engine's teardown must find null here and not a dead list.
  ~ObjectFactoryTest() override { gHeard = nullptr; }

  test::TempDir content;
  test::TestEngine engine{content.path()};
  std::vector<std::string> heard;
};

TEST_F(ObjectFactoryTest, ACopyOfATemplateDestroyedInPlayComesBackAsANewCopy) {
  const GameObject* popUp = engine->content().Template("PopUp");
  ASSERT_NE(popUp, nullptr);
  GameObject& first = engine->Instantiate(*popUp);
  engine.Run(3);
  auto& probe = *first.GetComponent<PopUpProbe>();
  ASSERT_EQ(probe.updatesSeen(), 3);
  // Everything a copy's life may change.
  probe.label = "changed";
  first.child(0).GetComponent<TextMesh>()->text = "a label far too long for the small string buffer";
  first.child(0).SetName("Renamed");
  first.transform().SetPosition({9, 9, 9});
  first.SetTag("Enemy");
  const Ref<GameObject> oldObject(&first);
  const Ref<PopUpProbe> oldProbe(&probe);
  const uint64_t oldId = first.instanceId();
  engine->Destroy(&first);
  engine.Run(1);
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldProbe);
  EXPECT_EQ(engine->RetiredCopies(*popUp), 1u);
  EXPECT_EQ(engine->FindIncludingInactive("PopUp"), nullptr);
  // Leaves only the second copy's hooks for the comparison at the end.
  heard.clear();

  GameObject& second = engine->Instantiate(*popUp);
  EXPECT_EQ(&second, &first) << "the retired copy is taken again";
  EXPECT_EQ(engine->RetiredCopies(*popUp), 0u);
  EXPECT_FALSE(oldObject) << "Refs to the former copy stay empty";
  EXPECT_NE(second.instanceId(), oldId);
  const auto& again = *second.GetComponent<PopUpProbe>();
  EXPECT_EQ(again.label, "hit");
  EXPECT_EQ(second.child(0).name(), "Text");
  EXPECT_EQ(second.child(0).GetComponent<TextMesh>()->text, "0");
  EXPECT_EQ(second.transform().position(), (Vector3{1, 2, 0}));
  EXPECT_EQ(second.tag(), "Untagged");
  engine.Run(2);
  EXPECT_EQ(again.updatesSeen(), 2) << "its own state starts over";
  // Hear reads label at the moment of the call, so "hit.Awake" shows that the template's value was
  // back before Awake ran.
  EXPECT_EQ(heard, (std::vector<std::string>{"hit.Awake", "hit.Start"}));
  EXPECT_EQ(engine->Find("PopUp"), &second);
}

TEST_F(ObjectFactoryTest, OnlyCopiesOfTemplatesThatKeptTheirShapeAreKept) {
  const GameObject* popUp = engine->content().Template("PopUp");
  ASSERT_NE(popUp, nullptr);
  // change is a plain function pointer, so its lambdas can't capture and reach the engine through
  // the copy. retired is the pool's size once the copy is gone.
  struct Case {
    const char* what;
    void (*change)(GameObject& copy);
    size_t retired;
  };
  // The pool stays empty until the last case.
  const Case cases[] = {
      {"a component added", [](GameObject& c) { c.AddComponent<TextMesh>(); }, 0},
      {"a child added", [](GameObject& c) { c.engine().CreateObject("Extra", &c); }, 0},
      {"a child moved away", [](GameObject& c) { c.child(0).SetParent(nullptr); }, 0},
      {"a child destroyed", [](GameObject& c) { c.engine().Destroy(&c.child(0)); }, 0},
      {"as copied", [](GameObject&) {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& copy = engine->Instantiate(*popUp);
    c.change(copy);
    engine.Run(1);
    engine->Destroy(&copy);
    engine.Run(1);
    EXPECT_EQ(engine->RetiredCopies(*popUp), c.retired);
  }
  // A copy of an object of the scene is never kept: what it was copied from may change.
  GameObject& live = engine->CreateObject("Live");
  engine->Destroy(&engine->Instantiate(live));
  engine.Run(1);
  EXPECT_EQ(engine->RetiredCopies(live), 0u);
}

TEST(ObjectFactory, CopiesOfATemplateMadeAndDestroyedEachFrameAllocateNothingOnceWarm) {
  test::TestEngine engine;
  const GameObject* damage = engine->content().Template("FenechDamage");
  ASSERT_NE(damage, nullptr);
  auto frame = [&] {
    for (int i = 0; i < 20; ++i) {
      GameObject& shown =
          engine->Instantiate(*damage, {static_cast<float>(i), 0, -10}, Quaternion::Identity());
      // At most two digits, which fit a string's inline buffer, so the text itself causes no
      // allocation.
      shown.GetComponentInChildren<TextMesh>()->text = std::to_string(i);
      // Delays of 0, 0.02 and 0.04 seconds against frames of 0.02 make copies from different
      // frames overlap, so the pool is drawn on while older copies are still alive.
      engine->Destroy(&shown, static_cast<float>(i % 3) * 0.02f);
    }
    engine.Run(1, 0.02);
  };
  for (int i = 0; i < 10; ++i) frame();
  // Shows that the pool is in use before counting starts.
  ASSERT_GT(engine->RetiredCopies(*damage), 0u);
  test::AllocationCounter counter;
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(counter.allocations(), 0u);
}

}  // namespace
}  // namespace fennec
