#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/value_type.h"

namespace fennec {

// One still of a clip: the picture content/art/NAME.png, shown from `from` seconds on.
struct VideoPicture {
  float from = 0;  // seconds into the clip
  std::string picture;
  bool operator==(const VideoPicture&) const = default;
};

// A video of the content: content/videos/NAME.json, named in level data by NAME.
//   { "duration": 42.5, "sound": "IntroSound",
//     "pictures": [ { "from": 0, "picture": "IntroDunes" }, { "from": 6, "picture": "IntroFox" } ] }
// The engine decodes no moving pictures: a clip is the length the cutscene lasts, the
// sound that goes with it, and the stills shown while it plays, each until the next
// one's `from` (in order; the first from 0 on, whatever its `from`).
struct VideoClip {
  std::string name;    // empty: no clip
  float duration = 0;  // seconds
  std::string sound;   // the audio clip that plays with the video; empty: none
  std::vector<VideoPicture> pictures;

  // The still at `seconds` into the clip; empty when it has none.
  std::string_view PictureAt(double seconds) const;

  bool operator==(const VideoClip&) const = default;

  // Reads the file's fields; false (with the reasons) when it is not a usable clip.
  static bool FromJson(const nlohmann::json& file, VideoClip& out, std::vector<std::string>& problems);
};

template <>
struct ValueTypeFor<VideoClip> {
  static const ValueType& Get();
};

}  // namespace fennec
