/*
 * Carries a pickup from the hero's touch to its removal. The trigger only sets canFly; the next
 * Update gives the value once, with its sound, particles and label, and the updates after that fly
 * the item towards its counter while it grows. Start must have run first, as it caches the hero's
 * stats, the counter and the scene's particle objects that the later steps use. Missing scene
 * objects mostly cost just their own effect.
 */
#include "enemies/dropped_item.h"

#include <array>
#include <cmath>

#include "flow/countdown.h"
#include "hero/fenech_stats.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/sequence/sequence.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "shared/find_in_children.h"
#include "shared/messages.h"
#include "shared/number_text.h"
#include "shared/prefab_manager.h"

namespace fennec {
namespace {

// Brings 0 to 255 channels into 0 to 1, opaque: 122 becomes about 0.478.
constexpr Color Rgb(float r, float g, float b) { return {r / 255, g / 255, b / 255, 1}; }
constexpr Color kHealthColour = Rgb(214, 0, 0);
constexpr Color kEnergyColour = Rgb(0, 255, 255);
constexpr Color kMaxEnergyColour = Rgb(20, 122, 223);
constexpr Color kExperienceColour = Rgb(255, 235, 4);
constexpr Color kCrystalColour = Rgb(219, 35, 159);
constexpr Color kTimeColour = Rgb(0, 255, 19);
constexpr Color kBlack = {0, 0, 0, 1};

void PlayParticles(GameObject* object) {
  if (object == nullptr) return;
  if (auto* particles = object->GetComponent<ParticleSystem>()) particles->Play();
}

// The fraction is a share of the remaining gap, not a distance. At 0.25, going from 0 to 8 gives 2
// and then 3.5, so repeated steps slow down near the target.
Vector3 MoveToward(const Vector3& from, const Vector3& to, float fraction) {
  return from + (to - from) * fraction;
}

}  // namespace

void DroppedItem::Start() {
  Random& random = engine().random();
  speed = random.Range(kMinSpeed, kMaxSpeed);
  energyMask = engine().Find("energyMask");
  adventureManager = engine().Find("AdventureManager");
  ExpParticle = engine().Find("ExpParticle");
  HealthParticle = engine().Find("HealthParticle");
  UIObject = engine().Find("MpTextCount");
  // A point one unit above where the item began; Fly keeps drawing the item towards it.
  pos = transform().position() + Vector3{0, 1, 0};
  // Holds the starting scale, not a position; Fly measures growth against its x.
  startPos = transform().localScale();
  if (GameObject* hero = engine().FindWithTag("Player")) {
    player = hero;
    healthEffect = FindInChildren(hero, "healthEffect");
    // Update does nothing while attractedTo is empty, so a hero without this child leaves the
    // pickup ungiven unless the field was set elsewhere.
    if (GameObject* centre = FindInChildren(hero, "CenterPoint")) attractedTo = centre;
    fenechStats = hero->GetComponent<FenechStats>();
    if (GameObject* manager = adventureManager.get()) countdown = manager->GetComponent<Countdown>();
  }
  AudioGet = GetComponent<AudioSource>();
}

void DroppedItem::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // canFly is still false only before the first accepted touch, so the coin's animation and sound
  // do not restart when the hero enters again.
  if (ItemType == DroppedItemType::Coins && !canFly) {
    if (GameObject* coins = FindInChildren(&gameObject(), "Coins")) {
      if (auto* animator = coins->GetComponent<Animator>()) animator->Play("ActivateCoin");
    }
    if (AudioSource* sound = AudioGet.get()) sound->Play();
    PlayParticles(&gameObject());
  }
  if (!alreadyInPlayer) {
    PlayParticles(&gameObject());
    // Physics lets go here, so it does not fight the positions that Fly writes.
    if (auto* body = GetComponent<Rigidbody2D>()) body->simulated = false;
  }
  canFly = true;
}

void DroppedItem::Update() {
  if (!canFly || !attractedTo) return;
  const float dt = time().deltaTime;
  flightTime += dt;
  // Giving takes a frame of its own; the flight starts on the next Update.
  if (!alreadyInPlayer) {
    GiveValue();
    return;
  }
  Fly(dt);
}

// Also callable by name, so the latch is set before anything is given: a second call, from either
// side, pays nothing.
void DroppedItem::GiveValue() {
  if (alreadyInPlayer) return;
  alreadyInPlayer = true;
  if (GameObject* hero = player.get()) {
    if (auto* sound = hero->GetComponent<AudioSource>()) sound->Play();
  }
  // Without stats there is nothing to credit, and the latch stops a retry; the item still flies
  // off.
  if (!fenechStats) return;
  Color colour = kBlack;
  // Has to precede SpawnLabel, which shows the text and colour chosen here.
  Effect(text, colour);
  SpawnLabel(colour);
  // A remembered pickup (a crystal placed in the level) stays taken on the next visit.
  SendMessage(gameObject(), messages::kUsedUp);
}

// What the pickup does to the hero, and the label and colour that say it.
void DroppedItem::Effect(std::string& label, Color& colour) {
  FenechStats& hero = *fenechStats;
  label.clear();
  switch (ItemType) {
    case DroppedItemType::Health:
    case DroppedItemType::MaxHealth:
      if (ItemType == DroppedItemType::Health) {
        hero.health.SetCurrentVal(hero.health.CurrentVal() + Value);
        label = "+" + FloatText(Value) + " hp";
      } else {
        hero.AddMaxHealth(Value, 0);
        label = "+" + FloatText(Value) + " max hp";
      }
      colour = kHealthColour;
      PlayParticles(HealthParticle.get());
      PlayParticles(healthEffect.get());
      break;
    case DroppedItemType::Energy:
      hero.energy.SetCurrentVal(hero.energy.CurrentVal() + Value);
      // Plain energy also turns magic on; a raised maximum does not.
      hero.HasMagic = true;
      label = "+" + FloatText(Value) + " mp";
      colour = kEnergyColour;
      PlayParticles(energyMask.get());
      break;
    case DroppedItemType::MaxEnergy:
      hero.AddMaxEnergy(Value, 0);
      label = "+" + FloatText(Value) + " max mp";
      colour = kMaxEnergyColour;
      PlayParticles(energyMask.get());
      break;
    case DroppedItemType::Experience: {
      // Doubled before both uses, so a Value of 50 with the bonus credits 100 and the label shows
      // the same amount.
      const float given = hero.bonusExp ? Value * 2 : Value;
      hero.GetExperience(given);
      label = "+" + FloatText(given) + " exp";
      colour = kExperienceColour;
      PlayParticles(ExpParticle.get());
      break;
    }
    case DroppedItemType::Coins:
      hero.PickUpCrystals(Value);
      label = "+" + FloatText(Value);
      colour = kCrystalColour;
      break;
    // Bottles and immortality leave the label empty and the colour black.
    case DroppedItemType::HpBottle:
      hero.UpdateHpBottles(Value);
      break;
    case DroppedItemType::MpBottle:
      hero.UpdateMpBottles(Value);
      break;
    case DroppedItemType::Immortality:
      hero.UpdateImmortality(Value);
      break;
    case DroppedItemType::Timer:
    case DroppedItemType::Timer2:
    case DroppedItemType::Timer3:
      // Only an adventure level has a clock to add to. The clock alone adds the time
      // booster's second, so the pickup passes its own value and shows the sum.
      if (Countdown* clock = countdown.get(); clock != nullptr && std::isfinite(Value)) {
        // Rounded to the nearest whole second, with ties going to the even one by default: 2.5
        // gives 2 and 3.5 gives 4. The isfinite test above matters because converting NaN or
        // infinity to an integer is undefined.
        const auto seconds = static_cast<int32_t>(std::nearbyint(Value));
        clock->UpdateTime(seconds);
        label = "+" + std::to_string(clock->TimeAddedFor(seconds));
        colour = kTimeColour;
      }
      break;
  }
}

void DroppedItem::SpawnLabel(const Color& colour) {
  PrefabManager* prefabs = PrefabManager::Instance();
  const GameObject* templ = prefabs != nullptr ? prefabs->DropItemText.get() : nullptr;
  // The value has already been given by now, so a missing template costs only the label.
  if (templ == nullptr) return;
  GameObject& label = engine().Instantiate(*templ, transform().position(), Quaternion::Identity());
  dropItemText = &label;
  if (auto* mesh = label.GetComponentInChildren<TextMesh>()) {
    mesh->text = text;
    mesh->color = colour;
  }
  StartSequence(GrowLabel(&label));
}

// Linear from the label's own scale to 2 over a second; it ends with the pickup.
Sequence DroppedItem::GrowLabel(Ref<GameObject> label) {
  GameObject* shown = label.get();
  if (shown == nullptr) co_return;
  const float from = shown->transform().localScale().x;
  float t = 0;
  while (t < kLabelGrowTime) {
    co_await NextFrame();
    t += time().deltaTime;
    // Fetched again after every wait, since the label may have been destroyed between frames.
    shown = label.get();
    if (shown == nullptr) co_return;
    // Clamped, so a long last frame ends on 2 exactly. From a scale of 1, half the time gives 1.5.
    const float s = from + (2 - from) * std::min(t / kLabelGrowTime, 1.0f);
    shown->transform().SetLocalScale({s, s, s});
  }
}

// The counter is on the screen: its middle, brought into the world through the camera.
bool DroppedItem::CounterPoint(Vector3& at) const {
  const GameObject* counter = UIObject.get();
  if (counter == nullptr) return false;
  const auto* rect = counter->GetComponent<RectTransform>();
  // A counter without a RectTransform is taken as an ordinary scene object, already in world
  // units.
  if (rect == nullptr) {
    at = counter->transform().position();
    return true;
  }
  std::array<Vector3, 4> corners;
  rect->GetWorldCorners(corners);
  // Opposite corners average to the middle: (0, 0) and (4, 2) give (2, 1).
  at = (corners[0] + corners[2]) * 0.5f;
  const auto* canvas = counter->GetComponentInParent<Canvas>();
  // Corners on a world-space canvas are world points already; on other canvases they are screen
  // points and need the camera.
  if (canvas != nullptr && !canvas->worldSpace()) {
    const Camera* camera = Camera::main(engine());
    if (camera == nullptr) return false;
    at = camera->ScreenToWorldPoint(at);
  }
  return true;
}

void DroppedItem::Fly(float dt) {
  Transform& t = transform();
  Vector3 counter;
  // The counter point is filled in only when this is true, so each later use of it must depend on
  // toCounter.
  const bool toCounter = !wantToFly && CounterPoint(counter);
  Vector3 at = t.position();
  // The item keeps its own z, so only x and y close in on the counter.
  if (toCounter) at = MoveToward(at, {counter.x, counter.y, at.z}, speed * 7);
  // The target is a multiple of the current scale, so growth compounds: at a dt of 0.02 each frame
  // multiplies the scale by 1 + 0.04 * (kGrowth - 1).
  const Vector3 scale = MoveToward(t.localScale(), t.localScale() * kGrowth, 2 * dt);
  t.SetLocalScale(scale);
  at = MoveToward(at, pos, 2 * dt);
  t.SetPosition(at);
  const bool arrived =
      toCounter && std::abs(at.x - counter.x) < kNearCounter && std::abs(at.y - counter.y) < kNearCounter;
  // Size alone can end the flight, which matters when there is no counter to reach.
  if ((arrived || scale.x >= kGrowth * startPos.x) && !gameObject().destroyQueued())
    engine().Destroy(&gameObject());
}

namespace {

const bool kRegistered = RegisterComponent<DroppedItem>("DroppedItem", [](auto& t) {
  using D = DroppedItem;
  t.Field("ItemType", &D::ItemType);
  t.Field("Value", &D::Value);
  t.Field("canFly", &D::canFly);
  t.Field("player", &D::player);
  t.Field("attractedTo", &D::attractedTo);
  t.Field("fenechStats", &D::fenechStats);
  t.Field("speed", &D::speed);
  t.Field("flightTime", &D::flightTime);
  t.Field("pos", &D::pos);
  t.Field("startPos", &D::startPos);
  t.Field("dropItemText", &D::dropItemText);
  t.Field("energyMask", &D::energyMask);
  t.Field("ExpParticle", &D::ExpParticle);
  t.Field("HealthParticle", &D::HealthParticle);
  t.Field("alreadyInPlayer", &D::alreadyInPlayer);
  t.Field("healthEffect", &D::healthEffect);
  t.Field("wantToFly", &D::wantToFly);
  t.Field("text", &D::text);
  t.Field("UIObject", &D::UIObject);
  t.Field("countdown", &D::countdown);
  t.Field("AudioGet", &D::AudioGet);
  t.Field("adventureManager", &D::adventureManager);
  t.Operation("GiveValue", &D::GiveValue);
});

}  // namespace
}  // namespace fennec
