#pragma once

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace fennec {

class Engine;

// The orthographic camera: it shows the world rectangle centred on its object,
// 2 × orthographicSize high and that times the screen's aspect wide. Screen points are
// pixels from the lower-left corner of the screen; their z is the depth in front of
// the camera (world z minus camera z).
class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view height, in world units
  // What the window shows where nothing is drawn (its alpha is not used).
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The camera the world is seen through: the first enabled camera on an active object
  // tagged "MainCamera", else the first enabled one on an active object, in scene order;
  // nullptr when there is none. Found anew on each call (one walk over the objects).
  static Camera* main();
  static Camera* main(const Engine& engine);

  // Screen width ÷ height (engine().screen()).
  float aspect() const;
  Rect viewRect() const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
};

}  // namespace fennec
