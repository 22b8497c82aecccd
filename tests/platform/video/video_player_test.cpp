/*
 * Checks VideoPlayer's timing, its end event, the still picture it shows, and how clips are read
 * from content files. The fixture puts one player on an object and counts endReached events in
 * ends. Playback moves only as the engine runs frames, so tests set a clip, call Play, run a
 * number of frames of kDt and then look at the time, the picture and the count. The last test
 * writes clip and scene files to a temporary folder and checks both the loaded clips and the
 * problems reported.
 */
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "support/allocation_counter.h"
#include "support/scene_problems.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A power of two is exact in binary, so adding it up frame after frame gives no rounding error and
// end times can be checked to the exact frame: 0.5 s is 32 frames.
constexpr double kDt = 1.0 / 64;

struct VideoFixture : ::testing::Test {
  // Must stay the first member: the object and player references below are made from it during
  // construction.
  test::TestEngine engine;
  GameObject& cutscene = engine->CreateObject("Video");
  VideoPlayer& player = cutscene.AddComponent<VideoPlayer>();
  int ends = 0;
  VideoFixture() {
    player.endReached.AddListener([this](VideoPlayer& p) {
      EXPECT_FALSE(p.isPlaying());  // listeners find the player already stopped
      ++ends;
    });
  }
};

TEST_F(VideoFixture, APlayerWithoutAClipReportsTheEndAtOnce) {
  // No clip was set, so the event must come from within Play, before a frame has run.
  player.Play();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(VideoFixture, AClipPlaysItsLengthOnTheRealClockAndEndsOnce) {
  player.clip = {"Intro", 0.5f, "", {}};
  engine->time().timeScale = 0;  // cutscenes play while the game is stopped
  engine.Run(1, kDt);            // a started player counts from the frame after Play
  player.Play();
  engine.Run(1, kDt);
  EXPECT_TRUE(player.isPlaying());
  // Together with the frame above this makes 31 frames, 31/64 s, one short of the 32 that fill
  // half a second.
  engine.Run(30, kDt);
  EXPECT_DOUBLE_EQ(player.playbackTime(), 0.5 - 1.0 / 64);
  EXPECT_EQ(ends, 0);
  engine.Run(1, kDt);
  EXPECT_EQ(ends, 1);
  // After running out, the time stays at the clip's length; Stop and disabling put it back to 0
  // instead, as the next test shows.
  EXPECT_DOUBLE_EQ(player.playbackTime(), 0.5);
  engine.Run(64, kDt);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoFixture, StoppingOrDisablingEndsPlaybackWithoutTheEvent) {
  player.clip = {"Intro", 0.5f, "", {}};
  for (bool disable : {false, true}) {
    player.SetEnabled(true);
    player.Play();
    // 8 frames are 0.125 s, well inside the clip, so playback is cut off midway.
    engine.Run(8, kDt);
    if (disable)
      player.SetEnabled(false);
    else
      player.Stop();
    EXPECT_FALSE(player.isPlaying()) << disable;
    EXPECT_EQ(player.playbackTime(), 0) << disable;
    // A full second, twice the clip's length: a player still running unseen would have raised the
    // event by now.
    engine.Run(64, kDt);
    EXPECT_EQ(ends, 0) << disable;
  }
}

TEST_F(VideoFixture, ADisabledPlayerDoesNotStart) {
  player.clip = {"Intro", 0.5f, "", {}};
  player.SetEnabled(false);
  // Unlike a player without a clip, a disabled one does not report an end either.
  player.Play();
  EXPECT_FALSE(player.isPlaying());
  engine.Run(64, kDt);
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoFixture, PlayingDoesNotAllocate) {
  player.clip = {"Intro", 1, "", {}};
  player.Play();
  engine.Run(2, kDt);
  test::AllocationCounter count;
  // With the two warm-up frames this makes 62/64 s, still short of the clip's 1 s, so every
  // counted frame is one of playback.
  engine.Run(60, kDt);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_TRUE(player.isPlaying());
}

// Each still shows from its second until the next one's; the first from the start.
TEST(VideoClip, EachStillShowsFromItsSecondOn) {
  // Dunes starts at 0.5 but already fills the time before it. Dark and Fox share second 4, where
  // the later entry wins, so Dark is never shown.
  const VideoClip clip{"Intro", 10, "", {{0.5f, "Dunes"}, {4, "Dark"}, {4, "Fox"}, {9, "Road"}}};
  const std::pair<double, const char*> cases[] = {{0, "Dunes"}, {0.49, "Dunes"}, {3.99, "Dunes"}, {4, "Fox"},
                                                  {8.5, "Fox"}, {9, "Road"},     {10, "Road"}};
  for (const auto& [at, still] : cases) EXPECT_EQ(clip.PictureAt(at), still) << at;
  EXPECT_EQ(VideoClip{}.PictureAt(1), "");
}

TEST_F(VideoFixture, ThePlayerShowsTheStillOfItsTimeWhilePlaying) {
  player.clip = {"Intro", 1, "", {{0, "Dunes"}, {0.5f, "Fox"}}};
  EXPECT_EQ(player.picture(), "");
  player.Play();
  // 16 frames reach 0.25 s, in Dunes. The next 32 reach 0.75 s, past Fox's start at 0.5, and the
  // last 32 run beyond the 1 s length, where the picture is empty again.
  engine.Run(16, kDt);
  EXPECT_EQ(player.picture(), "Dunes");
  engine.Run(32, kDt);
  EXPECT_EQ(player.picture(), "Fox");
  engine.Run(32, kDt);
  EXPECT_EQ(player.picture(), "") << "over";
}

TEST(VideoClip, LevelDataNamesAClipOfTheContent) {
  test::TempDir content;
  // Oasis has no "from" and is expected at 0 in the loaded clip.
  test::WriteText(content.path(), "videos/Intro.json", R"({"duration": 12.5, "sound": "IntroSound",
      "pictures": [{"from": 0, "picture": "Dunes"}, {"picture": "Oasis"}, {"from": 6, "picture": "Fox"}]})");
  // Counting from 0, entry 1 goes back in time, 2 is negative, 3 lacks a picture and 4 is not an
  // object. Entries 0 and 5 are good.
  test::WriteText(content.path(), "videos/Stills.json", R"({"duration": 3, "pictures": [
      {"from": 2, "picture": "Late"}, {"from": 1, "picture": "Early"}, {"from": -1, "picture": "Never"},
      {"from": 2}, "Fox", {"from": 2.5, "picture": "Last"}]})");
  // Two faults in one file, to show that the first does not hide the second.
  test::WriteText(content.path(), "videos/Broken.json", R"({"duration": -1, "colour": "red"})");
  test::WriteText(content.path(), "scenes/Good.json", R"({"objects": [{"name": "Video",
      "components": [{"type": "VideoPlayer", "clip": "Intro", "targetCamera": "MainCamera"}]},
      {"name": "MainCamera"}]})");
  test::WriteText(content.path(), "scenes/Bad.json", R"({"objects": [
      {"name": "A", "components": [{"type": "VideoPlayer", "clip": "Missing"}]},
      {"name": "B", "components": [{"type": "VideoPlayer", "clip": "Broken"}]},
      {"name": "C", "components": [{"type": "VideoPlayer", "clip": 3}]},
      {"name": "D", "components": [{"type": "VideoPlayer", "clip": "Stills"}]}]})");
  test::TestEngine engine(content.path());

  EXPECT_TRUE(test::LoadSceneProblems(*engine, content.path() / "scenes/Good.json").empty());
  const auto* player = engine->Find("Video")->GetComponent<VideoPlayer>();
  EXPECT_EQ(player->clip,
            (VideoClip{"Intro", 12.5f, "IntroSound", {{0, "Dunes"}, {0, "Oasis"}, {6, "Fox"}}}));
  // MainCamera is listed after the Video object that names it, so the reference must also work
  // forwards.
  EXPECT_EQ(player->targetCamera.get(), engine->Find("MainCamera"));

  // The whole list is compared, so order counts: problems follow the objects A to D and, for
  // Stills, the order of its pictures.
  EXPECT_EQ(test::LoadSceneProblems(*engine, content.path() / "scenes/Bad.json"),
            (std::vector<std::string>{
                "no video clip 'Missing' (videos/Missing.json)",
                "videos/Broken.json: unknown key \"colour\"",
                "videos/Broken.json: \"duration\" must be a number of seconds, 0 or more",
                "expected the name of a file in videos/, got 3",
                "videos/Stills.json: pictures 1: \"from\" comes before the picture above it",
                "videos/Stills.json: pictures 2: \"from\" must be a number of seconds, 0 or more",
                "videos/Stills.json: pictures 3: needs \"picture\", the name of a picture of content/art",
                "videos/Stills.json: pictures 4: needs \"picture\", the name of a picture of content/art",
            }));
  // A bad still is left out; the clip plays with the rest.
  EXPECT_EQ(engine->Find("D")->GetComponent<VideoPlayer>()->clip.pictures,
            (std::vector<VideoPicture>{{2, "Late"}, {2.5f, "Last"}}));
}

}  // namespace
}  // namespace fennec
