/*
 * Works out how long a WAV file plays by walking its chunks, without reading the samples.
 * AudioClip::Load finds the file by name, asks WavLength for the seconds and fills the clip only
 * when both succeed.
 */
#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <fstream>

#include "platform/content/named_asset_type.h"

namespace fennec {
namespace {

// WAV numbers are little-endian; building them from bytes gives the same value on any host.
uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

std::optional<float> WavLength(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::error_code ec;
  const auto fileSize = std::filesystem::file_size(file, ec);
  unsigned char riff[12];
  if (ec || !in.read(reinterpret_cast<char*>(riff), sizeof riff) ||
      std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE") {
    error = "not a WAV file (no RIFF/WAVE header)";
    return std::nullopt;
  }
  uint32_t byteRate = 0;
  std::optional<uint64_t> dataSize;
  // Position in the file of the next unread byte; after a chunk header it is where that chunk's
  // body starts.
  uint64_t offset = sizeof riff;
  unsigned char chunk[8];
  while (!dataSize && in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
    offset += sizeof chunk;
    const std::string_view id(reinterpret_cast<char*>(chunk), 4);
    const uint64_t size = Le32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      // Leaving here with no byte rate ends in the "fmt " error below.
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) break;
      byteRate = Le32(fmt + 8);
      // The body may be longer than the 16 bytes read. Chunks are padded to an even size, so one
      // of 5 bytes takes up 6.
      in.seekg(static_cast<std::streamoff>(offset + size + (size & 1)));
    } else if (id == "data") {
      // A header written before the recording ended may claim more than the file holds.
      dataSize = std::min<uint64_t>(size, fileSize > offset ? fileSize - offset : 0);
    } else {
      in.seekg(static_cast<std::streamoff>(offset + size + (size & 1)));
    }
    offset += size + (size & 1);
  }
  // The zero check also protects the division below.
  if (byteRate == 0 || !dataSize) {
    error = byteRate == 0 ? "no usable \"fmt \" chunk before the sound data" : "no \"data\" chunk";
    return std::nullopt;
  }
  // For example, 441000 bytes at 176400 bytes per second last 2.5 seconds.
  return static_cast<float>(static_cast<double>(*dataSize) / byteRate);
}

bool AudioClip::Load(Engine& engine, const std::string& name, AudioClip& out, ReadContext& ctx) {
  const auto file = engine.content().Find("audio", name, ".wav");
  if (!file) {
    ctx.Error("no sound '" + name + "' in content/audio (a .wav file)");
    return false;
  }
  std::string error;
  const auto length = WavLength(*file, error);
  if (!length) {
    ctx.problems.push_back({file->string(), error});
    return false;
  }
  out = {name, *length};
  return true;
}

const ValueType& ValueTypeFor<AudioClip>::Get() {
  static const NamedAssetType<AudioClip> type;
  return type;
}

}  // namespace fennec
