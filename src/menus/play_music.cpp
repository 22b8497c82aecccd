/*
 * Picks the clip for the one music source and starts it together with a fade in. The background
 * and boss paths share an order: set the clip, move the mixer to volumeUp over resetTime, then
 * play. FadeDown is separate, so a caller who wants a soft change fades out and waits before
 * choosing the next track.
 */
#include "menus/play_music.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {

void PlayMusic::PlayBackgroundMusic() { PlaySelectedMusic(engine().scenes().activeSceneBuildIndex()); }

void PlayMusic::PlaySelectedMusic(int32_t musicChoice) {
  AudioSource* source = musicSource.get();
  // With three tracks, 0 to 2 are taken, while -1 or 3 leaves the old clip, which is still faded
  // in and played.
  if (source != nullptr && musicChoice >= 0 && static_cast<size_t>(musicChoice) < backgroundMusic.size())
    source->clip = backgroundMusic[static_cast<size_t>(musicChoice)];
  FadeUp(resetTime);
  if (source != nullptr) source->Play();
}

void PlayMusic::PlayBossMusic() {
  AudioSource* source = musicSource.get();
  if (source != nullptr) source->clip = bossMusic;
  FadeUp(resetTime);
  if (source != nullptr) source->Play();
}

void PlayMusic::FadeUp(float seconds) { volumeUp.TransitionTo(seconds); }

void PlayMusic::FadeDown(float seconds) { volumeDown.TransitionTo(seconds); }

namespace {

const bool kRegistered = RegisterComponent<PlayMusic>("PlayMusic", [](auto& t) {
  t.Field("backgroundMusic", &PlayMusic::backgroundMusic);
  t.Field("bossMusic", &PlayMusic::bossMusic);
  t.Field("volumeDown", &PlayMusic::volumeDown);
  t.Field("volumeUp", &PlayMusic::volumeUp);
  t.Field("musicSource", &PlayMusic::musicSource);
  t.Field("resetTime", &PlayMusic::resetTime);
  t.Operation("PlayBackgroundMusic", &PlayMusic::PlayBackgroundMusic);
  t.Operation("PlaySelectedMusic", &PlayMusic::PlaySelectedMusic);
  t.Operation("PlayBossMusic", &PlayMusic::PlayBossMusic);
  t.Operation("FadeUp", &PlayMusic::FadeUp);
  t.Operation("FadeDown", &PlayMusic::FadeDown);
});

}  // namespace
}  // namespace fennec
