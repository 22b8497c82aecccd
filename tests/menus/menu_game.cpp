/*
 * Drives the real main menu scene for tests, from written content files to a running level.
 * Building a MenuGame clears the shared save data, loads the menu and runs one frame, and
 * destroying it clears the saves again. Input is queued and takes effect only as frames run.
 */
#include "menus/menu_game.h"

#include <gtest/gtest.h>

#include "persistence/save_game_manager.h"
#include "platform/input/input_event.h"
#include "platform/ui/image.h"
#include "support/menu_content.h"

namespace fennec::test {

LevelData Level(int32_t number, bool completed) {
  LevelData level;
  level.LevelNumber = number;
  level.IsCompleted = completed;
  return level;
}

MenuGame::Content::Content() { WriteMenuContent(dir.path()); }

MenuGame::MenuGame() : engine_(content_.dir.path()) {
  SaveGameManager::ResetForTesting();
  EXPECT_TRUE(engine().scenes().LoadSceneNow("MainMenu"));
  Run(1);
}

MenuGame::~MenuGame() { SaveGameManager::ResetForTesting(); }

void MenuGame::Press(const char* key) {
  InputEvent down;
  down.kind = InputEvent::Kind::KeyDown;
  down.name = key;
  engine().QueueInput(down);
  // A frame between down and up lets the press be seen before the release.
  Run(1);
  InputEvent up = down;
  up.kind = InputEvent::Kind::KeyUp;
  engine().QueueInput(up);
  Run(1);
}

float MenuGame::Cover() {
  GameObject* plain = Find("UI/Covers/Plain");
  // With no cover found, -1 keeps a wait for 0 from succeeding by mistake.
  return plain != nullptr ? plain->GetComponent<Image>()->color.a : -1;
}

void MenuGame::EnterLevelOne() {
  // A record for level 1: the intro belongs to the very first play only.
  SaveGameManager& saves = SaveGameManager::Instance();
  saves.CurrentLevelNumber = 1;
  if (!saves.GameData.Levels) saves.GameData.Levels.emplace();
  // Records a test has already prepared are kept.
  if (saves.GameData.Levels->empty()) saves.GameData.Levels->push_back(Level(1, false));
  options().LevelButtonClicked(1);
  ASSERT_GE(RunUntil([&] { return SceneName() == "1" && options().inGame && Cover() == 0; }), 0);
}

}  // namespace fennec::test
