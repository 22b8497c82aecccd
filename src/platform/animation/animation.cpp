#include "platform/animation/animation.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void Animation::OnEnable() {
  if (auto* s = engine().system<AnimationSystem>()) s->Add(*this);
  if (playAutomatically) Play();
}

void Animation::OnDisable() {
  if (auto* s = engine().system<AnimationSystem>()) s->Remove(*this);
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) {
      playing_ = static_cast<int>(i);
      time_ = 0;
      return true;
    }
  }
  return false;
}

void Animation::Stop() {
  playing_ = -1;
  time_ = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && static_cast<size_t>(playing_) < clips.size() &&
         clips[static_cast<size_t>(playing_)].name == name;
}

void Animation::Advance(float seconds) {
  if (playing_ < 0) return;
  if (static_cast<size_t>(playing_) >= clips.size()) {  // the list was changed under it
    Stop();
    return;
  }
  const AnimationClip& c = clips[static_cast<size_t>(playing_)];
  time_ += seconds;
  if (time_ + kPlaybackSlack < c.length) return;
  if (c.loop && c.length > 0)
    time_ = std::fmod(time_, static_cast<double>(c.length));
  else
    Stop();
}

namespace {

const bool kClipRegistered = RegisterRecord<AnimationClip>("AnimationClip", [](auto& t) {
  t.Field("name", &AnimationClip::name);
  t.Field("length", &AnimationClip::length);
  t.Field("loop", &AnimationClip::loop);
});

const bool kRegistered = RegisterComponent<Animation>("Animation", [](auto& t) {
  t.Field("clips", &Animation::clips);
  t.Field("clip", &Animation::clip);
  t.Field("playAutomatically", &Animation::playAutomatically);
  t.Property("isPlaying", &Animation::isPlaying);
  t.Property("playingClip", [](const Animation& a) {
    for (const AnimationClip& c : a.clips) {
      if (a.IsPlaying(c.name)) return c.name;
    }
    return std::string();
  });
  t.Operation("Play", [](Animation& a) { a.Play(); });
  t.Operation("PlayClip", [](Animation& a, std::string_view name) { a.Play(name); });
  t.Operation("Stop", &Animation::Stop);
});

}  // namespace
}  // namespace fennec
