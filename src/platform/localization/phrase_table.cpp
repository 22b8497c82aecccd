/*
 * Builds the phrase table from the records of ReadCsv and looks phrases up in it. Parse reads the
 * header first, to learn which language each file column feeds, then turns each record into a row
 * with one cell per language. index_ maps a phrase name to its position in rows_, so the two must
 * grow together. Defects are reported and skipped, and parsing goes on.
 */
#include "platform/localization/phrase_table.h"

#include <algorithm>

#include "platform/localization/csv_reader.h"

namespace fennec {
namespace {

// Strips spaces and tabs at both ends; text of nothing else becomes empty.
std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

PhraseTable PhraseTable::Parse(std::string_view csv, std::vector<std::string>& problems) {
  PhraseTable table;
  const std::vector<CsvRow> rows = ReadCsv(csv, problems);
  auto problem = [&](int line, const std::string& what) {
    problems.push_back((line > 0 ? "line " + std::to_string(line) + ": " : "") + what);
  };
  if (rows.empty()) {
    problem(0, "no header row of language names");
    return table;
  }

  // Header: the phrase-name column's heading, then one language per column. A column
  // whose language is blank or repeated is skipped.
  const CsvRow& header = rows.front();
  // From file column to language number, empty for skipped columns. With the header
  // Name,English,,French column 1 maps to 0, column 2 to nothing and column 3 to 1. Column 0 holds
  // the phrase names and stays empty.
  std::vector<std::optional<size_t>> columnLanguage(header.cells.size());
  for (size_t col = 1; col < header.cells.size(); ++col) {
    std::string name = Trimmed(header.cells[col]);
    if (name.empty()) {
      // Counted from 1 in the message, while `col` counts from 0.
      problem(header.line, "column " + std::to_string(col + 1) + " has no language name; it is skipped");
    } else if (std::find(table.languages_.begin(), table.languages_.end(), name) != table.languages_.end()) {
      problem(header.line, "the language \"" + name + "\" has a second column; it is skipped");
    } else {
      columnLanguage[col] = table.languages_.size();
      table.languages_.push_back(std::move(name));
    }
  }

  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    // ReadCsv gives every record at least one cell, so front() is valid.
    std::string name = Trimmed(row.cells.front());
    if (name.empty()) {
      problem(row.line, "a row without a phrase name is skipped");
      continue;
    }
    if (table.index_.contains(name)) {
      problem(row.line, "the phrase \"" + name + "\" is there a second time; the first one counts");
      continue;
    }
    if (row.cells.size() > header.cells.size()) {
      problem(row.line,
              "the phrase \"" + name + "\" has more cells than there are languages; the rest is ignored");
    }
    // Sized by the languages, not by the record, so a short record leaves empty cells, which count
    // as missing translations.
    std::vector<std::string> cells(table.languages_.size());
    // The smaller size keeps extra cells from reading past the end of columnLanguage.
    for (size_t col = 1; col < std::min(row.cells.size(), header.cells.size()); ++col) {
      const auto& language = columnLanguage[col];
      // Translations are kept as written; only names are trimmed.
      if (language) cells[*language] = row.cells[col];
    }
    // Must come before the push_back: the size now is the position the new row is about to take.
    table.index_.emplace(std::move(name), table.rows_.size());
    table.rows_.push_back(std::move(cells));
  }
  return table;
}

std::optional<size_t> PhraseTable::LanguageIndex(std::string_view language) const {
  const auto it = std::find(languages_.begin(), languages_.end(), language);
  if (it == languages_.end()) return std::nullopt;
  return static_cast<size_t>(it - languages_.begin());
}

const std::string* PhraseTable::Find(std::string_view phrase, size_t language) const {
  const auto it = index_.find(phrase);
  // The bounds check turns an unknown language number into "not found".
  if (it == index_.end() || language >= rows_[it->second].size()) return nullptr;
  const std::string& cell = rows_[it->second][language];
  // The pointer leads into the table itself, so it must not outlive the table or be kept across
  // its replacement.
  return cell.empty() ? nullptr : &cell;
}

}  // namespace fennec
