#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/draw_fixture.h"
#include "support/fennec_run.h"

namespace fennec {
namespace {

using Outcome = test::FennecRun;

// Runs the real `fennec` executable with its own data folder.
Outcome Fennec(const std::string& args, const test::TempDir& data, const std::string& launcher = "") {
  return test::RunFennec("--data-dir " + data.path().string() + " " + args, launcher);
}

// A picture file, read back; empty when it cannot be read.
struct Png {
  explicit Png(const std::filesystem::path& file) : surface(IMG_Load(file.c_str())) {}
  ~Png() {
    if (surface != nullptr) SDL_FreeSurface(surface);
  }
  Color At(int x, int y) const {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  SDL_Surface* surface;
};

// What the lab scene must show on a screen `width` pixels wide and 720 high: the hero,
// the ground under it, the health bar of the interface and the enemy's in the world.
void ExpectTheLab(const std::filesystem::path& file, int width) {
  Png png(file);
  ASSERT_NE(png.surface, nullptr) << IMG_GetError();
  ASSERT_EQ(png.surface->w, width);
  ASSERT_EQ(png.surface->h, 720);
  // The camera is at (0, 1) with size 5: 72 pixels a unit, the world's x 0 in the middle.
  const int middle = width / 2;
  test::ExpectColor(png.At(middle, 200), {0x8F / 255.0f, 0xD3 / 255.0f, 0xF4 / 255.0f, 1}, 0.02f);  // the sky
  test::ExpectColor(png.At(middle - 229, 572), {0xE8 / 255.0f, 0xB4 / 255.0f, 0x6A / 255.0f, 1},
                    0.1f);  // the fox's body
  const Color grass = png.At(middle, 618), earth = png.At(middle + 5, 700);
  EXPECT_TRUE(grass.g > grass.r + 0.2f && grass.g > grass.b + 0.2f) << "grass at the ground's top";
  EXPECT_TRUE(earth.r > earth.g && earth.g > earth.b) << "earth below";
  // The health bar's fill at 70 %: red near its left end, the dark panel near its right.
  const float scale = width == 1280 ? 1 : std::exp2(0.5f * std::log2(width / 1280.0f));
  const Color health = png.At(static_cast<int>(60 * scale), static_cast<int>(48 * scale));
  EXPECT_TRUE(health.r > 0.5f && health.g < 0.35f && health.b < 0.35f) << "red health";
  const Color empty = png.At(static_cast<int>(340 * scale), static_cast<int>(48 * scale));
  EXPECT_TRUE(empty.r < 0.35f && empty.g < 0.35f && empty.b < 0.35f) << "the dark empty part of the bar";
  // The enemy's own bar, a world-space canvas 0.8 above it at (3, -2): 1.2 units wide,
  // filled to 70 %; it keeps to the enemy on every screen shape.
  const Color enemyHealth = png.At(middle + 3 * 72 - 20, 518), enemyEmpty = png.At(middle + 3 * 72 + 35, 518);
  EXPECT_TRUE(enemyHealth.r > 0.5f && enemyHealth.g < 0.35f) << "the enemy's red health";
  EXPECT_TRUE(enemyEmpty.r < 0.35f && enemyEmpty.b < 0.35f) << "the dark rest of the enemy's bar";
}

TEST(ShotCommand, TheLabShowsTheHeroTheGroundAndTheHealthBarOnEveryScreenShape) {
  test::TempDir dir, data;
  for (int width : {1280, 1560, 960}) {  // 16:9, a phone's 19.5:9, a tablet's 4:3
    SCOPED_TRACE(width);
    const auto file = dir.path() / ("lab" + std::to_string(width) + ".png");
    const Outcome r = Fennec(
        "shot --scene RenderLab --frames 2 --size " + std::to_string(width) + "x720 --out " + file.string(),
        data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("wrote"), std::string::npos) << r.out;
    ExpectTheLab(file, width);
  }
}

TEST(ShotCommand, DrawsTheFrameAskedForAfterTheInputTimeline) {
  // A red square in the world; over it a white button that hides the square when tapped.
  test::TempDir dir, data;
  test::WriteText(dir.path(), "scene.json", R"({"objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Square", "position": [-2, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "X", "size": [2, 2],
         "color": "#FF0000"}]},
      {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [100, 50]}], "children": [
         {"name": "Button", "components": [
            {"type": "RectTransform", "anchoredPosition": [30, 0], "sizeDelta": [20, 20]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Square", "method": "SetActive", "argument": false}]}]}]}]})");
  test::WriteText(dir.path(), "tap.txt", "3 touch.begin 0 80 25\n3 touch.end 0 80 25\n");
  const auto before = dir.path() / "before.png", after = dir.path() / "after.png";
  const std::string common = "shot --scene " + (dir.path() / "scene.json").string() +
                             " --size 100x50 --input " + (dir.path() / "tap.txt").string();
  ASSERT_EQ(Fennec(common + " --frames 3 --out " + before.string(), data).exitCode, 0);
  ASSERT_EQ(Fennec(common + " --frames 4 --out " + after.string(), data).exitCode, 0);
  const Png a(before), b(after);
  ASSERT_NE(a.surface, nullptr);
  ASSERT_NE(b.surface, nullptr);
  test::ExpectColor(a.At(40, 25), {1, 0, 0, 1});  // world (-2, 0): 5 pixels a unit
  test::ExpectColor(a.At(80, 25), {1, 1, 1, 1});  // the button
  test::ExpectColor(a.At(50, 5), {0, 0, 0, 1});
  EXPECT_EQ(a.At(50, 5).a, 1);                    // opaque, as a screen is
  test::ExpectColor(b.At(40, 25), {0, 0, 0, 1});  // tapped on frame 3 (the fourth): hidden as it is drawn
}

// The hero turned by running one way or the other is drawn facing that way: the fox's ear
// tips, its topmost pixels, lie on the side it runs to.
TEST(ShotCommand, TheHeroFacesTheWayItRan) {
  test::TempDir dir, data;
  for (int way : {-1, 1}) {
    SCOPED_TRACE(way);
    test::WriteText(dir.path(), "run.txt",
                    "0 axis Horizontal " + std::to_string(way) + "\n3 axis Horizontal 0\n");
    const auto file = dir.path() / "hero.png";
    const Outcome r =
        Fennec("shot --scene " FENNEC_TEST_DATA_DIR "/hero/flat.json --frames 20 --size 320x240 --input " +
                   (dir.path() / "run.txt").string() + " --out " + file.string(),
               data);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Png png(file);
    ASSERT_NE(png.surface, nullptr);
    // The camera's background, and above the ground's top (30 pixels a unit: size 3,
    // zoomed out by 1.3333 on this 4:3 picture; the camera 1 to 1.6 above the ground's
    // top, at y 150 to 168): the fox.
    const Color sky = png.At(5, 5);
    double sumX = 0;
    int count = 0, top = -1;
    double topX = 0;
    int topCount = 0;
    for (int y = 0; y < 158; ++y) {
      for (int x = 0; x < 320; ++x) {
        const Color c = png.At(x, y);
        if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) < 0.2f) continue;
        sumX += x;
        ++count;
        if (top < 0) top = y;
        if (y <= top + 2) {
          topX += x;
          ++topCount;
        }
      }
    }
    ASSERT_GT(count, 100) << "the fox is drawn";
    EXPECT_GT((topX / topCount - sumX / count) * way, 5) << "its ears on the side it ran to";
  }
}

TEST(ShotCommand, BadArgumentsExitWithTwoAndOneLine) {
  test::TempDir dir, data;
  const std::string out = " --out " + (dir.path() / "x.png").string();
  const std::pair<std::string, std::string> cases[] = {
      {"shot" + out, "--scene NAME_OR_FILE is required"},
      {"shot --scene RenderLab", "--out FILE.png is required"},
      {"shot --scene NoSuchScene" + out, "neither a scene of the content nor a file"},
      {"shot --scene RenderLab --size 10" + out, "--size '10': expected WIDTHxHEIGHT"},
      {"shot --scene RenderLab --size 0x10" + out, "--size '0x10'"},
      {"shot --scene RenderLab --frames 0" + out, "--frames"},
      {"shot --scene RenderLab --input /nonexistent/timeline" + out, "--input"},
      {"shot --scene RenderLab --bogus" + out, "unknown option --bogus"},
      {"play --shot x.png", "--shot needs --frames N"},
      {"play --size 3", "--size '3'"},
      {"shot --scene RenderLab --size 16384x16384" + out, "a picture holds at most 8294400 pixels"},
      {"shot --scene RenderLab --size 3841x2160" + out, "a picture holds at most 8294400 pixels"},
      {"play --size 16384x16384", "a picture holds at most 8294400 pixels"},
      {"shot --scene RenderLab --out " + dir.path().string(), ": a folder, not a file"},
      {"play --frames 1 --shot /nonexistent/x.png", "the folder /nonexistent does not exist"},
  };
  for (const auto& [args, message] : cases) {
    const Outcome r = Fennec(args, data);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << " -> " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
  // No folder is made for a picture, and no frame is run for one that has nowhere to go.
  const Outcome unwritable = Fennec("shot --scene RenderLab --out /nonexistent/folder/x.png", data);
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_NE(unwritable.err.find("the folder /nonexistent/folder does not exist"), std::string::npos)
      << unwritable.err;
  EXPECT_FALSE(std::filesystem::exists("/nonexistent"));
}

TEST(ShotCommand, EveryWriteIsCheckedAndAPipeTakesThePictureAlone) {
  test::TempDir dir, data;
  // Devices through links of the test's own, so that no mistake can touch /dev.
  std::filesystem::create_symlink("/dev/full", dir.path() / "full");
  const Outcome full =
      Fennec("shot --scene RenderLab --size 64x32 --out " + (dir.path() / "full").string(), data);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.err, "fennec: shot: cannot write " + (dir.path() / "full").string() +
                          ": write: No space left on device\n");
  EXPECT_EQ(full.out.find("wrote"), std::string::npos) << full.out;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "full"));

  const auto pipe = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // there first, so the writer need not wait
  ASSERT_GE(reader, 0);
  const Outcome piped = Fennec("shot --scene RenderLab --size 64x32 --out " + pipe.string(), data);
  std::string png(65536, '\0');
  const ssize_t got = ::read(reader, png.data(), png.size());
  ::close(reader);
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  ASSERT_GT(got, 8);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_TRUE(piped.out.empty()) << piped.out;  // the note goes beside the picture
  EXPECT_NE(piped.err.find("fennec: wrote " + pipe.string()), std::string::npos) << piped.err;
}

TEST(PlayCommand, APictureOfTheWindowWithoutADisplayIsAFailure) {
  test::TempDir dir, data;
  const auto file = dir.path() / "window.png";
  const Outcome r = Fennec("play --frames 5 --shot " + file.string(), data,
                           "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.find("fennec: play: cannot open a window: no display"), 0u) << r.err;
  EXPECT_NE(r.err.find("for a picture without a display: fennec shot\n"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PlayCommand, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
  test::TempDir data;
  const Outcome r = Fennec("play --frames 5", data, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("fennec: cannot open a window: no display"), 0u) << r.out;
  EXPECT_NE(r.out.find("running scene 'MainMenu' headless instead\nfennec: ran 5 frames"), std::string::npos)
      << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(PlayCommand, UnderXvfbTheWindowShowsTheLab) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir dir, data;
  const auto file = dir.path() / "window.png";
  // The system's display libraries (the desktop bus, the GL driver) leave a few blocks
  // behind even for an empty SDL program; under the sanitizers the child does not count
  // them. Our own code is leak-checked by every other test.
  const Outcome r =
      Fennec("play --scene RenderLab --size 1280x720 --frames 10 --shot " + file.string(), data,
             "env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1400x800x24'");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("cannot open a window"), std::string::npos) << r.out;
  ExpectTheLab(file, 1280);
}

}  // namespace
}  // namespace fennec
