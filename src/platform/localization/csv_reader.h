#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fennec {

// One record of a spreadsheet file and the line it starts on (from 1).
struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};

// Reads comma-separated values as spreadsheet programs write them (RFC 4180), leniently:
// - a UTF-8 byte-order mark at the start is skipped;
// - records end at "\r\n", "\n" or "\r"; inside a quoted cell a line break is kept as
//   "\n";
// - a cell in double quotes may hold the separator, line breaks and doubled quotes ("")
//   for one quote; a quote inside an unquoted cell is an ordinary character;
// - the separator is whichever of ',', ';' and tab occurs most often outside quotes in
//   the first record (spreadsheets in some languages save with ';'), ',' on a tie;
// - blank records are skipped.
// What cannot be read cleanly (a quoted cell that never ends, text after a closing
// quote) is kept as well as it can be and described in `problems`.
std::vector<CsvRow> ReadCsv(std::string_view text, std::vector<std::string>& problems);

}  // namespace fennec
