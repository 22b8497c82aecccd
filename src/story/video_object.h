#pragma once

#include <cstdint>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"

namespace fennec {

class AudioSource;
class Image;
class SubText;
class Text;
class VideoPlayer;

// A video cutscene played full screen: the game stops (time scale 0) and the level's
// interface ("UI") and on-screen controls are hidden for its length, the screen stays
// awake, its own sound plays, and subtitles run when the object has a "SubText". A tap
// (touch or mouse) shows the skip button for 2 s; the button, "Submit" or "Cancel" (the
// back key, a gamepad's east button) skip after the button's 0.3 s fade. Listeners of
// onVideoComplete hear once of the end, skipped or not, with the game already running.
//
// The object is a root of its own, with a canvas of its own (never under "UI", which
// it hides): the video player and audio source on it, and the descendants "SubText",
// "VideoBG" and "VideoBG2" (the backdrop images around the picture).
class VideoObject : public Component {
 public:
  // True while any video plays, for the pause handling to read.
  static bool IsPlaying;

  // Starts the cutscene; without a player or a clip (or with a player that cannot
  // play) it only raises onVideoComplete, at once.
  void Play();
  // Shows the skip button, fading its text in over 0.3 s, and hides it again 2 s later.
  void ActivateSkipButton();
  // Fades the skip button away over 0.3 s, then ends the video; pressing again during
  // that fade changes nothing. Without a skip button a video cannot be ended early.
  void CloseButtonClick();

  bool isPlaying() const { return isPlaying_; }

  // The video is over (its end, or a skip), raised once per play from inside the stop,
  // after the time scale is back to 1 and before IsPlaying is cleared.
  Event<VideoObject&> onVideoComplete;

  Ref<GameObject> closeVideoButton;  // an object with a text and a button

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void StopVideo();
  // The level's interface back, and the controls unless a cover is up.
  void ShowInterface();
  // The game's time and the screen's sleep back.
  void RestoreTime();
  bool ButtonShown() const;
  Text* ButtonText() const;
  void StartButtonFade(float toAlpha, float seconds, bool thenStop);
  Sequence ButtonFade(float toAlpha, float seconds, bool thenStop);
  Sequence HideButtonLater();
  void SetBackdrops(bool enabled);

  Ref<GameObject> ui_;
  Ref<VideoPlayer> videoPlayer_;
  Ref<AudioSource> audioSource_;
  Ref<GameObject> subText_;
  Ref<GameObject> videoBG_;
  Ref<GameObject> videoBG2_;
  bool isPlaying_ = false;
  bool skipping_ = false;     // a skip is under way: nothing hides or shows the button now
  bool stopping_ = false;     // inside StopVideo: a second stop is the same one
  uint32_t plays_ = 0;        // plays of this video, so a listener may play it again
  static uint32_t allPlays_;  // plays of any video, so a listener may play another
  SequenceHandle buttonFade_;
  SequenceHandle hideLater_;
};

}  // namespace fennec
