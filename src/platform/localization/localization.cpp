/*
 * Loads the phrase table at construction and serves phrases in the chosen language, with English
 * and then the name itself as fallbacks. Load parses the text, shapes right-to-left columns and
 * ends in ResolveColumns, which caches the two column numbers that Phrase uses. These belong to
 * one table and one current_, so they are worked out again whenever either changes.
 */
#include "platform/localization/localization.h"

#include <algorithm>
#include <array>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/file_system.h"
#include "platform/text/right_to_left.h"

namespace fennec {
namespace {

// It has no frame hooks; the order only places it among the systems.
const bool kRegistered = RegisterSystem<Localization>(SystemOrder::kUserInterface);

// The table's languages that are written right to left.
constexpr std::array<std::string_view, 1> kRightToLeftLanguages = {"Arabic"};

bool IsRightToLeft(std::string_view language) {
  return std::find(kRightToLeftLanguages.begin(), kRightToLeftLanguages.end(), language) !=
         kRightToLeftLanguages.end();
}

}  // namespace

Localization::Localization(Engine& engine) : preferences_(engine.preferences()) {
  const std::string stored = preferences_.GetString(kLanguageKey, kFallbackLanguage);
  // An empty stored value leaves the English default in place. This must be settled before Load,
  // which resolves the column for current_.
  if (!stored.empty()) current_ = stored;
  const std::string expected = (engine.content().root() / "localization" / "Phrases.csv").string();
  if (const auto file = engine.content().Find("localization", "Phrases", ".csv")) {
    std::string error;
    if (const auto text = ReadFile(*file, &error))
      Load(*text, file->string());
    else
      problems_.push_back({expected, error});
  } else {
    // Not a defect of the content (a test folder may have no phrases); the names show.
    log::Warning("%s: there is no phrase table; phrases show their names", expected.c_str());
  }
  // Load only collects problems; they are logged here, so those of a later Load are found in
  // problems() alone.
  for (const auto& p : problems_) log::Warning("%s: %s", p.where.c_str(), p.message.c_str());
}

void Localization::Load(std::string_view csv, const std::string& source) {
  std::vector<std::string> found;
  table_ = PhraseTable::Parse(csv, found);
  for (size_t i = 0; i < table_.languages().size(); ++i) {
    if (IsRightToLeft(table_.languages()[i])) table_.TransformColumn(i, ShapeRightToLeft);
  }
  if (!table_.LanguageIndex(kFallbackLanguage) && !table_.languages().empty()) {
    found.push_back("there is no " + std::string(kFallbackLanguage) + " column to fall back on");
  }
  problems_.clear();
  for (std::string& p : found) problems_.push_back({source, std::move(p)});
  // Names missing from the old table may be in the new one. This also ends the life of the
  // references Phrase returned for them.
  missing_.clear();
  // Has to follow the table's replacement, as the old numbers could point to other languages.
  ResolveColumns();
}

void Localization::ResolveColumns() {
  const auto current = table_.LanguageIndex(current_);
  hasCurrentColumn_ = current.has_value();
  // The 0 is only a filler and is also a real column number, so check the flag before using it.
  currentColumn_ = current.value_or(0);
  const auto english = table_.LanguageIndex(kFallbackLanguage);
  hasEnglishColumn_ = english.has_value();
  englishColumn_ = english.value_or(0);
}

void Localization::SetCurrentLanguage(std::string_view language) {
  if (language.empty()) {
    log::Warning("an empty language name was refused; the language stays %s", current_.c_str());
    return;
  }
  // Choosing the same language again stores nothing and notifies nobody.
  if (language == current_) return;
  current_ = std::string(language);
  // Done before the event below, so listeners that call Phrase already get the new language.
  ResolveColumns();
  if (!hasCurrentColumn_) {
    log::Warning("the phrase table has no column for \"%s\"; phrases show in English", current_.c_str());
  }
  // A language without a column is stored as well.
  preferences_.SetString(kLanguageKey, current_);
  preferences_.Flush();
  languageChanged.Invoke();
}

bool Localization::rightToLeft() const { return IsRightToLeft(current_); }

const std::string& Localization::Phrase(std::string_view name) const {
  if (hasCurrentColumn_) {
    // Find gives null for an empty cell too, so a half-translated language falls back to English
    // phrase by phrase.
    if (const std::string* s = table_.Find(name, currentColumn_)) return *s;
  }
  if (hasEnglishColumn_) {
    if (const std::string* s = table_.Find(name, englishColumn_)) return *s;
  }
  auto it = missing_.find(name);
  if (it == missing_.end()) {
    // The set both limits the warning to once per name and owns the returned string. `name` is
    // only a view, and set entries stay where they are as others are added.
    it = missing_.emplace(name).first;
    log::Warning("the phrase \"%s\" is not in the phrase table, or has no English text", it->c_str());
  }
  return *it;
}

}  // namespace fennec
