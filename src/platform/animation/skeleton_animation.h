#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/skeleton_data.h"
#include "platform/animation/track_entry.h"
#include "platform/scene/component.h"

namespace fennec {

// A skeleton of the content playing named animations on numbered tracks. It advances
// with game time, scaled by `timeScale`, once a frame after the update pass
// (AnimationSystem); completion events are raised then. An animation started before
// that moment advances in the same frame.
class SkeletonAnimation : public Component {
 public:
  // ---- level data ----
  SkeletonDataAsset skeletonData;  // content/skeletons/NAME.json
  // Started on track 0 when the component wakes, when set.
  std::string AnimationName;
  bool loop = false;  // whether AnimationName loops
  float timeScale = 1;

  // Replaces what plays on `track` (0 or more) by `animation` from its start. Null, and
  // nothing changes, when the skeleton has no such animation.
  TrackEntry* SetAnimation(int track, std::string_view animation, bool loop);
  // Ends every track (no completion event is raised).
  void ClearTracks();
  void ClearTrack(int track);
  // What plays on `track`, or null.
  TrackEntry* GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }
  // The animation's length in seconds, or -1 when the skeleton has none of that name.
  float Duration(std::string_view animation) const;

  // ---- for the engine ----
  void Advance(float seconds);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Retire(std::unique_ptr<TrackEntry>& slot);

  std::vector<std::unique_ptr<TrackEntry>> tracks_;
  // Entries replaced while a completion handler of theirs may still be running; they
  // go at the start of the next advance.
  std::vector<std::unique_ptr<TrackEntry>> retired_;
  bool advancing_ = false;
};

}  // namespace fennec
