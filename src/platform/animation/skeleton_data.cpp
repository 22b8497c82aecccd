/*
 * Reads the names and lengths of a skeleton's animations from JSON and looks them up by name. The
 * reader gathers problems in its own context while it fills the data, and passes them on at the
 * end, whether or not the file could be parsed.
 */
#include "platform/animation/skeleton_data.h"

#include <nlohmann/json.hpp>

namespace fennec {

using nlohmann::json;

// The result points into the vector, so it is valid only while the data lives and the list is
// unchanged.
const SkeletonData::Animation* SkeletonData::Find(std::string_view animation) const {
  for (const Animation& a : animations) {
    if (a.name == animation) return &a;
  }
  return nullptr;
}

std::shared_ptr<const SkeletonData> ReadSkeletonData(const std::filesystem::path& file, std::string name,
                                                     std::vector<ReadContext::Problem>& problems) {
  ReadContext ctx;
  std::shared_ptr<SkeletonData> data;
  if (const auto parsed = ReadJsonObject(file, ctx)) {
    const json& doc = *parsed;
    data = std::make_shared<SkeletonData>();
    data->name = std::move(name);
    for (const auto& [key, value] : doc.items()) {
      if (key != "animations") ctx.Error("unknown key '" + key + "'");
    }
    // A missing key becomes a null value, which is reported as not being a list and then read as
    // an empty one.
    const json& list = doc.contains("animations") ? doc["animations"] : json();
    if (!list.is_array()) ctx.Error("expected an \"animations\" list");
    for (const json& a : list.is_array() ? list : json::array()) {
      // The order matters: indexing a const object by an absent key is undefined, so contains
      // comes first.
      if (!a.is_object() || !a.contains("name") || !a["name"].is_string() ||
          a["name"].get<std::string>().empty() || !a.contains("duration") || !a["duration"].is_number() ||
          a["duration"].get<float>() < 0) {
        ctx.Error("an animation needs a \"name\" and a \"duration\" of 0 seconds or more, got " + a.dump());
        continue;
      }
      SkeletonData::Animation anim{a["name"].get<std::string>(), a["duration"].get<float>()};
      // The first entry of a name wins.
      if (data->Find(anim.name) != nullptr) {
        ctx.Error("a second animation '" + anim.name + "'");
        continue;
      }
      for (const auto& [key, value] : a.items()) {
        if (key != "name" && key != "duration") ctx.Error(anim.name + ": unknown key '" + key + "'");
      }
      data->animations.push_back(std::move(anim));
    }
  }
  problems.insert(problems.end(), ctx.problems.begin(), ctx.problems.end());
  return data;
}

}  // namespace fennec
