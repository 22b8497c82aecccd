#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace fennec {

// The key-value preference store: int, float and string values under string keys,
// kept in "preferences.json" in the persistent data directory. Changes stay in memory
// until Flush (the engine also flushes when it shuts down); each flush replaces the
// file atomically. A file that cannot be read counts as empty, logs one error and is
// kept beside the new one as "preferences.json.unreadable" at the first flush.
class Preferences {
 public:
  Preferences() = default;  // in memory only
  explicit Preferences(std::filesystem::path file);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // A value of another type under the key reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // Writes the store if anything changed; false (and an error logged) on failure.
  bool Flush();

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  const Value* Find(std::string_view key) const;

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool keepUnreadable_ = false;
};

}  // namespace fennec
