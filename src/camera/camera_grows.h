#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Collider2D;

// A trigger zone that reframes the camera while the hero is inside: over one second the
// main camera's orthographic size moves to `orthographicSize` and the followed point
// ("ObjectForCamera" on the hero) to the local height `CamObjectY`; leaving moves both
// back. Sizes are given for a 16:9-class screen's framing before the screen factor:
// the zone scales its own size by the factor the follower found, as the follower scaled
// the camera's.
//
// The hero's shapes often touch two zones at once, where zones meet or lie one inside
// another. The framing follows the zone the hero entered last among those it is in, and
// goes back to normal only once it is in none.
class CameraGrows : public Component {
 public:
  static constexpr float kZoomSeconds = 1;

  float orthographicSize = 6;        // the camera's size inside the zone (start: × the screen factor)
  float CamObjectY = 0;              // local height of the followed point inside the zone (level data)
  Ref<GameObject> CamObject;         // start, unless level data names it: the hero's child "ObjectForCamera"
  float normalOrthographicSize = 0;  // start: the camera's size outside every zone
  float normalCamObjectY = 0;        // start: the followed point's local height outside every zone
  Ref<GameObject> mainCamera;        // start, unless level data names it: "MainCamera"
  // Every zone that has started and is not destroyed, in the order they started.
  static std::vector<Ref<CameraGrows>> allCameraGrows;

  // The hero is inside now.
  bool heroInside() const { return heroShapes_ > 0; }

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  // An asleep zone hears no exits: it stops counting the hero as inside.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static bool IsHero(const Collider2D& other);
  // The zone the hero entered last among those it is in, or none.
  static CameraGrows* LatestHolding();
  // Stops every zone's zoom and starts one from the current framing to these values.
  void ZoomTo(float size, float height);
  Sequence Zoom(float size, float height);

  // The zone whose framing the camera has or is moving to; none for the normal one.
  static Ref<CameraGrows> framing_;
  static uint64_t entries_;  // entries by the hero into any zone so far

  int heroShapes_ = 0;      // the hero's solid shapes inside now
  uint64_t enteredAt_ = 0;  // the count of entries when the hero last came in
  SequenceHandle zooming_;
};

}  // namespace fennec
