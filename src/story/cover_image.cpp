#include "story/cover_image.h"

#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/image.h"

namespace fennec {

Ref<CoverImage> CoverImage::Current;

void CoverImage::Awake() {
  if (Current == nullptr) Current = this;
}

Image* CoverImage::ImageOf(CoverType type) const {
  switch (type) {
    case CoverType::Plain:
      return plainImage.get();
    case CoverType::Gradient:
      return gradientImage.get();
    case CoverType::GradientRed:
      return gradientRedImage.get();
  }
  return nullptr;
}

void CoverImage::Fade(CoverType coverType, float toAlpha, float seconds,
                      std::function<void()> completeCallback) {
  StopSequence(running_);
  running_ = {};
  Image* image = ImageOf(coverType);
  if (image == nullptr) {
    if (completeCallback) completeCallback();
    return;
  }
  if (toAlpha != 0)
    HideControls();
  else
    ShowControls();
  if (!gameObject().activeInHierarchy()) {
    Finish(*image, toAlpha);
    if (completeCallback) completeCallback();
    return;
  }
  running_ = StartSequence(FadeImage(image, toAlpha, seconds, std::move(completeCallback)));
}

Sequence CoverImage::FadeImage(Ref<Image> image, float toAlpha, float seconds, std::function<void()> done) {
  const float from = image->color.a;
  float t = 0;
  while (t < 1) {
    if (Image* i = image.get()) i->color.a = from + (toAlpha - from) * t;
    co_await NextFrame();
    t += seconds > 0 ? time().unscaledDeltaTime / seconds : 1;
  }
  if (Image* i = image.get()) Finish(*i, toAlpha);
  // The callback may start the next fade, which must not stop this one under it.
  running_ = {};
  if (done) done();
}

void CoverImage::Finish(Image& image, float toAlpha) {
  image.color.a = toAlpha;
  image.raycastTarget = toAlpha != 0;
}

void CoverImage::HideControls() {
  GameObject* controls = mobileControls.get();
  if (controls == nullptr) return;
  if (auto* input = engine().system<VirtualInput>()) {
    input->SetAxis("Horizontal", 0);
    input->SetAxis("Vertical", 0);
    for (const char* button : {"Jump", "Attack", "Activate", "Fire3"}) input->ReleaseButton(button);
  }
  controls->SetActive(false);
}

void CoverImage::ShowControls() {
  if (GameObject* controls = mobileControls.get()) controls->SetActive(true);
}

namespace {

const bool kRegistered = RegisterComponent<CoverImage>("CoverImage", [](auto& t) {
  t.Field("plainImage", &CoverImage::plainImage);
  t.Field("gradientImage", &CoverImage::gradientImage);
  t.Field("gradientRedImage", &CoverImage::gradientRedImage);
  t.Field("mobileControls", &CoverImage::mobileControls);
});

}  // namespace
}  // namespace fennec
