/*
 * Checks the text listing of registered types in two ways. The first two tests call the command's
 * function in this process, capture what it prints and compare it with exact text or search it for
 * headers; fixture types are registered here as well. The last test runs the real executable
 * instead, cuts its output into one listing per type, and holds those against the fenced blocks of
 * the component document. It then scans the game sources for registrations, so a type that is
 * registered but left out of the document fails too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "platform/services/file_system.h"
#include "support/fennec_run.h"
#include "support/reflection_fixtures.h"

namespace fennec {
namespace {

// What `fennec content types WORDS...` prints in this process, which also holds the
// test fixtures' registrations.
std::string Types(std::vector<std::string> words) {
  // GoogleTest allows one stdout capture at a time, so both ways out of this function must end the
  // one begun here.
  testing::internal::CaptureStdout();
  try {
    app::RunContentTypes(app::Arguments(std::move(words)));
  } catch (...) {
    // The captured text is dropped, but the call is needed: the refusal checks call this
    // repeatedly with words that throw, and a capture left open would abort the next call.
    testing::internal::GetCapturedStdout();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

// The fixtures have a member of every kind of value, so each label and default shows.
TEST(ContentTypes, ListsOwnMembersInRegistrationOrderWithTypesAndDefaults) {
  // The comparison is exact down to the padding. Each section sizes its own columns to the longest
  // cell: "friendObject" sets the name width of the fields, "Strike" that of the operations.
  EXPECT_EQ(Types({"Creature"}), R"txt(Creature: component
  fields (name, type, default)
    speed         a number                                         1.0
    lives         a whole number                                   3
    brave         a boolean                                        false
    title         a string                                         ""
    home          [x, y, z]                                        [0.0,0.0,0.0]
    tint          [r, g, b, a] in 0..1 or "#RRGGBB(AA)"            [1.0,1.0,1.0,1.0]
    mood          Mood (Calm, Angry)                               "Calm"
    health        Gauge                                            {"currentVal":0.0,"maxValue":100.0}
    ids           list of a whole number                           []
    gauges        list of Gauge                                    []
    friendObject  reference to an object                           null
    target        reference to Target                              null
    flock         list of reference to an object                   []
    ground        a layer mask: a number or a list of layer names  0
  properties
    isAlive  a boolean  read-only
  operations (name, argument)
    Heal    no argument
    Hurt    a number
    Strike  a number, a whole number, a whole number, a string
)txt");
  // A subclass names its base and lists only what it adds; a record has no operations.
  EXPECT_EQ(Types({"Dragon"}), R"txt(Dragon: component, a Creature
  fields (name, type, default)
    fire  a number  5.0
  operations (name, argument)
    Roar  no argument
)txt");
  // maxValue comes before currentVal here, while the JSON default of Creature's health prints them
  // the other way round.
  EXPECT_EQ(Types({"Gauge"}), R"txt(Gauge: record
  fields (name, type, default)
    maxValue    a number  100.0
    currentVal  a number  0.0
  properties
    CurrentVal  a number  settable
)txt");
}

TEST(ContentTypes, ListsEveryTypeOnceAndRefusesWhatItCannotList) {
  const std::string all = Types({});
  // The newlines around each header pin it to a whole line, so "Creature: component" cannot match
  // inside a longer one.
  for (const char* header :
       {"\nCreature: component\n", "\nDragon: component, a Creature\n", "\nGauge: record\n",
        "\nDamaged: state hook\n", "\nFenechStats: component, a BasicStats\n"}) {
    const size_t at = all.find(header);
    EXPECT_NE(at, std::string::npos) << header;
    // If the header was not found, at + 1 wraps to 0 and the search finds nothing again, so only
    // the check above fails.
    EXPECT_EQ(all.find(header, at + 1), std::string::npos) << header;
  }
  // An unknown name, a name in the wrong case, two names at once, and an option.
  const std::vector<std::string> bad[] = {{"Nope"}, {"creature"}, {"Creature", "Dragon"}, {"--all"}};
  for (const auto& words : bad) EXPECT_THROW(Types(words), app::UsageError) << words[0];
}

// The component document lists each game type's members as the command prints them.
// Reads `fennec content types` from the real executable, which holds only the game's
// and the engine's registrations.
TEST(ContentTypes, TheComponentDocumentAgreesWithTheRegistry) {
  const test::FennecRun run = test::RunFennec("content types");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, std::string> printed;  // name -> its listing
  std::istringstream lines(run.out);
  std::string name, listing;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      printed[name] = listing;
      listing.clear();
      continue;
    }
    // Only a listing's first line names the type; later lines may hold a colon too, as "a layer
    // mask: a number" does.
    if (listing.empty()) name = line.substr(0, line.find(':'));
    listing += line + "\n";
  }
  // Stores a last listing that no blank line closed.
  printed[name] = listing;

  const std::filesystem::path source = FENNEC_SOURCE_DIR;
  const std::string doc = ReadFile(source / "docs/game-components.md").value_or("");
  ASSERT_FALSE(doc.empty());
  // Each list is a fenced block that starts with the command that prints it.
  const std::string kOpen = "```\n$ fennec content types ";
  std::set<std::string> documented;
  for (size_t at = doc.find(kOpen); at != std::string::npos; at = doc.find(kOpen, at + 1)) {
    const size_t nameAt = at + kOpen.size(), bodyAt = doc.find('\n', nameAt) + 1;
    const size_t close = doc.find("```", bodyAt);
    ASSERT_NE(close, std::string::npos) << "a list that is never closed";
    // bodyAt - 1 is the newline: with nameAt 100 and bodyAt 109 the name has 8 characters, as
    // "Creature" does.
    const std::string type = doc.substr(nameAt, bodyAt - 1 - nameAt);
    documented.insert(type);
    // Must stop the test before printed[type] below, which would insert an empty listing for an
    // unknown name.
    ASSERT_TRUE(printed.contains(type)) << "the document lists " << type << ", which nothing registers";
    EXPECT_EQ(doc.substr(bodyAt, close - bodyAt), printed[type])
        << "the document's list of " << type << " is out of date: run scripts/update-component-docs";
  }

  // Every type a game folder registers, as RegisterComponent<T>("Name", ...) and its
  // kind, has its list.
  int registered = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "src")) {
    const std::string rel = std::filesystem::relative(entry.path(), source / "src").generic_string();
    // Engine and application types may go undocumented. The generic path form keeps '/' as
    // separator on each platform, which these prefixes rely on.
    if (entry.path().extension() != ".cpp" || rel.starts_with("platform/") || rel.starts_with("app/"))
      continue;
    const std::string text = ReadFile(entry.path()).value_or("");
    for (const char* kind : {"RegisterComponent<", "RegisterRecord<", "RegisterStateHook<"}) {
      for (size_t at = text.find(kind); at != std::string::npos; at = text.find(kind, at + 1)) {
        const size_t open = text.find(">(", at);
        // Skipping newlines as well as spaces lets the name stand on the line after the
        // parenthesis.
        const size_t quote = text.find_first_not_of(" \n", open + 2);
        ASSERT_EQ(text[quote], '"') << rel << ": a registration without its name in quotes";
        const std::string type = text.substr(quote + 1, text.find('"', quote + 1) - quote - 1);
        ++registered;
        EXPECT_TRUE(documented.contains(type))
            << rel << " registers " << type << ", which docs/game-components.md does not list";
      }
    }
  }
  // Guards against a scan that matches nothing, which would otherwise pass without checking a
  // single type.
  EXPECT_GT(registered, 10);
}

}  // namespace
}  // namespace fennec
