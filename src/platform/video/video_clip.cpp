/*
 * Reads a clip made of a duration, an optional sound and timed stills, and finds the still to show
 * at a given moment. Reading keeps the stills ordered by start time, and the lookup depends on
 * that order. Problems are collected as messages, and only a missing or bad duration makes the
 * clip unusable.
 */
#include "platform/video/video_clip.h"

#include <cmath>

#include "platform/content/named_content_type.h"

namespace fennec {

namespace {

// A bad still is left out (said why); the clip still plays.
void ReadPictures(const nlohmann::json& list, std::vector<VideoPicture>& out,
                  std::vector<std::string>& problems) {
  if (!list.is_array()) {
    problems.push_back("\"pictures\" must be a list of { \"from\": seconds, \"picture\": name }");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& p = list[i];
    const std::string where = "pictures " + std::to_string(i) + ": ";
    if (!p.is_object() || !p.contains("picture") || !p["picture"].is_string() ||
        p["picture"].get_ref<const std::string&>().empty()) {
      problems.push_back(where + "needs \"picture\", the name of a picture of content/art");
      continue;
    }
    // A still without "from" starts at 0, so it is refused below if it follows one that starts
    // later.
    VideoPicture picture{0, p["picture"].get<std::string>()};
    if (p.contains("from")) {
      const nlohmann::json& from = p["from"];
      if (!from.is_number() || !std::isfinite(from.get<double>()) || from.get<double>() < 0) {
        problems.push_back(where + "\"from\" must be a number of seconds, 0 or more");
        continue;
      }
      picture.from = from.get<float>();
    }
    // Compared with the last still that was accepted, not with a rejected one. Equal times pass,
    // and the later entry is then the one shown.
    if (!out.empty() && picture.from < out.back().from) {
      problems.push_back(where + "\"from\" comes before the picture above it");
      continue;
    }
    out.push_back(std::move(picture));
  }
}

}  // namespace

std::string_view VideoClip::PictureAt(double seconds) const {
  std::string_view shown;
  for (const VideoPicture& p : pictures) {
    // The first still is taken whatever its time, so a clip whose stills start at 2 shows that one
    // at 0.5 too. With starts 0, 2 and 5, second 3 stops at the third and gives the second. A clip
    // without stills gives an empty view.
    if (!shown.empty() && p.from > seconds) break;
    shown = p.picture;
  }
  // The view points into the clip's own strings, so it must not outlive them or a change to
  // pictures.
  return shown;
}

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
    } else if (key == "pictures") {
      ReadPictures(value, out.pictures, problems);
    } else {
      // Unknown keys, like a bad sound or still, add a message but leave ok alone.
      problems.push_back("unknown key \"" + key + "\"");
    }
  }
  // Checked after the loop because keys may come in any order.
  if (!file.contains("duration")) {
    problems.push_back("\"duration\" is missing");
    ok = false;
  }
  return ok;
}

const ValueType& ValueTypeFor<VideoClip>::Get() {
  // Built on the first call and shared by later ones.
  static const NamedContentType<VideoClip> type("video clip", "videos");
  return type;
}

}  // namespace fennec
