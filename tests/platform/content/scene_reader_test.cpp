/*
 * Covers the way from scene and template files to live objects, both for good data and for data
 * that is broken, too deep or too large. Load in the fixture writes a scene, opens a fresh engine
 * on the test's folder and returns the problems found, after which Find looks up what was made.
 * The rule tested throughout is that a bad entry costs only itself and leaves a problem naming its
 * place, while a file that cannot be parsed or breaks a file limit yields nothing. The last tests
 * step frames to see when scenes are swapped.
 */
#include "platform/content/scene_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "support/reflection_fixtures.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

using test::Creature;
using test::Target;

// A content folder of the test's own.
class SceneDataTest : public ::testing::Test {
 protected:
  SceneDataTest() {
    // The order gives the build indexes, so Level is 0. "Other" has no file until a test writes
    // one.
    test::WriteText(content.path(), "build.json", R"json({"scenes": ["Level", "Other"]})json");
    test::WriteText(content.path(), "project.json", R"json({"layers": {"8": "Player"}})json");
    // friendObject points at the template's own child, so tests can see whether a copy refers to
    // its own Glow or to the template's.
    test::WriteText(content.path(), "templates/Crystal.json", R"json({"objects": [
      {"name": "Crystal", "tag": "Pickup", "scale": [2, 2, 1],
       "components": [{"type": "Creature", "speed": 4, "lives": 1, "friendObject": "Crystal/Glow"},
                      {"type": "Target", "hits": 1}],
       "children": [{"name": "Glow", "position": [0, 1, 0]}]}]})json");
  }

  // Replaces Level.json and the engine on each call, so pointers found after an earlier Load are
  // no longer valid. Templates a scene needs must be written before the call. Whether the load
  // succeeded is not returned; tests judge by the problems and the objects.
  std::vector<ReadContext::Problem> Load(const std::string& scene) {
    test::WriteText(content.path(), "scenes/Level.json", scene);
    std::vector<ReadContext::Problem> problems;
    engine.emplace(content.path());
    (*engine)->scenes().LoadSceneNow("Level", &problems);
    return problems;
  }
  // Needs a Load first, since engine is empty until then. Gives null when nothing has that path.
  GameObject* Find(const char* path) { return (*engine)->FindIncludingInactive(path); }

  // Declared before engine and so destroyed after it: the folder outlasts the engine that reads
  // from it.
  test::TempDir content;
  std::optional<test::TestEngine> engine;
};

TEST_F(SceneDataTest, ObjectsTransformsComponentsAndReferencesLoad) {
  const auto problems = Load(R"json({"objects": [
    {"name": "Hero", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 0, 90],
     "components": [{"type": "Creature", "speed": 2, "health": {"maxValue": 50, "CurrentVal": 80},
                     "friendObject": "UI/Bar", "target": "UI/Bar:Target", "flock": ["UI", "UI/Bar"],
                     "mood": "Angry", "enabled": false}],
     "children": [{"name": "CenterPoint", "position": [0, 0.5, 0]}]},
    {"name": "UI", "active": false, "children": [{"name": "Bar", "components": [{"type": "Target"}]}]}
  ]})json");
  EXPECT_TRUE(problems.empty()) << problems.front().where << ": " << problems.front().message;
  GameObject* hero = Find("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_EQ(hero->layer(), 8);
  EXPECT_EQ(hero->transform().localPosition(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(hero->transform().localEulerAngles().z, 90, 1e-3);
  auto* c = hero->GetComponent<Creature>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(c->speed, 2);
  EXPECT_EQ(c->health.currentVal, 50);  // through the clamping property, after maxValue
  // "UI/Bar" comes later in the file than the Hero that names it, so references can only be
  // settled once the objects they name exist.
  EXPECT_EQ(c->friendObject.get(), Find("UI/Bar"));
  // "path:Type" picks a component on the object, where a plain path picks the object.
  EXPECT_EQ(c->target.get(), Find("UI/Bar")->GetComponent<Target>());
  ASSERT_EQ(c->flock.size(), 2u);
  EXPECT_EQ(c->flock[0].get(), Find("UI"));
  // Bar itself is not switched off; its parent UI is.
  EXPECT_FALSE(Find("UI/Bar")->activeInHierarchy());
  EXPECT_EQ((*engine)->scenes().activeSceneName(), "Level");
  EXPECT_EQ((*engine)->scenes().activeSceneBuildIndex(), 0);
}

TEST_F(SceneDataTest, TemplateInstancesCopyTheTemplateAndTakeOverrides) {
  const auto problems = Load(R"json({"objects": [
    {"template": "Crystal", "name": "Crystal (1)", "position": [3, 1, 0],
     "components": [{"type": "Creature", "lives": 9}, {"type": "Creature", "speed": 7}],
     "children": [{"name": "Extra"}]},
    {"template": "Crystal", "name": "Crystal (2)"},
    {"name": "Holder", "components": [{"type": "Creature", "friendObject": "template:Crystal"}]}
  ]})json");
  EXPECT_TRUE(problems.empty()) << problems.front().message;
  GameObject* one = Find("Crystal (1)");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->tag(), "Pickup");
  EXPECT_EQ(one->transform().localScale(), (Vector3{2, 2, 1}));
  EXPECT_EQ(one->transform().localPosition(), (Vector3{3, 1, 0}));
  std::vector<Creature*> creatures;
  one->GetComponents(creatures);
  ASSERT_EQ(creatures.size(), 2u);  // the second entry had no template twin: added
  // The first Creature entry changes the template's own Creature and sets only what it names:
  // lives goes from 1 to 9.
  EXPECT_EQ(creatures[0]->lives, 9);
  EXPECT_EQ(creatures[0]->speed, 4);  // kept from the template
  EXPECT_EQ(creatures[1]->speed, 7);
  // The template's inner reference points into this copy.
  EXPECT_EQ(creatures[0]->friendObject.get(), Find("Crystal (1)/Glow"));
  EXPECT_NE(Find("Crystal (1)/Extra"), nullptr);
  // The overrides of the first instance must reach neither the template nor its other copies.
  EXPECT_EQ(Find("Crystal (2)")->GetComponent<Creature>()->lives, 1);
  // A template reference names the template itself, which never wakes.
  GameObject* t = Find("Holder")->GetComponent<Creature>()->friendObject.get();
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->activeInHierarchy());
  GameObject& spawned = (*engine)->Instantiate(*t, Vector3{5, 0, 0}, Quaternion::Identity());
  EXPECT_TRUE(spawned.activeInHierarchy());
  // Instantiate has to redirect inner references too: the spawned copy's friendObject is its own
  // Glow, its only child.
  EXPECT_EQ(spawned.GetComponent<Creature>()->friendObject.get(), &spawned.child(0));
}

TEST_F(SceneDataTest, BadDataIsReportedWithFileAndObjectAndTheRestStillLoads) {
  const auto problems = Load(R"json({"objects": [
    {"name": "A", "colour": "red", "layer": "Nowhere",
     "components": [{"type": "Unicorn"}, {"type": "Creature", "speed": "fast", "wings": 2,
                     "friendObject": "Missing/Thing", "target": "B:Creature", "lives": 5}]},
    {"name": "B", "components": [{"type": "Creature"}]},
    {"template": "NoSuchTemplate", "name": "C"},
    "not an object"
  ]})json");
  std::vector<std::string> messages;
  for (const auto& p : problems) messages.push_back(p.where + ": " + p.message);
  // Looks for a part of "where: message", so one text can check both the place and the reason.
  auto has = [&](const std::string& text) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("Level.json: A: unknown key 'colour'"));
  EXPECT_TRUE(has("A: layer: no layer \"Nowhere\""));
  EXPECT_TRUE(has("unknown component type 'Unicorn'"));
  EXPECT_TRUE(has("A: Creature.speed: expected a number, got \"fast\""));
  EXPECT_TRUE(has("no field or property 'wings' in Creature"));
  EXPECT_TRUE(has("Creature.friendObject: no object at 'Missing/Thing'"));
  EXPECT_TRUE(has("Creature is not a Target"));
  EXPECT_TRUE(has("no template 'NoSuchTemplate'"));
  EXPECT_TRUE(has("expected an object description"));
  // One for each of the nine texts above, so nothing is reported twice and no other complaint
  // slips in.
  EXPECT_EQ(problems.size(), 9u) << ::testing::PrintToString(messages);
  // What was fine still loaded.
  ASSERT_NE(Find("A"), nullptr);
  EXPECT_EQ(Find("A")->GetComponent<Creature>()->lives, 5);
  // The refused "fast" leaves the speed a Creature starts with.
  EXPECT_EQ(Find("A")->GetComponent<Creature>()->speed, 1);
  // Without its template, the entry still makes an object under its own name.
  EXPECT_NE(Find("C"), nullptr);
}

TEST_F(SceneDataTest, MalformedFileAndUnlistedNamesAreRefused) {
  auto problems = Load(R"json({"objects": [ {"name": )json");
  // A file cut off in the middle gives a single problem, not a string of follow-ups.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].where.find("Level.json"), std::string::npos);
  EXPECT_NE(problems[0].message.find("not valid JSON"), std::string::npos);
  // A name outside the build list never reaches the file system.
  test::WriteText(content.path(), "scenes/Secret.json", R"json({"objects": []})json");
  EXPECT_FALSE((*engine)->scenes().LoadSceneNow("Secret"));
  // Joined to the scenes folder, this name would lead to a file that exists, so it has to be
  // refused as a name.
  EXPECT_FALSE((*engine)->scenes().LoadSceneNow("../scenes/Level"));
  EXPECT_FALSE((*engine)->scenes().LoadScene("Other"));  // listed but has no file
}

// `levels` objects, each the only child of the one before.
std::string NestedObjects(int levels) {
  // Each level adds two levels of JSON, the object and its list of children, and the outer object
  // and list add two more: 2 * levels + 2. The innermost object has an empty list.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// Counts the steps down through first children, so a chain of n objects gives n - 1. Null gives 0,
// the same as an object without children.
int DepthBelow(const GameObject* o) {
  int depth = 0;
  for (; o != nullptr && o->childCount() > 0; o = &o->child(0)) ++depth;
  return depth;
}

TEST_F(SceneDataTest, DeepNestingIsRefusedWholeAtOnce) {
  // Written here, not kept in the repository: 100,000 levels of objects, and a field
  // value as deep; neither may reach a recursive reader or the error message's dump.
  const std::string deepValue = std::string(100'000, '[') + std::string(100'000, ']');
  const std::pair<std::string, std::string> cases[] = {
      {NestedObjects(100'000), "objects"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Creature", "ids": )" + deepValue + "}]}]}",
       "field"},
  };
  for (const auto& [text, what] : cases) {
    SCOPED_TRACE(what);
    const auto problems = Load(text);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "its lists and objects nest more than 512 deep");
    // Unlike a single bad entry, a breach of this limit leaves out the whole file, even the
    // harmless object "A" around the deep value.
    EXPECT_EQ(Find("N"), nullptr);
    EXPECT_EQ(Find("A"), nullptr);
  }
}

TEST_F(SceneDataTest, ObjectsPastTheDepthBoundAreLeftOutAndSaidOnce) {
  // Within the JSON bound: 230 levels of objects are 462 of JSON.
  auto problems = Load(NestedObjects(230));
  ASSERT_EQ(problems.size(), 1u) << problems[1].message;
  EXPECT_NE(problems[0].message.find("objects nest more than 200 deep"), std::string::npos);
  // The objects within the bound stay and the rest are cut off. A chain of kMaxObjectDepth objects
  // has one step fewer.
  EXPECT_EQ(DepthBelow(Find("N")), SceneReader::kMaxObjectDepth - 1);

  // A template's own depth counts where it is copied: 150 levels under 60 is too deep,
  // while the same template under 40 fits whole.
  std::string deep = NestedObjects(150);
  test::WriteText(content.path(), "templates/Tower.json", deep);
  // Puts one instance of Tower below a chain of `levels` objects named "U". The limit is 200: 60 +
  // 150 = 210 breaks it, 40 + 150 = 190 does not.
  auto under = [](int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "U", "children": [)";
    text += R"({"template": "Tower"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
  };
  problems = Load(under(60));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("objects nest more than 200 deep"), std::string::npos);
  // The 60 outer objects make 59 steps. The instance is dropped whole, not cut at the bound as
  // objects written out in a scene are.
  EXPECT_EQ(DepthBelow(Find("U")), 59);  // the copy left out
  problems = Load(under(40));
  EXPECT_TRUE(problems.empty()) << problems[0].message;
  EXPECT_EQ(DepthBelow(Find("U")), 40 + 150 - 1);
}

TEST_F(SceneDataTest, AFileMakesAtMostItsCountOfObjectsAndComponents) {
  // One object with components to the bound: the object and kMaxParts - 1 of them.
  std::string text = R"({"objects": [{"name": "Crowd", "components": [)";
  // With the object itself this asks for kMaxParts + 10 parts; the ten too many still make only
  // one problem.
  for (size_t i = 0; i < SceneReader::kMaxParts + 9; ++i)
    text += std::string(i ? "," : "") + R"({"type": "Target"})";
  text += "]}]}";
  const auto problems = Load(text);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("more than 100000 objects and components"), std::string::npos);
  ASSERT_NE(Find("Crowd"), nullptr);
  EXPECT_EQ(Find("Crowd")->componentCount(), SceneReader::kMaxParts - 1);
}

TEST_F(SceneDataTest, HostileFilesFailWithAReasonAndBrokenOnesKeepTheirCountOfProblems) {
  // Larger than any scene may be: refused by its size before a byte is read (the file is
  // sparse, so the test writes nothing).
  const auto big = content.path() / "scenes/Level.json";
  // resize_file needs a file that exists, and then stretches it to one byte past the limit.
  test::WriteText(content.path(), "scenes/Level.json", "{");
  std::filesystem::resize_file(big, SceneReader::kMaxFileBytes + 1);
  // Load is not used here, as it would overwrite the large file with its own text.
  engine.emplace(content.path());
  std::vector<ReadContext::Problem> problems;
  EXPECT_FALSE((*engine)->scenes().LoadSceneNow("Level", &problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message, "cannot be read: larger than the limit of 64 MiB");

  // A template instance whose name is not a text once stopped the program.
  problems = Load(R"json({"objects": [{"template": "Crystal", "name": 5}]})json");
  EXPECT_TRUE(problems.empty()) << problems[0].message;
  // The number is passed over without a problem, and the instance keeps the template's name.
  EXPECT_NE(Find("Crystal"), nullptr);

  // Problems beyond the bound are counted in one last line, not kept.
  std::string keys;
  for (int i = 0; i < 1500; ++i) keys += ", \"k" + std::to_string(i) + "\": 0";
  problems = Load(R"({"objects": [{"name": "A")" + keys + "}]}");
  // The first kMaxProblems are kept in order and one closing line stands for the other 500.
  ASSERT_EQ(problems.size(), ReadContext::kMaxProblems + 1);
  EXPECT_EQ(problems.front().message, "unknown key 'k0'");
  EXPECT_EQ(problems.back().message, "more than 1000 problems; the rest are not listed");
}

TEST_F(SceneDataTest, TemplatesUsingTemplatesAtTheirRootOrBelowLoadWhole) {
  // Each loads the one it uses in the middle of its own load.
  test::WriteText(content.path(), "templates/Gem.json",
                  R"json({"objects": [{"template": "Crystal", "name": "Gem", "tag": "Gem"}]})json");
  test::WriteText(content.path(), "templates/Chest.json", R"json({"objects": [{"name": "Chest",
      "children": [{"template": "Gem", "name": "Loot"}, {"template": "Crystal", "name": "Spare"}]}]})json");
  // Valid JSON, but its only entry makes no object, so there is nothing to copy from.
  test::WriteText(content.path(), "templates/Empty.json", R"json({"objects": ["not an object"]})json");
  const auto problems = Load(R"json({"objects": [
    {"template": "Chest", "name": "Chest (1)"}, {"template": "Chest", "name": "Chest (2)"},
    {"template": "Gem"}, {"template": "Empty"}]})json");
  std::vector<std::string> messages;
  for (const auto& p : problems) messages.push_back(p.where + ": " + p.message);
  // The template's own fault comes first, found while it is loaded, and then the scene's failure
  // to use it. Chest, Gem and Crystal add none, though they are used several times over.
  ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(messages);
  EXPECT_NE(messages[0].find("Empty.json: expected an object description"), std::string::npos);
  EXPECT_NE(messages[1].find("no template 'Empty'"), std::string::npos);
  for (const char* chest : {"Chest (1)", "Chest (2)"}) {
    SCOPED_TRACE(chest);
    GameObject* loot = Find((std::string(chest) + "/Loot").c_str());
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->tag(), "Gem");  // the Gem's own, over the Crystal's
    // Glow comes from Crystal, through Gem and then Chest, so children survive each step of
    // copying.
    EXPECT_NE(Find((std::string(chest) + "/Loot/Glow").c_str()), nullptr);
    EXPECT_EQ(Find((std::string(chest) + "/Spare").c_str())->tag(), "Pickup");
    // The copied reference points into each copy.
    EXPECT_EQ(loot->GetComponent<Creature>()->friendObject.get(),
              Find((std::string(chest) + "/Loot/Glow").c_str()));
  }
  // An instance without a name of its own takes the name its template gives the root, here "Gem"
  // and not "Crystal".
  EXPECT_EQ(Find("Gem")->tag(), "Gem");
}

TEST_F(SceneDataTest, TemplatesUsingEachOtherTooDeepAreRefused) {
  // Each template is one instance of the next: a chain with no end in sight.
  for (size_t i = 0; i <= Content::kMaxTemplateNesting + 5; ++i) {
    test::WriteText(content.path(), "templates/T" + std::to_string(i) + ".json",
                    R"({"objects": [{"template": "T)" + std::to_string(i + 1) + R"("}]})");
  }
  const auto problems = Load(R"json({"objects": [{"template": "T0", "name": "Top"}]})json");
  std::vector<std::string> messages;
  for (const auto& p : problems) messages.push_back(p.message);
  // Templates further up the chain may add problems of their own, so only the presence of the
  // reason is checked.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.find("templates use each other more than 32 deep") != std::string::npos;
  })) << ::testing::PrintToString(messages);
  // The scene's own object is still made, as with any template that cannot be used.
  EXPECT_NE(Find("Top"), nullptr);
}

TEST_F(SceneDataTest, LoadingASceneReplacesTheOldOneButKeepsKeptObjects) {
  test::WriteText(content.path(), "scenes/Other.json", R"json({"objects": [{"name": "Level1"}]})json");
  Load(R"json({"objects": [{"name": "Menu"}, {"name": "UI", "children": [{"name": "Panel"}]}]})json");
  Engine& e = engine->get();
  e.DontDestroyOnLoad(*Find("UI/Panel"));  // keeps its whole root
  int loaded = 0;
  // Counts only the load of "Other", so that the check at the end proves it was announced exactly
  // once.
  e.scenes().sceneLoaded.AddListener([&](Scene& s) { loaded += s.name() == "Other"; });
  // True means only that the load was accepted; the scenes are swapped during the next Frame.
  ASSERT_TRUE(e.scenes().LoadScene("Other"));
  EXPECT_NE(Find("Menu"), nullptr);  // until the end of the frame
  e.Frame(1.0 / 60);
  EXPECT_EQ(Find("Menu"), nullptr);
  EXPECT_NE(Find("UI/Panel"), nullptr);
  EXPECT_NE(Find("Level1"), nullptr);
  EXPECT_EQ(loaded, 1);
}

TEST_F(SceneDataTest, AsyncLoadReportsProgressOverSeveralFrames) {
  test::WriteText(content.path(), "scenes/Other.json", R"json({"objects": [{"name": "Level1"}]})json");
  Load(R"json({"objects": [{"name": "Start"}]})json");
  Engine& e = engine->get();
  auto op = e.scenes().LoadSceneAsync("Other");
  ASSERT_NE(op, nullptr);
  std::vector<float> progress;
  // The count ends the loop if the operation never finishes.
  while (!op->isDone && progress.size() < 10) {
    e.Frame(1.0 / 60);
    progress.push_back(op->progress);
  }
  // One entry for each frame: three steps of waiting, then the frame that swaps the scenes and
  // sets isDone.
  EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 1.0f}));
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(Find("Start"), nullptr);
  EXPECT_NE(Find("Level1"), nullptr);
}

TEST_F(SceneDataTest, ALoadThatCannotHappenFailsAndTheCurrentSceneStays) {
  test::WriteText(content.path(), "scenes/Other.json", R"json({"objects": [ {"name": )json");
  Load(R"json({"objects": [{"name": "Start"}]})json");
  Engine& e = engine->get();
  std::vector<std::string> errors;
  // The sink refers to this test's local list, so it must not stay installed once the test is
  // over.
  auto previous = log::SetSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) errors.emplace_back(line);
  });
  struct Case {
    const char* scene;
    bool async;
    const char* reason;  // in the log
  };
  // Both ways of loading must fail alike: the reason goes to the log and the old scene stays. An
  // async load of an unlisted name still returns an operation, which then fails, while LoadScene
  // turns down such a name at once.
  const Case cases[] = {
      {"Nowhere", true, "not in the build list"},
      {"Other", true, "not valid JSON"},
      {"Other", false, "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.async ? " async" : ""));
    errors.clear();
    std::shared_ptr<const AsyncOperation> op;
    if (c.async) {
      op = e.scenes().LoadSceneAsync(c.scene);
      ASSERT_NE(op, nullptr);
    } else {
      // Accepted although the file is malformed, because its text is not parsed until a frame
      // runs.
      ASSERT_TRUE(e.scenes().LoadScene(c.scene)) << "listed, with a file";
    }
    // Without an operation to ask, all three frames run; an async load stops the loop as soon as
    // it is done.
    for (int i = 0; i < 3 && (op == nullptr || !op->isDone); ++i) e.Frame(1.0 / 60);
    if (op != nullptr) {
      EXPECT_TRUE(op->isDone);
      EXPECT_TRUE(op->failed);
    }
    EXPECT_NE(Find("Start"), nullptr);
    EXPECT_EQ(e.scenes().activeSceneName(), "Level");
    const bool said = std::any_of(errors.begin(), errors.end(), [&](const std::string& l) {
      return l.find(c.reason) != std::string::npos;
    });
    EXPECT_TRUE(said) << ::testing::PrintToString(errors);
  }
  log::SetSink(previous);
}

}  // namespace
}  // namespace fennec
