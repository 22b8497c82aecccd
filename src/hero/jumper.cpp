/*
 * Drives a pad that reacts to the hero standing on it and throws a stone that lands on it. Each
 * physics step a line cast above the picture sets the animator's flag for the hero. A stone
 * entering the trigger starts a timed sequence that freezes the hero, lends the camera to the
 * stone, plays its flight and then gives both back. StoneFly marks that sequence as running: it
 * suspends the line cast, refuses further stones and tells OnDisable whether there is anything to
 * undo.
 */
#include "hero/jumper.h"

#include "camera/camera_2d_follow.h"
#include "hero/fenech_character_controller.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/renderer.h"
#include "shared/find_in_children.h"

namespace fennec {
namespace {

// The line that looks for the hero, above the top of the pad's picture: from 1 m left of
// its centre to 0.6 m right of it, 0.15 m up.
constexpr float kLookLeft = 1;
constexpr float kLookRight = 0.6f;
constexpr float kLookAbove = 0.15f;

Camera2DFollow* FollowerOf(GameObject* camera) {
  return camera != nullptr ? camera->GetComponent<Camera2DFollow>() : nullptr;
}

}  // namespace

void Jumper::Start() {
  mainCamera = engine().Find("MainCamera");
  Player = engine().FindWithTag("Player");
}

void Jumper::PlayPushAnimation() {
  if (auto* animator = GetComponent<Animator>()) animator->Play("JumperPush");
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
}

void Jumper::SetPlayerOn(bool on) {
  if (auto* animator = GetComponent<Animator>()) animator->SetBool(kPlayerOn, on);
}

void Jumper::SetHeroFrozen(bool frozen) {
  if (GameObject* hero = Player.get()) {
    if (auto* controller = hero->GetComponent<FenechCharacterController>()) controller->SetFreezed(frozen);
  }
}

void Jumper::FixedUpdate() {
  // During a throw the flag is set by the throw itself; the look for the hero would overwrite it
  // on the next step.
  if (StoneFly) return;
  auto* picture = GetComponent<Renderer>();
  auto* physics = engine().system<PhysicsWorld>();
  if (picture == nullptr || physics == nullptr) return;
  const Rect box = picture->bounds();
  // With the picture centred on x = 10 and its top at y = 2, the line runs from 9 to 10.6 at
  // height 2.15.
  const float x = box.center().x, y = box.yMax() + kLookAbove;
  const int n = physics->LinecastAll({x - kLookLeft, y}, {x + kLookRight, y}, {}, hits_);
  bool heroOn = false;
  for (int i = 0; i < n && !heroOn; ++i)
    heroOn = hits_[static_cast<size_t>(i)].collider->gameObject().CompareTag("Player");
  SetPlayerOn(heroOn);
}

void Jumper::OnTriggerEnter2D(Collider2D& other) {
  if (StoneFly || !other.gameObject().CompareTag("ButtonStone") || other.shapeType() != ColliderShape2D::Box)
    return;
  SetPlayerOn(true);
  StoneFly = true;
  Stone = &other.gameObject();
  if (Camera2DFollow* follower = FollowerOf(mainCamera.get())) {
    // The old target must be saved before the stone replaces it, as FollowHeroAgain returns to it.
    followedBefore_ = follower->target;
    follower->target = Stone;
  }
  throwing_ = StartSequence(ThrowStone());
}

Sequence Jumper::ThrowStone() {
  SetHeroFrozen(true);
  co_await WaitForSeconds(0.1);
  if (GameObject* stone = Stone.get()) {
    if (auto* body = stone->GetComponent<Rigidbody2D>()) body->velocity = {};
  }
  co_await WaitForSeconds(0.75);
  // Stone is looked up again after each wait because it may be gone by then. The flight starts
  // 0.85 s into the sequence, the camera returns at 2.85 s and the hero is released at 3.85 s.
  if (GameObject* stone = Stone.get()) {
    if (auto* flight = stone->GetComponent<Animation>()) {
      flight->Play();
      SetPlayerOn(false);
      PlayPushAnimation();
    }
  }
  co_await WaitForSeconds(2);
  FollowHeroAgain();
  co_await WaitForSeconds(1);
  StoneFly = false;
  Stone = nullptr;
  throwing_ = {};
  SetHeroFrozen(false);
}

void Jumper::FollowHeroAgain() {
  Camera2DFollow* follower = FollowerOf(mainCamera.get());
  if (follower == nullptr) return;
  GameObject* back = followedBefore_.get();
  // Without a saved target the camera falls back to the hero's "ObjectForCamera" child, then to
  // the hero.
  if (back == nullptr) back = FindInChildren(Player.get(), "ObjectForCamera");
  if (back == nullptr) back = Player.get();
  follower->target = back;
  followedBefore_ = nullptr;
}

void Jumper::OnDisable() {
  if (!StoneFly) return;
  // The sequence is stopped first so that no later step of it runs after the state is reset.
  StopSequence(throwing_);
  throwing_ = {};
  // The camera is handed back only while it still follows this stone, so a target set since then
  // is kept. Stone has to be cleared after this comparison.
  if (Camera2DFollow* follower = FollowerOf(mainCamera.get());
      follower != nullptr && follower->target == Stone)
    FollowHeroAgain();
  StoneFly = false;
  Stone = nullptr;
  SetHeroFrozen(false);
}

namespace {

const bool kRegistered = RegisterComponent<Jumper>("Jumper", [](auto& t) {
  t.Field("jumpForce", &Jumper::jumpForce);
  t.Field("mainCamera", &Jumper::mainCamera);
  t.Field("Player", &Jumper::Player);
  t.Field("Stone", &Jumper::Stone);
  t.Field("StoneFly", &Jumper::StoneFly);
  t.Operation("PlayPushAnimation", &Jumper::PlayPushAnimation);
  t.WritesParameter(std::string(Jumper::kPlayerOn), AnimatorParameterType::Bool);
});

}  // namespace
}  // namespace fennec
