/*
 * Fills a PrefabManager with generated dialog texts and font names in memory, then adds the text
 * box manager, so that story tests can tell from a shown line its language and number.
 */
#include "story/story_fixture.h"

namespace fennec::test {

DialogFiles::DialogFiles(TestEngine& engine, int lines) {
  GameObject& holder = engine->CreateObject("Prefabs");
  prefabs = &holder.AddComponent<PrefabManager>();
  // A pointer to member lets one loop fill a field per language.
  struct File {
    TextAsset PrefabManager::*field;
    const char* code;
  };
  const File files[] = {{&PrefabManager::DialogsEng, "Eng"}, {&PrefabManager::DialogsRus, "Rus"},
                        {&PrefabManager::DialogsGer, "Ger"}, {&PrefabManager::DialogsAra, "Ara"},
                        {&PrefabManager::DialogsFra, "Fra"}, {&PrefabManager::DialogsEsp, "Esp"},
                        {&PrefabManager::DialogsIta, "Ita"}, {&PrefabManager::DialogsJap, "Jap"},
                        {&PrefabManager::DialogsKor, "Kor"}, {&PrefabManager::DialogsPort, "Port"},
                        {&PrefabManager::DialogsPol, "Pol"}};
  for (const File& f : files) {
    std::string text;
    // The newline goes before each line but the first, so two lines give "Eng 0\nEng 1" with no
    // empty line at the end.
    for (int i = 0; i < lines; ++i) text += std::string(i > 0 ? "\n" : "") + f.code + " " + std::to_string(i);
    prefabs->*f.field = {std::string("dialogs/Dialogs") + f.code, text};
  }
  prefabs->Hobo = "Hobo";
  prefabs->HoboCyr = "HoboCyr";
  prefabs->Sans = "Sans";
  box = &engine->CreateObject("TextBox").AddComponent<TextBoxManager>();
}

}  // namespace fennec::test
