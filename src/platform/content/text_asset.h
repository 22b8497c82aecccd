#pragma once

#include <string>

namespace fennec {

// A text file of the content, named in level data as "folder/Name" (for example
// "dialogs/DialogsEng" for content/dialogs/DialogsEng.txt). The text is read when
// the level data is read.
struct TextAsset {
  std::string name;
  std::string text;
  bool operator==(const TextAsset&) const = default;
};

}  // namespace fennec
