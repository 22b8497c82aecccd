#include "platform/video/video_clip.h"

#include <cmath>

#include "platform/content/named_content_type.h"

namespace fennec {

bool VideoClip::FromJson(const nlohmann::json& file, VideoClip& out, std::vector<std::string>& problems) {
  bool ok = true;
  for (const auto& [key, value] : file.items()) {
    if (key == "duration") {
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
        problems.push_back("\"duration\" must be a number of seconds, 0 or more");
        ok = false;
      } else {
        out.duration = value.get<float>();
      }
    } else if (key == "sound") {
      if (value.is_string())
        out.sound = value.get<std::string>();
      else
        problems.push_back("\"sound\" must be the name of an audio clip");
    } else {
      problems.push_back("unknown key \"" + key + "\"");
    }
  }
  if (!file.contains("duration")) {
    problems.push_back("\"duration\" is missing");
    ok = false;
  }
  return ok;
}

const ValueType& ValueTypeFor<VideoClip>::Get() {
  static const NamedContentType<VideoClip> type("video clip", "videos");
  return type;
}

}  // namespace fennec
