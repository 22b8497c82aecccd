#pragma once

#include "platform/render/renderer.h"

namespace fennec {

// A fading trail behind a moving object; the window keeps the trail's points, the game
// only switches it on and off and tunes it.
class TrailRenderer : public Renderer {
 public:
  float time = 5;        // seconds a point of the trail lasts
  float startWidth = 1;  // units, at the object
  float endWidth = 1;    // units, at the oldest point
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool emitting = true;  // new points are added while the object moves
};

}  // namespace fennec
