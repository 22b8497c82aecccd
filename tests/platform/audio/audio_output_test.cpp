/*
 * Tests the output that turns the state of audio sources into calls on a sound device with a fixed
 * number of channels. RecordingDevice stands in for the hardware and writes each call down as a
 * line of text. A test changes sources or the mixer, runs frames, and compares the lines taken
 * since the last look, so both missing and needless calls show up. Most changes reach the device
 * in the next frame run; switching an object off and destroying the output act at once. One test
 * plays the same scene with and without an output to show that the sources' own clocks do not
 * depend on it.
 */
#include "platform/audio/audio_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "support/allocation_counter.h"
#include "support/scene_problems.h"
#include "support/test_engine.h"
#include "support/wav_file.h"

namespace fennec {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down every call as a line ("play 0 Jump loop", "volume 1 0.50"); a resampled
// sound is named after its clip and speed ("Jump@2.000").
class RecordingDevice final : public AudioDevice {
 public:
  explicit RecordingDevice(int channels = 8) : channels_(channels) {}

  // Files whose name is listed here load as undecodable.
  std::set<std::string> unreadable;
  // Off: calls are only counted (the allocation test).
  bool record = true;
  // Goes up even when recording is off, so the allocation test can still prove that calls were
  // made.
  int callCount = 0;

  int channelCount() const override { return channels_; }
  // A Sound is an index into names_. The call is noted before the file is refused, so a failed
  // load appears in the record but uses up no index.
  Sound Load(const std::filesystem::path& file, std::string& error) override {
    if (Count()) Note("load " + file.stem().string());
    if (unreadable.contains(file.stem().string())) {
      error = "unknown encoding";
      return kNoSound;
    }
    names_.push_back(file.stem().string());
    return static_cast<Sound>(names_.size() - 1);
  }
  // The new sound gets its own index and the old one stays valid. An unknown sound makes at()
  // throw, which would fail the test.
  Sound Resample(Sound sound, double speed) override {
    char name[64];
    std::snprintf(name, sizeof name, "%s@%.3f", names_.at(static_cast<size_t>(sound)).c_str(), speed);
    if (Count()) Note(std::string("resample ") + name);
    names_.emplace_back(name);
    return static_cast<Sound>(names_.size() - 1);
  }
  void Play(int channel, Sound sound, bool loop) override {
    if (Count())
      Note("play " + std::to_string(channel) + " " + names_.at(static_cast<size_t>(sound)) +
           (loop ? " loop" : ""));
  }
  void Halt(int channel) override {
    if (Count()) Note("halt " + std::to_string(channel));
  }
  void SetVolume(int channel, float volume) override {
    // Returns before formatting or storing anything, so the device itself allocates nothing while
    // recording is off.
    if (!Count()) return;
    char line[64];
    std::snprintf(line, sizeof line, "volume %d %.2f", channel, volume);
    Note(line);
    volumes_.push_back(volume);
  }
  void Pause(int channel) override {
    if (Count()) Note("pause " + std::to_string(channel));
  }
  void Resume(int channel) override {
    if (Count()) Note("resume " + std::to_string(channel));
  }

  // The calls since the last Take.
  std::vector<std::string> Take() { return std::exchange(calls_, {}); }
  // Kept apart from the text lines, which round to two decimals; fades need the full values. The
  // two lists are emptied separately, so a test that uses both must take both.
  std::vector<float> TakeVolumes() { return std::exchange(volumes_, {}); }

 private:
  // Counts a call; true when it is to be written down.
  bool Count() {
    ++callCount;
    return record;
  }
  void Note(std::string line) { calls_.push_back(std::move(line)); }

  int channels_;
  std::vector<std::string> names_;
  std::vector<std::string> calls_;
  std::vector<float> volumes_;
};

// No source plays on waking, so a test starts from silence. "Hero" carries three sources, which
// the fixture tells apart by their order here.
constexpr const char* kScene = R"({"objects": [
  {"name": "StartOptions", "components": [{"type": "AudioMixer", "mixer": "MainMixer"}]},
  {"name": "Music", "components": [
    {"type": "AudioSource", "clip": "Loop", "loop": true, "volume": 0.5, "mixerGroup": "Music", "playOnAwake": false}]},
  {"name": "Hero", "components": [
    {"type": "AudioSource", "clip": "Jump", "mixerGroup": "SFX", "playOnAwake": false},
    {"type": "AudioSource", "clip": "Jump", "volume": 0.8, "playOnAwake": false},
    {"type": "AudioSource", "clip": "Odd", "playOnAwake": false}]}]})";

// The order of members matters: destruction runs backwards, so the output goes first, while the
// engine and device it was built on still exist.
struct OutputFixture : ::testing::Test {
  test::TempDir content;
  RecordingDevice device;
  std::unique_ptr<test::TestEngine> engine;
  std::unique_ptr<AudioOutput> output;
  AudioMixer* mixer = nullptr;
  AudioSource* music = nullptr;
  AudioSource* jump = nullptr;   // in the "SFX" group
  AudioSource* plain = nullptr;  // in no group
  AudioSource* odd = nullptr;    // a file the device cannot decode

  explicit OutputFixture(int channels = 8) : device(channels) {
    // 8000 bytes of mono 16-bit sound at 8000 samples a second: 16000 bytes a second, hence half a
    // second.
    test::WriteText(content.path(), "audio/Jump.wav", test::WavBytes(8000, 1, 16, 8000));   // 0.5 s
    test::WriteText(content.path(), "audio/Loop.wav", test::WavBytes(8000, 1, 16, 16000));  // 1 s
    test::WriteText(content.path(), "audio/Odd.wav", test::WavBytes(8000, 1, 16, 8000));
    test::WriteText(content.path(), "mixers/MainMixer.json", R"({
      "parameters": {"musicVol": 0, "sfxVol": 0, "musicFade": 0},
      "groups": {"Music": ["musicVol", "musicFade"], "SFX": ["sfxVol"]},
      "snapshots": {"VolumeUp": {"musicFade": 0}, "VolumeDown": {"musicFade": -80}}})");
    test::WriteText(content.path(), "scenes/S.json", kScene);
    // Must come before the scene loads, because clips are loaded as their sources join.
    device.unreadable.insert("Odd");
    engine = std::make_unique<test::TestEngine>(content.path());
    // The output exists before the scene does, so it sees each source join.
    output = std::make_unique<AudioOutput>(engine->get(), device);
    EXPECT_EQ(test::LoadSceneProblems(**engine, content.path() / "scenes/S.json"),
              std::vector<std::string>{});
    mixer = (*engine)->Find("StartOptions")->GetComponent<AudioMixer>();
    music = (*engine)->Find("Music")->GetComponent<AudioSource>();
    std::vector<AudioSource*> hero;
    (*engine)->Find("Hero")->GetComponents(hero);
    jump = hero.at(0);
    plain = hero.at(1);
    odd = hero.at(2);
  }
};

TEST_F(OutputFixture, ClipsLoadWhenTheirSourcesJoinAndPlayStopAndEndReachTheDevice) {
  // Each clip once, as the scene's sources woke, and nothing played yet.
  EXPECT_THAT(device.Take(), ElementsAre("load Loop", "load Jump", "load Odd"));

  jump->Play();
  engine->Run(1);
  // The volume is set before the sound starts, so it is not heard first at the channel's old
  // level.
  EXPECT_THAT(device.Take(), ElementsAre("volume 0 1.00", "play 0 Jump"));
  engine->Run(10);
  EXPECT_THAT(device.Take(), IsEmpty()) << "a sound that goes on costs no calls";

  jump->Play();  // from the start again, twice in one frame
  jump->Play();
  engine->Run(1);
  // Two calls within a frame become a single start, and the unchanged volume is not sent again.
  EXPECT_THAT(device.Take(), ElementsAre("play 0 Jump"));

  engine->Run(28);  // the clip is 0.5 s long: 30 frames
  EXPECT_TRUE(jump->isPlaying());
  EXPECT_THAT(device.Take(), IsEmpty());
  // One frame ran after the restart, then 28, and this is the 30th: the clip ends exactly here and
  // frees its channel.
  engine->Run(1);
  EXPECT_FALSE(jump->isPlaying());
  EXPECT_THAT(device.Take(), ElementsAre("halt 0"));

  music->Play();
  plain->Play();
  engine->Run(1);
  EXPECT_THAT(device.Take(),
              ElementsAre("volume 0 0.50", "play 0 Loop loop", "volume 1 0.80", "play 1 Jump"));
  engine->Run(120);
  EXPECT_TRUE(music->isPlaying()) << "a loop goes on";
  // In two seconds the loop goes round without any call, while the half-second clip ends and gives
  // up channel 1.
  EXPECT_THAT(device.Take(), ElementsAre("halt 1"));

  music->Stop();
  engine->Run(1);
  EXPECT_THAT(device.Take(), ElementsAre("halt 0"));

  // Switched off: the channel goes at once, before the frame ends.
  music->Play();
  engine->Run(1);
  device.Take();
  music->gameObject().SetActive(false);
  EXPECT_THAT(device.Take(), ElementsAre("halt 0"));
  engine->Run(1);
  EXPECT_THAT(device.Take(), IsEmpty());

  // A new clip on a playing source starts it from the beginning.
  plain->Play();
  engine->Run(1);
  plain->clip = music->clip;
  engine->Run(1);
  // The changed clip replaces the sound on the same channel, with no halt and no repeated volume.
  EXPECT_THAT(device.Take(), ElementsAre("volume 0 0.80", "play 0 Jump", "play 0 Loop"));
}

TEST_F(OutputFixture, PitchIsHeardInSemitoneStepsEachResampledOnce) {
  struct Case {
    float pitch;
    const char* heard;  // the sound played
  };
  // The pitch is taken without its sign, held between 0.25 and 4, and rounded to the nearest
  // semitone. For 1.5, 12 * log2(1.5) is about 7.02, so 7 steps, and 2^(7/12) is 1.498. For 1.02
  // it is about 0.34, so 0 steps and the original sound.
  const Case cases[] = {
      {1, "Jump"},          {1.02f, "Jump"},  // nearer normal speed than a semitone
      {2, "Jump@2.000"},                      // an octave up
      {-2, "Jump@2.000"},                     // backwards plays forwards, as the source's clock runs
      {0.5f, "Jump@0.500"},                   // an octave down
      {1.5f, "Jump@1.498"},                   // a fifth: seven semitones
      {10, "Jump@4.000"},                     // two octaves at most
      {0.1f, "Jump@0.250"},
  };
  device.Take();
  // Kept across both rounds: in the second no resampling is expected. Pitch 2 and -2 share one
  // sound, so the latter needs none even in the first.
  std::set<std::string> resampled;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " round " + std::to_string(round));
      plain->pitch = c.pitch;
      plain->Play();
      engine->Run(1);
      std::vector<std::string> calls = device.Take();
      // The volume is sent only when it changes, so it would appear for the first case alone; it
      // is not what this test looks at.
      std::erase_if(calls, [](const std::string& line) { return line.starts_with("volume"); });
      std::vector<std::string> expected;
      const std::string heard = c.heard;
      if (heard != "Jump" && resampled.insert(heard).second) expected.push_back("resample " + heard);
      expected.push_back("play 0 " + heard);
      EXPECT_EQ(calls, expected);
    }
  }

  // At pitch 0 the source's clock stands still, and so does the sound.
  plain->pitch = 0;
  plain->Play();
  engine->Run(1);
  EXPECT_THAT(device.Take(), ElementsAre("play 0 Jump", "pause 0"));
  engine->Run(5);
  EXPECT_THAT(device.Take(), IsEmpty());
  plain->pitch = 1;
  engine->Run(1);
  // Normal speed needs the same unresampled sound that was paused, so it goes on from where it
  // stood and is not started again.
  EXPECT_THAT(device.Take(), ElementsAre("resume 0"));
}

TEST_F(OutputFixture, VolumeFollowsTheSourceAndItsGroupThroughSlidersAndSnapshots) {
  // Looping keeps the half-second clip on its channel for the whole test.
  jump->loop = true;
  music->Play();
  jump->Play();
  engine->Run(1);
  device.Take();
  device.TakeVolumes();

  mixer->SetFloat("musicVol", -20);  // a tenth
  mixer->SetFloat("sfxVol", -80);    // silent
  engine->Run(1);
  // The source's volume times the group's gain: 0.5 * 0.1 is 0.05 for the music.
  EXPECT_THAT(device.Take(), ElementsAre("volume 0 0.05", "volume 1 0.00"));
  device.TakeVolumes();

  mixer->SetFloat("musicVol", 0);
  mixer->TransitionTo("VolumeDown", 1);  // real seconds
  // The fade lasts 60 frames. "sfxVol" stays at -80 throughout, so the other channel sends
  // nothing, and each volume taken belongs to the music.
  engine->Run(70);
  std::vector<float> down = device.TakeVolumes();
  ASSERT_GE(down.size(), 40u) << "the fade is heard frame by frame";
  // One frame takes off 80 / 60, about 1.33 dB: a gain of 0.86, which at volume 0.5 is about 0.43.
  EXPECT_GT(down.front(), 0.4f) << "one frame into the fade";
  EXPECT_FLOAT_EQ(down.back(), 0.0f);
  for (size_t i = 1; i < down.size(); ++i) EXPECT_LE(down[i], down[i - 1]) << i;

  mixer->TransitionTo("VolumeUp", 0.5f);
  engine->Run(40);
  std::vector<float> up = device.TakeVolumes();
  ASSERT_FALSE(up.empty());
  EXPECT_FLOAT_EQ(up.back(), 0.5f) << "back to the source's own volume";
  for (size_t i = 1; i < up.size(); ++i) EXPECT_GE(up[i], up[i - 1]) << i;
  device.Take();

  // Without the mixer a group is full volume; the source's own volume stays.
  mixer->SetEnabled(false);
  music->volume = 0.25f;
  engine->Run(1);
  // The "SFX" group was silent until now; without the mixer its source returns to full volume.
  EXPECT_THAT(device.Take(), ElementsAre("volume 0 0.25", "volume 1 1.00"));
}

TEST_F(OutputFixture, UndecodableAndMissingClipsAreSilent) {
  std::vector<std::string> warnings;
  // The sink refers to locals of this test, so the previous one has to be put back before they go
  // out of scope.
  auto previous = log::SetSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Warning) warnings.emplace_back(line);
  });
  // The device could not decode "Odd" when it joined; the warning came then.
  odd->Play();
  plain->clip = {"Gone", 1};  // no such file: the scene reader reported it
  plain->Play();
  engine->Run(3);
  // The source's own clock runs even though nothing is heard, and three frames are far less than
  // the clip's half second.
  EXPECT_TRUE(odd->isPlaying());
  for (const std::string& line : device.Take()) EXPECT_FALSE(line.starts_with("play")) << line;
  log::SetSink(std::move(previous));
  EXPECT_THAT(warnings, IsEmpty()) << "said once, when the clip first loaded";

  // A fresh output says why a file cannot be played.
  output.reset();
  std::vector<std::string> fresh;
  previous = log::SetSink([&](log::Level, std::string_view line) { fresh.emplace_back(line); });
  // An output made after the scene loaded still picks up the sources already there, and loads
  // their clips in its constructor.
  output = std::make_unique<AudioOutput>(engine->get(), device);
  // Put back before the assertions, since a failed ASSERT leaves the function at once.
  log::SetSink(std::move(previous));
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_NE(fresh[0].find("Odd.wav cannot be played: unknown encoding"), std::string::npos) << fresh[0];
}

TEST_F(OutputFixture, TheBackgroundPausesEveryChannelAndGoingAwayHaltsThem) {
  music->Play();
  plain->Play();
  engine->Run(1);
  device.Take();
  (*engine)->SetApplicationPaused(true);
  engine->Run(1);
  // The pause reaches the channels with the next frame run, and only once: later frames in the
  // background send nothing.
  EXPECT_THAT(device.Take(), ElementsAre("pause 0", "pause 1"));
  engine->Run(3);
  EXPECT_THAT(device.Take(), IsEmpty());
  (*engine)->SetApplicationPaused(false);
  engine->Run(1);
  EXPECT_THAT(device.Take(), ElementsAre("resume 0", "resume 1"));

  output.reset();
  EXPECT_THAT(device.Take(), ElementsAre("halt 0", "halt 1"));
  // A destroyed output halts its channels and takes itself off the audio system, which then runs
  // on without one.
  EXPECT_EQ((*engine)->system<AudioSystem>()->output(), nullptr);
  engine->Run(1);
  EXPECT_THAT(device.Take(), IsEmpty());
}

struct TwoChannelFixture : OutputFixture {
  TwoChannelFixture() : OutputFixture(2) {}
};

// Two channels for three sounds: the third source stays playing by its own account and is tried
// again each frame, but the warning comes only once.
TEST_F(TwoChannelFixture, WithEveryChannelTakenANewSoundWaitsForOne) {
  device.Take();
  std::vector<std::string> warnings;
  auto previous = log::SetSink([&](log::Level, std::string_view line) { warnings.emplace_back(line); });
  music->Play();
  jump->Play();
  plain->Play();
  engine->Run(1);
  EXPECT_THAT(device.Take(),
              ElementsAre("volume 0 0.50", "play 0 Loop loop", "volume 1 1.00", "play 1 Jump"));
  engine->Run(5);
  music->Stop();
  engine->Run(1);
  log::SetSink(std::move(previous));
  // Channel 0 is freed and given to the waiting sound within the same frame. Only 7 frames have
  // passed, so the half-second clip has not run out while waiting.
  EXPECT_THAT(device.Take(), ElementsAre("halt 0", "volume 0 0.80", "play 0 Jump"));
  ASSERT_EQ(warnings.size(), 1u) << "said once";
  EXPECT_NE(warnings[0].find("every one of the 2 sound channels is taken"), std::string::npos) << warnings[0];
}

TEST(AudioOutput, TheGameRunsTheSameWithAndWithoutOne) {
  test::TempDir content;
  test::WriteText(content.path(), "audio/Jump.wav", test::WavBytes(8000, 1, 16, 8000));
  test::WriteText(content.path(), "scenes/S.json", R"({"objects": [{"name": "A", "components": [
      {"type": "AudioSource", "clip": "Jump", "pitch": 1.3}, {"type": "AudioSource", "clip": "Jump", "loop": true}]}]})");
  struct Run {
    explicit Run(const test::TempDir& dir) : engine(dir.path()) {
      EXPECT_EQ(test::LoadSceneProblems(*engine, dir.path() / "scenes/S.json"), std::vector<std::string>{});
    }
    test::TestEngine engine;
  };
  Run silent(content), heard(content);
  RecordingDevice device;
  AudioOutput output(heard.engine.get(), device);
  std::vector<AudioSource*> a, b;
  silent.engine->Find("A")->GetComponents(a);
  heard.engine->Find("A")->GetComponents(b);
  // At pitch 1.3 the half-second clip lasts about 23 frames, so a replay at frame 40 also ends
  // well within the 90.
  for (int frame = 0; frame < 90; ++frame) {
    if (frame == 40) {
      a[0]->Play();
      b[0]->Play();
    }
    silent.engine.Run(1);
    heard.engine.Run(1);
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i]->isPlaying(), b[i]->isPlaying()) << frame;
      // Compared exactly, not nearly: the output may not influence the sources' clocks at all.
      ASSERT_EQ(a[i]->playTime(), b[i]->playTime()) << frame;
    }
  }
  EXPECT_EQ(silent.engine->system<AudioSystem>()->output(), nullptr) << "headless: no output, nothing opened";
  EXPECT_FALSE(device.Take().empty()) << "the heard run did reach its device";
}

TEST_F(OutputFixture, SteadyFramesAllocateNothing) {
  music->Play();
  jump->loop = true;
  jump->pitch = 1.5f;
  jump->Play();
  plain->Play();
  mixer->TransitionTo("VolumeUp", 0.2f);  // the mixer's first transition sizes its lists
  // Lets first-time work, such as resampling for pitch 1.5, happen before counting begins.
  engine->Run(5);
  device.record = false;
  const int callsBefore = device.callCount;
  test::AllocationCounter count;
  for (int i = 0; i < 4; ++i) {
    mixer->TransitionTo(i % 2 == 0 ? "VolumeDown" : "VolumeUp", 0.2f);
    plain->Play();  // a replay at a pitch heard before
    // 20 frames cover the 12 of each fade, so each one ends before the next starts.
    engine->Run(20);
  }
  EXPECT_EQ(count.allocations(), 0u);
  // Without this the test would also pass if nothing reached the device, as silence allocates
  // nothing either.
  EXPECT_GT(device.callCount, callsBefore + 40) << "the fades and replays did reach the device";
}

}  // namespace
}  // namespace fennec
