#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/painter.h"
#include "platform/math/vector.h"

namespace fennec {

class ArtCache;
class Camera;
class Component;
class Engine;
class TextPainter;
class TrailHistory;
class UiDrawer;
struct RenderSettings;

// The world as the main camera sees it: every enabled renderer, particle system, glare
// and world-space canvas on an active object of the live scenes, back to front
// (docs/rendering.md). The canvases' contents are drawn by the UiDrawer.
class WorldDrawer {
 public:
  // World units to screen pixels (y down) through the camera's view.
  struct View {
    Rect world;                   // the camera's view rectangle
    float width = 0, height = 0;  // pixels
    Vector2 ToScreen(const Vector3& p) const;
    float pixelsPerUnit() const { return world.height > 0 ? height / world.height : 0; }
  };

  WorldDrawer(ArtCache& art, TextPainter& text, TrailHistory& trails, const RenderSettings& settings,
              UiDrawer& ui)
      : art_(art), text_(text), trails_(trails), settings_(settings), ui_(ui) {}

  // Clears to the camera's background and draws the world.
  void Draw(const Engine& engine, Painter& painter);
  // What a frame's drawing keeps for the next, without drawing: where the trails went.
  void FollowTrails(const Engine& engine);

 private:
  enum class Kind : uint8_t { Sprite, Shape, Text, Line, Trail, Particles, Glare, Canvas };
  struct Item {
    const Component* component = nullptr;
    Kind kind = Kind::Shape;
    int layer = 0;
    int order = 0;
    float depth = 0;        // world z: farther (higher) first
    uint32_t sequence = 0;  // scene order, the last word
  };

  void Collect(const Engine& engine);
  void DrawItem(const Engine& engine, const Item& item, const View& view, Painter& painter, double now);
  void DrawParticles(const Item& item, const View& view, Painter& painter, double now);

  ArtCache& art_;
  TextPainter& text_;
  TrailHistory& trails_;
  const RenderSettings& settings_;
  UiDrawer& ui_;
  std::vector<Item> items_;
  std::vector<Painter::BandPoint> band_;
};

}  // namespace fennec
