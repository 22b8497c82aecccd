#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/value_type.h"

namespace fennec {

// What content/project.json says about drawing, under "rendering"; every default is here.
//
//   "rendering": {
//     "sortingLayers": ["Background", "Default", "Forground"],
//     "fonts": { "Hobo": "DejaVuSans-Bold.ttf", "Sans": "DejaVuSans.ttf" },
//     "defaultFont": "Sans" }
struct RenderSettings {
  struct Font {
    std::string name;  // as Text.font names it
    std::string file;  // a font file name, looked for in content/fonts/, then the system's font folders
  };

  // Back to front.
  std::vector<std::string> sortingLayers{"Default"};
  std::vector<Font> fonts;
  // The font of texts that name none, or one that is not listed.
  std::string defaultFont = "Sans";
  // The file drawn for the default font when no entry gives it one; fonts-dejavu-core has it.
  static constexpr std::string_view kFallbackFontFile = "DejaVuSans.ttf";

  // Reads the "rendering" object of `projectFile`. A missing file or section gives the
  // defaults; each bad entry is reported to `problems` and left out.
  static RenderSettings Read(const std::filesystem::path& projectFile,
                             std::vector<ReadContext::Problem>& problems);

  // The position of a renderer's sorting layer, back to front; a name not listed counts
  // as "Default" (or the first layer when "Default" is not listed either).
  int SortingLayerIndex(std::string_view name) const;
  // The file of font `name`, or of the default font when `name` is empty or unlisted.
  std::string_view FontFile(std::string_view name) const;
};

}  // namespace fennec
