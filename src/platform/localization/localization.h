#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/event.h"
#include "platform/localization/phrase_table.h"
#include "platform/reflection/value_type.h"

namespace fennec {

class Engine;
class Preferences;

// The phrase table and the current language, for the whole game. Components reach it
// with engine().system<Localization>().
//
// The table is content/localization/Phrases.csv (docs/localization.md), read when the
// engine starts. The current language starts as the one stored under the preference key
// "CURRENT_LANGUAGE", or English, and each change is stored there, so the player's choice
// holds across runs.
//
// Phrases come back ready to draw: those of a right-to-left language (Arabic) are shaped
// once, at load, as ShapeRightToLeft does for the dialogs.
class Localization final : public EngineSystem {
 public:
  static constexpr std::string_view kFallbackLanguage = "English";
  static constexpr std::string_view kLanguageKey = "CURRENT_LANGUAGE";

  explicit Localization(Engine& engine);

  const std::string& currentLanguage() const { return current_; }
  // Any non-empty name is taken (a language without a column shows English); an empty
  // one is refused. Listeners of languageChanged hear of a change.
  void SetCurrentLanguage(std::string_view language);
  // Whether the current language is written right to left.
  bool rightToLeft() const;

  // The phrase `name` in the current language, else in English, else `name` itself (a
  // missing phrase is reported once). The text stays valid until the next Load.
  const std::string& Phrase(std::string_view name) const;

  // Replaces the table with the one in `csv` (`source` names it in problem reports).
  void Load(std::string_view csv, const std::string& source);

  const PhraseTable& table() const { return table_; }
  // What was wrong with the table file, for `fennec content check` (a content folder
  // without one has nothing wrong: every phrase shows its name).
  const std::vector<ReadContext::Problem>& problems() const { return problems_; }

  Event<> languageChanged;

 private:
  void ResolveColumns();

  Preferences& preferences_;
  PhraseTable table_;
  std::vector<ReadContext::Problem> problems_;
  std::string current_{kFallbackLanguage};
  size_t currentColumn_ = 0;
  size_t englishColumn_ = 0;
  bool hasCurrentColumn_ = false;
  bool hasEnglishColumn_ = false;
  // Names asked for that the table lacks: reported once, and what Phrase returns for them.
  mutable std::set<std::string, std::less<>> missing_;
};

}  // namespace fennec
