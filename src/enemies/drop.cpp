/*
 * Measures the object once at start to get a spill box, then turns each successful chance into
 * items placed at random inside it. Amounts go through DropKind, which splits them into balls for
 * Spawn; time bonuses go straight to SpawnTimer. Chances and positions draw from the engine's one
 * random generator, so the order of calls shapes the result for a given seed.
 */
#include "enemies/drop.h"

#include <algorithm>
#include <cmath>

#include "enemies/dropped_item.h"
#include "platform/core/engine.h"
#include "platform/physics/capsule_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "shared/messages.h"
#include "shared/prefab_manager.h"

namespace fennec {
namespace {

// The largest renderer bounds among `object` and its descendants, without a list.
void LargestBounds(const GameObject& object, float& width, float& height) {
  // Width and height grow independently, so a 4 by 1 renderer and a 1 by 3 one give 4 by 3. The
  // caller must pass both in as 0.
  for (size_t i = 0; i < object.componentCount(); ++i) {
    if (const auto* r = dynamic_cast<const Renderer*>(&object.component(i))) {
      const Rect b = r->bounds();
      width = std::max(width, b.width);
      height = std::max(height, b.height);
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i) LargestBounds(object.child(i), width, height);
}

// Sizes of 0 or 12 become 3, while 10 is still accepted. NaN passes both comparisons, hence the
// isfinite test.
float Usable(float size) {
  return size <= 0 || size > Drop::kLargestSize || !std::isfinite(size) ? Drop::kDefaultSize : size;
}

}  // namespace

void Drop::Start() {
  float w = 0, h = 0;
  LargestBounds(gameObject(), w, h);
  width = Usable(w);
  height = Usable(h);
}

// Uses up one draw even for a chance of 0. With a chance of 25, a draw of 24 succeeds and 25
// fails.
bool Drop::Drawn(int32_t probability) { return engine().random().Range(0, 100) < probability; }

void Drop::DropItems() {
  PrefabManager* prefabs = PrefabManager::Instance();
  if (prefabs == nullptr) return;
  // Every chance is drawn, in this order, whether or not its kind has a template, so
  // that one seed gives the same loot whatever the scene registers.
  if (Drawn(HealthProbability))
    DropKind(HealthValue, HEALTH_PER_BALL, DroppedItemType::Health, prefabs->HealthItem.get());
  if (Drawn(MaxHealthProbability))
    DropKind(MaxHealthValue, MAX_HEALTH_PER_BALL, DroppedItemType::MaxHealth, prefabs->MaxHPItem.get());
  if (Drawn(EnergyProbability))
    DropKind(EnergyValue, ENERGY_PER_BALL, DroppedItemType::Energy, prefabs->EnergyItem.get());
  if (Drawn(MaxEnergyProbability))
    DropKind(MaxEnergyValue, MAX_ENERGY_PER_BALL, DroppedItemType::MaxEnergy, prefabs->MaxMPItem.get());
  if (Drawn(ExperienceProbability))
    DropKind(ExperienceValue, EXPERIENCE_PER_BALL, DroppedItemType::Experience,
             prefabs->ExperienceItem.get());
  // Drawn stands first in the condition, so the draw happens whatever the value test says.
  if (Drawn(TimerProbability) && TimerValue > 0) SpawnTimer(prefabs->TimerItem.get());
  if (Drawn(Timer2Probability) && Timer2Value > 0) SpawnTimer(prefabs->TimerItem2.get());
  if (Drawn(Timer3Probability) && Timer3Value > 0) SpawnTimer(prefabs->TimerItem3.get());
}

void Drop::DropKind(float value, float perBall, DroppedItemType type, GameObject* templ) {
  // Written as a negation so that NaN is refused along with zero and negative amounts.
  if (!(value > 0) || !std::isfinite(value) || templ == nullptr) return;
  // A health value of 70 at 30 per ball gives whole 2 and rest 10: two full balls and one of 10.
  const float whole = std::floor(value / perBall);
  const float rest = value - whole * perBall;
  const float balls = whole + (rest > 0 ? 1 : 0);
  // Experience of 3000 at 50 per ball would need 60 balls; instead 49 carry 2450 and the last
  // carries 550, so the total is kept. Comparing as float also means the cast below sees no count
  // above kMostBalls.
  if (balls > kMostBalls) {
    for (int i = 0; i < kMostBalls - 1; ++i) Spawn(templ, type, perBall, MAX_BALL_SCALE);
    Spawn(templ, type, value - static_cast<float>(kMostBalls - 1) * perBall, MAX_BALL_SCALE);
    return;
  }
  for (int i = 0; i < static_cast<int>(whole); ++i) Spawn(templ, type, perBall, MAX_BALL_SCALE);
  // The last ball shrinks with its share: 20 of 30 gives a scale of 1.33, while 10 of 30 would
  // give 0.67 and is raised to 1.
  if (rest > 0) Spawn(templ, type, rest, std::max(MAX_BALL_SCALE * rest / perBall, MIN_BALL_SCALE));
}

void Drop::Spawn(GameObject* templ, DroppedItemType type, float value, float scale) {
  Random& random = engine().random();
  // The box is centred on the object sideways and rises from its position: at 3 by 3, x runs from
  // -1.5 to 1.5 and y from 0 to 3.
  deltaX = random.Range(-width / 2, width / 2);
  deltaY = random.Range(0.0f, height);
  const Vector3 at = transform().position() + Vector3{deltaX, deltaY, kDepth};
  GameObject& ball = engine().Instantiate(*templ, at, Quaternion::Identity());
  // The ball templates carry their DroppedItem, so that a spilled ball goes back to
  // its pool; one without gets it here.
  auto* item = ball.GetComponent<DroppedItem>();
  if (item == nullptr) item = &ball.AddComponent<DroppedItem>();
  item->ItemType = type;
  item->Value = value;
  // Balls that raise a maximum keep their template's scale.
  if (type != DroppedItemType::MaxHealth && type != DroppedItemType::MaxEnergy)
    ball.transform().SetLocalScale({scale, scale, scale});
}

// Scattered as in Spawn, but type, value and scale are left as the template has them.
void Drop::SpawnTimer(GameObject* templ) {
  if (templ == nullptr) return;
  Random& random = engine().random();
  deltaX = random.Range(-width / 2, width / 2);
  deltaY = random.Range(0.0f, height);
  const Vector3 at = transform().position() + Vector3{deltaX, deltaY, kDepth};
  GameObject& item = engine().Instantiate(*templ, at, Quaternion::Identity());
  if (!enableRigidBody) return;
  auto* body = item.GetComponent<Rigidbody2D>();
  if (body == nullptr) body = &item.AddComponent<Rigidbody2D>();
  // Replaces whatever constraints the body had, leaving it free to move but not to turn.
  body->constraints = RigidbodyConstraints2D::kFreezeRotation;
  if (auto* capsule = item.GetComponent<CapsuleCollider2D>()) capsule->SetEnabled(true);
}

namespace {

const bool kRegistered = RegisterComponent<Drop>("Drop", [](auto& t) {
  using D = Drop;
  t.Field("height", &D::height);
  t.Field("width", &D::width);
  t.Field("deltaY", &D::deltaY);
  t.Field("deltaX", &D::deltaX);
  t.Field("HealthValue", &D::HealthValue);
  t.Field("MaxHealthValue", &D::MaxHealthValue);
  t.Field("EnergyValue", &D::EnergyValue);
  t.Field("MaxEnergyValue", &D::MaxEnergyValue);
  t.Field("ExperienceValue", &D::ExperienceValue);
  t.Field("enableRigidBody", &D::enableRigidBody);
  t.Field("HealthProbability", &D::HealthProbability);
  t.Field("MaxHealthProbability", &D::MaxHealthProbability);
  t.Field("EnergyProbability", &D::EnergyProbability);
  t.Field("MaxEnergyProbability", &D::MaxEnergyProbability);
  t.Field("ExperienceProbability", &D::ExperienceProbability);
  // Only the chances of the time bonuses are exposed; their values are constants of the class.
  t.Field("TimerProbability", &D::TimerProbability);
  t.Field("Timer2Probability", &D::Timer2Probability);
  t.Field("Timer3Probability", &D::Timer3Probability);
  t.Operation(messages::kDropItems, &D::DropItems);
});

}  // namespace
}  // namespace fennec
