#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Story level "1" on the project's own content and build list, driven from outside
// through `fennec sim` and read back with `fennec save dump`. The played run, recorded
// with `fennec play --record` from tests/data/level1/hand.txt, is
// tests/data/level1/menu_to_results.txt: Start on the main menu, the intro skipped,
// the sword, both checkpoints and their panels, both chests, the lever pulled with E,
// the stone pushed onto its plate, and the end.
class Level1Sim : public ::testing::Test {
 protected:
  Level1Sim() { test::WriteText(data_.path(), ".keep", ""); }

  std::string Data() const { return data_.path().string(); }
  test::SimRun Sim(const std::string& scene, const std::string& input, int frames,
                   const std::vector<std::string>& watches, int every = 1) {
    std::string args = "--data-dir " + Data() + " sim --scene " + scene + " --frames " +
                       std::to_string(frames) + " --every " + std::to_string(every) + " --input " + input;
    for (const std::string& w : watches) args += " --watch '" + w + "'";
    const test::FennecRun r = test::RunFennec(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {test::JsonLines(r.out)};
  }
  nlohmann::json StoryLevel1() {
    const test::FennecRun r = test::RunFennec("save dump " + Data() + "/GameData.db");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json game = nlohmann::json::parse(r.out, nullptr, false);
    if (!game.is_object()) return {};
    return game["fields"]["Levels"].at(0)["fields"];
  }

  test::TempDir data_, dir_;
};

const std::string kRun = FENNEC_TEST_DATA_DIR "/level1/menu_to_results.txt";
constexpr const char* kPanel = "UI:MenuPanels.CurrentPanel";
constexpr const char* kHeroX = "Hero:Transform.position.x";
constexpr const char* kCrystalCounter = "UI/CrystalsCont/CrystalsAmount:Text.text";

// The played run ends on the results panel, the game frozen behind it; the level-end
// save holds the level completed, with what the run did counted against the level's
// goals: 6 of its 9 enemies, both chests, 6 of its 10 crystals; the crystal counter
// over the results shows what the hero has now. On the way the lever
// was noted as lever 1 and opened its door, and the stone's plate went down; the
// completed level's record keeps no levers or checkpoints, the next play starting
// afresh.
TEST_F(Level1Sim, ThePlayedRunEndsOnTheResultsWithTheGoalsCounted) {
  const test::SimRun s = Sim(
      "MainMenu", kRun, 4100,
      {kPanel, kHeroX, "EndOfLevel:EndOfLevel.isVisited", "Time:timeScale",
       "Hero:FenechStats.energy.currentVal", "LevelGoals:LevelGoals.CheckPoints",
       "LevelGoals:LevelGoals.LeverArms", "Door1:DoorController.isOpen", "Plate1:ActivateButton.activated",
       "Door2:DoorController.isOpen", "Hero:FenechStats.FullCrystals", kCrystalCounter},
      10);
  ASSERT_EQ(s.lines.size(), 411u);
  const size_t in = s.First(kHeroX, -4.0);
  ASSERT_LT(in, s.lines.size()) << "the level never loaded";
  EXPECT_EQ(s.At(in, kPanel), nullptr) << "the main menu left open over the level";
  EXPECT_EQ(s.At(in, "Hero:FenechStats.energy.currentVal"), 0) << "the first level begins with no energy";
  EXPECT_TRUE(s.Ever("LevelGoals:LevelGoals.CheckPoints", nlohmann::json::array({1, 2})));
  const size_t end = s.First("EndOfLevel:EndOfLevel.isVisited", true);
  ASSERT_LT(end, s.lines.size()) << "the end was never reached; the hero stopped at "
                                 << s.At(s.lines.size() - 1, kHeroX);
  const nlohmann::json& last = s.lines.back()["values"];
  EXPECT_EQ(last[kPanel], "UI/Panels/LevelResultsPanel");
  EXPECT_EQ(last["Time:timeScale"], 0);
  EXPECT_EQ(last[kCrystalCounter], std::to_string(last["Hero:FenechStats.FullCrystals"].get<int>()))
      << "the results' crystal counter shows what the level began with";
  EXPECT_TRUE(s.Ever("LevelGoals:LevelGoals.LeverArms", nlohmann::json::array({1})));
  for (const char* done :
       {"Door1:DoorController.isOpen", "Plate1:ActivateButton.activated", "Door2:DoorController.isOpen"}) {
    EXPECT_EQ(last[done], true) << done;
  }

  const nlohmann::json level = StoryLevel1();
  EXPECT_EQ(level["LevelNumber"], 1);
  EXPECT_EQ(level["IsCompleted"], true);
  EXPECT_EQ(level["NumberOfCompletedAttempts"], 1);
  EXPECT_EQ(level["LeverArms"], nlohmann::json::array());
  EXPECT_EQ(level["EnemiesToKill"], 9);
  EXPECT_EQ(level["KilledEnemies"], 6);
  EXPECT_EQ(level["OpenedChests"], nlohmann::json::array({1, 2}));
  EXPECT_EQ(level["PickedCrystals"], 6);
  EXPECT_NEAR(level["PercentOfEnemies"].get<double>(), 6.0 / 9, 1e-6);
  EXPECT_NEAR(level["PercentOfChests"].get<double>(), 1.0, 1e-6);
  EXPECT_NEAR(level["PercentOfCrystals"].get<double>(), 0.6, 1e-6);
}

// Continue on the results takes the player back to the menus, where the level's first
// completion is announced with the bronze cup alone.
TEST_F(Level1Sim, ContinueAnnouncesTheFirstCupInTheMenus) {
  std::ifstream recorded(kRun);
  std::string run((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
  const std::string input =
      test::Timeline(dir_, "continue.txt", run + "4120 touch.begin 0 640 460\n4120 touch.end 0 640 460\n");
  const char* cups[] = {"UI/Panels/CupMessagePanel/Cup1:GameObject.active",
                        "UI/Panels/CupMessagePanel/Cup2:GameObject.active",
                        "UI/Panels/CupMessagePanel/Cup3:GameObject.active"};
  const test::SimRun s = Sim(
      "MainMenu", input, 4400,
      {kPanel, cups[0], cups[1], cups[2], "UI/Panels/CupMessagePanel:CupMessagePanel.HistoryBronseCupsCount"},
      4399);
  const nlohmann::json& last = s.lines.back()["values"];
  EXPECT_EQ(last[kPanel], "UI/Panels/CupMessagePanel");
  EXPECT_EQ(last[cups[0]], true);
  EXPECT_EQ(last[cups[1]], false);
  EXPECT_EQ(last[cups[2]], false);
  EXPECT_EQ(last["UI/Panels/CupMessagePanel:CupMessagePanel.HistoryBronseCupsCount"], 1);
}

// The run broken off in the den, after the second checkpoint: Start again loads the
// level with the hero at that checkpoint (x 115), the sword kept and the attack free,
// and no intro the second time.
TEST_F(Level1Sim, ASecondStartContinuesAtTheLastCheckpoint) {
  Sim("MainMenu", kRun, 2600, {kHeroX}, 2600);
  EXPECT_EQ(StoryLevel1()["CheckPoints"], nlohmann::json::array({1, 2}));
  const std::string start =
      test::Timeline(dir_, "start.txt", "40 touch.begin 0 640 270\n40 touch.end 0 640 270\n");
  const test::SimRun s =
      Sim("MainMenu", start, 300,
          {"Hero:Transform.position", "Hero:FenechCharacterController.checkPoint",
           "MobileControls/Attack:Button.interactable", "IntroCutscene:VideoObject.isPlaying"});
  EXPECT_FALSE(s.Ever("IntroCutscene:VideoObject.isPlaying", true));
  const nlohmann::json& last = s.lines.back()["values"];
  EXPECT_EQ(last["Hero:Transform.position"][0], 115);
  EXPECT_NEAR(last["Hero:Transform.position"][1].get<double>(), 0.605, 1e-3);
  EXPECT_EQ(last["Hero:FenechCharacterController.checkPoint"], "CheckPoint2");
  EXPECT_EQ(last["MobileControls/Attack:Button.interactable"], true);
}

// On a first play the attack is locked until the sword is taken: J at the crate
// before the sword leaves it standing and the button off; the sword taken, the same
// J breaks it.
TEST_F(Level1Sim, TheAttackIsLockedUntilTheSwordIsTaken) {
  const std::string crate = "Crate1:GameObject.active", button = "MobileControls/Attack:Button.interactable";
  struct Case {
    const char* what;
    const char* events;
    bool broken;
  };
  for (const Case& c :
       {Case{"no sword", "0 axis Horizontal 1\n100 key.down J\n160 key.up J\n", false},
        Case{"sword taken", "0 axis Horizontal 1\n32 key.down E\n33 key.up E\n120 key.down J\n180 key.up J\n",
             true}}) {
    const test::SimRun s =
        Sim("1", test::Timeline(dir_, "sword.txt", c.events), 220, {crate, button, kHeroX});
    ASSERT_EQ(s.lines.size(), 220u) << c.what;
    EXPECT_EQ(s.At(0, button), false) << c.what;
    EXPECT_EQ(s.lines.back()["values"][button], c.broken) << c.what;
    EXPECT_EQ(s.lines.back()["values"][crate] == nullptr, c.broken) << c.what;
    if (!c.broken) {
      EXPECT_LT(s.Number(219, kHeroX), 6) << "the hero got past the crate unarmed";
    }
  }
}

// The gate at the den's end, the hero put just before it: "Door1" holds the way shut
// until "Lever1" is pulled with E, which takes the camera to the door and is noted in
// the level's record as lever 1; "Stone1", pushed along, drops "Plate1", which opens
// "Door2"; jumped over, the locked stone lets the hero on to the end.
TEST_F(Level1Sim, TheLeverAndTheStoneOpenTheGateToTheEnd) {
  const std::string lever = "Lever1:ActivateObject.activated", door1 = "Door1:DoorController.isOpen",
                    plate = "Plate1:ActivateButton.activated", door2 = "Door2:DoorController.isOpen",
                    stone = "Stone1:Transform.position.x", camera = "MainCamera:Transform.position.x",
                    pulled = "LevelGoals:LevelGoals.LeverArms", end = "EndOfLevel:EndOfLevel.isVisited";
  struct Case {
    const char* what;
    const char* events;
    bool pulls;
  };
  for (const Case& c :
       {Case{"the lever left alone", "1 set Hero:Transform.position=[148,0.6,0]\n10 axis Horizontal 1\n",
             false},
        Case{"the lever pulled",
             "1 set Hero:Transform.position=[148,0.6,0]\n10 axis Horizontal 1\n24 axis Horizontal 0\n"
             "60 key.down E\n61 key.up E\n300 axis Horizontal 1\n580 key.down Space\n595 key.up Space\n",
             true}}) {
    const test::SimRun s = Sim("1", test::Timeline(dir_, "gate.txt", c.events), 800,
                               {lever, door1, plate, door2, stone, camera, pulled, end, kHeroX});
    ASSERT_EQ(s.lines.size(), 800u) << c.what;
    const nlohmann::json& last = s.lines.back()["values"];
    EXPECT_EQ(last[lever], c.pulls) << c.what;
    EXPECT_EQ(last[door1], c.pulls) << c.what;
    EXPECT_EQ(last[plate], c.pulls) << c.what;
    EXPECT_EQ(last[door2], c.pulls) << c.what;
    EXPECT_EQ(last[end], c.pulls) << c.what;
    if (!c.pulls) {
      EXPECT_LT(s.Number(799, kHeroX), 156) << "the shut door let the hero through";
      EXPECT_DOUBLE_EQ(s.Number(799, stone), 160.5);
      continue;
    }
    EXPECT_EQ(last[pulled], nlohmann::json::array({1}));
    EXPECT_TRUE(s.Ever(camera, 156.0)) << "no camera trip to the first door";
    EXPECT_TRUE(s.Ever(camera, 170.0)) << "no camera trip to the second door";
    // Locked on the plate: the stone stays where the push left it, its 1 m box over the
    // plate's 1.6 m trigger.
    EXPECT_NEAR(s.Number(799, stone), 165, 1.3);
    EXPECT_GT(s.Number(799, kHeroX), 170);
  }
}

// What the level's goals ask for is what the level holds: every enemy, chest and
// crystal placed, at any depth under a parent, by its template.
TEST(Level1, TheGoalsMatchWhatTheLevelHolds) {
  std::ifstream file(DefaultContentDirectory() / "scenes" / "1.json");
  const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(scene.is_object());
  std::map<std::string, int> placed;
  nlohmann::json goals;
  const auto walk = [&](const auto& self, const nlohmann::json& object) -> void {
    placed[object.value("template", "")]++;
    for (const nlohmann::json& c : object.value("components", nlohmann::json::array())) {
      if (c.value("type", "") == "LevelGoals") goals = c;
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) self(self, child);
  };
  for (const nlohmann::json& object : scene["objects"]) walk(walk, object);
  ASSERT_TRUE(goals.is_object()) << "no LevelGoals";
  EXPECT_EQ(goals["EnemiesToKill"], placed["Slizen"] + placed["Watcher"] + placed["Bat"]);
  EXPECT_GE(placed["Slizen"] + placed["Watcher"] + placed["Bat"], 8);
  for (const char* kind : {"Slizen", "Watcher", "Bat"}) EXPECT_GE(placed[kind], 1) << kind;
  EXPECT_EQ(goals["ChestsToOpen"], placed["Chest"]);
  EXPECT_EQ(goals["CrystalsToPick"], placed["Crystal"]);
  EXPECT_EQ(placed["Hero"], 1);
  EXPECT_EQ(placed["CheckPoint"], 2);
  EXPECT_EQ(placed["EndOfLevel"], 1);
}

}  // namespace
}  // namespace fennec
