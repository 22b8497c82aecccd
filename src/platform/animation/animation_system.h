#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/reflection/value_type.h"

namespace fennec {

class Animation;
class Animator;
class SkeletonAnimation;
struct AnimatorController;
struct SkeletonData;

// Advances every enabled animation once a frame, in the engine's AfterUpdate hook:
// after the update pass and the sequences that waited for it, before LateUpdate.
// State machines go first, then clip animations, then skeletons, each in the order
// they were enabled. It also keeps the controllers and skeletons read from the
// content, each read once per engine.
class AnimationSystem final : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  void AfterUpdate(Engine& engine) override;

  // Components join while enabled (OnEnable / OnDisable).
  void Add(Animator& a) { Join(animators_, &a); }
  void Remove(Animator& a) { Leave(animators_, &a); }
  void Add(Animation& a) { Join(clips_, &a); }
  void Remove(Animation& a) { Leave(clips_, &a); }
  void Add(SkeletonAnimation& s) { Join(skeletons_, &s); }
  void Remove(SkeletonAnimation& s) { Leave(skeletons_, &s); }

  // An AnimatorController or SkeletonData of the content by name (AnimationAssetKind
  // tells the folder), read on first use; null when missing or unreadable. Problems of
  // the file are added to `problems` the first time only.
  template <class Data>
  std::shared_ptr<const Data> Get(std::string_view name, std::vector<ReadContext::Problem>& problems);

 private:
  // Entries that leave during a pass become null and are dropped after it, so that
  // hooks may enable and disable animations while the pass runs.
  template <class T>
  void Join(std::vector<T*>& list, T* item) {
    list.push_back(item);
  }
  template <class T>
  void Leave(std::vector<T*>& list, T* item) {
    for (T*& p : list) {
      if (p == item) p = nullptr;
    }
    if (!passing_) std::erase(list, nullptr);
  }

  Engine& engine_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> clips_;
  std::vector<SkeletonAnimation*> skeletons_;
  bool passing_ = false;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletonData_;
};

template <>
std::shared_ptr<const AnimatorController> AnimationSystem::Get(std::string_view name,
                                                               std::vector<ReadContext::Problem>& problems);
template <>
std::shared_ptr<const SkeletonData> AnimationSystem::Get(std::string_view name,
                                                         std::vector<ReadContext::Problem>& problems);

}  // namespace fennec
