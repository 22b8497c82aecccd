/*
 * Checks phrase lookup at two levels: PhraseTable::Parse on CSV text held in the test, and the
 * Localization system of an engine that reads its table from a content directory. The fixture
 * writes kTable to disk before a test starts its engine, since the engine is given only the
 * directory. Lookups go from the current language to English and then to the phrase's own name,
 * and the gaps in kTable lead them through those steps.
 */
#include "platform/localization/localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/localization/phrase_table.h"
#include "platform/text/right_to_left.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Close has no Russian cell and OnlyRussian has nothing but Russian. The fallback tests depend on
// these gaps, so filling one in changes their expected results.
constexpr const char* kTable =
    "Phrase,English,Russian,Arabic\n"
    "Next,Next,Далее,التالي\n"
    "Close,Close,,إغلاق\n"
    "OnlyRussian,,Только,\n";

TEST(PhraseTable, ReportsAndSkipsWhatItCannotUse) {
  std::vector<std::string> problems;
  // Columns are counted from 1 with the phrase name as the first, so column 3 is the blank heading
  // and column 4 the second English. Skipped columns get no language index: German is index 1
  // although its cells stand in column 5.
  const PhraseTable t = PhraseTable::Parse(
      "Phrase,English,,English,German\n"
      "Next,Next,x,y,Weiter\n"
      ",orphan\n"
      "Next,again\n"
      "Close,Close,a,b,Schließen,extra\n",
      problems);
  EXPECT_EQ(t.languages(), (std::vector<std::string>{"English", "German"}));
  EXPECT_EQ(*t.Find("Next", 1), "Weiter");
  EXPECT_EQ(*t.Find("Close", 0), "Close");
  EXPECT_EQ(t.phraseCount(), 2u);
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "line 1: column 3 has no language name; it is skipped",
                "line 1: the language \"English\" has a second column; it is skipped",
                "line 3: a row without a phrase name is skipped",
                "line 4: the phrase \"Next\" is there a second time; the first one counts",
                "line 5: the phrase \"Close\" has more cells than there are languages; the rest is ignored",
            }));
}

TEST(PhraseTable, AnEmptyFileHasNoLanguages) {
  std::vector<std::string> problems;
  const PhraseTable t = PhraseTable::Parse("", problems);
  EXPECT_TRUE(t.languages().empty());
  // With no languages even index 0 is out of range, and the answer is null.
  EXPECT_EQ(t.Find("Next", 0), nullptr);
  EXPECT_EQ(problems, (std::vector<std::string>{"no header row of language names"}));
}

struct LocalizationFixture : ::testing::Test {
  test::TempDir content;
  LocalizationFixture() { test::WriteText(content.path(), "localization/Phrases.csv", kTable); }
};

TEST_F(LocalizationFixture, StartsInEnglishAndFallsBackToEnglishForAMissingTranslation) {
  test::TestEngine engine(content.path());
  Localization& l = *engine->system<Localization>();
  EXPECT_EQ(l.currentLanguage(), "English");
  EXPECT_EQ(l.Phrase("Next"), "Next");
  l.SetCurrentLanguage("Russian");
  EXPECT_EQ(l.Phrase("Next"), "Далее");
  EXPECT_EQ(l.Phrase("Close"), "Close");  // no Russian text
  EXPECT_EQ(l.Phrase("OnlyRussian"), "Только");
  l.SetCurrentLanguage("Klingon");  // no column: everything in English
  EXPECT_EQ(l.currentLanguage(), "Klingon");
  EXPECT_EQ(l.Phrase("Next"), "Next");
  EXPECT_EQ(l.Phrase("OnlyRussian"), "OnlyRussian");  // nothing at all: its own name
  EXPECT_EQ(l.Phrase("Nowhere"), "Nowhere");
  l.SetCurrentLanguage("");
  EXPECT_EQ(l.currentLanguage(), "Klingon");
  EXPECT_TRUE(l.problems().empty());
}

TEST_F(LocalizationFixture, ArabicPhrasesComeBackShapedForDrawing) {
  test::TestEngine engine(content.path());
  Localization& l = *engine->system<Localization>();
  l.SetCurrentLanguage("Arabic");
  EXPECT_TRUE(l.rightToLeft());
  EXPECT_EQ(l.Phrase("Next"), ShapeRightToLeft("التالي"));
  // Guards the line before: if shaping left the text as it is, that comparison would pass for an
  // unshaped phrase too.
  EXPECT_NE(l.Phrase("Next"), "التالي");
  EXPECT_EQ(l.Phrase("OnlyRussian"), "OnlyRussian");
}

TEST_F(LocalizationFixture, TheChosenLanguageHoldsAcrossRunsAndListenersHearOfChanges) {
  test::TempDir data;
  EngineConfig config;
  config.contentDir = content.path();
  config.dataDir = data.path();
  {
    // The inner scope ends this engine before the second one opens the same data directory, so the
    // language can reach the second run only through what was stored there.
    Engine engine(config);
    Localization& l = *engine.system<Localization>();
    int heard = 0;
    l.languageChanged.AddListener([&] { ++heard; });
    l.SetCurrentLanguage("Russian");
    l.SetCurrentLanguage("Russian");
    // The second call names the language already set and is not a change, so the count stays at 1.
    EXPECT_EQ(heard, 1);
  }
  Engine again(config);
  EXPECT_EQ(again.system<Localization>()->currentLanguage(), "Russian");
  EXPECT_EQ(again.system<Localization>()->Phrase("Next"), "Далее");
}

TEST(Localization, WithoutATableEveryPhraseIsItsName) {
  test::TempDir empty;
  test::TestEngine engine(empty.path());
  Localization& l = *engine->system<Localization>();
  EXPECT_EQ(l.Phrase("Next"), "Next");
  EXPECT_EQ(l.currentLanguage(), "English");
}

TEST(Localization, TheGameTableHasTheElevenLanguagesAndTheDialogButtonPhrases) {
  test::TestEngine engine;
  Localization& l = *engine->system<Localization>();
  EXPECT_TRUE(l.problems().empty());
  EXPECT_EQ(l.table().languages(),
            (std::vector<std::string>{"English", "Russian", "German", "Arabic", "French", "Spanish",
                                      "Italian", "Japanese", "Korean", "Portuguese", "Polish"}));
  for (size_t lang = 0; lang < l.table().languages().size(); ++lang) {
    for (const char* phrase : {"Next", "Close"}) {
      // Asks the table itself, because Phrase would hide a missing cell behind the English text.
      EXPECT_NE(l.table().Find(phrase, lang), nullptr) << phrase << " in " << l.table().languages()[lang];
    }
  }
}

}  // namespace
}  // namespace fennec
