#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fennec {
namespace {

constexpr int kOutputChannels = 2;  // stereo; mono files are spread over both

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const SdlAudioSettings& settings, std::string& error) {
  if (!settings.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, settings.driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts to the card, and the resampler can rely on
  // 16-bit samples.
  if (Mix_OpenAudioDevice(settings.frequency, AUDIO_S16SYS, kOutputChannels, settings.chunkSize, nullptr,
                          0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL_mixer marks a paused channel with the tick it paused at, so a pause in SDL's
  // first millisecond would not hold.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  const int channels = Mix_AllocateChannels(std::max(0, settings.channels));
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(channels));
  Uint16 format = 0;
  int outputs = 0;
  Mix_QuerySpec(&device->frequency_, &format, &outputs);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  for (const auto& e : sounds_) {
    if (e->loaded != nullptr) Mix_FreeChunk(e->loaded);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The last SDL user shuts the rest down too (as the window does).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

const Mix_Chunk* SdlAudioDevice::ChunkOf(Sound sound) const {
  if (sound < 0 || static_cast<size_t>(sound) >= sounds_.size()) return nullptr;
  const Entry& e = *sounds_[static_cast<size_t>(sound)];
  return e.loaded != nullptr ? e.loaded : &e.chunk;
}

AudioDevice::Sound SdlAudioDevice::Load(const std::filesystem::path& file, std::string& error) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (chunk == nullptr) {
    error = Mix_GetError();
    return kNoSound;
  }
  auto entry = std::make_unique<Entry>();
  entry->loaded = chunk;
  sounds_.push_back(std::move(entry));
  return static_cast<Sound>(sounds_.size() - 1);
}

AudioDevice::Sound SdlAudioDevice::Resample(Sound sound, double speed) {
  const Mix_Chunk* from = ChunkOf(sound);
  if (from == nullptr || !(speed > 0)) return kNoSound;
  // The card's format: 16-bit frames of kOutputChannels samples.
  const size_t frames = from->alen / (sizeof(Sint16) * kOutputChannels);
  std::vector<Sint16> in(frames * kOutputChannels);
  std::memcpy(in.data(), from->abuf, in.size() * sizeof(Sint16));
  const auto outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / speed));
  auto entry = std::make_unique<Entry>();
  entry->samples.resize(outFrames * kOutputChannels);
  // Linear interpolation between neighbouring frames: coarse, but the game's pitch
  // changes are small variations of short effects.
  for (size_t i = 0; i < outFrames && frames > 0; ++i) {
    const double at = static_cast<double>(i) * speed;
    const size_t j = std::min(static_cast<size_t>(at), frames - 1);
    const size_t k = std::min(j + 1, frames - 1);
    const double t = at - static_cast<double>(j);
    for (size_t c = 0; c < kOutputChannels; ++c) {
      const double a = in[j * kOutputChannels + c];
      const double b = in[k * kOutputChannels + c];
      entry->samples[i * kOutputChannels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
    }
  }
  entry->chunk.allocated = 0;
  entry->chunk.abuf = reinterpret_cast<Uint8*>(entry->samples.data());
  entry->chunk.alen = static_cast<Uint32>(entry->samples.size() * sizeof(Sint16));
  entry->chunk.volume = MIX_MAX_VOLUME;
  sounds_.push_back(std::move(entry));
  return static_cast<Sound>(sounds_.size() - 1);
}

void SdlAudioDevice::Play(int channel, Sound sound, bool loop) {
  const Mix_Chunk* chunk = ChunkOf(sound);
  if (!ValidChannel(channel) || chunk == nullptr) return;
  // The mixer only reads the chunk; its interface is older than const.
  Mix_PlayChannel(channel, const_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
  Mix_Resume(channel);
}

void SdlAudioDevice::Halt(int channel) {
  if (ValidChannel(channel)) Mix_HaltChannel(channel);
}

void SdlAudioDevice::SetVolume(int channel, float volume) {
  if (!ValidChannel(channel)) return;
  const float v = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Pause(int channel) {
  if (ValidChannel(channel)) Mix_Pause(channel);
}

void SdlAudioDevice::Resume(int channel) {
  if (ValidChannel(channel)) Mix_Resume(channel);
}

bool SdlAudioDevice::playing(int channel) const { return ValidChannel(channel) && Mix_Playing(channel) != 0; }

bool SdlAudioDevice::paused(int channel) const { return ValidChannel(channel) && Mix_Paused(channel) != 0; }

int SdlAudioDevice::volume(int channel) const { return ValidChannel(channel) ? Mix_Volume(channel, -1) : 0; }

double SdlAudioDevice::seconds(Sound sound) const {
  const Mix_Chunk* chunk = ChunkOf(sound);
  if (chunk == nullptr || frequency_ <= 0) return 0;
  return static_cast<double>(chunk->alen) / (sizeof(Sint16) * kOutputChannels) / frequency_;
}

}  // namespace fennec
