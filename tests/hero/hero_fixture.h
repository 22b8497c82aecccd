#pragma once

#include <string>

#include "hero/fenech_character_controller.h"
#include "hero/fenech_stats.h"
#include "persistence/save_game_manager.h"
#include "platform/animation/animator.h"
#include "support/test_engine.h"

namespace fennec::test {

// The hero in a scene of its own, with fresh save data: set PlayerData (through
// saved()) before the first frame, when FenechStats starts and copies it.
struct HeroScene {
  HeroScene();
  ~HeroScene();

  PlayerData& saved() { return SaveGameManager::Instance().PlayerData; }
  // Runs frames until the hero has started.
  void Begin() { engine.Run(1); }
  // The pop-up numbers spawned so far, as their texts.
  std::vector<std::string> PopUps(const std::string& name);
  // A story record for the current level with this many completions.
  void CompletedBefore(int times);

  TestEngine engine;
  GameObject& hero;
  Animator& animator;
  FenechStats& stats;
  FenechCharacterController& controller;
};

}  // namespace fennec::test
