/*
 * Plays named animations on numbered tracks, each track being a slot that owns one entry or is
 * null. Enabling and disabling add the component to the animation system and remove it. Advance
 * moves the entries and raises their completion events; handlers may call back into SetAnimation
 * or the clearing methods, so advancing_ makes those calls park old entries and mark new ones
 * rather than free or move them at once.
 */
#include "platform/animation/skeleton_animation.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void SkeletonAnimation::Awake() {
  if (!AnimationName.empty()) SetAnimation(0, AnimationName, loop);
}

void SkeletonAnimation::OnEnable() {
  if (auto* s = engine().system<AnimationSystem>()) s->Add(*this);
}

void SkeletonAnimation::OnDisable() {
  if (auto* s = engine().system<AnimationSystem>()) s->Remove(*this);
}

float SkeletonAnimation::Duration(std::string_view animation) const {
  const SkeletonData::Animation* a = skeletonData.data ? skeletonData.data->Find(animation) : nullptr;
  // Zero is a valid length, so absence needs a negative value; SetAnimation relies on this to
  // refuse unknown names.
  return a != nullptr ? a->duration : -1.0f;
}

void SkeletonAnimation::Retire(std::unique_ptr<TrackEntry>& slot) {
  if (slot == nullptr) return;
  // The move leaves the slot null, so the reset below destroys the entry only outside an advance.
  if (advancing_) retired_.push_back(std::move(slot));
  slot.reset();
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loops) {
  const float duration = Duration(animation);
  if (track < 0 || duration < 0) return nullptr;
  // Starting track 3 on an empty list makes four slots, with 0 to 2 null, so users of tracks_ must
  // expect null.
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
  auto& slot = tracks_[static_cast<size_t>(track)];
  Retire(slot);
  slot = std::make_unique<TrackEntry>(track, std::string(animation), duration, loops);
  // Started by a handler during an advance: it begins moving at the next one.
  slot->startedThisAdvance_ = advancing_;
  return slot.get();
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) Retire(tracks_[static_cast<size_t>(track)]);
}

void SkeletonAnimation::ClearTracks() {
  for (auto& slot : tracks_) Retire(slot);
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[static_cast<size_t>(track)].get()
                                                                   : nullptr;
}

void SkeletonAnimation::Advance(float seconds) {
  // Pointers to entries retired in the previous advance become invalid here.
  retired_.clear();
  advancing_ = true;
  const double step = static_cast<double>(seconds) * timeScale;
  // By index: a handler may start animations on any track, which may grow the list.
  for (size_t i = 0; i < tracks_.size(); ++i) {
    TrackEntry* e = tracks_[i].get();
    if (e == nullptr || e->startedThisAdvance_) continue;
    const double before = e->trackTime;
    e->trackTime += step;
    bool complete;
    if (e->loop && e->duration > 0) {
      // The time is never wrapped, so a loop ends when the count of whole durations rises. Leaving
      // the slack aside, with a duration of 2, going from 1.9 to 2.1 raises the count from 0 to 1.
      // A step over several loops raises one event.
      complete = std::floor((e->trackTime + kPlaybackSlack) / e->duration) >
                 std::floor((before + kPlaybackSlack) / e->duration);
    } else {
      // Looping entries of zero length also come here, which avoids dividing by zero; they
      // complete once.
      complete = !e->completed_ && e->trackTime + kPlaybackSlack >= e->duration;
      e->completed_ = e->completed_ || complete;
    }
    if (complete) e->Complete.Invoke(*e);
    // A handler may have disabled the component; later tracks then keep their time, but the start
    // marks are still cleared below.
    if (!isActiveAndEnabled()) break;
  }
  for (auto& slot : tracks_) {
    if (slot != nullptr) slot->startedThisAdvance_ = false;
  }
  advancing_ = false;
}

namespace {

const bool kRegistered = RegisterComponent<SkeletonAnimation>("SkeletonAnimation", [](auto& t) {
  t.Field("skeletonData", &SkeletonAnimation::skeletonData);
  t.Field("AnimationName", &SkeletonAnimation::AnimationName);
  t.Field("loop", &SkeletonAnimation::loop);
  t.Field("timeScale", &SkeletonAnimation::timeScale);
  // Empty tracks give an empty name, so that the position in the list remains the track number.
  t.Property("currentAnimations", [](const SkeletonAnimation& s) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(s.trackCount()));
    for (int i = 0; i < s.trackCount(); ++i)
      names.push_back(s.GetCurrent(i) ? s.GetCurrent(i)->animation : "");
    return names;
  });
  t.Operation("ClearTracks", &SkeletonAnimation::ClearTracks);
});

}  // namespace
}  // namespace fennec
