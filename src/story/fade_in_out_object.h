#pragma once

#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class Renderer;

// Fades every renderer of an object and its children in or out by the alpha of its
// material colour ("_Color"), on real time: crystals, shadow platforms, level scripts.
// No renderer ever becomes more opaque than it was before the first fade, and a
// fade-out ends with the renderers switched off.
class FadeInOutObject : public Component {
 public:
  float fadeDelay = 0;         // seconds of game time before the fades on start
  float fadeTime = 0.5f;       // seconds of FadeIn() and FadeOut()
  bool fadeInOnStart = false;  // from transparent, whatever the scene gives
  bool fadeOutOnStart = false;

  void FadeIn() { FadeIn(fadeTime); }
  void FadeOut() { FadeOut(fadeTime); }
  // Stop the fade under way and fade over `newFadeTime` seconds; 0 or less takes the
  // end on the next frame.
  void FadeIn(float newFadeTime);
  void FadeOut(float newFadeTime);

  void Start() override;

 private:
  struct Recorded {
    Ref<Renderer> renderer;
    Color color;  // its material colour before the first fade that met it
  };

  Sequence FadeOnStart();
  Sequence FadeSequence(float duration, bool fadingOut);
  // The colour a renderer had before the first fade, recorded when first met.
  const Color& RecordedColor(Renderer& renderer);
  void StartFade(float duration, bool fadingOut);

  // The next fade-in starts from transparent.
  bool logInitialFadeSequence = false;
  std::vector<Recorded> colors;
  std::vector<Renderer*> found_;
  std::vector<Ref<Renderer>> renderers_;  // of the fade under way
  SequenceHandle running_;
};

}  // namespace fennec
