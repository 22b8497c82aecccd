/*
 * Plays a clip as a timer: Play starts the count, Update adds unscaled frame time to
 * playbackTime_, and reaching the clip's duration ends it. The still shown is looked up from
 * playbackTime_, so no other playing state is kept. playing_ is cleared before endReached is
 * raised, so a handler can call Play again.
 */
#include "platform/video/video_player.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void VideoPlayer::Play() {
  if (clip.name.empty()) {
    endReached.Invoke(*this);
    return;
  }
  if (!isActiveAndEnabled()) {
    log::Warning("%s: a disabled video player cannot play '%s'", gameObject().path().c_str(),
                 clip.name.c_str());
    return;
  }
  if (playing_) return;
  playing_ = true;
  playbackTime_ = 0;
  startedOnFrame_ = time().frameCount;
}

void VideoPlayer::Stop() {
  playing_ = false;
  playbackTime_ = 0;
}

void VideoPlayer::Update() {
  // Update adds nothing in the frame Play ran in, so a clip of duration 0 ends in a later frame.
  if (!playing_ || time().frameCount <= startedOnFrame_) return;
  playbackTime_ += time().unscaledDeltaTime;
  if (playbackTime_ < clip.duration) return;
  playbackTime_ = clip.duration;
  playing_ = false;
  endReached.Invoke(*this);
}

void VideoPlayer::OnDisable() { Stop(); }

namespace {

const bool kRegistered = RegisterComponent<VideoPlayer>("VideoPlayer", [](auto& t) {
  using V = VideoPlayer;
  t.Field("clip", &V::clip);
  t.Field("targetCamera", &V::targetCamera);
  t.Property("isPlaying", &V::isPlaying);
  t.Property("time", &V::playbackTime);
  t.Property("length", [](const V& v) { return v.clip.duration; });
  t.Property("picture", [](const V& v) { return std::string(v.picture()); });
  t.Operation("Play", &V::Play);
  t.Operation("Stop", &V::Stop);
});

}  // namespace
}  // namespace fennec
