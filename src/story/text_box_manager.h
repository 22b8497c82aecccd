#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/text_asset.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Text;

// The dialog box of a level scene. So far: the dialog file of the current language and
// its lines, and the range of lines a dialog (or a cutscene's subtitles) runs through.
//
// A dialog file holds one speech a line ("Name>Text"; a line without '>' has no
// speaker), lines parted by line feeds and numbered from 0; the eleven languages' files
// share the numbering, so a range means the same speeches in every language.
class TextBoxManager : public Component {
 public:
  TextAsset textFile;                  // the dialog file in use, the current language's after a reload
  Ref<Text> theText;                   // the speech
  Ref<Text> Name;                      // the speaker's name
  std::vector<std::string> textLines;  // the file's lines
  int32_t currentLine = 0;             // the line shown
  int32_t endAtLine = 0;               // the dialog's last line

  // Takes the current language's dialog file and font from the PrefabManager (English
  // and Hobo for a language it does not know) and splits the file into textLines. A
  // scene without a PrefabManager keeps the file its level data gives.
  void ReloadTextFile();

  // Loads the file; without a range of its own (endAtLine 0), the whole file.
  void Awake() override;
};

}  // namespace fennec
