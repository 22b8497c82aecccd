/*
 * Runs a chest's opening alongside its animation. Entering records the chest in the level's goals,
 * a later update lights the flare, and leaving switches on the bottles' animations. The three
 * steps share only the update counter, and each looks its objects up by name or type and does
 * nothing if they are absent.
 */
#include "enemies/open_chest.h"

#include <algorithm>
#include <vector>

#include "enemies/chest.h"
#include "flow/level_goals.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/reflection/reflect.h"
#include "platform/render/lens_flare.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "shared/find_in_children.h"

namespace fennec {

void OpenChest::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  counter = 0;
  const auto* chest = animator.gameObject().GetComponent<Chest>();
  LevelGoals* goals = LevelGoals::Current.get();
  // An Id of 0 is never recorded, so such a chest opens without counting towards the goals.
  if (chest == nullptr || chest->Id == 0 || goals == nullptr) return;
  std::vector<int32_t>& opened = goals->OpenedChests;
  // The search keeps each Id in the list once, even if the state is entered again.
  if (std::find(opened.begin(), opened.end(), chest->Id) == opened.end()) opened.push_back(chest->Id);
}

void OpenChest::OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) {
  counter += 1;
  // Counts updates, not seconds, and tests for equality, so the flare starts once per entry; a
  // state left before kFlareFrame updates shows none.
  if (counter != kFlareFrame) return;
  GameObject* flare = FindInChildren(&animator.gameObject(), "Flare");
  if (flare == nullptr) return;
  if (auto* lens = flare->GetComponent<LensFlare>()) lens->SetEnabled(true);
  if (auto* particles = flare->GetComponent<ParticleSystem>()) particles->Play();
}

void OpenChest::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  GameObject* bottles = FindInChildren(&animator.gameObject(), "Bottles");
  // Bottles that are hidden at this point keep their animations as they are.
  if (bottles == nullptr || !bottles->activeInHierarchy()) return;
  std::vector<Animator*> drops;
  bottles->GetComponentsInChildren(drops, true);
  for (Animator* a : drops) a->SetEnabled(true);
  // A bottle's pop out of the chest is a clip, played as it is switched on.
  std::vector<Animation*> pops;
  bottles->GetComponentsInChildren(pops, true);
  for (Animation* a : pops) a->SetEnabled(true);
}

namespace {

const bool kRegistered =
    RegisterStateHook<OpenChest>("OpenChest", [](auto& t) { t.Field("counter", &OpenChest::counter); });

}  // namespace
}  // namespace fennec
