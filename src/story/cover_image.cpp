/*
 * Fades three cover images and keeps the on-screen controls in step with them. Fade records the
 * target alpha and the running sequence for one image, FadeImage moves the alpha frame by frame,
 * and Finish sets the end state. Whether a cover counts as up is worked out from those records, so
 * the controls react to where a fade is heading, not to what is on screen yet. A scene load hands
 * the canvases the new camera and looks the controls up again.
 */
#include "story/cover_image.h"

#include "platform/core/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace fennec {
namespace {

// The loops over the covers use this list; a new type also needs a case in ImageOf and a place in
// running_, which is indexed by the enum's value.
constexpr CoverType kCoverTypes[] = {CoverType::Plain, CoverType::Gradient, CoverType::GradientRed};

size_t IndexOf(CoverType type) { return static_cast<size_t>(type); }

}  // namespace

Ref<CoverImage> CoverImage::Current;

void CoverImage::Awake() {
  // A second cover waking while the first lives does not listen for scene loads either; its
  // sceneListener_ stays 0, which OnDestroy takes as nothing to remove.
  if (Current != nullptr) return;
  Current = this;
  sceneListener_ = engine().scenes().sceneLoaded.AddListener([this](Scene&) { OnSceneChanged(); });
}

void CoverImage::OnDestroy() {
  if (sceneListener_ != 0) engine().scenes().sceneLoaded.RemoveListener(sceneListener_);
  sceneListener_ = 0;
}

// Falling asleep ends the fades under way: each image takes the alpha it was going to,
// so that what the cover says about itself (and the controls) stays true. (Only
// switching the component off leaves them running.)
void CoverImage::OnDisable() {
  if (gameObject().activeInHierarchy()) return;
  for (CoverType type : kCoverTypes) {
    Running& r = running_[IndexOf(type)];
    if (!r.sequence) continue;
    if (Image* image = ImageOf(type)) Finish(*image, r.toAlpha);
    r = {};
  }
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

bool CoverImage::IsUp(CoverType type) const {
  const Image* image = ImageOf(type);
  if (image == nullptr) return false;
  const Running& r = running_[IndexOf(type)];
  // A fade under way counts by its target: going from 1 to 0 is already down, going from 0 to 0.75
  // is already up.
  return (r.sequence ? r.toAlpha : image->color.a) != 0;
}

bool CoverImage::AnyCoverUp() const {
  for (CoverType type : kCoverTypes) {
    if (IsUp(type)) return true;
  }
  return false;
}

void CoverImage::Fade(CoverType coverType, float toAlpha, float time,
                      std::function<void()> completeCallback) {
  Image* image = ImageOf(coverType);
  if (image == nullptr) {
    if (completeCallback) completeCallback();
    return;
  }
  Running& r = running_[IndexOf(coverType)];
  StopSequence(r.sequence);
  r = {};
  if (!gameObject().activeInHierarchy()) {
    Finish(*image, toAlpha);
    if (toAlpha != 0)
      HideControls();
    else if (!AnyCoverUp())
      ShowControls();
    if (completeCallback) completeCallback();
    return;
  }
  r.toAlpha = toAlpha;
  // Target and handle are stored before the check below: without them a fade to 0 would still
  // count as up by its present alpha, and the controls would stay hidden.
  r.sequence = StartSequence(FadeImage(coverType, image, toAlpha, time, std::move(completeCallback)));
  if (toAlpha != 0)
    HideControls();
  else if (!AnyCoverUp())
    ShowControls();
}

// Starts from the alpha of the moment, so a fade that replaces another goes on without a jump.
// From 0 to 0.75 over 0.5 s, 0.25 s give t = 0.5 and alpha 0.375. The image is fetched anew after
// each wait because it may be gone; the callback still comes.
Sequence CoverImage::FadeImage(CoverType type, Ref<Image> image, float toAlpha, float seconds,
                               std::function<void()> done) {
  const float from = image->color.a;
  float t = 0;
  while (t < 1) {
    if (Image* i = image.get()) i->color.a = from + (toAlpha - from) * t;
    co_await NextFrame();
    t += seconds > 0 ? time().unscaledDeltaTime / seconds : 1;
  }
  if (Image* i = image.get()) Finish(*i, toAlpha);
  // The callback may start the next fade of this image, which must not be taken for
  // this one.
  running_[IndexOf(type)] = {};
  if (done) done();
}

void CoverImage::Finish(Image& image, float toAlpha) {
  image.color.a = toAlpha;
  // A visible cover catches pointer hits and a clear one lets them through. During a fade the
  // former setting stays, as it changes only here at the end.
  image.raycastTarget = toAlpha != 0;
}

void CoverImage::OnSceneChanged() {
  GameObject* camera = nullptr;
  if (Camera* main = Camera::main(engine())) camera = &main->gameObject();
  for (CoverType type : kCoverTypes) {
    Image* image = ImageOf(type);
    if (image == nullptr) continue;
    if (auto* canvas = image->gameObject().GetComponentInParent<Canvas>()) canvas->renderCamera = camera;
  }
  // Including a hidden one: controls kept across the load may be hidden by this cover.
  mobileControls = engine().FindIncludingInactive("MobileControls");
  // The controls just found may be active, so a cover that outlasted the load hides them again.
  if (AnyCoverUp()) HideControls();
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
  t.Property("AnyCoverUp", &CoverImage::AnyCoverUp);
  // Without a callback: for `fennec sim` (call UI/Covers:CoverImage.Fade(0, 0.75, 0.5)).
  t.OperationOfMany(
      "Fade", [](CoverImage& c, CoverType type, float toAlpha, float time) { c.Fade(type, toAlpha, time); });
});

}  // namespace
}  // namespace fennec
