/*
 * Builds a mixer definition from JSON and looks up its parts by name. FromJson reads the
 * parameters first, because groups and snapshots store indices into that list and not names.
 * Entries that do not fit are reported in `problems` while reading goes on. AudioMixer later uses
 * the same indices for its live values, so the order of the parameters must not change after
 * reading.
 */
#include "platform/audio/audio_mixer_definition.h"

#include <algorithm>
#include <cmath>

#include "platform/content/named_content_type.h"

namespace fennec {
namespace {

bool IsDecibels(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Returns a pointer into the list itself, which holds only while the list is not changed; the
// first match wins.
template <class List>
auto FindNamed(const List& list, std::string_view name) -> decltype(&list.front()) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
  return it != list.end() ? &*it : nullptr;
}

}  // namespace

std::optional<size_t> AudioMixerDefinition::ParameterIndex(std::string_view parameter) const {
  const Parameter* p = FindNamed(parameters, parameter);
  if (p == nullptr) return std::nullopt;
  // The distance from the first element is the index, so the third parameter gives 2.
  return static_cast<size_t>(p - parameters.data());
}

const AudioMixerDefinition::Group* AudioMixerDefinition::FindGroup(std::string_view group) const {
  return FindNamed(groups, group);
}

const AudioMixerDefinition::Snapshot* AudioMixerDefinition::FindSnapshot(std::string_view snapshot) const {
  return FindNamed(snapshots, snapshot);
}

bool AudioMixerDefinition::FromJson(const nlohmann::json& file, AudioMixerDefinition& out,
                                    std::vector<std::string>& problems) {
  for (const auto& [key, value] : file.items()) {
    if (key != "parameters" && key != "groups" && key != "snapshots")
      problems.push_back("unknown key \"" + key + "\"");
  }
  // A section that is absent gives nullptr without a problem, as each one is optional; one of the
  // wrong type is reported.
  auto section = [&](const char* key) -> const nlohmann::json* {
    if (!file.contains(key)) return nullptr;
    if (!file[key].is_object()) {
      problems.push_back(std::string("\"") + key + "\" must be an object");
      return nullptr;
    }
    return &file[key];
  };
  if (const auto* params = section("parameters")) {
    // JSON objects are walked in key order, not file order: "musicVol", "sfxVol" and "musicFade"
    // get the indices 1, 2 and 0.
    for (const auto& [name, value] : params->items()) {
      if (IsDecibels(value))
        out.parameters.push_back({name, value.get<float>()});
      else
        problems.push_back("parameter \"" + name + "\": expected a volume in decibels");
    }
  }
  // Turns a name into its index, or reports where the bad name was used; a value that is not a
  // string is treated as an unknown name.
  auto parameterOf = [&](const std::string& where, const nlohmann::json& named) -> std::optional<size_t> {
    const auto index = named.is_string() ? out.ParameterIndex(named.get<std::string>()) : std::nullopt;
    if (!index) problems.push_back(where + ": no parameter " + named.dump());
    return index;
  };
  if (const auto* groups = section("groups")) {
    for (const auto& [name, list] : groups->items()) {
      Group g{name, {}};
      if (!list.is_array()) {
        problems.push_back("group \"" + name + "\": expected a list of parameter names");
        continue;
      }
      // Unknown names are dropped but the group is kept. If none remain, its gain is 1, the
      // product of nothing.
      for (const auto& p : list) {
        if (const auto index = parameterOf("group \"" + name + "\"", p)) g.parameters.push_back(*index);
      }
      out.groups.push_back(std::move(g));
    }
  }
  if (const auto* snapshots = section("snapshots")) {
    for (const auto& [name, values] : snapshots->items()) {
      Snapshot s{name, {}};
      if (!values.is_object()) {
        problems.push_back("snapshot \"" + name + "\": expected parameter values");
        continue;
      }
      for (const auto& [parameter, value] : values.items()) {
        const auto index = parameterOf("snapshot \"" + name + "\"", parameter);
        // An unknown parameter is already reported, so its value is not checked as well.
        if (!index) continue;
        if (IsDecibels(value))
          s.values.emplace_back(*index, value.get<float>());
        else
          problems.push_back("snapshot \"" + name + "\": \"" + parameter + "\" needs a volume in decibels");
      }
      out.snapshots.push_back(std::move(s));
    }
  }
  // A mixer with parts left out still works; the problems say what is missing.
  return true;
}

const ValueType& ValueTypeFor<AudioMixerDefinition>::Get() {
  static const NamedContentType<AudioMixerDefinition> type("audio mixer", "mixers");
  return type;
}

}  // namespace fennec
