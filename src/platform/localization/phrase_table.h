#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fennec {

// The game's phrases in every language: one row per phrase, one column per language,
// read from a spreadsheet file (docs/localization.md). An empty cell is a missing
// translation.
class PhraseTable {
 public:
  // Reads `csv`; what is wrong with it goes to `problems` ("line 4: ...") and the rest
  // of the table is kept.
  static PhraseTable Parse(std::string_view csv, std::vector<std::string>& problems);

  // The language names of the header, in column order.
  const std::vector<std::string>& languages() const { return languages_; }
  std::optional<size_t> LanguageIndex(std::string_view language) const;
  size_t phraseCount() const { return rows_.size(); }

  // The phrase in language column `language`; nullptr when the phrase or its translation
  // is missing (empty).
  const std::string* Find(std::string_view phrase, size_t language) const;

  // Rewrites every translation in one column (right-to-left languages are shaped once,
  // when the table is loaded).
  template <class F>
  void TransformColumn(size_t language, F&& transform) {
    for (auto& row : rows_) {
      if (language < row.size() && !row[language].empty()) row[language] = transform(row[language]);
    }
  }

 private:
  std::vector<std::string> languages_;
  std::map<std::string, size_t, std::less<>> index_;  // phrase name -> row
  std::vector<std::vector<std::string>> rows_;        // a cell per language
};

}  // namespace fennec
