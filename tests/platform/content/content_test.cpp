/*
 * Checks what a content folder's project file sets up when an engine opens it: the layer names and
 * the default physics material. Each case writes its own folder, opens an engine on it and looks
 * at the result. Bad physics settings do not stop the engine; they leave the built-in values in
 * place and one entry in setupProblems.
 */
#include "platform/content/content.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

TEST(Content, TheProjectNamesTheGamesLayersAndNoOtherFolderSeesThem) {
  struct Case {
    const char* project;  // "" for none
    const char* name;
    int layer;
  };
  // -1 means no such layer. "Ignore Raycast" and "Default" are found although the case's project
  // does not name them.
  const Case cases[] = {
      {R"({"layers": {"8": "Hero"}})", "Hero", 8},
      {R"({"layers": {"8": "Hero"}})", "Player", -1},  // the game's own project's name
      {R"({"layers": {"8": "Hero"}})", "Ignore Raycast", 2},
      {"", "Default", 0},
      {"", "Enemy", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.project) + " " + c.name);
    {
      // NameToLayer takes no engine, so its names are shared state. This engine fills them with
      // the game's and is gone before the next one opens, which shows that opening a folder
      // replaces the names left behind.
      test::TestEngine game;  // the game's content, which names "Player", "Enemy", ...
      ASSERT_EQ(layers::NameToLayer("Player"), 8);
      ASSERT_EQ(layers::NameToLayer("Enemy"), 11);
    }
    test::TempDir content;
    if (c.project[0] != '\0') test::WriteText(content.path(), "project.json", c.project);
    test::TestEngine engine(content.path());
    EXPECT_EQ(layers::NameToLayer(c.name), c.layer);
  }
}

TEST(Content, TheProjectGivesTheDefaultPhysicsMaterialOrSaysWhyNot) {
  struct Case {
    const char* physics;
    float friction, bounciness;
    const char* problem;  // "" for none
  };
  // A material with one bad value is refused whole: with friction 0 and bounciness 2, friction
  // stays at the default 0.4 although 0 is allowed. A key that is left out takes its default, as
  // bounciness does in the second case.
  const Case cases[] = {
      {R"({"defaultMaterial": {"friction": 0.1, "bounciness": 0.5}})", 0.1f, 0.5f, ""},
      {R"({"defaultMaterial": {"friction": 0}})", 0, 0, ""},
      {R"({"defaultMaterial": {"friction": -1}})", 0.4f, 0, "\"friction\" must be a number 0 or more"},
      {R"({"defaultMaterial": {"friction": 0, "bounciness": 2}})", 0.4f, 0, "from 0 to 1"},
      {R"({"defaultMaterial": {"grip": 1}})", 0.4f, 0, "unknown key \"grip\""},
      {R"({"gravity": 1})", 0.4f, 0, "unknown key \"gravity\""},
      {R"([])", 0.4f, 0, "expected {"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.physics);
    test::TempDir content;
    test::WriteText(content.path(), "project.json", std::string(R"({"physics": )") + c.physics + "}");
    test::TestEngine engine(content.path());
    const PhysicsMaterial2D& m = engine->content().defaultPhysicsMaterial();
    EXPECT_FLOAT_EQ(m.friction, c.friction);
    EXPECT_FLOAT_EQ(m.bounciness, c.bounciness);
    const auto& problems = engine->content().setupProblems();
    if (c.problem[0] == '\0') {
      // The message is built only when the check fails, and then the list has a first entry.
      EXPECT_TRUE(problems.empty()) << problems.front().message;
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
      EXPECT_NE(problems[0].where.find("physics"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace fennec
