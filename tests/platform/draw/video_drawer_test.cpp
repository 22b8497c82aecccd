#include "platform/draw/video_drawer.h"

#include <gtest/gtest.h>

#include "platform/video/video_player.h"
#include "support/allocation_counter.h"
#include "support/draw_fixture.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

Color Blue(int, int) { return {0.1f, 0.2f, 0.9f, 1}; }
Color Yellow(int, int) { return {0.95f, 0.85f, 0.1f, 1}; }

// A playing video is seen through its camera: over the world, under the interface, its
// still as large as it fits with its proportions, on black; each still from its second.
TEST(VideoDrawer, APlayingVideoShowsItsStillOverTheWorldAndUnderTheInterface) {
  test::TempDir content;
  test::WritePng(content.path() / "art/Wide.png", 40, 20, Blue);
  test::WritePng(content.path() / "art/Later.png", 40, 20, Yellow);
  test::WriteText(content.path(), "videos/Clip.json", R"({"duration": 2, "pictures": [
      {"from": 0, "picture": "Wide"}, {"from": 1, "picture": "Later"}]})");
  test::DrawFixture f(100, 100, content.path());
  f.Load(R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#00FF00"}]},
      {"name": "Video", "components": [{"type": "VideoPlayer", "clip": "Clip", "targetCamera": "MainCamera"}]},
      {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [100, 100]}],
       "children": [{"name": "Corner", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [10, 10]},
         {"type": "Image", "color": "#FF0000"}]}]}]})");
  test::ExpectColor(f.Pixel(50, 50), {0, 1, 0, 1});  // the world, before the video
  auto& player = *f.engine().Find("Video")->GetComponent<VideoPlayer>();
  player.Play();
  f.Run(2);
  // The 2:1 still fills the width of the square screen: a band 50 pixels high.
  test::ExpectColor(f.Pixel(50, 50), Blue(0, 0));
  test::ExpectColor(f.Pixel(95, 30), Blue(0, 0));
  test::ExpectColor(f.Pixel(50, 20), {0, 0, 0, 1});  // black above and below it
  test::ExpectColor(f.Pixel(50, 85), {0, 0, 0, 1});
  test::ExpectColor(f.Pixel(3, 3), {1, 0, 0, 1});  // the interface lies over it
  {
    test::AllocationCounter count;
    f.Run(10);
    EXPECT_EQ(count.allocations(), 0u) << "drawing a still allocates nothing";
  }
  f.Run(50);
  test::ExpectColor(f.Pixel(50, 50), Yellow(0, 0));
  f.Run(60);
  EXPECT_FALSE(player.isPlaying());
  test::ExpectColor(f.Pixel(50, 50), {0, 1, 0, 1});  // over: the world again
}

}  // namespace
}  // namespace fennec
