/*
 * Writes a level as JSON into a temporary folder, loads it through the engine's scene loader and
 * lets a test play it frame by frame. The constructor only stores the JSON pieces, so Begin has to
 * run before any object is looked up. Input goes in either as queued key events or straight into
 * VirtualInput, and the Run calls then advance the game.
 */
#include "hero/hero_level.h"

#include <gtest/gtest.h>

#include <cmath>

#include "persistence/save_game_manager.h"
#include "platform/input/input_event.h"
#include "platform/input/virtual_input.h"

namespace fennec::test {

HeroLevel::HeroLevel(std::string objects, std::string hero)
    : objects_(std::move(objects)), hero_(std::move(hero)) {
  SaveGameManager::ResetForTesting();  // load from this engine's fresh data folder
}

// Runs before the engine and folder members are destroyed, so the next test starts without this
// one's save data.
HeroLevel::~HeroLevel() { SaveGameManager::ResetForTesting(); }

PlayerData& HeroLevel::saved() { return SaveGameManager::Instance().PlayerData; }

// A failed load ends only Begin, not the calling test. Problems met while loading are reported as
// failures too, each with its place in the scene.
void HeroLevel::Begin() {
  std::string scene = R"({ "objects": [
    { "name": "MainCamera", "tag": "MainCamera", "position": [0, 1, -10],
      "components": [ { "type": "Camera" }, { "type": "Camera2DFollow", "target": "Hero/Rig/ObjectForCamera" } ] },
    { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider2D", "size": [40, 1] } ] },
    { "template": "Hero", "position": [0, 0.605, 0], "components": [ )" +
                      hero_ + " ] }" + (objects_.empty() ? "" : ",\n") + objects_ + "\n] }";
  WriteText(dir.path(), "level.json", scene);
  std::vector<ReadContext::Problem> problems;
  ASSERT_TRUE(engine->scenes().LoadSceneFile(dir.path() / "level.json", &problems));
  for (const auto& p : problems) ADD_FAILURE() << p.where << ": " << p.message;
  // The hero starts at y 0.605, slightly above its resting place, and settles during these frames.
  Run(10);
}

// Finds inactive objects as well, so a test can still reach one that was switched off.
GameObject& HeroLevel::Find(const std::string& path) {
  GameObject* o = engine->FindIncludingInactive(path);
  if (o == nullptr) ADD_FAILURE() << "no object " << path;
  return *o;
}

FenechCharacterController& HeroLevel::controller() {
  return *hero().GetComponent<FenechCharacterController>();
}
FenechStats& HeroLevel::stats() { return *hero().GetComponent<FenechStats>(); }
Rigidbody2D& HeroLevel::body() { return *hero().GetComponent<Rigidbody2D>(); }
Animator& HeroLevel::animator() { return *hero().GetComponent<Animator>(); }

void HeroLevel::Queue(int kind, std::string name) {
  InputEvent event;
  // The header declares kind as an int, without including the event type; it is cast back here.
  event.kind = static_cast<InputEvent::Kind>(kind);
  event.name = std::move(name);
  engine->QueueInput(std::move(event));
}

void HeroLevel::Press(KeyCode key) {
  Queue(static_cast<int>(InputEvent::Kind::KeyDown), std::string(KeyName(key)));
}
void HeroLevel::Release(KeyCode key) {
  Queue(static_cast<int>(InputEvent::Kind::KeyUp), std::string(KeyName(key)));
}
void HeroLevel::PressJump() { engine->system<VirtualInput>()->PressButton("Jump"); }
void HeroLevel::ReleaseJump() { engine->system<VirtualInput>()->ReleaseButton("Jump"); }
void HeroLevel::Steer(float horizontal) { engine->system<VirtualInput>()->SetAxis("Horizontal", horizontal); }
void HeroLevel::Hold(const std::string& button, bool held) {
  VirtualInput& input = *engine->system<VirtualInput>();
  if (held)
    input.PressButton(button);
  else
    input.ReleaseButton(button);
}
// Down is -1 on the vertical axis; letting go returns it to 0.
void HeroLevel::Down(bool held) { engine->system<VirtualInput>()->SetAxis("Vertical", held ? -1 : 0); }

// Counts 60 frames to the second and rounds to the nearest: 0.95 s is 57 frames, 0.1 s is 6.
void HeroLevel::RunSeconds(double seconds) { Run(static_cast<int>(std::lround(seconds * 60))); }

// Tests the condition before each frame, so one that already holds returns 0 and runs nothing. The
// last check comes after the final frame, so success there returns the limit itself, 600 by
// default, or ten seconds of play.
int HeroLevel::RunUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return i;
    Run(1);
  }
  return done() ? limit : -1;
}

}  // namespace fennec::test
