#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_asset.h"
#include "platform/reflection/value_type.h"

namespace fennec {

// The animations of one skeleton, read from content/skeletons/NAME.json
// (docs/scene-format.md, "Skeletons"): their names and lengths. Shared, read-only.
struct SkeletonData {
  struct Animation {
    std::string name;
    float duration = 0;  // seconds
  };
  std::string name;
  std::vector<Animation> animations;

  // Null when absent.
  const Animation* Find(std::string_view animation) const;
};

// Reads a skeleton file; problems go to `problems` and broken entries are left out.
// Null only when the file cannot be read or is not a JSON object.
std::shared_ptr<const SkeletonData> ReadSkeletonData(const std::filesystem::path& file, std::string name,
                                                     std::vector<ReadContext::Problem>& problems);

}  // namespace fennec
