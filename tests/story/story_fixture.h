#pragma once

#include <string>

#include "platform/scene/game_object.h"
#include "shared/prefab_manager.h"
#include "story/text_box_manager.h"
#include "support/test_engine.h"

namespace fennec::test {

// A level's dialog files, one per language, each of `lines` lines
// "<language> <line number>" ("Eng 3", "Rus 3"), and fonts named after themselves, in
// a PrefabManager, with the scene's TextBoxManager.
struct DialogFiles {
  explicit DialogFiles(TestEngine& engine, int lines = 20);
  PrefabManager* prefabs;
  TextBoxManager* box;
};

}  // namespace fennec::test
