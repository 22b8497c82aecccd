/*
 * Tests the audio mixer: named volume parameters in decibels, the groups whose gain they make up,
 * and snapshots that fade parameters to stored values. The fixture writes a mixer and a scene,
 * loads them, and keeps pointers to the mixer and to a component holding two snapshot references.
 * A fade is started through such a reference or on the mixer itself and moves on as the engine
 * runs frames. The last test loads a faulty mixer file and checks that its usable parts still
 * work.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer_snapshot.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"
#include "support/allocation_counter.h"
#include "support/scene_problems.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// A power of two, so sums of it are exact in floating point: 32 frames are exactly half a second
// and 64 exactly one.
constexpr double kDt = 1.0 / 64;

// Holds two snapshots as the music player does.
class MusicFader final : public Component {
 public:
  AudioMixerSnapshot volumeDown;
  AudioMixerSnapshot volumeUp;
};

// The scene finds the component by this name and fills the fields by theirs, so the strings must
// match the scene text.
const bool kRegistered = RegisterComponent<MusicFader>("MusicFaderForTest", [](auto& t) {
  t.Field("volumeDown", &MusicFader::volumeDown);
  t.Field("volumeUp", &MusicFader::volumeUp);
});

// Both snapshots name only "musicFade". "musicVol" therefore keeps its value through a fade,
// although both feed the gain of "Music".
constexpr const char* kMixer = R"({
  "parameters": {"musicVol": 0, "sfxVol": 0, "musicFade": 0},
  "groups": {"Music": ["musicVol", "musicFade"], "SFX": ["sfxVol"]},
  "snapshots": {"VolumeUp": {"musicFade": 0}, "VolumeDown": {"musicFade": -80}}
})";

// The two pointers refer to components inside the engine and are valid only as long as it lives.
struct MixerFixture : ::testing::Test {
  test::TempDir content;
  std::unique_ptr<test::TestEngine> engine;
  AudioMixer* mixer = nullptr;
  MusicFader* music = nullptr;

  MixerFixture() {
    test::WriteText(content.path(), "mixers/MainMixer.json", kMixer);
    test::WriteText(content.path(), "scenes/Menu.json",
                    R"({"objects": [{"name": "StartOptions", "components": [
        {"type": "AudioMixer", "mixer": "MainMixer"},
        {"type": "MusicFaderForTest",
         "volumeDown": {"mixer": "StartOptions:AudioMixer", "name": "VolumeDown"},
         "volumeUp": {"mixer": "StartOptions:AudioMixer", "name": "VolumeUp"}}]}]})");
    engine = std::make_unique<test::TestEngine>(content.path());
    EXPECT_EQ(test::LoadSceneProblems(**engine, content.path() / "scenes/Menu.json"),
              std::vector<std::string>{});
    mixer = (*engine)->Find("StartOptions")->GetComponent<AudioMixer>();
    music = (*engine)->Find("StartOptions")->GetComponent<MusicFader>();
  }
  float Get(const char* parameter) {
    // An unlikely starting value, so a read that fails cannot pass for a real 0.
    float v = 12345;
    EXPECT_TRUE(mixer->GetFloat(parameter, v)) << parameter;
    return v;
  }
};

TEST_F(MixerFixture, ExposedParametersAreSetAndReadInDecibels) {
  EXPECT_EQ(Get("musicVol"), 0);
  EXPECT_TRUE(mixer->SetFloat("musicVol", -20));
  EXPECT_EQ(Get("musicVol"), -20);
  // Gain is 10^(dB / 20), so -20 dB is a tenth. By the formula -80 dB would be 0.0001, but below
  // it is expected to be exactly 0.
  EXPECT_NEAR(mixer->Gain("Music"), 0.1f, 1e-6f);
  EXPECT_EQ(mixer->Gain("SFX"), 1.0f);
  EXPECT_TRUE(mixer->SetFloat("sfxVol", -80));
  EXPECT_EQ(mixer->Gain("SFX"), 0.0f);  // the floor is silence

  float untouched = 7;
  EXPECT_FALSE(mixer->SetFloat("nope", 0));
  EXPECT_FALSE(mixer->GetFloat("nope", untouched));
  EXPECT_EQ(untouched, 7);
  // An unknown group plays at full volume and is not silenced.
  EXPECT_EQ(mixer->Gain("NoSuchGroup"), 1.0f);
}

TEST_F(MixerFixture, ASnapshotTransitionRunsOnRealTimeFromWhereTheValuesAre) {
  (*engine)->time().timeScale = 0;  // music fades happen while the game is stopped
  ASSERT_TRUE(music->volumeDown.TransitionTo(1));
  EXPECT_EQ(mixer->snapshot(), "VolumeDown");
  engine->Run(32, kDt);
  // Half of the one second has passed, and the fade is linear in decibels: halfway from 0 to -80
  // is -40.
  EXPECT_FLOAT_EQ(Get("musicFade"), -40);
  EXPECT_TRUE(mixer->transitioning());
  engine->Run(32, kDt);
  EXPECT_EQ(Get("musicFade"), -80);
  EXPECT_FALSE(mixer->transitioning());
  EXPECT_EQ(mixer->Gain("Music"), 0.0f);
  EXPECT_EQ(Get("musicVol"), 0);  // not named by the snapshot: left alone

  // Up again, interrupted halfway by another transition, which starts from there.
  music->volumeUp.TransitionTo(1);
  engine->Run(32, kDt);
  music->volumeDown.TransitionTo(0.5f);
  engine->Run(16, kDt);
  // Half a second upwards from -80 reaches -40. The new fade takes 0.5 s from there to -80, and 16
  // frames are half of that, which gives -60.
  EXPECT_FLOAT_EQ(Get("musicFade"), -60);
}

TEST_F(MixerFixture, SettingAParameterTakesItOutOfTheTransition) {
  mixer->SetFloat("musicFade", -10);
  music->volumeUp.TransitionTo(1);
  engine->Run(16, kDt);
  mixer->SetFloat("musicFade", -30);
  engine->Run(64, kDt);
  // 80 frames are longer than the fade, so a parameter still taking part in it would have ended at
  // 0.
  EXPECT_EQ(Get("musicFade"), -30);
}

TEST_F(MixerFixture, AZeroTimeTransitionAppliesAtOnceAndAnUnknownSnapshotChangesNothing) {
  EXPECT_TRUE(mixer->TransitionTo("VolumeDown", 0));
  EXPECT_EQ(Get("musicFade"), -80);
  EXPECT_FALSE(mixer->TransitionTo("Loud", 1));
  EXPECT_EQ(mixer->snapshot(), "VolumeDown");

  AudioMixerSnapshot orphan{nullptr, "VolumeUp"};
  // A snapshot without a mixer fails quietly instead of using the null pointer.
  EXPECT_FALSE(orphan.TransitionTo(1));
}

TEST_F(MixerFixture, FadingInSteadyPlayDoesNotAllocate) {
  music->volumeDown.TransitionTo(0.1f);
  // One whole fade runs before counting starts, so storage set up by the first use is not counted.
  // 10 frames are about 0.16 s, enough for each 0.1 s fade to end.
  engine->Run(10, kDt);
  test::AllocationCounter count;
  for (int i = 0; i < 5; ++i) {
    music->volumeUp.TransitionTo(0.1f);
    engine->Run(10, kDt);
    mixer->SetFloat("musicVol", -3.0f * static_cast<float>(i));
    music->volumeDown.TransitionTo(0.1f);
    engine->Run(10, kDt);
  }
  EXPECT_EQ(count.allocations(), 0u);
}

TEST(AudioMixerDefinition, ReportsWhatItCannotUseAndKeepsTheRest) {
  test::TempDir content;
  test::WriteText(content.path(), "mixers/Odd.json", R"({
    "parameters": {"a": 0, "b": "loud"},
    "groups": {"G": ["a", "b", "zzz"]},
    "snapshots": {"S": {"a": -6, "q": 0}},
    "extra": 1})");
  test::WriteText(content.path(), "scenes/S.json",
                  R"({"objects": [{"name": "M", "components": [{"type": "AudioMixer", "mixer": "Odd"}]}]})");
  test::TestEngine engine(content.path());
  // Problems come in the order of unknown keys, parameters, groups and snapshots. "b" appears
  // twice: once for its value, and again because the rejected parameter does not exist for the
  // group.
  EXPECT_EQ(test::LoadSceneProblems(*engine, content.path() / "scenes/S.json"),
            (std::vector<std::string>{
                "mixers/Odd.json: unknown key \"extra\"",
                "mixers/Odd.json: parameter \"b\": expected a volume in decibels",
                "mixers/Odd.json: group \"G\": no parameter \"b\"",
                "mixers/Odd.json: group \"G\": no parameter \"zzz\"",
                "mixers/Odd.json: snapshot \"S\": no parameter \"q\"",
            }));
  AudioMixer& m = *engine->Find("M")->GetComponent<AudioMixer>();
  m.TransitionTo("S", 0);
  // The group keeps its one valid parameter, so its gain follows "a" at -6 dB, about 0.5.
  EXPECT_NEAR(m.Gain("G"), std::pow(10.0f, -6.0f / 20), 1e-6f);
}

}  // namespace
}  // namespace fennec
