/*
 * Advances the three kinds of animation component once a frame and loads the data they share. Each
 * pass walks a list by index; a component that leaves meanwhile only blanks its slot, and the
 * blanks are swept once all three lists are done. Asset lookups go through one cache by name for
 * each data type.
 */
#include "platform/animation/animation_system.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/skeleton_animation.h"
#include "platform/animation/skeleton_data.h"
#include "platform/core/engine.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterSystem<AnimationSystem>(SystemOrder::kAnimation);

template <class T, class F>
void Pass(std::vector<T*>& list, F&& advance) {
  // By index and by count at the start: what joins during the pass waits for the next.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    // Reads the slot afresh, since a hook run by an earlier item may have blanked it.
    if (T* item = list[i]) advance(*item);
  }
}

}  // namespace

void AnimationSystem::AfterUpdate(Engine& engine) {
  const Time& t = engine.time();
  // Raised over all three passes, because an animator's hook may disable a clip or skeleton as
  // well as another animator.
  passing_ = true;
  Pass(animators_, [&](Animator& a) {
    a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
  });
  Pass(clips_, [&](Animation& a) { a.Advance(t.deltaTime); });
  Pass(skeletons_, [&](SkeletonAnimation& s) { s.Advance(t.deltaTime); });
  passing_ = false;
  // Erasing any earlier would shift the later items under the index and skip one.
  std::erase(animators_, nullptr);
  std::erase(clips_, nullptr);
  std::erase(skeletons_, nullptr);
}

namespace {

template <class Data, class ReadFn>
std::shared_ptr<const Data> Cached(const Content& content,
                                   std::map<std::string, std::shared_ptr<const Data>, std::less<>>& cache,
                                   std::string_view folder, std::string_view name,
                                   std::vector<ReadContext::Problem>& problems, ReadFn read) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<const Data> data;
  const auto file = content.Find(folder, name, ".json");
  if (file) data = read(*file, std::string(name), problems);
  // A null result is stored too, so a file that is missing or unreadable is not tried again.
  cache.emplace(std::string(name), data);
  return data;
}

}  // namespace

template <>
std::shared_ptr<const AnimatorController> AnimationSystem::Get(std::string_view name,
                                                               std::vector<ReadContext::Problem>& problems) {
  return Cached(engine_.content(), controllers_, AnimationAssetKind<AnimatorController>::kFolder, name,
                problems, ReadAnimatorController);
}

template <>
std::shared_ptr<const SkeletonData> AnimationSystem::Get(std::string_view name,
                                                         std::vector<ReadContext::Problem>& problems) {
  return Cached(engine_.content(), skeletonData_, AnimationAssetKind<SkeletonData>::kFolder, name, problems,
                ReadSkeletonData);
}

}  // namespace fennec
