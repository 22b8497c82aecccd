#pragma once

#include <functional>
#include <string>

#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "persistence/player_data.h"
#include "platform/animation/animator.h"
#include "platform/input/key_code.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/test_engine.h"

namespace fennec::test {

// A level of the game's own template hero on flat ground, loaded from scene data the
// test writes: ground on the layer "Ground" with its top at y 0 from x -20 to 20, the
// hero standing at x 0, a "MainCamera" with its follower. `objects` adds scene objects
// (JSON object descriptions, comma-separated); `hero` adds the hero's component
// overrides. The save data is fresh; set it through saved() before Begin().
class HeroLevel {
 public:
  explicit HeroLevel(std::string objects = "", std::string hero = "");
  ~HeroLevel();

  PlayerData& saved();
  // Loads the scene and runs frames until the hero stands.
  void Begin();

  Engine& e() { return *engine; }
  GameObject& Find(const std::string& path);
  GameObject& hero() { return Find("Hero"); }
  FenechCharacterController& controller();
  FenechStats& stats();
  Rigidbody2D& body();
  Animator& animator();
  Vector2 position() { return body().position(); }

  // Keys and the named inputs, as a player gives them (they count from the next frame).
  void Press(KeyCode key);
  void Release(KeyCode key);
  void PressJump();
  void ReleaseJump();
  void Steer(float horizontal);
  // A named button of the on-screen controls ("Attack", "Fire3"), held or let go.
  void Hold(const std::string& button, bool held);
  void Down(bool held);

  void Run(int frames) { engine.Run(frames); }
  void RunSeconds(double seconds);
  // Runs frame by frame until `done` holds; the frames it took, or -1 after `limit`.
  int RunUntil(const std::function<bool()>& done, int limit = 600);

  TempDir dir;
  TestEngine engine;

 private:
  void Queue(int kind, std::string name);
  std::string objects_, hero_;
};

}  // namespace fennec::test
