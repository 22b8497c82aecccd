/*
 * Checks the JSON form of save records in both directions. Fixtures and hand-built records are
 * printed, parsed and printed again, and the two texts must agree; where text could hide a
 * difference, the values themselves are compared, floats by their bits. The last test feeds the
 * parser faulty input and looks for the place and the reason in its message. Helpers report a
 * parse failure and go on, so one fault may show up as several failures.
 */
#include "persistence/save_file_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <limits>

#include "platform/services/file_system.h"

namespace fennec {
namespace {

// A file that cannot be read yields text that is no JSON, so parsing it fails and the comparison
// shows the file's name.
std::string DataFile(const std::string& name) {
  return ReadFile(std::string(FENNEC_TEST_DATA_DIR) + "/nrbf/" + name).value_or("missing " + name);
}

SaveRecord FromJson(std::string_view text) {
  SaveRecord r;
  std::string error;
  EXPECT_TRUE(SaveRecordFromJson(text, r, error)) << error;
  return r;
}

// Parses straight to float, with no double in between that could round first. The outcome is not
// checked: from_chars leaves f at 0 for text it cannot read.
float Parsed(std::string_view text) {
  float f = 0;
  std::from_chars(text.data(), text.data() + text.size(), f);
  return f;
}

TEST(SaveFileJson, PrintsTheFixturesForm) {
  for (const char* name : {"player_new", "player_null_chests", "game_empty", "game_null_adventure"}) {
    const std::string json = DataFile(std::string(name) + ".json");
    // Compared character by character, so spacing, member order and the last line break are part
    // of the form.
    EXPECT_EQ(SaveRecordToJson(FromJson(json)), json) << name;
  }
}

TEST(SaveFileJson, EveryFloatAndDateRoundTripsExactly) {
  // 7.038531e-26 is one of the floats whose shortest text, read through a double,
  // rounds twice and lands on the neighbouring float.
  const float floats[] = {-0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          Parsed("7.038531e-26"),
                          Parsed("-7.038531e-26"),
                          0.8333333f,
                          16777217.0f};
  PlayerData p;
  // The two ends of the int32 range. A reader that negates after parsing the digits would overflow
  // on the lower one, as 2147483648 does not fit.
  p.AdditionalLives = std::numeric_limits<int32_t>::min();
  p.TimeBoosters = std::numeric_limits<int32_t>::max();
  p.Item3 = true;
  p.BoosterChests = std::vector<int32_t>{-1, 0, 7};
  // 16777217 is 2^24 + 1, which no float can hold, so that literal is already 16777216 when the
  // loop gets it.
  for (float f : floats) {
    p.FullCrystals = f;
    const auto back = std::get<PlayerData>(FromJson(SaveRecordToJson(p)));
    // Bits are compared because -0.0f == 0.0f is true, and a lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(back.FullCrystals), std::bit_cast<uint32_t>(f)) << f;
    EXPECT_EQ(SaveRecordToJson(back), SaveRecordToJson(p));
  }
  p.FullCrystals = std::numeric_limits<float>::quiet_NaN();
  // JSON has no number for NaN, so it is written as a string. Reading it back is checked with
  // isnan, as NaN is unequal even to itself.
  EXPECT_NE(SaveRecordToJson(p).find("\"FullCrystals\": \"NaN\","), std::string::npos);
  EXPECT_TRUE(std::isnan(std::get<PlayerData>(FromJson(SaveRecordToJson(p))).FullCrystals));

  GameData g;
  LevelData& level = g.Levels.emplace().emplace_back().emplace();
  // The last tick of the year 9999, the most a .NET DateTime holds. It lies far above 2^53, so a
  // reader that took it through a double would change it.
  level.FirstCompletionTime = SavedDateTime{DateTime{3155378975999999999}};
  level.SavedStones = std::vector<std::optional<SavedStone>>{SavedStone{4, -0.0f, 1.5f, 2}};
  level.SavedEnigma = SavedEnigma{3, true, false, true, false, true};
  EXPECT_EQ(SaveRecordToJson(FromJson(SaveRecordToJson(g))), SaveRecordToJson(g));
}

TEST(SaveFileJson, KeepsNullElementsAndTheKindOfEveryDate) {
  GameData g;
  auto& levels = g.Levels.emplace();
  for (SavedDateTime::Kind kind :
       {SavedDateTime::Kind::Local, SavedDateTime::Kind::Utc, SavedDateTime::Kind::Unspecified}) {
    levels.emplace_back().emplace().FirstCompletionTime = SavedDateTime{DateTime{638453322150000000}, kind};
    // Adds an empty optional, so the list has six entries, with records at 0, 2 and 4.
    levels.emplace_back();  // a null between the records
  }
  levels.front()->SavedStones = std::vector<std::optional<SavedStone>>{std::nullopt, SavedStone{2, 1, 2, 3}};
  // Two nulls and no record: such a list must come back with two entries, neither empty nor
  // absent.
  g.AdventureLevels = std::vector<std::optional<LevelData>>(2);
  const std::string json = SaveRecordToJson(g);
  for (const char* kind : {R"("kind": "Local")", R"("kind": "Utc")", R"("kind": "Unspecified")"})
    EXPECT_NE(json.find(kind), std::string::npos) << kind << " in\n" << json;
  const GameData back = std::get<GameData>(FromJson(json));
  EXPECT_EQ(back, g);
  EXPECT_EQ(SaveRecordToJson(back), json);
}

TEST(SaveFileJson, MembersMayComeInAnyOrderAndMissingOnesKeepTheirDefaults) {
  // "fields" stands before "class" here, so the parser has to find the class before it can judge
  // the members, wherever the key is.
  const auto p = std::get<PlayerData>(FromJson(
      R"({"fields": {"Item4": true, "FullCrystals": 12.5, "BoosterChests": [3]}, "class": "PlayerData"})"));
  EXPECT_TRUE(p.Item4);
  EXPECT_EQ(p.FullCrystals, 12.5f);
  EXPECT_EQ(p.BoosterChests, std::vector<int32_t>{3});
  EXPECT_EQ(p.AdditionalLives, 0);
  const auto g = std::get<GameData>(FromJson(R"({"class": "GameData", "fields": {}})"));
  // A list that is not mentioned stays absent, which is not the same as an empty one.
  EXPECT_FALSE(g.Levels.has_value());
}

TEST(SaveFileJson, RejectsWhatNoSaveFileHoldsNamingThePlace) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Numbers sit just past a limit where there is one: 2147483648 is 2^31, one above the int32
  // maximum, and 1e39 exceeds the largest float, about 3.4e38. Places count from 0, so in [1, "2"]
  // the fault is at [1].
  const Case cases[] = {
      {"{", "parse error"},
      {R"({"class": "Wallet", "fields": {}})", "expects a record of class PlayerData or GameData"},
      {R"({"class": "PlayerData", "fields": {"Gold": 1}})", "PlayerData: PlayerData has no member \"Gold\""},
      {R"({"class": "PlayerData", "fields": {}, "extra": 1})", "a record has only \"class\" and \"fields\""},
      {R"({"class": "PlayerData"})", "PlayerData: has no \"fields\" object"},
      {R"({"class": "PlayerData", "fields": {"AdditionalLives": 2147483648}})",
       "PlayerData.AdditionalLives: expects a whole number from -2147483648 to 2147483647"},
      {R"({"class": "PlayerData", "fields": {"AdditionalLives": 1.5}})",
       "PlayerData.AdditionalLives: expects a whole"},
      {R"({"class": "PlayerData", "fields": {"FullCrystals": 1e39}})",
       "PlayerData.FullCrystals: is beyond single precision"},
      {R"({"class": "PlayerData", "fields": {"FullCrystals": "lots"}})",
       "PlayerData.FullCrystals: expects a number"},
      {R"({"class": "PlayerData", "fields": {"HasSword": 1}})", "PlayerData.HasSword: expects true or false"},
      {R"({"class": "PlayerData", "fields": {"BoosterChests": [1, "2"]}})",
       "PlayerData.BoosterChests[1]: expects a whole"},
      {R"({"class": "PlayerData", "fields": {"Item1": true, "Item1": false}})",
       "the key \"Item1\" stands twice"},
      {R"({"class": "GameData", "fields": {"Levels": [null, 3]}})", "GameData.Levels[1]: expects a record"},
      {R"({"class": "GameData", "fields": {"Levels": [{"class": "SavedStone", "fields": {}}]}})",
       "GameData.Levels[0]: expects a record of class LevelData"},
      {R"({"class": "GameData", "fields": {"Levels": [{"class": "LevelData", "fields":
           {"FirstCompletionTime": {"ticks": 5, "kind": "Tokyo"}}}]}})",
       "GameData.Levels[0].FirstCompletionTime: the kind of a date is \"Local\", \"Utc\" or \"Unspecified\""},
      {R"({"class": "GameData", "fields": {"Levels": [{"class": "LevelData", "fields":
           {"FirstCompletionTime": {"ticks": -5, "kind": "Local"}}}]}})",
       "GameData.Levels[0].FirstCompletionTime: ticks must be a whole number from 0 to 2^62 - 1"},
  };
  for (const Case& c : cases) {
    SaveRecord r;
    std::string error;
    EXPECT_FALSE(SaveRecordFromJson(c.json, r, error)) << c.json;
    // Looks for a part of the message, so an entry may give only its start, as "expects a whole"
    // does, and text around it can change freely.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
  }
}

}  // namespace
}  // namespace fennec
