#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/reflection/value_type.h"

namespace fennec {

// An audio mixer of the content: content/mixers/NAME.json, named in level data by NAME.
//   {
//     "parameters": { "musicVol": 0, "sfxVol": 0, "musicFade": 0 },
//     "groups":     { "Music": ["musicVol", "musicFade"], "SFX": ["sfxVol"] },
//     "snapshots":  { "VolumeUp": { "musicFade": 0 }, "VolumeDown": { "musicFade": -80 } }
//   }
// Parameters are volumes in decibels with their starting values; a group's volume is
// the product of its parameters' gains; a snapshot gives some parameters new values.
struct AudioMixerDefinition {
  struct Parameter {
    std::string name;
    float decibels = 0;
  };
  struct Group {
    std::string name;
    std::vector<size_t> parameters;  // indices into `parameters`
  };
  struct Snapshot {
    std::string name;
    std::vector<std::pair<size_t, float>> values;  // parameter index, decibels
  };

  std::string name;  // empty: no mixer
  std::vector<Parameter> parameters;
  std::vector<Group> groups;
  std::vector<Snapshot> snapshots;

  std::optional<size_t> ParameterIndex(std::string_view parameter) const;
  const Group* FindGroup(std::string_view group) const;
  const Snapshot* FindSnapshot(std::string_view snapshot) const;

  // Reads the file; names that do not fit are reported and left out.
  static bool FromJson(const nlohmann::json& file, AudioMixerDefinition& out,
                       std::vector<std::string>& problems);
};

template <>
struct ValueTypeFor<AudioMixerDefinition> {
  static const ValueType& Get();
};

}  // namespace fennec
