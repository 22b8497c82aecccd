#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class CanvasGroup;

// Fades a panel (the canvas group on its object) in or out on real time: the dialog
// box, the subtitles, the hints of the hero's bottle buttons.
class FadeinOut : public Component {
 public:
  float changeTimeSeconds = 2;  // seconds of one fade
  float startAlpha = 0;
  float endAlpha = 1;

  // From transparent to opaque, or back; a new fade restarts from its own start.
  void FadeIn();
  void FadeOut();
  // The group's alpha, clamped to 0..1.
  void SetAlpha(float alpha);

  void Awake() override;

 private:
  void StartFade();
  Sequence Fade();

  float changeRate = 0;  // alpha per second
  float timeSoFar = 0;   // seconds
  bool fading = false;
  Ref<CanvasGroup> group_;
  SequenceHandle running_;
};

}  // namespace fennec
