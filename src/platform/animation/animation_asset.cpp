/*
 * Connects component fields that name animation data to the data itself, and gives its loaders a
 * common way to read a JSON file. Load asks the engine's AnimationSystem for the shared data and
 * fills the field only on success. Failures are reported through the ReadContext rather than
 * thrown by this code.
 */
#include "platform/animation/animation_asset.h"

#include <nlohmann/json.hpp>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/skeleton_data.h"
#include "platform/content/named_asset_type.h"
#include "platform/services/file_system.h"
#include "platform/services/json_text.h"

namespace fennec {

template <class Data>
bool AnimationAsset<Data>::Load(Engine& engine, const std::string& name, AnimationAsset& out,
                                ReadContext& ctx) {
  auto* system = engine.system<AnimationSystem>();
  auto data = system != nullptr ? system->Get<Data>(name, ctx.problems) : nullptr;
  // An engine without an AnimationSystem ends here too, just like a name that yields no data.
  if (data == nullptr) {
    using Kind = AnimationAssetKind<Data>;
    ctx.Error(std::string("no usable ") + Kind::kNoun + " '" + name + "' in content/" + Kind::kFolder);
    return false;
  }
  out = {name, std::move(data)};
  return true;
}

template <class Data>
const ValueType& ValueTypeFor<AnimationAsset<Data>>::Get() {
  static const NamedAssetType<AnimationAsset<Data>> type;
  return type;
}

// The template bodies are visible only here, so each kind of data needs its instantiations in this
// list to link.
template struct AnimationAsset<AnimatorController>;
template struct AnimationAsset<SkeletonData>;
template struct ValueTypeFor<AnimationAsset<AnimatorController>>;
template struct ValueTypeFor<AnimationAsset<SkeletonData>>;

std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, ReadContext& ctx) {
  ctx.file = file.string();
  std::string error;
  const auto text = ReadFile(file, &error);
  if (!text) {
    ctx.Error("cannot be read: " + error);
    return std::nullopt;
  }
  std::optional<nlohmann::json> doc = ParseJsonText(*text, error);
  if (!doc || !doc->is_object()) {
    // Valid JSON such as [1] gets the first message; text that does not parse gets the parser's
    // own.
    ctx.Error(doc ? "not a JSON object" : error);
    return std::nullopt;
  }
  return doc;
}

}  // namespace fennec
