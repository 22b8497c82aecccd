/*
 * Fades an object's renderers together with one shared alpha, each renderer being capped by the
 * colour it had when first met. FadeIn and FadeOut both go through StartFade, which replaces the
 * running sequence, so renderers_ belongs to one fade at a time. The recorded colours outlive the
 * fades, since the materials themselves are overwritten.
 */
#include "story/fade_in_out_object.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace fennec {

void FadeInOutObject::Start() { StartSequence(FadeOnStart()); }

Sequence FadeInOutObject::FadeOnStart() {
  co_await WaitForSeconds(fadeDelay);
  if (fadeInOnStart) {
    logInitialFadeSequence = true;
    FadeIn(fadeTime);
  }
  if (fadeOutOnStart) FadeOut(fadeTime);
}

void FadeInOutObject::FadeIn(float newFadeTime) { StartFade(newFadeTime, false); }

void FadeInOutObject::FadeOut(float newFadeTime) { StartFade(newFadeTime, true); }

// The direction goes apart from the time: a fade-out of 0 s is still a fade-out.
void FadeInOutObject::StartFade(float duration, bool fadingOut) {
  StopSequence(running_);
  running_ = StartSequence(FadeSequence(duration, fadingOut));
}

// The reference points into `colors`, which a later first meeting may reallocate: copy the colour
// before the next call.
const Color& FadeInOutObject::RecordedColor(Renderer& renderer) {
  for (const Recorded& r : colors) {
    if (r.renderer.get() == &renderer) return r.color;
  }
  colors.push_back({&renderer, renderer.material.color});
  return colors.back().color;
}

Sequence FadeInOutObject::FadeSequence(float duration, bool fadingOut) {
  const float direction = fadingOut ? -1.0f : 1.0f;
  found_.clear();
  gameObject().GetComponentsInChildren<Renderer>(found_);
  // found_ holds plain pointers, to be used only before the first wait; the Refs tell later frames
  // which renderers are gone.
  renderers_.assign(found_.begin(), found_.end());
  float alpha = 0;
  for (Renderer* r : found_) {
    RecordedColor(*r);
    r->SetEnabled(true);
    alpha = std::max(alpha, r->material.color.a);
  }
  if (logInitialFadeSequence && !fadingOut) {
    alpha = 0;
    logInitialFadeSequence = false;
  }
  // The last step overshoots the end and is clamped below. In a fade of 0.5 s, a frame of 0.1 s
  // moves alpha by 0.2; a renderer recorded at 0.6 stops at 0.6 while the others go on.
  while (fadingOut ? alpha >= 0 : alpha <= 1) {
    // No time at all: past the end at once, done on the next frame.
    alpha += duration > 0 ? direction / duration * time().unscaledDeltaTime : direction * 2;
    for (const Ref<Renderer>& ref : renderers_) {
      Renderer* r = ref.get();
      if (r == nullptr) continue;
      Color c = RecordedColor(*r);
      c.a = Mathf::Clamp01(std::min(c.a, alpha));
      r->material.SetColor("_Color", c);
    }
    co_await NextFrame();
  }
  if (!fadingOut) co_return;
  for (const Ref<Renderer>& ref : renderers_) {
    if (Renderer* r = ref.get()) r->SetEnabled(false);
  }
}

namespace {

const bool kRegistered = RegisterComponent<FadeInOutObject>("FadeInOutObject", [](auto& t) {
  using F = FadeInOutObject;
  t.Field("fadeDelay", &F::fadeDelay);
  t.Field("fadeTime", &F::fadeTime);
  t.Field("fadeInOnStart", &F::fadeInOnStart);
  t.Field("fadeOutOnStart", &F::fadeOutOnStart);
  t.Operation("FadeIn", [](F& f) { f.FadeIn(); });
  t.Operation("FadeOut", [](F& f) { f.FadeOut(); });
});

}  // namespace
}  // namespace fennec
