#pragma once

namespace fennec {

class ArtCache;
class Engine;
class Painter;

// A playing video's still, over the world and under the interface, as a video drawn
// on its camera's near plane: the screen in black, the picture as large as it fits
// with its proportions kept, centred. The first playing VideoPlayer (in scene order)
// with a target camera is seen; none, and nothing is drawn.
class VideoDrawer {
 public:
  explicit VideoDrawer(ArtCache& art) : art_(art) {}
  void Draw(const Engine& engine, Painter& painter);

 private:
  ArtCache& art_;
};

}  // namespace fennec
