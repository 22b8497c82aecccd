#include "story/sub_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/localization/localization.h"
#include "platform/text/right_to_left.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "story/fadein_out.h"
#include "story/story_fixture.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

constexpr double kDt = 1.0 / 64;

// The subtitles of a cutscene over a stopped game, as a video plays them.
struct Subtitles {
  explicit Subtitles(std::vector<float> timers, int start, int end, const char* language = "English") {
    engine->system<Localization>()->SetCurrentLanguage(language);
    engine->time().timeScale = 0;
    GameObject& o = engine->CreateObject("SubText");
    o.SetActive(false);
    group = &o.AddComponent<CanvasGroup>();
    group->alpha = 0;
    o.AddComponent<FadeinOut>().changeTimeSeconds = 0.5f;
    text = &o.AddComponent<Text>();
    text->SetEnabled(false);
    subs = &o.AddComponent<SubText>();
    subs->timers = std::move(timers);
    subs->startLine = start;
    subs->endLine = end;
    o.SetActive(true);
  }
  // Each change of the text, with the real time it came at (from the start).
  struct Shown {
    double at;
    std::string text;
  };
  std::vector<Shown> Run(double seconds) {
    std::vector<Shown> shown;
    const double start = engine->time().unscaledTime;
    while (engine->time().unscaledTime - start < seconds) {
      engine.Run(1, kDt);
      if (shown.empty() || shown.back().text != text->text)
        shown.push_back({engine->time().unscaledTime - start, text->text});
    }
    return shown;
  }
  test::TestEngine engine;
  test::DialogFiles dialogs{engine};
  CanvasGroup* group;
  Text* text;
  SubText* subs;
};

// Lines 10 to 12 with a lead-in of 1 s and 3, 3 and 4 s each: the first shows after
// 1 s, each next one at once after the one before, faded in from transparent, and the
// last fades away after 11 s; the game stays stopped all along.
TEST(SubText, EachLineShowsForItsTimeAfterTheLeadIn) {
  Subtitles s({1, 3, 3, 4}, 10, 12);
  s.engine.Run(1, kDt);
  s.subs->ActivateSubs();
  EXPECT_TRUE(s.text->enabled());
  EXPECT_EQ(s.dialogs.box->currentLine, 10);
  EXPECT_EQ(s.dialogs.box->endAtLine, 12);
  const auto shown = s.Run(10.9);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "");
  const char* lines[] = {"Eng 10", "Eng 11", "Eng 12"};
  const double at[] = {1, 4, 7};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i + 1].text, lines[i]);
    EXPECT_NEAR(shown[i + 1].at, at[i], kDt + 1e-9) << lines[i];
  }
  EXPECT_EQ(s.group->alpha, 1) << "the last line is still up";
  s.Run(0.2);
  EXPECT_LT(s.group->alpha, 1) << "and going";
  s.Run(1);
  EXPECT_EQ(s.group->alpha, 0);
  EXPECT_EQ(s.text->text, "Eng 12");
  EXPECT_EQ(s.engine->time().timeScale, 0);
  EXPECT_EQ(s.engine->time().time, 0);
}

// Too few timers, or lines past the end of the file, end the subtitles where they run
// out, instead of reading what is not there.
TEST(SubText, TimersOrLinesThatRunOutEndTheSubtitles) {
  struct Case {
    const char* what;
    std::vector<float> timers;
    int start, end;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"two timers for three lines", {0.5f, 1}, 3, 5, {"Eng 3"}},
      {"no timers at all", {}, 3, 5, {}},
      {"a lead-in only", {0.5f}, 3, 5, {}},
      {"lines past the end of the file", {0.5f, 1, 1, 1}, 18, 21, {"Eng 18", "Eng 19"}},
      {"a range before the file", {0.5f, 1, 1}, -1, 0, {}},
      {"a range the wrong way round", {0.5f, 1, 1}, 5, 3, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Subtitles s(k.timers, k.start, k.end);
    s.subs->ActivateSubs();
    std::vector<std::string> shown;
    for (const auto& line : s.Run(8)) {
      if (!line.text.empty()) shown.push_back(line.text);
    }
    EXPECT_EQ(shown, k.shown);
  }
}

// The current language's lines, in its font; Arabic shaped for drawing.
TEST(SubText, TheLanguageGivesTheLinesAndTheFont) {
  struct Case {
    const char* language;
    const char* line;
    const char* font;
  };
  for (const Case& k : {Case{"Russian", "Rus 2", "HoboCyr"}, Case{"Polish", "Pol 2", "Sans"},
                        Case{"German", "Ger 2", "Hobo"}, Case{"Klingon", "Eng 2", "Hobo"}}) {
    SCOPED_TRACE(k.language);
    Subtitles s({0.25f, 1}, 2, 2, k.language);
    s.subs->ActivateSubs();
    s.Run(0.5);
    EXPECT_EQ(s.text->text, k.line);
    EXPECT_EQ(s.text->font, k.font);
  }
  Subtitles s({0.25f, 1}, 0, 0, "Arabic");
  const std::string arabic = "قال الثعلب 12";
  s.dialogs.prefabs->DialogsAra.text = arabic;
  s.subs->ActivateSubs();
  s.Run(0.5);
  EXPECT_EQ(s.text->text, ShapeRightToLeft(arabic));
  EXPECT_NE(s.text->text, arabic);
}

TEST(SubText, StoppingHidesThemWhereTheyAre) {
  Subtitles s({0.25f, 1, 1}, 0, 1);
  s.subs->ActivateSubs();
  s.Run(0.5);
  s.subs->StopSubs();
  EXPECT_FALSE(s.subs->enabled());
  EXPECT_FALSE(s.text->enabled());
  s.Run(2);
  EXPECT_EQ(s.text->text, "Eng 0") << "no further line";
}

}  // namespace
}  // namespace fennec
