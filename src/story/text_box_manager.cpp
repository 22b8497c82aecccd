/*
 * Loads the dialog file that fits the current language and cuts it into numbered lines.
 * ReloadTextFile looks the language up in a table, takes the matching file and font from the
 * PrefabManager, sets the font on both text elements and splits the file. Awake does this first,
 * because the end of the range may have to be worked out from the number of lines.
 */
#include "story/text_box_manager.h"

#include <string_view>

#include "platform/core/engine.h"
#include "platform/localization/localization.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/text.h"
#include "shared/prefab_manager.h"

namespace fennec {
namespace {

// Holds pointers to members, so that the table can be constant and is applied to whichever
// PrefabManager is found later.
struct LanguageFiles {
  std::string_view language;
  TextAsset PrefabManager::*file;
  std::string PrefabManager::*font;
};

// Names are compared exactly. The first row doubles as the fallback for an unknown language, so
// English has to stay on top.
constexpr LanguageFiles kLanguages[] = {
    {"English", &PrefabManager::DialogsEng, &PrefabManager::Hobo},
    {"Russian", &PrefabManager::DialogsRus, &PrefabManager::HoboCyr},
    {"German", &PrefabManager::DialogsGer, &PrefabManager::Hobo},
    {"Arabic", &PrefabManager::DialogsAra, &PrefabManager::Hobo},
    {"French", &PrefabManager::DialogsFra, &PrefabManager::Hobo},
    {"Spanish", &PrefabManager::DialogsEsp, &PrefabManager::Hobo},
    {"Italian", &PrefabManager::DialogsIta, &PrefabManager::Hobo},
    {"Japanese", &PrefabManager::DialogsJap, &PrefabManager::Hobo},
    {"Korean", &PrefabManager::DialogsKor, &PrefabManager::Hobo},
    {"Portuguese", &PrefabManager::DialogsPort, &PrefabManager::Hobo},
    {"Polish", &PrefabManager::DialogsPol, &PrefabManager::Sans},
};

const LanguageFiles& FilesFor(std::string_view language) {
  for (const LanguageFiles& l : kLanguages) {
    if (l.language == language) return l;
  }
  return kLanguages[0];
}

// Split at line feeds, as the file's numbering counts them: a carriage return stays at
// its line's end, and a file ending in a line feed has an empty last line.
void SplitLines(const std::string& text, std::vector<std::string>& out) {
  out.clear();
  size_t start = 0;
  for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    out.emplace_back(text, start, nl - start);
    start = nl + 1;
  }
  // What follows the last line feed is added even when empty: "a\nb\n" gives "a", "b" and "", and
  // an empty text gives one empty line.
  out.emplace_back(text, start);
}

}  // namespace

void TextBoxManager::Awake() {
  ReloadTextFile();
  if (endAtLine == 0) endAtLine = static_cast<int32_t>(textLines.size()) - 1;
}

void TextBoxManager::ReloadTextFile() {
  if (const PrefabManager* prefabs = PrefabManager::Instance()) {
    const auto* localization = engine().system<Localization>();
    const LanguageFiles& files =
        FilesFor(localization != nullptr ? localization->currentLanguage() : Localization::kFallbackLanguage);
    textFile = prefabs->*files.file;
    const std::string& font = prefabs->*files.font;
    if (Text* t = theText.get()) t->font = font;
    if (Text* t = Name.get()) t->font = font;
  }
  // An asset without a name counts as no file: textLines then keeps what it held.
  if (!textFile.name.empty()) SplitLines(textFile.text, textLines);
}

namespace {

const bool kRegistered = RegisterComponent<TextBoxManager>("TextBoxManager", [](auto& t) {
  using T = TextBoxManager;
  t.Field("textFile", &T::textFile);
  t.Field("theText", &T::theText);
  t.Field("Name", &T::Name);
  t.Field("textLines", &T::textLines);
  t.Field("currentLine", &T::currentLine);
  t.Field("endAtLine", &T::endAtLine);
  t.Operation("ReloadTextFile", &T::ReloadTextFile);
});

}  // namespace
}  // namespace fennec
