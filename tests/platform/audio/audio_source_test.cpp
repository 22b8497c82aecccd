/*
 * Checks how long a WAV file is said to last, and how an AudioSource keeps its own play clock
 * against that length. WavLength is tried alone on files written to a temporary folder. The
 * fixture then puts such files into a content folder and steps an engine frame by frame, to see
 * when a source starts, ends, loops or stays silent. The tests open no audio device, so isPlaying
 * and playTime are the source's own answers.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/test_engine.h"
#include "support/wav_file.h"

namespace fennec {
namespace {

using test::WavBytes;

TEST(WavLength, ReadFromTheHeader) {
  struct Case {
    const char* what;
    std::string bytes;
    float length;  // < 0: not a WAV file
    const char* error;
  };
  // A length is data bytes over bytes per second: 16000 / (8000 * 1 * 2) is 1 s, and 44100 /
  // (44100 * 2 * 2) is 0.25 s. The third case holds 4000 bytes at 8000 per second, so 0.5 s
  // whatever size it claims. Cutting at 36 keeps the 12-byte RIFF head and the 24-byte format
  // chunk but no data chunk.
  const Case cases[] = {
      {"1 s mono 16-bit at 8 kHz", WavBytes(8000, 1, 16, 16000), 1, ""},
      {"0.25 s stereo 16-bit at 44.1 kHz after a LIST chunk", WavBytes(44100, 2, 16, 44100, true), 0.25f, ""},
      {"a size larger than the file", WavBytes(8000, 1, 8, 4000, false, 1'000'000), 0.5f, ""},
      {"text", "hello, this is not a sound at all", -1, "not a WAV file"},
      {"no data chunk", WavBytes(8000, 1, 16, 0).substr(0, 36), -1, "no \"data\" chunk"},
      {"empty", "", -1, "not a WAV file"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteText(dir.path(), "a.wav", c.bytes);
    std::string error;
    const auto length = WavLength(dir.path() / "a.wav", error);
    if (c.length < 0) {
      EXPECT_FALSE(length);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      ASSERT_TRUE(length) << error;
      EXPECT_NEAR(*length, c.length, 1e-6f);
    }
  }
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    test::WriteText(content_.path(), "audio/Jump.wav", WavBytes(8000, 1, 16, 8000));  // 0.5 s
    test::WriteText(content_.path(), "audio/Broken.wav", "RIFF....WAVEjunk");
    engine_ = std::make_unique<test::TestEngine>(content_.path());
  }
  // The object is off while the source is added and filled, so clip and playOnAwake are already
  // set when SetActive(true) switches it on.
  AudioSource& Make(bool playOnAwake = false) {
    GameObject& o = (*engine_)->CreateObject("Hero");
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    ReadContext ctx;
    EXPECT_TRUE(AudioClip::Load(engine_->get(), "Jump", s.clip, ctx));
    s.playOnAwake = playOnAwake;
    o.SetActive(true);
    return s;
  }
  test::TempDir content_;
  std::unique_ptr<test::TestEngine> engine_;
};

TEST_F(AudioSourceTest, PlayedClipStopsAfterItsLengthAtItsPitchUnlessItLoops) {
  struct Case {
    float pitch;
    bool loop;
    int playingFrames;  // of 1/60 s real time; -1: still playing after 600
  };
  // The clip lasts 8000 / 16000 = 0.5 s, which is 30 frames; pitch 2 makes it 15 and pitch 0.5
  // makes it 60. Pitch -1 takes as long as 1, so the sign does not change when the clip ends.
  const Case cases[] = {{1, false, 30}, {2, false, 15}, {0.5f, false, 60}, {-1, false, 30}, {1, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.loop ? " looping" : ""));
    AudioSource& s = Make();
    s.pitch = c.pitch;
    s.loop = c.loop;
    s.Play();
    int frames = 0;
    while (s.isPlaying() && frames < 600) {
      engine_->Run(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.playingFrames < 0 ? 600 : c.playingFrames);
    // The cases share one engine, so each source is switched off before the next is made.
    s.gameObject().SetActive(false);
  }
}

TEST_F(AudioSourceTest, RealTimeEnableDisableAndNoClip) {
  AudioSource& s = Make();
  (*engine_)->time().timeScale = 0;  // a paused game still sounds
  s.Play();
  engine_->Run(10);
  EXPECT_NEAR(s.playTime(), 10.0f / 60, 1e-5f);
  s.Play();  // from the start again
  EXPECT_EQ(s.playTime(), 0);
  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // a disabled source stays silent
  EXPECT_FALSE(s.isPlaying());
  s.playOnAwake = true;
  s.SetEnabled(true);
  EXPECT_TRUE(s.isPlaying()) << "switching it on plays it";
  // The source is still playing here, so Play with an empty clip must also end the old sound.
  s.clip = {};
  s.Play();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ClipsFromSceneData) {
  test::WriteText(content_.path(), "scenes/S.json", R"({ "objects": [
    { "name": "A", "components": [ { "type": "AudioSource", "clip": "Jump", "volume": 0.5, "playOnAwake": true } ] },
    { "name": "B", "components": [ { "type": "AudioSource", "clip": "Missing" } ] },
    { "name": "C", "components": [ { "type": "AudioSource", "clip": "Broken" } ] } ] })");
  std::vector<ReadContext::Problem> problems;
  ASSERT_TRUE((*engine_)->scenes().LoadSceneFile(content_.path() / "scenes/S.json", &problems));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].where.find("B"), std::string::npos);
  EXPECT_NE(problems[0].message.find("no sound 'Missing' in content/audio"), std::string::npos);
  // A missing sound is reported at the object that asks for it, a broken one at the file itself.
  EXPECT_NE(problems[1].where.find("Broken.wav"), std::string::npos);
  auto* a = (*engine_)->Find("A")->GetComponent<AudioSource>();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->clip.length, 0.5f);
  EXPECT_FLOAT_EQ(a->volume, 0.5f);
  auto* b = (*engine_)->Find("B")->GetComponent<AudioSource>();
  EXPECT_FALSE(b->isPlaying()) << "without a clip it plays nothing";
}

}  // namespace
}  // namespace fennec
