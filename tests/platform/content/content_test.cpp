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

}  // namespace
}  // namespace fennec
