/*
 * Plays one named clip at a time on an object and its descendants. Play chooses the clip, resets
 * the clock and sorts that clip's keys; Advance moves the clock, wraps or ends it, and hands the
 * time to Apply, which samples the curves and writes the results. The playing clip is held as an
 * index into a list that other code may change, so the index is checked against the list wherever
 * it is used to reach a clip.
 */
#include "platform/animation/animation.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {

void Animation::OnEnable() {
  if (auto* s = engine().system<AnimationSystem>()) s->Add(*this);
  if (playAutomatically) Play();
}

void Animation::OnDisable() {
  // The index and the clock are left as they are, so with playAutomatically off the clip resumes
  // where it paused; with it on, OnEnable starts the default clip again from 0.
  if (auto* s = engine().system<AnimationSystem>()) s->Remove(*this);
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) {
      playing_ = static_cast<int>(i);
      time_ = 0;
      // Sampling searches the keys by bisection and needs them in time order. Keys edited while
      // the clip plays are not sorted again until the next Play.
      SortKeys(clips[i]);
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
  const auto index = static_cast<size_t>(playing_);
  const AnimationClip& c = clips[index];
  time_ += seconds;
  bool ends = false;
  if (time_ + kPlaybackSlack >= c.length) {
    // With a length of 2, a time of 2.25 wraps to 0.25. A looping clip of length 0 ends instead,
    // since fmod by 0 gives NaN.
    if (c.loop && c.length > 0)
      time_ = std::fmod(time_, static_cast<double>(c.length));
    else
      ends = true;
  }
  Apply(index, static_cast<float>(ends ? static_cast<double>(c.length) : time_));
  // Applying the values can run code that starts another clip, and that one must keep playing.
  if (ends && playing_ == static_cast<int>(index)) Stop();
}

void Animation::Apply(size_t index, float time) {
  // By index, looking the clip up again each time: switching an object on or off runs
  // its components' code, which may change the clips.
  for (size_t i = 0; index < clips.size() && i < clips[index].curves.size(); ++i) {
    const ClipCurves& c = clips[index].curves[i];
    GameObject* target = gameObject().FindChild(c.path);
    if (target == nullptr) continue;
    Transform& t = target->transform();
    if (!c.localPosition.empty()) {
      const Vector3 p = SampleCurve(c.localPosition, time);
      if (p != t.localPosition()) t.SetLocalPosition(p);
      if (auto* body = target->GetComponent<Rigidbody2D>()) {
        Vector3 speed = CurveSlope(c.localPosition, time);
        // The slope is in the parent's space while the body's velocity is in world space, so it is
        // turned and scaled, but not shifted, by the parent's matrix.
        if (const Transform* parent = t.parent()) speed = parent->localToWorldMatrix().MultiplyVector(speed);
        body->velocity = speed.xy();
      }
    }
    if (!c.localRotation.empty()) {
      // The angles are blended before the conversion, so two keys can describe more than half a
      // turn.
      const Quaternion r = Quaternion::Euler(SampleCurve(c.localRotation, time));
      if (r != t.localRotation()) t.SetLocalRotation(r);
    }
    if (!c.localScale.empty()) {
      const Vector3 s = SampleCurve(c.localScale, time);
      if (s != t.localScale()) t.SetLocalScale(s);
    }
    // The active flag comes last because SetActive may change the clips and leave c dangling;
    // nothing reads c after it.
    if (!c.active.empty()) {
      const bool on = SampleCurve(c.active, time);
      if (on != target->activeSelf()) target->SetActive(on);
    }
  }
}

namespace {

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
