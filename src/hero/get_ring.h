#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Collider2D;
class FenechStats;

// The ring pick-up: the hero walking into it takes the ring, which gives the first
// passive item (energy coming back by itself), and a second later the items message
// tells the player so.
class GetRing : public Component {
 public:
  static constexpr float kMessageDelay = 1;  // seconds of game time
  static constexpr int kRingItem = 1;

  Ref<GameObject> Ring;     // level data: the object with the ring's picture
  Ref<FenechStats> player;  // level data; empty: the statistics of the hero that walks in

  // Opens the items message of the ring when the ring is there (and the menus have
  // the message).
  void Activate();

  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Sequence ShowMessage();
};

}  // namespace fennec
