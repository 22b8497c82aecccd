#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/reflection/value_type.h"

namespace fennec {

class Engine;
struct AnimatorController;
struct SkeletonData;

// Where each kind of animation data lives in the content.
template <class Data>
struct AnimationAssetKind;
template <>
struct AnimationAssetKind<AnimatorController> {
  static constexpr const char* kFolder = "animators";
  static constexpr const char* kNoun = "animator controller";
  static constexpr const char* kDescription = "an animator controller of content/animators";
};
template <>
struct AnimationAssetKind<SkeletonData> {
  static constexpr const char* kFolder = "skeletons";
  static constexpr const char* kNoun = "skeleton";
  static constexpr const char* kDescription = "a skeleton of content/skeletons";
};

// A field naming animation data of the content by its name: an Animator's
// `controller`, a SkeletonAnimation's `skeletonData`. The data is read once per engine
// (AnimationSystem) and shared, read-only, by every component that names it.
template <class Data>
struct AnimationAsset {
  std::string name;
  std::shared_ptr<const Data> data;  // null: none

  static constexpr const char* kDescription = AnimationAssetKind<Data>::kDescription;
  // Finds content/FOLDER/NAME.json; false, with the problem in ctx, when there is no
  // usable file of that name.
  static bool Load(Engine& engine, const std::string& name, AnimationAsset& out, ReadContext& ctx);
  bool operator==(const AnimationAsset&) const = default;
};

using AnimatorControllerAsset = AnimationAsset<AnimatorController>;
using SkeletonDataAsset = AnimationAsset<SkeletonData>;

template <class Data>
struct ValueTypeFor<AnimationAsset<Data>> {
  static const ValueType& Get();
};

// The JSON object in `file`; nullopt, with the problem in ctx (whose `file` it sets),
// when the file cannot be read or holds no JSON object.
std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, ReadContext& ctx);

}  // namespace fennec
