#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/reflection/value_type.h"

namespace fennec {

// The ValueType of a content file that level data names by its name alone ("Hero" for
// content/animators/Hero.json). The file is read when the level data is read, so that
// its problems are reported with the scene's. Asset provides:
//   std::string name;                      // empty: none
//   static constexpr const char* kDescription;
//   static bool Load(Engine&, const std::string& name, Asset& out, ReadContext& ctx);
// Load fills `out` and returns true, or reports to ctx and returns false (the field
// then keeps its value).
template <class Asset>
class NamedAssetType final : public ValueType {
 public:
  std::string_view name() const override { return Asset::kDescription; }
  bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override {
    auto& asset = *static_cast<Asset*>(dst);
    if (in.is_null()) {
      asset = Asset{};
      return true;
    }
    if (!in.is_string() || in.get_ref<const std::string&>().empty()) {
      ctx.Error(std::string("expected the name of ") + Asset::kDescription + ", got " + in.dump());
      return false;
    }
    Engine* engine = Engine::current();
    if (engine == nullptr) {
      ctx.Error("no engine to read content from");
      return false;
    }
    Asset loaded;
    if (!Asset::Load(*engine, in.get<std::string>(), loaded, ctx)) return false;
    asset = std::move(loaded);
    return true;
  }
  void Write(const void* src, nlohmann::json& out) const override {
    const auto& asset = *static_cast<const Asset*>(src);
    out = asset.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(asset.name);
  }
  void Copy(void* dst, const void* src, const CopyContext&) const override {
    *static_cast<Asset*>(dst) = *static_cast<const Asset*>(src);
  }
};

}  // namespace fennec
