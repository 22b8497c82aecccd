#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/reflection/value_type.h"

namespace fennec {

// A video of the content: content/videos/NAME.json, named in level data by NAME.
//   { "duration": 42.5, "sound": "IntroSound" }
// The engine does not decode pictures; a clip is the length the cutscene lasts and the
// sound that goes with it.
struct VideoClip {
  std::string name;    // empty: no clip
  float duration = 0;  // seconds
  std::string sound;   // the audio clip that plays with the video; empty: none

  bool operator==(const VideoClip&) const = default;

  // Reads the file's fields; false (with the reasons) when it is not a usable clip.
  static bool FromJson(const nlohmann::json& file, VideoClip& out, std::vector<std::string>& problems);
};

template <>
struct ValueTypeFor<VideoClip> {
  static const ValueType& Get();
};

}  // namespace fennec
