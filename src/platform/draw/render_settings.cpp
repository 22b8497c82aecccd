/*
 * Reads the drawing settings from the project file and answers lookups of sorting layers and font
 * files. Read starts from the defaults and replaces only what it can use, so one bad entry does
 * not cost the others. A file that is missing, unreadable or not a JSON object gives the defaults
 * and adds nothing to the problems. Both lookups always return an answer, falling back step by
 * step.
 */
#include "platform/draw/render_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/services/file_system.h"
#include "platform/services/json_text.h"

namespace fennec {

using nlohmann::json;

RenderSettings RenderSettings::Read(const std::filesystem::path& projectFile,
                                    std::vector<ReadContext::Problem>& problems) {
  RenderSettings s;
  std::error_code ec;
  if (!std::filesystem::exists(projectFile, ec)) return s;
  const auto text = ReadFile(projectFile);
  if (!text) return s;  // the content's own reading reports an unreadable project file
  std::string error;
  const std::optional<json> parsed = ParseJsonText(*text, error);
  if (!parsed || !parsed->is_object() || !parsed->contains("rendering")) return s;
  const json& j = *parsed;
  // Messages carry on from the word "rendering", so each one starts with ':' or with '.' and a
  // key.
  auto problem = [&](std::string message) {
    problems.push_back({projectFile.string(), "rendering" + std::move(message)});
  };
  const json& r = j["rendering"];
  if (!r.is_object()) {
    problem(": expected an object");
    return s;
  }
  if (r.contains("sortingLayers")) {
    const json& layers = r["sortingLayers"];
    std::vector<std::string> names;
    if (!layers.is_array()) {
      problem(".sortingLayers: expected a list of names");
    } else {
      for (const json& l : layers) {
        if (!l.is_string()) {
          problem(".sortingLayers: a layer name must be a string");
        } else if (std::find(names.begin(), names.end(), l.get<std::string>()) != names.end()) {
          problem(".sortingLayers: '" + l.get<std::string>() + "' is listed twice");
        } else {
          names.push_back(l.get<std::string>());
        }
      }
    }
    // An empty list, or one with no usable name, keeps the built-in "Default", so there is at
    // least one layer. For example, ["A", "A", 3] reports two problems and leaves just "A".
    if (!names.empty()) s.sortingLayers = std::move(names);
  }
  if (r.contains("fonts")) {
    const json& fonts = r["fonts"];
    if (!fonts.is_object()) {
      problem(".fonts: expected an object of font names to files");
    } else {
      for (const auto& [name, file] : fonts.items()) {
        if (file.is_string() && !file.get<std::string>().empty())
          s.fonts.push_back({name, file.get<std::string>()});
        else
          problem(".fonts." + name + ": expected a font file name");
      }
    }
  }
  if (r.contains("defaultFont")) {
    if (r["defaultFont"].is_string())
      s.defaultFont = r["defaultFont"].get<std::string>();
    else
      problem(".defaultFont: expected a font name");
  }
  return s;
}

// With Background, Default, Forground listed, "Forground" gives 2 and an unlisted "Smoke" gives 1,
// the place of "Default".
int RenderSettings::SortingLayerIndex(std::string_view name) const {
  int fallback = 0;
  for (size_t i = 0; i < sortingLayers.size(); ++i) {
    if (sortingLayers[i] == name) return static_cast<int>(i);
    if (sortingLayers[i] == "Default") fallback = static_cast<int>(i);
  }
  return fallback;
}

// Tries the wanted name, then defaultFont, then the built-in file. The view returned may point
// into the fonts list, so it lasts only while that list is unchanged.
std::string_view RenderSettings::FontFile(std::string_view name) const {
  const std::string_view wanted = name.empty() ? std::string_view(defaultFont) : name;
  for (const Font& f : fonts) {
    if (f.name == wanted) return f.file;
  }
  for (const Font& f : fonts) {
    if (f.name == defaultFont) return f.file;
  }
  return kFallbackFontFile;
}

}  // namespace fennec
