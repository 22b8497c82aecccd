/*
 * Checks how ReadCsv turns a text into rows of cells, each row with the line it starts on. The
 * separator is found from the text itself, and broken quoting is reported in problems while the
 * cells that can be read are kept.
 */
#include "platform/localization/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fennec {
namespace {

using Cells = std::vector<std::vector<std::string>>;

Cells CellsOf(const std::vector<CsvRow>& rows) {
  Cells out;
  for (const CsvRow& r : rows) out.push_back(r.cells);
  return out;
}

TEST(CsvReader, ReadsWhatSpreadsheetsWrite) {
  struct Case {
    const char* what;
    std::string text;
    Cells cells;
  };
  // Separators inside quotes do not count: "a;b;c",d holds two semicolons but is split at its one
  // comma. A blank line gives no row, while ,, gives three empty cells. A quote is special only at
  // the start of a cell, so it"s stays as it is.
  const Case cases[] = {
      {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"no final line break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"CRLF and lone CR", "a,b\r\nc,d\re,f\r\n", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "Phrase,English\n",
       {{"Phrase", "English"}}},
      {"quoted separator and quotes", "\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},
      {"line break inside quotes becomes LF", "\"one\r\ntwo\",x\n", {{"one\ntwo", "x"}}},
      {"empty cells", ",,\n", {{"", "", ""}}},
      {"empty quoted cell", "\"\",a\n", {{"", "a"}}},
      {"quote inside an unquoted cell", "it\"s,x\n", {{"it\"s", "x"}}},
      {"blank lines skipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
      {"semicolons",
       "Phrase;English;German\nNext;Next;Weiter\n",
       {{"Phrase", "English", "German"}, {"Next", "Next", "Weiter"}}},
      {"tabs", "Phrase\tEnglish\nNext\tNext, please\n", {{"Phrase", "English"}, {"Next", "Next, please"}}},
      {"separator counted outside quotes only", "\"a;b;c\",d\n", {{"a;b;c", "d"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    EXPECT_EQ(CellsOf(ReadCsv(c.text, problems)), c.cells) << c.what;
    EXPECT_TRUE(problems.empty()) << c.what;
  }
}

TEST(CsvReader, NumbersRecordsByTheLineTheyStartOn) {
  std::vector<std::string> problems;
  const auto rows = ReadCsv("a\n\"b\nc\"\nd\n", problems);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].line, 4);
}

TEST(CsvReader, KeepsWhatItCanOfBrokenQuotingAndSaysWhere) {
  std::vector<std::string> problems;
  EXPECT_EQ(CellsOf(ReadCsv("a,b\nc,\"never closed\nmore", problems)),
            (Cells{{"a", "b"}, {"c", "never closed\nmore"}}));
  EXPECT_EQ(problems, (std::vector<std::string>{"line 2: a quoted cell never ends"}));

  // Emptied so that the next comparison sees the problems of the second text alone.
  problems.clear();
  EXPECT_EQ(CellsOf(ReadCsv("\"a\"b,c\n", problems)), (Cells{{"ab", "c"}}));
  EXPECT_EQ(problems, (std::vector<std::string>{"line 1: text after a closing quote"}));
}

}  // namespace
}  // namespace fennec
