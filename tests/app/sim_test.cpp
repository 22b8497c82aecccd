/*
 * Drives the `fennec` program from the outside: each test writes what input it needs into
 * temporary folders, runs one or more commands through Fennec(), and judges the exit code, the
 * output and the error text. The `sim` tests parse the output as one JSON object per line, with
 * watched values under "values" and copies under "counts". The `content check` tests look for
 * problem messages and the closing tally. Exit code 0 stands for success, 1 for content with
 * problems and 2 for a request that is refused. Input files and the data folder must be written
 * before the run, since the program sees nothing else of the test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "persistence/game_data.h"
#include "persistence/save_file_codec.h"
#include "platform/services/file_system.h"
#include "support/draw_fixture.h"
#include "support/fennec_run.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Runs the real `fennec` executable with its own data folder.
test::FennecRun Fennec(const std::string& args, const test::TempDir& data) {
  // The data folder goes in front of `args`, so `args` may start with a command or with another
  // general option such as --content. The text is joined as it stands, so a value with brackets,
  // spaces or double quotes must bring its own single quotes.
  return test::RunFennec("--data-dir " + data.path().string() + " " + args);
}

using test::JsonLines;

// gtest builds a new fixture for each test, so a file that one test adds to `dir` is not there for
// the next.
class SimCommand : public ::testing::Test {
 protected:
  // Hero's PrefabManager gets Hobo from the scene and leaves Sans unset, so a test can tell a
  // value that was loaded from one given by --set. The child sits 0.5 above its parent to show
  // whether moving Hero carries it along.
  SimCommand() {
    test::WriteText(dir.path(), "scene.json", R"json({"objects": [
      {"name": "Hero", "tag": "Player", "components": [{"type": "PrefabManager", "Hobo": "Serif"}],
       "children": [{"name": "CenterPoint", "position": [0, 0.5, 0]}]}]})json");
  }
  std::string Scene() const { return (dir.path() / "scene.json").string(); }
  // `dir` holds the files a test writes and `data` is the program's own data folder. As members
  // they exist before the constructor's body writes scene.json.
  test::TempDir dir, data;
};

// One run covers the reporting rhythm and four kinds of watch: a field set on the command line, a
// field from the scene file, the position of a child, and the object's own tag.
TEST_F(SimCommand, ReportsWatchedValuesEveryNFramesAndALastLine) {
  const test::FennecRun r =
      Fennec("sim --scene " + Scene() +
                 " --frames 5 --every 2 --set 'Hero:Transform.position=[1,2,0]'"
                 " --set 'Hero:PrefabManager.Sans=\"Mono\"' --watch 'Hero:PrefabManager.Sans'"
                 " --watch 'Hero:PrefabManager.Hobo'"
                 " --watch 'Hero/CenterPoint:Transform.position' --watch 'Hero:GameObject.tag'",
             data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = JsonLines(r.out);
  // Frame 4 is both a multiple of 2 and the last of the five. It must give one line, not a regular
  // one and then a closing one.
  ASSERT_EQ(lines.size(), 3u) << r.out;  // frames 0 and 2, then the last frame, 4, once
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[1]["frame"], 2);
  // "done" marks the closing line, so a reader can tell a finished run from one that was cut
  // short.
  EXPECT_FALSE(lines[1].contains("done"));
  EXPECT_EQ(lines[2]["frame"], 4);
  EXPECT_EQ(lines[2]["done"], true);
  // The time is that at the end of the frame: the line for frame 4 has five steps of 1/60 s behind
  // it, about 0.0833 s, not four.
  EXPECT_NEAR(lines[2]["time"].get<double>(), 5 / 60.0, 1e-6);
  const auto& v = lines[2]["values"];
  EXPECT_EQ(v["Hero:PrefabManager.Sans"], "Mono");
  EXPECT_EQ(v["Hero:PrefabManager.Hobo"], "Serif");
  // The watch gives the position in the world, not the one relative to the parent: Hero at (1, 2,
  // 0) plus the child's (0, 0.5, 0) makes (1, 2.5, 0).
  EXPECT_EQ(v["Hero/CenterPoint:Transform.position"], nlohmann::json({1.0, 2.5, 0.0}));
  EXPECT_EQ(v["Hero:GameObject.tag"], "Player");
  // The last line keeps the documented key order.
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1, 10), "{\"frame\":4");
}

// Every case must fail in the same way, whatever stage refuses it: exit code 2, one line of error
// text and no output. A new check on arguments, paths or scene data belongs in this table.
TEST_F(SimCommand, BadArgumentsPathsAndSceneDataExitWithTwoAndOneLine) {
  // The text stops in the middle of an object, so it cannot be parsed. The case that uses it asks
  // for the file's name in the message.
  test::WriteText(dir.path(), "broken.json", R"({"objects": [ {"name": )");
  // Each pair is the command and a fragment that the error must contain. Some values sit just past
  // a limit: 0.34 s against 1/3 s, level 11 of 10, and lists 600 deep against 512. /dev/zero has
  // no end, so the reader has to stop at its size limit and cannot wait for the end of the file.
  const std::pair<std::string, std::string> cases[] = {
      {"sim --scene " + (dir.path() / "broken.json").string(), "broken.json"},
      {"sim --scene NoSuchScene", "neither a scene of the content nor a file"},
      {"sim --scene " + Scene() + " --watch 'Hero:PrefabManager.wings'", "no field or property 'wings'"},
      // An object not made yet is checked against the registry.
      {"sim --scene " + Scene() + " --watch 'Later:Wings.enabled'", "unknown component type 'Wings'"},
      {"sim --scene " + Scene() + " --watch 'Later:Damage.wings'", "no field or property 'wings' in Damage"},
      {"sim --scene " + Scene() + " --watch 'Later:Damage.damage.x'", "no part 'x' in a number"},
      {"sim --scene " + Scene() + " --watch 'Later:Transform.position.w'", "no part 'w'"},
      {"sim --scene " + Scene() + " --watch 'Time:speed'", "no member 'speed' in Time"},
      // An object there, without the component, or past the end of a value.
      {"sim --scene " + Scene() + " --watch 'Hero:Damage.enabled'", "'Hero' has no Damage"},
      {"sim --scene " + Scene() + " --watch 'Hero:PrefabManager.Hobo.x'", "no part 'x' in a string"},
      {"sim --scene " + Scene() + " --set 'Hero:PrefabManager.enabled=1'", "takes true or false"},
      {"sim --scene " + Scene() + " --set 'Time:timeScale=-1'", "takes a number from 0 to 100"},
      {"sim --scene " + Scene() + " --set 'Time:frameCount=3'", "Time:frameCount cannot be set"},
      {"sim --scene " + Scene() + " --mode STORY", "--mode: 'STORY' is not HISTORY or ADVENTURE"},
      {"sim --scene " + Scene() + " --level 11", "the story has levels 1 to 10"},
      {"sim --scene " + Scene() + " --mode ADVENTURE --level 17", "--level"},
      {"sim --scene " + Scene() + " --complexity 2", "needs --mode ADVENTURE"},
      {"sim --scene " + Scene() + " --mode ADVENTURE --complexity 4", "--complexity"},
      {"sim --scene " + Scene() + " --set 'Hero:PrefabManager.Sans=many'", "not JSON"},
      {"sim --scene " + Scene() + " --set 'Hero:PrefabManager.Sans=3'", "expected a string"},
      {"sim --scene " + Scene() + " --frames -1", "--frames"},
      {"sim --scene " + Scene() + " --dt 0", "--dt"},
      {"sim --scene " + Scene() + " --input /nonexistent/timeline", "--input"},
      {"sim --scene " + Scene() + " --now yesterday", "--now"},
      {"sim --frames 3", "--scene NAME_OR_FILE is required"},
      {"sim --scene " + Scene() + " --bogus", "unknown option --bogus"},
      {"sim --scene " + Scene() + " --screen 1280", "--screen '1280': expected WIDTHxHEIGHT"},
      {"sim --scene " + Scene() + " --screen 0x720", "--screen '0x720': '0' is not a whole number from 1"},
      {"sim --scene " + Scene() + " --screen 1280x", "--screen '1280x'"},
      {"sim --scene " + Scene() + " --screen 99999x10", "--screen '99999x10'"},
      {"sim --scene " + Scene() + " --dt 0.34",
       "--dt: 0.34 s is longer than the engine lets a frame be (1/3 s)"},
      {"sim --scene " + Scene() + " --input " + dir.path().string(), ": a folder, not a file"},
      {"sim --scene " + Scene() + " --input /dev/zero", "/dev/zero: larger than the limit of 8 MiB"},
      {"sim --scene " + Scene() + " --set 'Hero:PrefabManager.Sans=" + std::string(600, '[') +
           std::string(600, ']') + "'",
       "the value: its lists and objects nest more than 512 deep"},
      {"--content " + Scene() + " sim --scene " + Scene(), "is not a folder"},
      {"sim --content /nonexistent --scene " + Scene(), "--content: /nonexistent does not exist"},
  };
  for (const auto& [args, message] : cases) {
    const test::FennecRun r = Fennec(args, data);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << " -> " << r.err;
    // Exactly one newline means one message: neither a usage text nor a second error may follow
    // it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Nothing may reach the output before the refusal, or a program reading the JSON lines would
    // take a failed run for one that had begun.
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// The nesting limit must hold for a scene file too, and the refusal must be an ordinary error
// message. A run that used up its stack on the nesting could not print it.
TEST_F(SimCommand, AHundredThousandDeepSceneIsRefusedAtOnce) {
  // Made here rather than kept: 1.5 MB of objects inside each other.
  std::string deep = R"({"objects": [)";
  // Each round opens an object and a list, so the text ends up about 200,000 levels deep.
  for (int i = 0; i < 100'000; ++i) deep += R"({"children": [)";
  // The closing brackets match the opening ones and the next line closes the outer pair. The file
  // is therefore well-formed JSON, and its depth is the one thing to refuse.
  for (int i = 0; i < 100'000; ++i) deep += "]}";
  test::WriteText(dir.path(), "deep.json", deep + "]}");
  const test::FennecRun r = Fennec("sim --scene " + (dir.path() / "deep.json").string(), data);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "fennec: bad scene data: " + (dir.path() / "deep.json").string() +
                       ": its lists and objects nest more than 512 deep\n");
}

// Two moves out of range must give one warning, and the run must go on to its end with exit code
// 0.
TEST_F(SimCommand, APositionWherePhysicsKeepsNoBodiesIsReportedOnce) {
  // With gravityScale 0 the box does not fall, so the position read at the end is the one the
  // timeline set.
  test::WriteText(dir.path(), "body.json", R"json({"objects": [
      {"name": "Box", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}]}]})json");
  // Both heights are beyond the limit of 1,000,000, on opposite sides: 3,000,000 on frame 2 and
  // -5,000,000 on frame 4. The second is what would bring a repeated warning.
  test::WriteText(dir.path(), "far.txt",
                  "2 set Box:Transform.position=[0,3000000,0]\n4 set Box:Transform.position=[0,-5e6,0]\n");
  const test::FennecRun r =
      Fennec("sim --scene " + (dir.path() / "body.json").string() + " --frames 6 --input " +
                 (dir.path() / "far.txt").string() + " --watch Box:Transform.position",
             data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The whole error text is compared, so a second warning would fail the test. The one expected
  // names the first position, from frame 2.
  EXPECT_EQ(
      r.err,
      "warning: Box: position (0, 3000000) is beyond 1000000 m, where physics keeps no bodies; its body "
      "stays behind\n");
  // The body stays behind but the Transform does not: it still takes the second value.
  EXPECT_EQ(JsonLines(r.out).back()["values"]["Box:Transform.position"], nlohmann::json({0.0, -5e6, 0.0}));
}

// Uses the project's own HeroLab scene, not the fixture's, because it needs a hero with
// FenechStats.
TEST(SimHero, AValueSetInTheTimelineHoldsWhereTheStartUpUndoesOneSetBeforeIt) {
  // The hero's statistics fill health when they start, in the first frame: a --set
  // before it is undone, a timeline line on a later frame is not.
  test::TempDir dir, data;
  test::WriteText(dir.path(), "hurt.txt", "1 set Hero:FenechStats.health.CurrentVal=10\n");
  test::WriteText(dir.path(), "nobody.txt",
                  "# nobody by that name\n\n1 set Nobody:FenechStats.health.CurrentVal=10\n");
  // The watch reads `currentVal` while the cases set `CurrentVal`. The two names differ in the
  // case of one letter, and both must be understood.
  const std::string run =
      "sim --scene HeroLab --frames 3 --every 1 --watch Hero:FenechStats.health.currentVal ";
  struct Case {
    std::string args;
    std::vector<double> health;  // after frames 0, 1 and 2
  };
  // With --set the start-up in frame 0 puts health back to 100 before the first report. The
  // timeline line acts on frame 1, so frame 0 shows 100, and frame 1 already shows 10 because the
  // event is applied before that frame is reported.
  const Case cases[] = {
      {"--set Hero:FenechStats.health.CurrentVal=10", {100, 100, 100}},
      {"--input " + (dir.path() / "hurt.txt").string(), {100, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::FennecRun r = Fennec(run + c.args, data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<double> health;
    for (const auto& line : JsonLines(r.out))
      health.push_back(line["values"]["Hero:FenechStats.health.currentVal"]);
    EXPECT_EQ(health, c.health) << r.out;
  }
  // The missing object ends the run with exit code 2 and is not skipped. The message names the
  // line, the target and the frame.
  const test::FennecRun r = Fennec(run + "--input " + (dir.path() / "nobody.txt").string(), data);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(
      r.err,
      "fennec: --input line 3: set Nobody:FenechStats.health.CurrentVal on frame 1: no object 'Nobody'\n");
}

TEST_F(SimCommand, InputTimelineErrorsNameTheLine) {
  // The first line is valid, so the error can only be right if lines are counted from 1 and the
  // good one is passed over.
  test::WriteText(dir.path(), "input.txt", "0 key.down A\n3 key.press B\n");
  const test::FennecRun r =
      Fennec("sim --scene " + Scene() + " --input " + (dir.path() / "input.txt").string(), data);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 2: unknown event 'key.press'"), std::string::npos) << r.err;
}

// A call is checked against the registry before the run, and against the scene when
// its frame comes.
TEST_F(SimCommand, ACallThatCannotBeMadeStopsTheRunNamingTheLine) {
  // `line` is the whole timeline of the case and `err` the whole error text, with INPUT standing
  // where the path of the timeline file belongs.
  struct Case {
    const char* line;
    const char* err;
  };
  // The first two calls fit the registry and fail when frame 1 looks for the object or its
  // component, so the message gives the frame. The third has two arguments where three are needed
  // and is refused before the run, so it names the file and no frame. Hero has no CoverImage
  // either, but the argument count is reported because that check comes first.
  const Case cases[] = {
      {"1 call Nobody:CoverImage.Fade(0, 1, 1)\n",
       "fennec: --input line 1: call Nobody:CoverImage.Fade on frame 1: no object 'Nobody'\n"},
      {"1 call Hero:VideoObject.Play\n",
       "fennec: --input line 1: call Hero:VideoObject.Play on frame 1: 'Hero' has no VideoObject\n"},
      {"1 call Hero:CoverImage.Fade(0, 1)\n",
       "fennec: --input INPUT: line 1: call Hero:CoverImage.Fade: CoverImage.Fade takes 3 arguments\n"},
  };
  const std::string input = (dir.path() / "input.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test::WriteText(dir.path(), "input.txt", c.line);
    // Three frames are enough for frame 1 to come; with one frame the first two calls would never
    // be due.
    const test::FennecRun r = Fennec("sim --scene " + Scene() + " --frames 3 --input " + input, data);
    EXPECT_EQ(r.exitCode, 2);
    std::string err = c.err;
    // The temporary path is known only while the test runs, so it is put in here. The 5 is the
    // length of INPUT, and a text without that word stays as it is.
    if (const size_t at = err.find("INPUT"); at != std::string::npos) err.replace(at, 5, input);
    EXPECT_EQ(r.err, err);
  }
}

// The lab's hero walks onto the spike (Damage); the first hit copies the template
// "FenechDamage", the number that flies out of the hero.
const char* const kSlide = " sim --scene HeroLab --frames 40 --every 1 --input " FENNEC_TEST_DATA_DIR
                           "/hero/walk_onto_spike.txt"
                           " --watch 'Spike:Damage.enabled' --watch 'FenechDamage:Transform.position'"
                           " --watch 'Hero:FenechStats.health.currentVal' --count FenechDamage";

// The watched object does not exist when the run starts. The test finds the frame in which it
// appears and checks both sides of that moment, then repeats the run with the cause switched off.
TEST(SimObjects, AWatchOnAnObjectMadeLaterReadsNullUntilItIsThereAndCopiesAreCounted) {
  test::TempDir data;
  const test::FennecRun r = Fennec(kSlide, data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 40u);
  // The number of lines serves as "not seen yet", as no index can reach it.
  size_t made = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    EXPECT_EQ(line["values"]["Spike:Damage.enabled"], true);
    const int count = line["counts"]["FenechDamage"].get<int>();
    const bool there = !line["values"]["FenechDamage:Transform.position"].is_null();
    // The watch and the count must agree on every frame: null exactly while there are no copies.
    EXPECT_EQ(there, count > 0) << line.dump();
    // Keeps the first frame with a copy; later ones find `made` already changed.
    if (count > 0 && made == lines.size()) made = i;
  }
  // Were the copy there in frame 0, the null before it would never have been seen and the test
  // would prove nothing.
  ASSERT_GT(made, 0u) << "null first";
  // Must stop the test here, because `made` is used as an index just below.
  ASSERT_LT(made, lines.size()) << r.out.substr(0, 2000);
  EXPECT_EQ(lines[made]["counts"]["FenechDamage"], 1);  // copies keep the template's name
  // Health is already below its full 100 on the frame the number appears, so both come from the
  // same hit.
  EXPECT_LT(lines[made]["values"]["Hero:FenechStats.health.currentVal"].get<float>(), 100);

  // The spike switched off before the first frame hurts nobody.
  const test::FennecRun off = Fennec(std::string(kSlide) + " --set 'Spike:Damage.enabled=false'", data);
  ASSERT_EQ(off.exitCode, 0) << off.err;
  // Copied by value, so it does not depend on how long the list from JsonLines lives.
  const auto last = JsonLines(off.out).back();
  EXPECT_EQ(last["values"]["Spike:Damage.enabled"], false);
  EXPECT_EQ(last["values"]["Hero:FenechStats.health.currentVal"], 100);
  EXPECT_EQ(last["counts"]["FenechDamage"], 0);
  EXPECT_TRUE(last["values"]["FenechDamage:Transform.position"].is_null());
}

// Every --set here takes effect before the first frame. FenechCharacterController is switched off
// because it would overwrite the parameters the test sets.
TEST(SimObjects, TheClockAndAnAnimatorsParametersAreWatchedAndSet) {
  test::TempDir data;
  const test::FennecRun r = Fennec(
      "sim --scene HeroLab --frames 60 --every 30 --set Time:timeScale=0.5"
      " --set 'Hero:Animator.parameters.Damaged=true' --set 'Hero:Animator.parameters.Ground=false'"
      " --set 'Hero:Animator.parameters.Speed=0.25' --set 'Hero:FenechStats.enabled=false'"
      " --set 'Hero:FenechCharacterController.enabled=false'"
      " --watch Time:timeScale --watch Time:unscaledTime --watch 'Hero:Animator.parameters.Speed'"
      " --watch 'Hero:Animator.parameters.Ground' --watch 'Hero:Animator.parameters.Damaged'"
      " --watch 'Hero:Animator.currentStates.0' --watch 'Hero:FenechStats.enabled'",
      data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 3u);  // frames 0, 30 and 59
  const auto& first = lines[0]["values"];
  EXPECT_EQ(first["Hero:Animator.parameters.Ground"], false);
  EXPECT_EQ(first["Hero:Animator.parameters.Speed"], 0.25);
  EXPECT_EQ(first["Hero:FenechStats.enabled"], false);
  // The machine's first advance enters its default state; at the next the trigger set
  // before the first frame takes it to its hurt state and is used up. The float and the
  // bool stay as set, with the controller that writes them switched off.
  EXPECT_EQ(first["Hero:Animator.currentStates.0"], "Idle");
  EXPECT_EQ(first["Hero:Animator.parameters.Damaged"], true);
  const auto& middle = lines[1]["values"];
  // At half speed frame 30 ends after 31/120 s of game time, about 0.26 s, which is still inside
  // the 0.4 s of the hurt state. At full speed it would be 0.52 s and the state would be over.
  EXPECT_EQ(middle["Hero:Animator.currentStates.0"], "Damaged") << r.out;
  EXPECT_EQ(middle["Hero:Animator.parameters.Damaged"], false);
  // Half speed: 60 frames of 1/60 s are half a second of game time.
  const auto& last = lines[2];
  EXPECT_EQ(last["values"]["Time:timeScale"], 0.5);
  // The unscaled clock ignores timeScale: 60 frames of 1/60 s make one whole second.
  EXPECT_NEAR(last["values"]["Time:unscaledTime"].get<double>(), 1, 1e-6);
  EXPECT_NEAR(last["time"].get<double>(), 0.5, 1e-6);
  // The hurt state (0.4 s) is over by then, and the speed set runs.
  EXPECT_EQ(last["values"]["Hero:Animator.currentStates.0"], "Run") << r.out;
}

// All cases start from the same saved game, so the differences between them come from the options
// alone.
TEST(SimObjects, TheModeLevelAndDifficultyAreChosenBeforeTheSceneWakes) {
  // The hero's difficulty exponent follows the choice: in the story, twice the times the
  // level was finished (a new game's 90 crystals add nothing); in the adventure, twice
  // the difficulty less 2.
  test::TempDir data;
  GameData game;
  game.Levels.emplace(3);
  // Each entry must be filled before it is used, as it may be empty. The level at index i has the
  // number i + 1.
  for (int i = 0; i < 3; ++i) game.Levels->at(static_cast<size_t>(i)).emplace().LevelNumber = i + 1;
  // Index 2 is level 3, the one level of this save that was finished.
  game.Levels->at(2)->NumberOfCompletedAttempts = 1;
  std::string bytes, error;
  // The save is made with the game's own encoder and must be in the data folder before the first
  // run.
  ASSERT_TRUE(EncodeSaveFile(game, bytes, error)) << error;
  ASSERT_TRUE(WriteFileAtomically(data.path() / "GameData.db", bytes, &error)) << error;
  struct Case {
    const char* options;
    int exponent;
  };
  // Level 3 in the story was finished once, so 2 x 1 = 2; level 2 never was, so 0. In the
  // adventure, difficulty 3 gives 2 x 3 - 2 = 4 and difficulty 2 gives 2. Without --complexity the
  // result is 0, the same as for difficulty 1. The case with level 3 and difficulty 3 shows that
  // the adventure does not use the story's count, which would give 2.
  const Case cases[] = {
      {"", 0},
      {" --level 3", 2},
      {" --mode HISTORY --level 2", 0},
      {" --mode ADVENTURE", 0},
      {" --mode ADVENTURE --level 3 --complexity 3", 4},
      {" --mode ADVENTURE --complexity 2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const test::FennecRun r =
        Fennec(std::string("sim --scene HeroLab --frames 1 --watch Hero:FenechStats.ExponentOfDifficulty") +
                   c.options,
               data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(JsonLines(r.out).back()["values"]["Hero:FenechStats.ExponentOfDifficulty"], c.exponent)
        << r.out;
  }
}

TEST(SimObjects, TheDifficultyGoesToTheScenesOwnMainMenuWhenItHasOne) {
  test::TempDir dir, data;
  // The component sits on an object named Menu, so the count of objects named StartOptions does
  // not include it.
  test::WriteText(dir.path(), "menu.json",
                  R"({"objects": [{"name": "Menu", "components": [{"type": "StartOptions"}]}]})");
  const test::FennecRun r =
      Fennec("sim --scene " + (dir.path() / "menu.json").string() +
                 " --frames 1 --mode ADVENTURE --complexity 3"
                 " --watch Menu:StartOptions.AdventureLevelComplexity --count StartOptions",
             data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto last = JsonLines(r.out).back();
  EXPECT_EQ(last["values"]["Menu:StartOptions.AdventureLevelComplexity"], 3);
  EXPECT_EQ(last["counts"]["StartOptions"], 0) << "no stand-in left beside it";
}

// Checks for key phrases and not the full text, so the help can be reworded as long as these parts
// stay. Asking for help must succeed although no scene is given.
TEST(SimHelp, SaysWhatEachOptionDoesWithTheContentFolderAndItsBuildList) {
  test::TempDir data;
  const test::FennecRun r = Fennec("sim --help", data);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* part : {"--content DIR", "build.json", "--watch", "--count NAME",
                           "--mode HISTORY|ADVENTURE", "--complexity 1|2|3", "Time:timeScale"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << " in " << r.out;
}

// The lab scene's two buttons: "Hide the panel" hides Canvas/Panel and sets the slider to
// 0.25; "Tick the box" ticks the toggle.
const char* const kUiLabWatches =
    " --watch Canvas/Panel:GameObject.active --watch Canvas/Volume:Slider.value --watch "
    "Canvas/Check:Toggle.isOn";

// A watch path can go on into a value, by index or by name, and must be refused where the value
// has no such part.
TEST(SimUi, AWatchPastTheEndOfAValueIsRefused) {
  test::TempDir data;
  struct Case {
    const char* watch;
    int exitCode;
    const char* says;
  };
  // The button has two bindings, so index 99 is out of range and a word is no index at all. The
  // last case is the one that must be accepted: index 1 exists, and its method can be read.
  const Case cases[] = {
      {"Canvas/Volume:Slider.value.x", 2, "no part 'x' in a number"},
      {"Canvas/ButtonHide:Button.onClick.99", 2, "no part '99' (the value has 2 parts)"},
      {"Canvas/ButtonHide:Button.onClick.first", 2, "no part 'first' in a list of bindings"},
      {"Canvas/ButtonHide:Button.onClick.1.method", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watch);
    const test::FennecRun r = Fennec(std::string("sim --scene UiLab --frames 1 --watch ") + c.watch, data);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(SimUi, ATappedButtonRunsItsBindingsAndTheOtherDoesNot) {
  test::TempDir data;
  const test::FennecRun r = Fennec(std::string("sim --scene UiLab --frames 30 --every 10 --input ") +
                                       FENNEC_SOURCE_DIR + "/tests/data/ui_lab_click.txt" + kUiLabWatches,
                                   data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = JsonLines(r.out);
  // Lines come for frames 0, 10 and 20, then for the last frame, 29. Below, index 1 is therefore
  // frame 10 and index 3 the end of the run.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[1]["values"]["Canvas/Panel:GameObject.active"],
            true);  // frame 10: pressed, not yet released
  const auto& v = lines[3]["values"];
  EXPECT_EQ(v["Canvas/Panel:GameObject.active"], false) << r.out;
  EXPECT_EQ(v["Canvas/Volume:Slider.value"], 0.25) << r.out;
  // The toggle belongs to the other button, so it must not have changed.
  EXPECT_EQ(v["Canvas/Check:Toggle.isOn"], false) << r.out;
}

TEST(SimUi, TheScreenSizeScalesTheCanvas) {
  // On 1920 x 1080 a canvas unit is 1.5 pixels: "Tick the box", at canvas (840, 360)
  // from the bottom left, lies at pixel (1260, 540) from the top left.
  test::TempDir dir, data;
  // Across, 840 x 1.5 = 1260. Up, 360 x 1.5 = 540 from the bottom, which is 1080 - 540 = 540 from
  // the top. The touch begins on frame 0 and ends on frame 1, because a button acts on release.
  test::WriteText(dir.path(), "tap.txt", "0 touch.begin 4 1260 540\n1 touch.end 4 1260 540\n");
  const test::FennecRun r = Fennec("sim --scene UiLab --frames 3 --screen 1920x1080 --input " +
                                       (dir.path() / "tap.txt").string() + kUiLabWatches,
                                   data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto v = JsonLines(r.out).back()["values"];
  EXPECT_EQ(v["Canvas/Check:Toggle.isOn"], true) << r.out;
  // The panel still shows, so the tap did not land on the button that hides it.
  EXPECT_EQ(v["Canvas/Panel:GameObject.active"], true) << r.out;
}

// Names no content folder, so it checks the one the program uses by default. A mistake in the
// project's scenes or other content files fails here.
TEST(ContentCheck, TheProjectsContentHasNoProblems) {
  test::TempDir data;
  const test::FennecRun r = Fennec("content check", data);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  // The space in front matters: without it "10 problems" would match as well.
  EXPECT_NE(r.out.find(" 0 problems"), std::string::npos) << r.out;
}

// Plants one fault in each of three places: the build list, a scene and a template. A check that
// stopped at the first would miss the others. Exit code 1 sets bad content apart from a bad
// command line, which gives 2.
TEST(ContentCheck, ReportsEveryProblemAndExitsWithOne) {
  test::TempDir content, data;
  test::WriteText(content.path(), "build.json", R"({"scenes": ["A", "Missing"]})");
  test::WriteText(content.path(), "scenes/A.json",
                  R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  test::WriteText(content.path(), "templates/T.json", R"({"objects": [{"name": "T", "layer": 99}]})");
  const test::FennecRun r = Fennec("--content " + content.path().string() + " content check", data);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("scene 'Missing' has no file"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unknown component type 'Nope'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("T.json: T: layer: no layer 99"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("3 problems"), std::string::npos) << r.out;
}

TEST(ContentCheck, ReportsAParameterThatTheGameWritesWithAnotherType) {
  // BasicStats sets the trigger "Damaged" on its object's animator; a controller that
  // has it as a bool would never see a hit. Two scenes repeat it: one problem.
  test::TempDir content, data;
  test::WriteText(content.path(), "animators/Enemy.json",
                  R"({"parameters": [{"name": "Damaged", "type": "bool"}],
      "layers": [{"states": [{"name": "Idle"}]}]})");
  // The Animator and BasicStats must be on the same object, since the fault lies in the two not
  // fitting together.
  const char* scene = R"({"objects": [{"name": "Enemy", "components": [
      {"type": "Animator", "controller": "Enemy"}, {"type": "BasicStats"}]}]})";
  test::WriteText(content.path(), "scenes/One.json", scene);
  test::WriteText(content.path(), "scenes/Two.json", scene);
  const test::FennecRun r = Fennec("--content " + content.path().string() + " content check", data);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("scenes/One.json: Enemy: animator controller \"Enemy\": BasicStats writes \"Damaged\" "
                       "as a trigger, the controller has it as a bool"),
            std::string::npos)
      << r.out;
  // The newline makes the text match the singular alone, so a count of two, one for each scene,
  // would fail.
  EXPECT_NE(r.out.find("1 problem\n"), std::string::npos) << r.out;
}

// A folder without content must be an error, or a mistyped path would pass as having no problems.
// The cases also give --content both before and after the command.
TEST(ContentCheck, AFolderThatIsMissingEmptyOrAFileIsNoContent) {
  test::TempDir empty, data;
  // The folder is not literally empty: it holds a file, but nothing that counts as content.
  test::WriteText(empty.path(), "notes/readme.txt", "not content");
  const std::string file = (empty.path() / "notes/readme.txt").string();
  const std::pair<std::string, std::string> cases[] = {
      {"--content /nonexistent/content content check", "--content: /nonexistent/content does not exist"},
      {"content check --content " + file, "--content: " + file + " is not a folder"},
      {"content check --content " + empty.path().string(),
       "content check: " + empty.path().string() + " holds no content"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args);
    const test::FennecRun r = Fennec(args, data);
    EXPECT_EQ(r.exitCode, 2);
    // Position 0 means the message opens the error text and does not just occur in it.
    EXPECT_EQ(r.err.find("fennec: " + message), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// A picture that is missing leaves a plain shape on the screen, which is easy to overlook in play,
// so the check has to name the file, the object and the field.
TEST(ContentCheck, PicturesTheScenesAndTemplatesNameAndDoNotHaveAreProblems) {
  test::TempDir content, data;
  // The one picture that exists. The object named Fine uses it and must not be reported.
  test::WritePng(content.path() / "art/Here.png", 2, 2, [](int, int) { return Color::White(); });
  test::WriteText(content.path(), "scenes/A.json", R"json({"objects": [
      {"name": "Fine", "components": [{"type": "SpriteRenderer", "sprite": "Here"}, {"type": "Image", "sprite": ""}]},
      {"name": "Row", "children": [
        {"name": "One", "components": [{"type": "SpriteRenderer", "sprite": "Nowhere"}]},
        {"name": "Two", "components": [{"type": "SpriteRenderer", "sprite": "Nowhere"}]}]},
      {"name": "Panel", "components": [{"type": "Image", "sprite": "Gone"}]},
      {"name": "Block", "components": [{"type": "Renderer", "material": {"mainTexture": "Lost"}}]},
      {"name": "Label", "components": [{"type": "TextMesh", "material": {"mainTexture": "NotDrawn"}}]}]})json");
  test::WriteText(
      content.path(), "templates/T.json",
      R"json({"objects": [{"name": "T", "components": [{"type": "SpriteRenderer", "sprite": "Nowhere"}]}]})json");
  const test::FennecRun r = Fennec("--content " + content.path().string() + " content check", data);
  EXPECT_EQ(r.exitCode, 1);
  const std::string scene = (content.path() / "scenes/A.json").string();
  // Compares the complete output, so the order counts: templates first, then scenes. Nowhere is
  // missing on both One and Two but is reported once for the scene, at the first object, and once
  // more for the template, as that is another file. The TextMesh texture NotDrawn is not reported.
  EXPECT_EQ(
      r.out,
      (content.path() / "templates/T.json").string() +
          ": T: SpriteRenderer.sprite: no picture art/Nowhere.png (it is drawn as a plain shape)\n" + scene +
          ": Row/One: SpriteRenderer.sprite: no picture art/Nowhere.png (it is drawn as a plain shape)\n" +
          scene + ": Panel: Image.sprite: no picture art/Gone.png (it is drawn as a plain shape)\n" + scene +
          ": Block: Renderer.material.mainTexture: no picture art/Lost.png (it is drawn as a plain shape)\n"
          "1 scenes, 1 templates, 4 problems\n");
}

TEST(ContentCheck, ReportsTheRenderingSettings) {
  test::TempDir content, data;
  test::WriteText(content.path(), "project.json", R"({"rendering": {"sortingLayers": ["Back", "Back"]}})");
  const auto r = Fennec("--content " + content.path().string() + " content check", data);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("project.json: rendering.sortingLayers: 'Back' is listed twice"), std::string::npos)
      << r.out;
}

// No scene refers to these files, so the check must go through the folders themselves and not just
// follow references.
TEST(ContentCheck, ReadsThePhraseTableAndEveryVideoAndMixer) {
  test::TempDir content, data;
  test::WriteText(content.path(), "localization/Phrases.csv", "Phrase,English\nNext,\"Next\n");
  test::WriteText(content.path(), "videos/Intro.json", R"({"duration": "long"})");
  // The group lists a parameter that the mixer does not define.
  test::WriteText(content.path(), "mixers/Main.json", R"({"groups": {"Music": ["musicVol"]}})");
  const test::FennecRun r = Fennec("--content " + content.path().string() + " content check", data);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("Phrases.csv: line 2: a quoted cell never ends"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("videos/Intro.json: \"duration\" must be a number"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("mixers/Main.json: group \"Music\": no parameter \"musicVol\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("3 problems"), std::string::npos) << r.out;
}

// The lab's machine walks Idle, Walk, Run, Jump in 2 s while its second layer blinks;
// a watch reads the state of every layer by name.
TEST(SimAnimation, WatchingTheLabAnimatorShowsItsStatesPerLayer) {
  test::TempDir data;
  const test::FennecRun r =
      Fennec("sim --scene AnimationLab --frames 121 --every 30 --watch Thing:Animator.currentStates", data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = JsonLines(r.out);
  // Samples fall on frames 0, 30, 60, 90 and 120. The last frame is also a multiple of 30 and is
  // reported once.
  ASSERT_EQ(lines.size(), 5u) << r.out;
  std::vector<nlohmann::json> states;
  for (const auto& l : lines) states.push_back(l["values"]["Thing:Animator.currentStates"]);
  using nlohmann::json;
  // Each value is a list with one name per layer, in layer order. The first layer moves on at
  // every sample and is back at Idle after 120 frames, or 2 s. The second reads Open each time, as
  // its blinks fall between the samples.
  EXPECT_EQ(states, (std::vector<json>{json{"Idle", "Open"}, json{"Walk", "Open"}, json{"Run", "Open"},
                                       json{"Jump", "Open"}, json{"Idle", "Open"}}))
      << r.out;
}

// Two scenes share the faulty controller, and no scene uses the skeleton. The first must not be
// reported twice and the second must not be missed.
TEST(ContentCheck, ReadsEveryControllerAndSkeletonOnce) {
  test::TempDir content, data;
  test::WriteText(content.path(), "animators/Bad.json",
                  R"({"layers": [{"states": [{"name": "A", "hooks": [{"type": "NoSuchHook"}]}]}]})");
  test::WriteText(content.path(), "skeletons/Odd.json", R"({"animations": [{"name": "idle"}]})");
  const char* scene =
      R"({"objects": [{"name": "E", "components": [{"type": "Animator", "controller": "Bad"}]}]})";
  test::WriteText(content.path(), "scenes/One.json", scene);
  test::WriteText(content.path(), "scenes/Two.json", scene);
  const test::FennecRun r = Fennec("--content " + content.path().string() + " content check", data);
  EXPECT_EQ(r.exitCode, 1);
  const std::string hook = "animators/Bad.json: Layer 0/A: hooks: unknown hook class 'NoSuchHook'";
  ASSERT_NE(r.out.find(hook), std::string::npos) << r.out;
  // Searches again from one character past the first match, so a hit means the same problem was
  // printed twice.
  EXPECT_EQ(r.out.find(hook, r.out.find(hook) + 1), std::string::npos) << "reported once: " << r.out;
  EXPECT_NE(r.out.find("skeletons/Odd.json: an animation needs a \"name\" and a \"duration\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("2 problems"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace fennec
