#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/draw/offscreen_target.h"
#include "support/test_engine.h"

namespace fennec::test {

// An engine that draws every frame on a small picture in memory, for tests that look
// at pixels. Scenes put a camera at z -10 with orthographic size 5: on the default
// 100 x 100 picture a world unit is 10 pixels and the origin is the centre.
class DrawFixture {
 public:
  explicit DrawFixture(int width = 100, int height = 100,
                       const std::filesystem::path& content = DefaultContentDirectory());
  ~DrawFixture();
  DrawFixture(const DrawFixture&) = delete;
  DrawFixture& operator=(const DrawFixture&) = delete;

  Engine& engine() { return *engine_; }
  // Loads scene text (with its problems failing the test) and draws its first frame.
  void Load(const std::string& sceneJson);
  void Run(int frames = 1, double dt = 1.0 / 60.0) { engine_.Run(frames, dt); }
  Color Pixel(int x, int y) const { return target_.PixelAt(x, y); }
  const OffscreenTarget& target() const { return target_; }

 private:
  TestEngine engine_;
  OffscreenTarget target_;
};

// Each channel of `got` within `tolerance` of `want` (alpha is not compared: a picture
// has none to speak of).
void ExpectColor(const Color& got, const Color& want, float tolerance = 0.04f);

// A picture file of `width` x `height` whose pixels `colour(x, y)` gives, at `file`.
void WritePng(const std::filesystem::path& file, int width, int height, Color (*colour)(int x, int y));

}  // namespace fennec::test
