/*
 * Checks the order in which components receive their hooks, and what creation, activation,
 * reparenting, copying and destruction do to it. Probe components write each hook as text into a
 * log that the fixture owns and that they reach through a global pointer. A test changes the scene
 * or runs some frames, then takes the log and compares it with the exact calls it expects. Taking
 * empties the log, so each comparison covers only what happened since the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/reflection/reflect.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// Points at the running fixture's log, and is null outside a test, when Note drops what it is
// told.
std::vector<std::string>* gCalls = nullptr;

void Note(const Component& c, const char* hook) {
  if (gCalls != nullptr) gCalls->push_back(c.gameObject().name() + "." + hook);
}

// Writes every hook it receives into gCalls as "Object.Hook".
class LifecycleProbe : public Component {
 public:
  void Awake() override { Note(*this, "Awake"); }
  void OnEnable() override { Note(*this, "OnEnable"); }
  void OnDisable() override { Note(*this, "OnDisable"); }
  void Start() override { Note(*this, "Start"); }
  void Update() override { Note(*this, "Update"); }
  void FixedUpdate() override { Note(*this, "FixedUpdate"); }
  void LateUpdate() override { Note(*this, "LateUpdate"); }
  void OnDestroy() override { Note(*this, "OnDestroy"); }
};

// Only Update: the engine must not call hooks a type leaves alone.
class UpdateOnly : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Moves its object to the root of the scene as it wakes, as an enemy placed in a group
// of the level does.
class LeavesForTheRoot : public Component {
 public:
  void OnEnable() override {
    Note(*this, "OnEnable");
    // This changes the parent's list of children in the middle of the wake-up that called the
    // hook.
    gameObject().SetParent(nullptr);
  }
};

// Moves its object under the scene's last root as it wakes.
class JoinsTheLastRoot : public Component {
 public:
  void OnEnable() override {
    Note(*this, "OnEnable");
    Scene* scene = gameObject().scene();
    GameObject& last = scene->root(scene->rootCount() - 1);
    // An object that is itself the last root stays where it is, since it cannot become its own
    // parent.
    if (&last != &gameObject()) gameObject().SetParent(&last);
  }
};

// Runs during static initialisation, before any test. The names are the ones scene text uses as
// "type". The && chain stops at the first registration that returns false.
const bool kRegistered =
    RegisterComponent<LifecycleProbe>("LifecycleProbe", [](auto&) {}) &&
    RegisterComponent<JoinsTheLastRoot>("JoinsTheLastRoot", [](auto&) {}) &&
    RegisterComponent<LeavesForTheRoot>("LeavesForTheRoot", [](auto&) {}) &&
    RegisterComponent<UpdateOnly>("UpdateOnly", [](auto& t) { t.Field("updates", &UpdateOnly::updates); });

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  // Members are destroyed in reverse order, so the log goes before the engine. Clearing the
  // pointer first keeps a hook that runs during the engine's destruction from writing into a dead
  // vector.
  void TearDown() override { gCalls = nullptr; }
  // Hands over the calls so far and leaves the log empty for the next step of the test.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  test::TestEngine engine;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, NewObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject& a = engine->CreateObject("A");
  a.AddComponent<LifecycleProbe>();
  EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable"}));
  engine.Run(1);  // 1/60 s: no physics step is due yet
  EXPECT_EQ(Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
  engine.Run(1);  // now 0.033 s: one fixed step comes first
  EXPECT_EQ(Take(), (Calls{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherStartsNorUpdatesUntilEnabled) {
  GameObject& a = engine->CreateObject("A");
  a.SetActive(false);
  auto& probe = a.AddComponent<LifecycleProbe>();
  probe.SetEnabled(false);
  // Switching the object on wakes the component even though it is disabled itself: Awake depends
  // on the object alone, OnEnable on both.
  a.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"A.Awake"}));
  engine.Run(3);
  EXPECT_EQ(Take(), Calls{});
  probe.SetEnabled(true);
  engine.Run(1);
  // Start was held back until now, and it comes even before the fixed step of the same frame.
  EXPECT_EQ(Take(), (Calls{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectSleepsUntilActivatedAndStartsOnlyOnce) {
  GameObject& a = engine->CreateObject("A");
  a.SetActive(false);
  a.AddComponent<LifecycleProbe>();
  engine.Run(1);
  EXPECT_EQ(Take(), Calls{});
  a.SetActive(true);
  engine.Run(1);
  a.SetActive(false);
  a.SetActive(true);
  engine.Run(1);
  // The second activation brings OnEnable again, but neither Awake nor Start.
  EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",
                           "A.OnDisable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdatesRunInSceneOrderParentsBeforeChildren) {
  GameObject& a = engine->CreateObject("A");
  GameObject& b = engine->CreateObject("B");
  GameObject& child = engine->CreateObject("AChild", &a);
  // Components are added out of scene order on purpose, so the order of the calls below can only
  // come from the hierarchy.
  b.AddComponent<LifecycleProbe>();
  child.AddComponent<LifecycleProbe>();
  a.AddComponent<LifecycleProbe>();
  engine.Run(1);
  // Drops the wake-up and the first frame with its Start calls. The second frame is the one with a
  // fixed step due, so it shows all three kinds of update.
  Take();
  engine.Run(1);
  EXPECT_EQ(Take(),
            (Calls{"A.FixedUpdate", "AChild.FixedUpdate", "B.FixedUpdate", "A.Update", "AChild.Update",
                   "B.Update", "A.LateUpdate", "AChild.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsChildrenAndIgnoresTheirOwnFlag) {
  GameObject& parent = engine->CreateObject("P");
  GameObject& child = engine->CreateObject("C", &parent);
  child.AddComponent<LifecycleProbe>();
  Take();
  parent.SetActive(false);
  // The child's own flag stays set while its parent is off; only the state worked out through the
  // hierarchy changes.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  engine.Run(2);
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, ChildrenThatLeaveTheirParentAsItWakesAllWake) {
  GameObject& group = engine->CreateObject("Enemies");
  group.SetActive(false);
  const char* const names[] = {"E1", "E2", "E3", "E4"};
  for (const char* name : names) engine->CreateObject(name, &group).AddComponent<LeavesForTheRoot>();
  // Each child leaves the list while the group is waking it. A plain walk by index would skip
  // some: once E1 is gone, E2 sits at index 0 and the walk goes on to index 1, which is E3.
  group.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"E1.OnEnable", "E2.OnEnable", "E3.OnEnable", "E4.OnEnable"}));
  EXPECT_EQ(group.childCount(), 0u);
  for (const char* name : names) {
    GameObject* e = engine->Find(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->parent(), nullptr) << name;
  }
  // Leaving does not take the children's parent with them: the group sleeps again alone.
  group.SetActive(false);
  for (const char* name : names) EXPECT_TRUE(engine->Find(name)->activeInHierarchy()) << name;
}

TEST_F(LifecycleTest, EveryRootOfALoadedSceneWakesWhenOneMovesUnderAnotherAsItWakes) {
  const auto problems = test::LoadSceneText(*engine, R"({ "objects": [
      { "name": "A", "components": [ { "type": "JoinsTheLastRoot" } ] },
      { "name": "B", "components": [ { "type": "LifecycleProbe" } ] },
      { "name": "C", "components": [ { "type": "LifecycleProbe" } ] } ] })");
  ASSERT_TRUE(problems.empty());
  const Calls woken = Take();
  // Looks for each call instead of comparing the whole list, as the move may change the order. The
  // danger is a skipped root: once A is under C, B moves to index 0, and a walk going on to index
  // 1 would miss it.
  for (const char* wake : {"A.OnEnable", "B.OnEnable", "C.OnEnable"})
    EXPECT_NE(std::find(woken.begin(), woken.end(), wake), woken.end()) << wake;
  EXPECT_EQ(engine->Find("A")->parent(), engine->Find("C"));
}

TEST_F(LifecycleTest, DestroyRemovesAtTheEndOfTheFrameAndEveryReferenceReadsGone) {
  GameObject& a = engine->CreateObject("A");
  GameObject& child = engine->CreateObject("Child", &a);
  auto& probe = child.AddComponent<LifecycleProbe>();
  Ref<GameObject> refA(&a);
  Ref<LifecycleProbe> refProbe(&probe);
  engine.Run(1);
  Take();

  engine->Destroy(&a);
  EXPECT_TRUE(refA);  // still there until the frame ends
  EXPECT_TRUE(a.destroyQueued());
  // A fixed step is due in this frame, so the log below also shows that a queued object gets no
  // FixedUpdate.
  engine.Run(1);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refProbe);
  // A queued object receives no more updates, only its farewell.
  EXPECT_EQ(Take(), (Calls{"Child.OnDisable", "Child.OnDestroy"}));
  engine.Run(2);
  EXPECT_EQ(Take(), Calls{});
  // Searching inactive objects too tells a destroyed object from one merely switched off.
  EXPECT_EQ(engine->FindIncludingInactive("A"), nullptr);
}

TEST_F(LifecycleTest, ReferencesStayTrueWhileTheTableOfLiveObjectsGrowsUnderThem) {
  std::vector<GameObject*> made;
  std::vector<Ref<GameObject>> refs;
  const size_t before = detail::gSlots.count;
  // Counts from the current fill, so it works whatever is already in the table and however many
  // slots an object takes.
  while (detail::gSlots.count <= before + 1000) {
    made.push_back(&engine->CreateObject("Crowd"));
    refs.emplace_back(made.back());
  }
  EXPECT_TRUE(std::all_of(refs.begin(), refs.end(), [](const Ref<GameObject>& r) { return bool(r); }));
  for (size_t i = 0; i < made.size(); i += 2) engine->Destroy(made[i]);
  engine.Run(1);
  // Objects at even indexes were destroyed, so only references at odd ones may still hold.
  for (size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(bool(refs[i]), i % 2 == 1) << i;
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  GameObject& a = engine->CreateObject("A");
  Ref<GameObject> ref(&a);
  engine->Destroy(&a, 0.5f);
  engine.Run(29);  // 0.483 s
  EXPECT_TRUE(ref);
  engine.Run(1);  // 0.5 s
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject& a = engine->CreateObject("A");
  auto& probe = a.AddComponent<LifecycleProbe>();
  engine->Destroy(&probe);
  engine.Run(1);
  // The transform is not counted as a component, so an object without its probe has none.
  EXPECT_EQ(a.componentCount(), 0u);
  EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreCalled) {
  const TypeInfo& type = TypeOf<UpdateOnly>();
  // Equality, not a bit test: a flag for any hook the type does not override would fail here.
  EXPECT_EQ(type.hooks, kHookUpdate);
  auto& u = engine->CreateObject("U").AddComponent<UpdateOnly>();
  engine.Run(3);
  EXPECT_EQ(u.updates, 3);
}

TEST_F(LifecycleTest, InstantiatedCopyWakesAndItsInternalReferencesPointIntoTheCopy) {
  // A template that is never live: its components never wake.
  GameObject& original = engine->CreateObject("Original");
  original.SetActive(false);
  GameObject& inner = engine->CreateObject("Inner", &original);
  inner.AddComponent<LifecycleProbe>();
  Take();

  GameObject& copy = engine->Instantiate(original, Vector3{3, 4, 0}, Quaternion::Identity());
  EXPECT_FALSE(copy.activeSelf());  // the copy keeps the original's own flag
  copy.SetActive(true);
  // A single pair of calls: the copy's child wakes and the original's, which has the same name,
  // stays asleep.
  EXPECT_EQ(Take(), (Calls{"Inner.Awake", "Inner.OnEnable"}));
  EXPECT_EQ(copy.transform().position(), (Vector3{3, 4, 0}));
  // The child sits at its parent's origin, so it reads (3, 4, 0) only if its parent is the copy;
  // under the original it would be at (0, 0, 0).
  EXPECT_EQ(copy.child(0).transform().position(), (Vector3{3, 4, 0}));
  EXPECT_NE(&copy.child(0), &inner);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveEnabledComponents) {
  struct PauseProbe : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  // A static local registers the type once per process, even if the test is repeated.
  static const bool reg = RegisterComponent<PauseProbe>("PauseProbe", [](auto&) {});
  (void)reg;
  auto& on = engine->CreateObject("On").AddComponent<PauseProbe>();
  auto& off = engine->CreateObject("Off").AddComponent<PauseProbe>();
  off.SetEnabled(false);
  // No frame runs in this test, so the hook has to arrive within the call itself, before the
  // component has started.
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  EXPECT_EQ(on.seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(off.seen.empty());
}

}  // namespace
}  // namespace fennec
