/*
 * Plays a video cutscene over a stopped game and puts the game back when it ends. Play starts the
 * player first and only then stops game time, hides the interface and starts sound and subtitles.
 * The end of the clip and the skip button both lead to StopVideo, which undoes this and then tells
 * the listeners. Since game time stands still, the button's fades and its timer run on real time.
 * The flags skipping_ and stopping_ keep one ending from interrupting another, and the play
 * counters tell whether a listener has started a new video.
 */
#include "story/video_object.h"

#include "hero/mobile_control_rig.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"
#include "shared/find_in_children.h"
#include "story/cover_image.h"
#include "story/sub_text.h"

namespace fennec {
namespace {

// Seconds of real time.
constexpr float kButtonFadeTime = 0.3f;
// Counted from the moment the button appears, so it includes the fade-in: the label starts to fade
// out at 2 s and is gone at about 2.3 s.
constexpr float kButtonShownTime = 2;

GameObject* MainCameraObject(const Engine& engine) {
  Camera* camera = Camera::main(engine);
  return camera != nullptr ? &camera->gameObject() : nullptr;
}

GameObject* ControlRig() {
  MobileControlRig* rig = MobileControlRig::Current.get();
  return rig != nullptr ? &rig->gameObject() : nullptr;
}

void SetImageEnabled(GameObject* object, bool enabled) {
  if (object == nullptr) return;
  if (auto* image = object->GetComponent<Image>()) image->SetEnabled(enabled);
}

}  // namespace

bool VideoObject::IsPlaying = false;
// Counts the starts of any video, while plays_ counts this object's own; StopVideo compares both.
uint32_t VideoObject::allPlays_ = 0;

void VideoObject::Awake() {
  ui_ = engine().Find("UI");
  videoPlayer_ = GetComponent<VideoPlayer>();
  audioSource_ = GetComponent<AudioSource>();
  // The listeners hold a Ref and not `this`, so a call that comes after the object is gone does
  // nothing.
  const Ref<VideoObject> self(this);
  if (VideoPlayer* player = videoPlayer_.get()) {
    player->targetCamera = MainCameraObject(engine());
    player->endReached.AddListener([self](VideoPlayer&) {
      if (VideoObject* v = self.get()) v->StopVideo();
    });
  }
  subText_ = FindInChildren(&gameObject(), "SubText");
  videoBG_ = FindInChildren(&gameObject(), "VideoBG");
  videoBG2_ = FindInChildren(&gameObject(), "VideoBG2");
  if (GameObject* button = closeVideoButton.get()) {
    if (auto* b = button->GetComponent<Button>()) {
      b->onClick.AddListener([self] {
        if (VideoObject* v = self.get()) v->CloseButtonClick();
      });
    }
  }
}

void VideoObject::Play() {
  VideoPlayer* player = videoPlayer_.get();
  if (player == nullptr || player->clip.name.empty()) {
    onVideoComplete.Invoke(*this);
    return;
  }
  // Set anew for each play, as the main camera may have changed since Awake.
  player->targetCamera = MainCameraObject(engine());
  if (!player->enabled()) player->SetEnabled(true);
  player->Play();
  // A player asleep (its object switched off) cannot play: the video then counts as
  // over, or the game would wait behind it for ever.
  if (!player->isPlaying()) {
    onVideoComplete.Invoke(*this);
    return;
  }
  ++plays_;
  ++allPlays_;
  IsPlaying = isPlaying_ = true;
  skipping_ = stopping_ = false;
  if (AudioSource* sound = audioSource_.get()) {
    if (!sound->enabled()) sound->SetEnabled(true);
    sound->Play();
  }
  // VideoBG decides for both: without it VideoBG2 is not switched on either.
  if (videoBG_ != nullptr) SetBackdrops(true);
  engine().screen().sleepTimeout = Screen::kNeverSleep;
  engine().time().timeScale = 0;
  if (GameObject* ui = ui_.get()) ui->SetActive(false);
  if (GameObject* rig = ControlRig()) rig->SetActive(false);
  if (GameObject* subs = subText_.get()) {
    if (auto* s = subs->GetComponent<SubText>()) s->ActivateSubs();
  }
}

void VideoObject::Update() {
  if (!isPlaying_) return;
  const auto* input = engine().system<Input>();
  const bool tapped = input != nullptr && (input->GetMouseButtonDown(0) || input->touchCount() > 0);
  // The first tap only brings the button up; once it is shown, its own click ends the video.
  // Submit and Cancel below skip without showing it.
  if (tapped && closeVideoButton != nullptr && !ButtonShown()) {
    ActivateSkipButton();
    return;
  }
  const auto* buttons = engine().system<VirtualInput>();
  if (buttons != nullptr && (buttons->GetButtonDown("Submit") || buttons->GetButtonDown("Cancel")))
    CloseButtonClick();
}

bool VideoObject::ButtonShown() const {
  const GameObject* button = closeVideoButton.get();
  return button != nullptr && button->activeSelf();
}

Text* VideoObject::ButtonText() const {
  GameObject* button = closeVideoButton.get();
  return button != nullptr ? button->GetComponentInChildren<Text>(true) : nullptr;
}

void VideoObject::ActivateSkipButton() {
  GameObject* button = closeVideoButton.get();
  if (button == nullptr || skipping_) return;
  button->SetActive(true);
  if (Text* label = ButtonText()) label->color.a = 0;
  StartButtonFade(1, kButtonFadeTime, false);
  StopSequence(hideLater_);
  hideLater_ = StartSequence(HideButtonLater());
}

Sequence VideoObject::HideButtonLater() {
  co_await WaitForSecondsRealtime(kButtonShownTime);
  hideLater_ = {};
  // A skip under way owns the button's fade: hiding now would cancel it.
  if (ButtonShown() && !skipping_) StartButtonFade(0, kButtonFadeTime, false);
}

// A skip under way keeps its fade: pressing again must not put the end off.
void VideoObject::CloseButtonClick() {
  if (closeVideoButton == nullptr || !isPlaying_ || skipping_) return;
  skipping_ = true;
  StopSequence(hideLater_);
  hideLater_ = {};
  // The video runs on during this fade, which ends in StopVideo even if the button was never shown
  // or has no label.
  StartButtonFade(0, kButtonFadeTime, true);
}

void VideoObject::StartButtonFade(float toAlpha, float seconds, bool thenStop) {
  StopSequence(buttonFade_);
  buttonFade_ = StartSequence(ButtonFade(toAlpha, seconds, thenStop));
}

Sequence VideoObject::ButtonFade(float toAlpha, float seconds, bool thenStop) {
  Text* label = ButtonText();
  // Without a label there is nothing to fade, but the loop still takes its time. From 1 to 0 over
  // 0.3 s, 0.15 s give t = 0.5 and alpha 0.5.
  const float from = label != nullptr ? label->color.a : toAlpha;
  float t = 0;
  while (t < 1) {
    if (Text* l = ButtonText()) l->color.a = from + (toAlpha - from) * t;
    co_await NextFrame();
    t += seconds > 0 ? time().unscaledDeltaTime / seconds : 1;
  }
  if (Text* l = ButtonText()) l->color.a = toAlpha;
  // Cleared before StopVideo, which stops whatever buttonFade_ names: here that would be this very
  // sequence.
  buttonFade_ = {};
  if (toAlpha == 0) {
    if (GameObject* button = closeVideoButton.get()) button->SetActive(false);
  }
  if (thenStop) StopVideo();
}

void VideoObject::SetBackdrops(bool enabled) {
  SetImageEnabled(videoBG_.get(), enabled);
  SetImageEnabled(videoBG2_.get(), enabled);
}

// Whatever ends the video (its end, a skip, both at once) ends it once.
void VideoObject::StopVideo() {
  // stopping_ turns away a second call that comes while the first is still switching things off or
  // telling its listeners.
  if (!isPlaying_ || stopping_) return;
  stopping_ = true;
  StopSequence(buttonFade_);
  StopSequence(hideLater_);
  buttonFade_ = hideLater_ = {};
  ShowInterface();
  if (GameObject* button = closeVideoButton.get()) button->SetActive(false);
  if (VideoPlayer* player = videoPlayer_.get()) {
    player->SetEnabled(false);
    player->Stop();
  }
  if (AudioSource* sound = audioSource_.get()) {
    sound->SetEnabled(false);
    sound->Stop();
  }
  if (GameObject* subs = subText_.get()) {
    if (auto* s = subs->GetComponent<SubText>()) s->StopSubs();
  }
  SetBackdrops(false);
  // Game time runs again before the listeners hear of the end, so one that starts a new video can
  // stop it afresh without this call undoing that.
  RestoreTime();
  // If a listener plays this object again, plays_ goes from 1 to 2, say, and its flags are left
  // alone. If it plays another VideoObject, only allPlays_ moves on: this one is marked as over,
  // while IsPlaying stays true.
  const uint32_t play = plays_, anyPlay = allPlays_;
  onVideoComplete.Invoke(*this);
  stopping_ = false;
  // A listener may have started the next video already; that one is still playing.
  if (plays_ == play) isPlaying_ = skipping_ = false;
  if (allPlays_ == anyPlay) IsPlaying = false;
}

void VideoObject::ShowInterface() {
  if (GameObject* ui = ui_.get()) ui->SetActive(true);
  // The controls stay hidden while a cover is up: the cover shows them when it clears.
  const CoverImage* cover = CoverImage::Current.get();
  if (GameObject* rig = ControlRig(); rig != nullptr && (cover == nullptr || !cover->AnyCoverUp()))
    rig->SetActive(true);
}

void VideoObject::RestoreTime() {
  engine().screen().sleepTimeout = Screen::kSystemSetting;
  // Time goes back to 1, not to the scale it had before Play.
  engine().time().timeScale = 1;
}

// A cutscene whose object goes mid-play (a scene change) gives the game back, or
// pausing would stay refused and the interface hidden; nothing is told it ended.
void VideoObject::OnDisable() {
  // Acts only when the object itself has gone inactive; switching off just the component leaves
  // the video's state as it is.
  if (!isPlaying_ || gameObject().activeInHierarchy()) return;
  ShowInterface();
  RestoreTime();
  IsPlaying = isPlaying_ = false;
  skipping_ = stopping_ = false;
}

namespace {

const bool kRegistered = RegisterComponent<VideoObject>("VideoObject", [](auto& t) {
  using V = VideoObject;
  t.Field("closeVideoButton", &V::closeVideoButton);
  t.Property("isPlaying", &V::isPlaying);
  t.Property("IsPlaying", [](const V&) { return VideoObject::IsPlaying; });
  t.Operation("Play", &V::Play);
  t.Operation("ActivateSkipButton", &V::ActivateSkipButton);
  t.Operation("CloseButtonClick", &V::CloseButtonClick);
});

}  // namespace
}  // namespace fennec
