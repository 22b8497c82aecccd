/*
 * Keeps typed values in a map and moves them to and from a JSON file. The constructor loads the
 * file once; from then on getters and setters touch only the map. Setters and deletions mark the
 * store dirty, and Flush writes the whole map back only when that mark is set. Loading leaves the
 * mark clear, so an unreadable file stays where it is until something changes.
 */
#include "platform/services/preferences.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/file_system.h"
#include "platform/services/json_text.h"

namespace fennec {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string error;
  auto text = ReadFile(file_, &error);
  std::optional<nlohmann::json> parsed;
  if (text) parsed = ParseJsonText(*text, error);
  if (!parsed || !parsed->is_object()) {
    // A read error already starts with the path, while a parse error needs it put in front. Valid
    // JSON that is not an object leaves no reason to append.
    log::Error("preferences: %s cannot be read, starting with none",
               (text ? file_.string() + (parsed ? "" : ": " + error) : error).c_str());
    keepUnreadable_ = true;
    return;
  }
  // Each entry is {"int": n}, {"float": x} or {"string": "s"}; others are skipped.
  for (const auto& [key, entry] : parsed->items()) {
    // Exactly one member is required, so begin() below is valid and the type is unambiguous.
    if (!entry.is_object() || entry.size() != 1) continue;
    const auto first = entry.begin();
    const std::string& type = first.key();
    const nlohmann::json& v = first.value();
    // The tag decides the stored type: {"float": 3} loads as 3.0f, but {"int": 2.5} matches no
    // branch and is skipped.
    if (type == "int" && v.is_number_integer())
      values_[key] = v.get<int>();
    else if (type == "float" && v.is_number())
      values_[key] = v.get<float>();
    else if (type == "string" && v.is_string())
      values_[key] = v.get<std::string>();
  }
}

const Preferences::Value* Preferences::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? &it->second : nullptr;
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
  // Deleting an absent key leaves the store clean, so it causes no write.
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
}

void Preferences::DeleteAll() {
  values_.clear();
  // Set even when the map was already empty, so the next Flush writes an empty object.
  dirty_ = true;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = Find(key);
  return v != nullptr && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = Find(key);
  return v != nullptr && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = Find(key);
  return v != nullptr && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                                 : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_ = true;
}

bool Preferences::Flush() {
  if (!dirty_ || file_.empty()) return true;
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, v] : values_) {
    if (auto* i = std::get_if<int>(&v))
      j[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&v))
      j[key] = {{"float", *f}};
    else
      j[key] = {{"string", std::get<std::string>(v)}};
  }
  // This must come before the write, which would replace the unreadable file.
  if (keepUnreadable_) {
    std::error_code ec;
    std::filesystem::rename(file_, file_.string() + ".unreadable", ec);
    keepUnreadable_ = false;
  }
  std::string error;
  if (!WriteFileAtomically(file_, j.dump(2) + "\n", &error)) {
    log::Error("preferences: %s", error.c_str());
    return false;
  }
  // Cleared only after success, so a failed flush is tried again by the next call.
  dirty_ = false;
  return true;
}

}  // namespace fennec
