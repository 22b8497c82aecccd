/*
 * Runs the SDL audio device for real on a driver that needs no hardware, first by itself and then
 * behind the engine. The device tests load a sound, get handles from Load and Resample and drive
 * numbered channels with them. The last test puts an AudioOutput between an engine and the device,
 * so that what sources do shows up as channels starting and stopping while frames run.
 */
#include "platform/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// SDL's "dummy" driver mixes into nothing at the card's pace: SDL_mixer runs for real,
// and no sound card is needed.
std::unique_ptr<SdlAudioDevice> OpenDummy(int channels = 4) {
  std::string error;
  auto device = SdlAudioDevice::Open({.driver = "dummy", .channels = channels}, error);
  // An ASSERT cannot be used in a function that returns a value, so a failure is only noted here
  // and callers check for null before they go on.
  EXPECT_NE(device, nullptr) << error;
  return device;
}

const std::filesystem::path kAudio = std::filesystem::path(FENNEC_CONTENT_DIR) / "audio";

TEST(SdlAudioDevice, PlaysLoopsPausesAndResamplesThroughSdlMixer) {
  auto device = OpenDummy();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->channelCount(), 4);
  std::string error;
  const auto jump = device->Load(kAudio / "HeroJump.wav", error);
  ASSERT_NE(jump, AudioDevice::kNoSound) << error;
  EXPECT_NEAR(device->seconds(jump), 0.2, 0.002);

  struct Case {
    double speed;
    double seconds;
  };
  // Playing faster shortens the sound by the same factor: 0.2 s at speed 2 is 0.1 s, and at 0.5 it
  // is 0.4 s.
  for (const Case c : {Case{2, 0.1}, Case{0.5, 0.4}, Case{1.4983, 0.2 / 1.4983}}) {
    SCOPED_TRACE(c.speed);
    const auto faster = device->Resample(jump, c.speed);
    ASSERT_NE(faster, AudioDevice::kNoSound);
    EXPECT_NEAR(device->seconds(faster), c.seconds, 0.002);
  }
  EXPECT_EQ(device->Resample(jump, 0), AudioDevice::kNoSound);
  EXPECT_EQ(device->Resample(12345, 2), AudioDevice::kNoSound);

  device->SetVolume(1, 0.5f);
  // Looping keeps the 0.2 s sound from running out between the checks below.
  device->Play(1, jump, true);
  EXPECT_TRUE(device->playing(1));
  EXPECT_FALSE(device->playing(0));
  // SDL_mixer counts volume from 0 to 128, so 0.5 becomes 64.
  EXPECT_EQ(device->volume(1), 64);
  device->Pause(1);
  EXPECT_TRUE(device->paused(1));
  device->Play(1, jump, true);
  EXPECT_FALSE(device->paused(1)) << "a new sound starts unpaused";
  device->Halt(1);
  EXPECT_FALSE(device->playing(1));

  // Bad input costs nothing but the sound.
  EXPECT_EQ(device->Load(kAudio / "NoSuchSound.wav", error), AudioDevice::kNoSound);
  EXPECT_FALSE(error.empty());
  // Channel 99 is past the four that were opened, and -1 is below the first; such calls must be
  // ignored.
  device->Play(99, jump, false);
  device->Play(0, AudioDevice::kNoSound, false);
  device->SetVolume(-1, 1);
  EXPECT_FALSE(device->playing(0));
}

TEST(SdlAudioDevice, AnUnknownDriverIsNoDevice) {
  std::string error;
  EXPECT_EQ(SdlAudioDevice::Open({.driver = "no-such-driver"}, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(SdlAudioDevice, SourcesAreHeardThroughAnOutput) {
  auto device = OpenDummy();
  ASSERT_NE(device, nullptr);
  test::TestEngine engine;
  // Declared after the engine and the device it works on, so it is destroyed before both.
  AudioOutput output(engine.get(), *device);
  // The hero's sounds, as its template names them: a pick-up's, then run, jump, hurt,
  // death and landing, and the sword's on its "sword".
  const GameObject* hero = engine->content().Template("Hero");
  ASSERT_NE(hero, nullptr);
  std::vector<AudioSource*> sources;
  hero->GetComponentsInChildren(sources, true);
  // The indexes 1 and 6 used below rest on this count and on the order of the sources in the
  // template.
  ASSERT_EQ(sources.size(), 7u);
  for (const AudioSource* s : sources) {
    SCOPED_TRACE(s->gameObject().name());
    EXPECT_GT(s->clip.length, 0) << "every sound of the hero has a clip";
    EXPECT_EQ(s->mixerGroup, "SFX");
  }

  GameObject& o = engine->CreateObject("Sounds");
  auto& run = o.AddComponent<AudioSource>();
  auto& sword = o.AddComponent<AudioSource>();
  run.clip = sources[1]->clip;
  run.loop = true;
  sword.clip = sources[6]->clip;
  run.Play();
  sword.Play();
  engine.Run(1);
  EXPECT_TRUE(device->playing(0));
  EXPECT_TRUE(device->playing(1));
  // One second of frames outlasts the sword's clip, while the looping one has to start over.
  engine.Run(60);
  EXPECT_TRUE(device->playing(0)) << "the run sound loops";
  EXPECT_FALSE(sword.isPlaying());
  EXPECT_FALSE(device->playing(1)) << "the sword's swish is over";
  run.Stop();
  engine.Run(1);
  EXPECT_FALSE(device->playing(0));
}

}  // namespace
}  // namespace fennec
