/*
 * Splits spreadsheet text into records in one pass, after guessing the separator from the first
 * record. The main loop handles a whole quoted cell, a separator, a line break or one ordinary
 * character per turn, always adding to the last cell of `row`. endRecord hands the finished row
 * over and starts the next.
 */
#include "platform/localization/csv_reader.h"

#include <array>

namespace fennec {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char DetectSeparator(std::string_view text) {
  constexpr std::array<char, 3> kCandidates = {',', ';', '\t'};
  std::array<int, 3> counts{};
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips the state twice and so leaves it unchanged. In Name;"a,b";French the
    // comma is not counted and ';' wins with 2 to 0.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (size_t k = 0; k < kCandidates.size(); ++k) counts[k] += c == kCandidates[k];
  }
  size_t best = 0;
  for (size_t k = 1; k < kCandidates.size(); ++k) {
    // Strictly greater, so a tie, or no separator at all, stays with the earlier candidate.
    if (counts[k] > counts[best]) best = k;
  }
  return kCandidates[best];
}

// A line of separators alone has several cells, so it is not blank.
bool IsBlank(const CsvRow& row) { return row.cells.size() == 1 && row.cells[0].empty(); }

}  // namespace

std::vector<CsvRow> ReadCsv(std::string_view text, std::vector<std::string>& problems) {
  // Left in place, the mark would become part of the first cell and stop a quote there from
  // opening it.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const char separator = DetectSeparator(text);

  std::vector<CsvRow> rows;
  CsvRow row{1, {std::string()}};
  int line = 1;
  size_t i = 0;
  auto endRecord = [&] {
    if (!IsBlank(row)) rows.push_back(std::move(row));
    // Takes the current `line` as the new record's start, so the count must be raised before the
    // call. The one empty cell keeps row.cells.back() valid.
    row = CsvRow{line, {std::string()}};
  };
  // A line break at i ("\r\n", "\n" or "\r"): its length, or 0.
  auto lineBreak = [&](size_t at) -> size_t {
    if (at >= text.size()) return 0;
    if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return text[at] == '\n' ? 1 : 0;
  };

  while (i < text.size()) {
    // Taken afresh each turn, because adding a cell can move the others.
    std::string& cell = row.cells.back();
    const char c = text[i];
    if (c == '"' && cell.empty()) {
      // A quoted cell, to its closing quote.
      const int startLine = line;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '"') {
          // Checked before the quote is taken as the closing one.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cell.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (const size_t n = lineBreak(i)) {
          cell.push_back('\n');
          // Counted inside cells too, so later records still report their true line in the file.
          ++line;
          i += n;
          continue;
        }
        cell.push_back(text[i++]);
      }
      if (!closed) {
        problems.push_back("line " + std::to_string(startLine) + ": a quoted cell never ends");
        // Leaves the main loop; the text read so far is still stored by the last endRecord.
        break;
      }
      if (i < text.size() && text[i] != separator && lineBreak(i) == 0) {
        problems.push_back("line " + std::to_string(line) + ": text after a closing quote");
        // Keep it: the cell goes on unquoted up to the next separator.
        while (i < text.size() && text[i] != separator && lineBreak(i) == 0) cell.push_back(text[i++]);
      }
      continue;
    }
    if (c == separator) {
      row.cells.emplace_back();
      ++i;
    } else if (const size_t n = lineBreak(i)) {
      ++line;
      i += n;
      endRecord();
    } else {
      cell.push_back(c);
      ++i;
    }
  }
  // Stores a last record that has no line break after it. After a final line break the row is
  // blank and is dropped.
  endRecord();
  return rows;
}

}  // namespace fennec
