/*
 * Moves a canvas group's alpha at a steady rate from a start to an end value, one step a frame.
 * FadeIn and FadeOut only choose the two ends; StartFade resets the clock and replaces the running
 * sequence, and Fade does the stepping. Without a canvas group no fade starts.
 */
#include "story/fadein_out.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/canvas_group.h"

namespace fennec {

void FadeinOut::Awake() {
  group_ = GetComponent<CanvasGroup>();
  if (group_ == nullptr) {
    log::Warning("%s: Must have canvas group attached!", gameObject().path().c_str());
    SetEnabled(false);
  }
}

void FadeinOut::FadeIn() {
  startAlpha = 0;
  endAlpha = 1;
  StartFade();
}

void FadeinOut::FadeOut() {
  startAlpha = 1;
  endAlpha = 0;
  StartFade();
}

void FadeinOut::SetAlpha(float alpha) {
  if (CanvasGroup* g = group_.get()) g->alpha = Mathf::Clamp01(alpha);
}

void FadeinOut::StartFade() {
  if (group_ == nullptr) return;
  timeSoFar = 0;
  fading = true;
  StopSequence(running_);
  running_ = StartSequence(Fade());
}

// With 2 s from 0 to 1 the rate is 0.5 a second, so a frame of 0.1 s adds 0.05; fading out, the
// rate is -0.5.
Sequence FadeinOut::Fade() {
  // A fade of no time takes its end alpha on the next frame, without a rate.
  changeRate = changeTimeSeconds > 0 ? (endAlpha - startAlpha) / changeTimeSeconds : 0;
  SetAlpha(startAlpha);
  while (fading) {
    co_await NextFrame();
    const float dt = time().unscaledDeltaTime;
    timeSoFar += dt;
    // A fade of no time ends here even on a frame that took none.
    if (changeTimeSeconds <= 0 || timeSoFar > changeTimeSeconds) {
      SetAlpha(endAlpha);
      fading = false;
    } else if (CanvasGroup* g = group_.get()) {
      // Adds to the group's present alpha, so a SetAlpha from elsewhere shifts the fade until the
      // exact end alpha is set.
      SetAlpha(g->alpha + changeRate * dt);
    }
  }
}

namespace {

const bool kRegistered = RegisterComponent<FadeinOut>("FadeinOut", [](auto& t) {
  t.Field("changeTimeSeconds", &FadeinOut::changeTimeSeconds);
  t.Field("startAlpha", &FadeinOut::startAlpha);
  t.Field("endAlpha", &FadeinOut::endAlpha);
  t.Operation("FadeIn", &FadeinOut::FadeIn);
  t.Operation("FadeOut", &FadeinOut::FadeOut);
  t.Operation("SetAlpha", &FadeinOut::SetAlpha);
});

}  // namespace
}  // namespace fennec
