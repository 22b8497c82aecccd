#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/pointer_handler.h"

namespace fennec {

// An on-screen control: while a pointer holds it, the virtual button `buttonName` is
// held and the virtual axis `axisName` reads axisValue. It follows the pointers that
// pressed it, not the one that came last, so a finger holding "right" keeps the axis
// while another taps "jump". It lets go when the last of them lifts, or when the
// control is disabled or its object deactivated (the fingers still down then no longer
// count).
class TouchControl final : public Component, public PointerHandler {
 public:
  TouchControl() : PointerHandler(kDown | kUp) {}

  std::string buttonName;  // empty: no button
  std::string axisName;    // empty: no axis
  float axisValue = 1;

  bool pressed() const { return holders_ > 0; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Release();
  int holders_ = 0;
};

}  // namespace fennec
