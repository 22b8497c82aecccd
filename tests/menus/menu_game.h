#pragma once

#include <filesystem>
#include <string>

#include "menus/menu_panels.h"
#include "menus/pause.h"
#include "menus/start_options.h"
#include "persistence/level_data.h"
#include "support/test_engine.h"

namespace fennec::test {

// A story level's record.
LevelData Level(int32_t number, bool completed);

// The game from its main menu, on the menus' test content (support/menu_content.h),
// with a fresh save; frames of 1/60 s.
class MenuGame {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  MenuGame();
  ~MenuGame();

  Engine& engine() { return engine_.get(); }
  const std::filesystem::path& dataDir() const { return engine_.dataDir(); }

  void Run(int frames) { engine_.Run(frames, kDt); }
  // Runs until `seconds` of real time have passed.
  void RunFor(double seconds) { Run(static_cast<int>(seconds / kDt + 0.5)); }
  // Runs until `done` holds, for at most `frames`; the frames it took, or -1.
  template <class F>
  int RunUntil(F done, int frames = 3000) {
    for (int f = 0; f <= frames; ++f) {
      if (done()) return f;
      Run(1);
    }
    return -1;
  }
  // Runs two frames: the key goes down in the first and up in the second.
  void Press(const char* key);

  GameObject* Find(const std::string& path) { return engine().FindIncludingInactive(path); }
  MenuPanels& panels() { return *MenuPanels::Current; }
  Pause& pause() { return *Pause::Current; }
  StartOptions& options() { return *StartOptions::Current; }
  float Cover();  // the plain cover's alpha
  std::string SceneName() { return std::string(engine().scenes().activeSceneName()); }
  // Story level 1 loaded from the menu (as the level list would, without the intro)
  // and run until it is being played with the cover clear.
  void EnterLevelOne();

 private:
  // Written before the engine reads it.
  struct Content {
    Content();
    TempDir dir;
  } content_;
  TestEngine engine_;
};

}  // namespace fennec::test
