/*
 * Carries out one sword strike in two passes. PerformAttack first walks the shapes in the circle
 * and sorts their owners, enemies into one list and breakables through Strike into others, each
 * owner once. Only then does it deal the damage and break things, so neither happens while the
 * shapes are still being walked. The lists keep the result until the next strike. Start has to run
 * first, since it finds the collider, the stats and the effects.
 */
#include "hero/weapon.h"

#include <algorithm>
#include <string_view>

#include "combat/basic_stats.h"
#include "hero/fenech_stats.h"
#include "mechanisms/destoyed_object.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

// What a shape in reach stands for: its own object when that is tagged `tag` and has
// a T; else the object of the body it moves with, when that one is.
template <class T>
T* StruckThrough(const Collider2D& shape, std::string_view tag) {
  GameObject* own = &shape.gameObject();
  const Rigidbody2D* body = shape.attachedRigidbody();
  GameObject* owner = body != nullptr ? &body->gameObject() : own;
  // The shape's own object goes first, so a tagged part with its own T wins over the body's
  // object; without a body both are the same object.
  for (GameObject* o : {own, owner}) {
    if (!o->CompareTag(tag)) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
bool Listed(const std::vector<Ref<T>>& list, const T* t) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

}  // namespace

void Weapon::Start() {
  fenech = engine().FindWithTag("Player");
  if (GameObject* hero = fenech.get()) {
    animator = hero->GetComponent<Animator>();
    fenechStats = hero->GetComponent<FenechStats>();
    krestSlash_ = FindInChildren(hero, "KrestSlash");
    lineSlash_ = FindInChildren(hero, "LineSlash");
  }
  weaponCollider = GetComponent<CircleCollider2D>();
  if (Animator* a = animator.get()) {
    // Published once: a later change of the fields does not reach the animator from here.
    a->SetFloat("AttackDelay1", attackDelay1);
    a->SetFloat("AttackDelay2", attackDelay2);
  }
  // Room is set aside once and clear keeps it, so a strike with up to eight of each does not make
  // the lists grow.
  currentEnemyStats.reserve(8);
  currentDestroyableObjects.reserve(8);
  struck_.reserve(8);
}

bool Weapon::PerformAttack() {
  // Cleared before the early return, so a strike without a collider leaves no targets from the one
  // before.
  currentEnemyStats.clear();
  currentDestroyableObjects.clear();
  struck_.clear();
  const CircleCollider2D* reach = weaponCollider.get();
  if (reach == nullptr) return false;
  const int n = reach->Overlap(ContactFilter2D{}, inReach_);
  for (int i = 0; i < n; ++i) {
    const Collider2D& shape = *inReach_[static_cast<size_t>(i)];
    // Enemy is tried before breakable, and a shape counts as one of them at most. The effects play
    // once per enemy, because a further shape of the same one is skipped.
    if (BasicStats* enemy = StruckThrough<BasicStats>(shape, "Enemy")) {
      if (Listed(currentEnemyStats, enemy)) continue;
      currentEnemyStats.emplace_back(enemy);
      PlayEffect(krestSlash_.get());
      PlayEffect(lineSlash_.get());
    } else if (DestoyedObject* breakable = StruckThrough<DestoyedObject>(shape, "Destroyable")) {
      if (Listed(currentDestroyableObjects, breakable) || Listed(struck_, breakable)) continue;
      Strike(*breakable);
    }
  }

  const FenechStats* hero = fenechStats.get();
  Random& random = engine().random();
  for (const Ref<BasicStats>& listed : currentEnemyStats) {
    BasicStats* enemy = listed.get();
    if (enemy == nullptr || hero == nullptr) continue;
    // Each enemy gets a roll of its own, used for both the dealt and the shown damage.
    const auto j = static_cast<float>(random.Range(-1, 2));
    enemy->TakeDamage(hero->FenechAttackDamageToAply() + j, hero->FenechAttackDamageToShow() + j, true);
  }
  for (const Ref<DestoyedObject>& listed : currentDestroyableObjects) {
    if (DestoyedObject* breakable = listed.get()) breakable->BreakIt();
  }
  // Broken things do not count: a strike that reaches only breakables gives false.
  return !currentEnemyStats.empty();
}

void Weapon::Strike(DestoyedObject& breakable) {
  if (breakable.Multiple) {
    PlayEffect(&breakable.gameObject());
    // With a count of 2 the first strike leaves 1, the second leaves 0, and the third finds none
    // left and goes on to list the object for breaking.
    if (breakable.count > 0) {
      PlayEffect(krestSlash_.get());
      --breakable.count;
      if (auto* clip = breakable.GetComponent<Animation>()) clip->Play();
      if (auto* sound = breakable.GetComponent<AudioSource>()) sound->Play();
      struck_.emplace_back(&breakable);
      return;
    }
  }
  currentDestroyableObjects.emplace_back(&breakable);
  PlayEffect(krestSlash_.get());
}

void Weapon::PlayEffect(GameObject* effect) {
  if (auto* particles = effect != nullptr ? effect->GetComponent<ParticleSystem>() : nullptr)
    particles->Play();
}

namespace {

const bool kRegistered = RegisterComponent<Weapon>("Weapon", [](auto& t) {
  t.Field("animator", &Weapon::animator);
  t.Field("fenechStats", &Weapon::fenechStats);
  t.Field("currentEnemyStats", &Weapon::currentEnemyStats);
  t.Field("currentDestroyableObjects", &Weapon::currentDestroyableObjects);
  t.Field("weaponCollider", &Weapon::weaponCollider);
  t.Field("fenech", &Weapon::fenech);
  t.Field("attackDelay1", &Weapon::attackDelay1);
  t.Field("attackDelay2", &Weapon::attackDelay2);
  t.Operation("PerformAttack", &Weapon::PerformAttack);
  // The hero's animator, on the object above: declared for the record.
  for (const char* name : {"AttackDelay1", "AttackDelay2"})
    t.WritesParameter(name, AnimatorParameterType::Float);
});

}  // namespace
}  // namespace fennec
