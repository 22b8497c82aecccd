#include "story/text_box_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/localization/localization.h"
#include "platform/ui/text.h"
#include "story/story_fixture.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The current language picks the file and the font of both labels; a language the
// game has no file for reads English.
TEST(TextBoxManager, TheCurrentLanguagePicksTheFileAndTheFont) {
  struct Case {
    const char* language;
    const char* file;
    const char* firstLine;
    const char* font;
  };
  const Case cases[] = {
      {"English", "dialogs/DialogsEng", "Eng 0", "Hobo"},
      {"Russian", "dialogs/DialogsRus", "Rus 0", "HoboCyr"},
      {"Arabic", "dialogs/DialogsAra", "Ara 0", "Hobo"},
      {"Japanese", "dialogs/DialogsJap", "Jap 0", "Hobo"},
      {"Portuguese", "dialogs/DialogsPort", "Port 0", "Hobo"},
      {"Polish", "dialogs/DialogsPol", "Pol 0", "Sans"},
      {"Klingon", "dialogs/DialogsEng", "Eng 0", "Hobo"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.language);
    test::TestEngine engine;
    engine->system<Localization>()->SetCurrentLanguage(k.language);
    test::DialogFiles dialogs(engine);
    auto& speech = engine->CreateObject("Speech").AddComponent<Text>();
    auto& name = engine->CreateObject("Name").AddComponent<Text>();
    dialogs.box->theText = &speech;
    dialogs.box->Name = &name;
    dialogs.box->ReloadTextFile();
    EXPECT_EQ(dialogs.box->textFile.name, k.file);
    ASSERT_EQ(dialogs.box->textLines.size(), 20u);
    EXPECT_EQ(dialogs.box->textLines[0], k.firstLine);
    EXPECT_EQ(speech.font, k.font);
    EXPECT_EQ(name.font, k.font);
  }
}

// Lines part at line feeds only, so every language's file numbers alike: a carriage
// return stays, a blank line counts, and a last line feed leaves an empty line.
TEST(TextBoxManager, LinesAreNumberedByLineFeedsAlone) {
  test::TestEngine engine;
  test::DialogFiles dialogs(engine);
  dialogs.prefabs->DialogsEng.text = "Fox>Hello\r\n\nOwl>Hoo>ignored\n";
  dialogs.box->ReloadTextFile();
  EXPECT_EQ(dialogs.box->textLines, (std::vector<std::string>{"Fox>Hello\r", "", "Owl>Hoo>ignored", ""}));
}

// Made without a range of its own, a box covers the whole file; one its level data
// gives a range keeps it.
TEST(TextBoxManager, WithoutARangeTheWholeFileIsTheDialog) {
  for (const int end : {0, 7}) {
    test::TestEngine engine;
    test::DialogFiles dialogs(engine, 12);
    GameObject& second = engine->CreateObject("SecondBox");
    second.SetActive(false);
    auto& box = second.AddComponent<TextBoxManager>();
    box.endAtLine = end;
    second.SetActive(true);
    EXPECT_EQ(box.textLines.size(), 12u);
    EXPECT_EQ(box.endAtLine, end == 0 ? 11 : end);
  }
}

// Without a PrefabManager the box keeps the file its level data gives.
TEST(TextBoxManager, WithoutAPrefabManagerTheLevelDataFileStays) {
  test::TestEngine engine;
  GameObject& o = engine->CreateObject("TextBox");
  o.SetActive(false);
  auto& box = o.AddComponent<TextBoxManager>();
  box.textFile = {"dialogs/Mine", "one\ntwo"};
  o.SetActive(true);
  EXPECT_EQ(box.textLines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(box.endAtLine, 1);
}

}  // namespace
}  // namespace fennec
