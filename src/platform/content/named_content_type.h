#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/reflection/value_type.h"
#include "platform/services/file_system.h"
#include "platform/services/json_text.h"

namespace fennec {

// The value type of a description kept in the content as FOLDER/NAME.json and named in
// level data by NAME ("clip": "Intro" for content/videos/Intro.json). The file is read
// when the level data is read, so a missing or broken one is reported with the scene.
// null clears the value. T is a plain struct with a `name` member and
//   static bool FromJson(const nlohmann::json& file, T& out, std::vector<std::string>& problems);
template <class T>
class NamedContentType final : public ValueType {
 public:
  NamedContentType(std::string typeName, std::string folder)
      : typeName_(std::move(typeName)), folder_(std::move(folder)) {}

  std::string_view name() const override { return typeName_; }

  bool Read(void* dst, const nlohmann::json& in, ReadContext& ctx) const override {
    if (in.is_null()) {
      *static_cast<T*>(dst) = T{};
      return true;
    }
    if (!in.is_string() || in.get_ref<const std::string&>().empty()) {
      ctx.Error("expected the name of a file in " + folder_ + "/, got " + in.dump());
      return false;
    }
    const std::string name = in.get<std::string>();
    Engine* engine = Engine::current();
    const auto file = engine != nullptr ? engine->content().Find(folder_, name, ".json") : std::nullopt;
    if (!file) {
      ctx.Error("no " + typeName_ + " '" + name + "' (" + folder_ + "/" + name + ".json)");
      return false;
    }
    std::string error;
    const auto text = ReadFile(*file, &error);
    const std::optional<nlohmann::json> parsed = text ? ParseJsonText(*text, error) : std::nullopt;
    const std::string where = folder_ + "/" + name + ".json: ";
    if (!parsed || !parsed->is_object()) {
      ctx.Error(where + (parsed ? "not a JSON object" : error));
      return false;
    }
    const nlohmann::json& j = *parsed;
    T value;
    value.name = name;
    std::vector<std::string> problems;
    const bool ok = T::FromJson(j, value, problems);
    for (const std::string& p : problems) ctx.Error(where + p);
    if (!ok) return false;
    *static_cast<T*>(dst) = std::move(value);
    return true;
  }

  void Write(const void* src, nlohmann::json& out) const override {
    const std::string& name = static_cast<const T*>(src)->name;
    out = name.empty() ? nlohmann::json(nullptr) : nlohmann::json(name);
  }

  void Copy(void* dst, const void* src, const CopyContext&) const override {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
  }

 private:
  std::string typeName_;
  std::string folder_;
};

}  // namespace fennec
