#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/engine.h"

namespace fennec::test {

// A fresh temporary folder, removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An engine for one test: its own empty data directory, and the project's content
// unless a test gives another folder. `now`, when given, is the local date and time
// the engine starts at.
class TestEngine {
 public:
  explicit TestEngine(std::filesystem::path contentDir = DefaultContentDirectory(), uint64_t seed = 1,
                      std::optional<DateTime> now = std::nullopt);
  Engine& operator*() { return engine_; }
  Engine* operator->() { return &engine_; }
  Engine& get() { return engine_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }

  // Runs `frames` frames of `dt` seconds each.
  void Run(int frames, double dt = 1.0 / 60.0);

 private:
  TempDir data_;
  Engine engine_;
};

// Writes `text` to `dir/relative`, creating folders.
void WriteText(const std::filesystem::path& dir, const std::string& relative, const std::string& text);

}  // namespace fennec::test
