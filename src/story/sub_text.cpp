/*
 * Plays a range of dialog lines as timed subtitles. ActivateSubs has the text box load the current
 * language's file and starts the Subtitles sequence, which takes one line after another from the
 * box, gives it to ShowLine for text, shaping and font, and drives the fader beside it. StopSubs
 * cuts the sequence short. Starting again replaces the sequence and begins at the first line.
 */
#include "story/sub_text.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/localization/localization.h"
#include "platform/reflection/reflect.h"
#include "platform/text/right_to_left.h"
#include "platform/ui/text.h"
#include "shared/prefab_manager.h"
#include "story/fadein_out.h"
#include "story/text_box_manager.h"

namespace fennec {

void SubText::Awake() {
  text_ = GetComponent<Text>();
  if (theTextBox == nullptr) theTextBox = engine().FindObjectOfType<TextBoxManager>(true);
}

void SubText::ActivateSubs() {
  if (theTextBox == nullptr) theTextBox = engine().FindObjectOfType<TextBoxManager>(true);
  if (TextBoxManager* box = theTextBox.get()) {
    box->ReloadTextFile();
    box->currentLine = startLine;
    box->endAtLine = endLine;
  }
  SetEnabled(true);
  if (Text* t = text_.get()) t->SetEnabled(true);
  StopSequence(running_);
  running_ = StartSequence(Subtitles());
}

void SubText::StopSubs() {
  StopSequence(running_);
  running_ = {};
  SetEnabled(false);
  if (Text* t = text_.get()) t->SetEnabled(false);
}

Sequence SubText::Subtitles() {
  const int64_t lines = static_cast<int64_t>(endLine) - startLine + 1;
  if (timers.empty()) co_return;
  co_await WaitForSecondsRealtime(timers[0]);
  for (i = 1; i <= lines; ++i) {
    const TextBoxManager* box = theTextBox.get();
    const int64_t line = static_cast<int64_t>(startLine) + i - 1;
    // A subtitle without a display time, or past the file's end, ends them.
    if (box == nullptr || static_cast<size_t>(i) >= timers.size() || line < 0 ||
        line >= static_cast<int64_t>(box->textLines.size()))
      co_return;
    ShowLine(box->textLines[static_cast<size_t>(line)]);
    auto* fader = GetComponent<FadeinOut>();
    if (fader != nullptr) fader->FadeIn();
    co_await WaitForSecondsRealtime(timers[static_cast<size_t>(i)]);
    if (fader != nullptr) fader->FadeOut();
  }
}

namespace {

std::string_view CurrentLanguage(const Engine& engine) {
  const auto* localization = engine.system<Localization>();
  return localization != nullptr ? std::string_view(localization->currentLanguage())
                                 : Localization::kFallbackLanguage;
}

}  // namespace

void SubText::ShowLine(const std::string& line) {
  Text* t = text_.get();
  if (t == nullptr) return;
  t->text = line;
  // Shaping rewrites the text in place, so it comes once, after the fresh line is set.
  ArabianFix();
  if (const PrefabManager* prefabs = PrefabManager::Instance()) {
    const std::string_view language = CurrentLanguage(engine());
    // The same fonts as in the language table of text_box_manager.cpp; keep the two in step.
    t->font = language == "Russian" ? prefabs->HoboCyr : language == "Polish" ? prefabs->Sans : prefabs->Hobo;
  }
}

void SubText::ArabianFix() {
  Text* t = text_.get();
  if (t != nullptr && CurrentLanguage(engine()) == "Arabic") t->text = ShapeRightToLeft(t->text);
}

namespace {

const bool kRegistered = RegisterComponent<SubText>("SubText", [](auto& t) {
  t.Field("timers", &SubText::timers);
  t.Field("startLine", &SubText::startLine);
  t.Field("endLine", &SubText::endLine);
  t.Field("theTextBox", &SubText::theTextBox);
  t.Operation("ActivateSubs", &SubText::ActivateSubs);
});

}  // namespace
}  // namespace fennec
