#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/reflection/value_type.h"

namespace fennec {

class Engine;

// A sound of the content, content/audio/NAME.wav, named in level data by its name.
// Only its length matters to the game (a played clip stops after it); it is read from
// the file's header when the level data is read.
struct AudioClip {
  std::string name;
  float length = 0;  // seconds at pitch 1

  static constexpr const char* kDescription = "a sound of content/audio";
  static bool Load(Engine& engine, const std::string& name, AudioClip& out, ReadContext& ctx);
  bool operator==(const AudioClip&) const = default;
};

// The length in seconds of a WAV file, from its header; nullopt with `error` set when
// the file is not one.
std::optional<float> WavLength(const std::filesystem::path& file, std::string& error);

template <>
struct ValueTypeFor<AudioClip> {
  static const ValueType& Get();
};

}  // namespace fennec
