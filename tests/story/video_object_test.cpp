#include "story/video_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/mobile_control_rig.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/video/video_player.h"
#include "story/cover_image.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

constexpr double kDt = 1.0 / 64;  // exact in binary: 0.3 s of fade is 19.2 frames

// A level with its interface and controls, and a cutscene of a 3 s clip with its two
// backdrops and a skip button that covers the screen.
struct Cutscene {
  explicit Cutscene(bool withButton = true, const char* name = "Cutscene") {
    if (engine->Find("UI") == nullptr) {
      engine->CreateObject("MainCamera").AddComponent<Camera>();
      engine->CreateObject("UI").AddComponent<Canvas>();
      engine->CreateObject("MobileControls").AddComponent<MobileControlRig>();
    }
    root = &engine->CreateObject(name);
    root->SetActive(false);
    root->AddComponent<Canvas>().sortingOrder = 200;
    player = &root->AddComponent<VideoPlayer>();
    player->clip = {"Intro", 3, "", {}};
    sound = &root->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    video = &root->AddComponent<VideoObject>();
    for (const char* bg : {"VideoBG", "VideoBG2"}) {
      Image& image = engine->CreateObject(bg, root).AddComponent<Image>();
      image.SetEnabled(false);
      backdrops.push_back(&image);
    }
    if (withButton) {
      button = &engine->CreateObject("SkipButton", root);
      button->SetActive(false);
      auto& rect = button->AddComponent<RectTransform>();
      rect.anchorMin = {0, 0};
      rect.anchorMax = {1, 1};
      rect.sizeDelta = {0, 0};
      button->AddComponent<Image>().color = {0, 0, 0, 0};
      button->AddComponent<Button>();
      label = &engine->CreateObject("Text", button).AddComponent<Text>();
      label->color.a = 0;
      label->raycastTarget = false;
      video->closeVideoButton = button;
    }
    root->SetActive(true);
    video->onVideoComplete.AddListener([this](VideoObject& sender) {
      EXPECT_EQ(&sender, video);
      EXPECT_EQ(engine->time().timeScale, 1) << "the game runs again for the listeners";
      EXPECT_TRUE(VideoObject::IsPlaying) << "and IsPlaying is still set";
      ++completions;
    });
  }
  GameObject& UI() { return *engine->FindIncludingInactive("UI"); }
  GameObject& Controls() { return *engine->FindIncludingInactive("MobileControls"); }
  void Queue(InputEvent::Kind kind, const char* name = "", Vector2 at = {640, 360}) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    e.position = at;
    engine->QueueInput(e);
  }
  void Tap() {
    Queue(InputEvent::Kind::MouseDown);
    Queue(InputEvent::Kind::MouseUp);
  }
  // Runs until `seconds` of real time have passed.
  void Run(double seconds) { engine.Run(static_cast<int>(seconds / kDt + 0.5), kDt); }

  test::TestEngine engine;
  GameObject* root;
  VideoPlayer* player;
  AudioSource* sound;
  VideoObject* video;
  std::vector<Image*> backdrops;
  GameObject* button = nullptr;
  Text* label = nullptr;
  int completions = 0;
};

// With nothing to play the video is over at once, and the game goes on untouched.
TEST(VideoObject, WithNothingToPlayItIsOverAtOnce) {
  struct Case {
    const char* what;
    void (*prepare)(Cutscene&);
  };
  const Case cases[] = {
      {"no clip", [](Cutscene& c) { c.player->clip = {}; }},
      {"no player", [](Cutscene& c) { c.engine->Destroy(c.player); }},
      {"a player that cannot play", [](Cutscene& c) { c.root->SetActive(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Cutscene c;
    c.engine.Run(1, kDt);
    k.prepare(c);
    c.engine.Run(1, kDt);
    c.completions = 0;
    c.video->onVideoComplete.RemoveAllListeners();
    c.video->onVideoComplete.AddListener([&](VideoObject&) { ++c.completions; });
    c.video->Play();
    EXPECT_EQ(c.completions, 1);
    EXPECT_EQ(c.engine->time().timeScale, 1);
    EXPECT_TRUE(c.UI().activeSelf());
    EXPECT_FALSE(VideoObject::IsPlaying);
  }
}

// For the clip's length the game is stopped, the interface and controls hidden and the
// screen kept awake; at its end everything comes back and the listeners hear of it once.
TEST(VideoObject, AVideoStopsTheGameAndHidesTheInterfaceForItsLength) {
  Cutscene c;
  c.engine.Run(1, kDt);
  c.video->Play();
  EXPECT_TRUE(VideoObject::IsPlaying);
  EXPECT_TRUE(c.video->isPlaying());
  EXPECT_EQ(c.engine->time().timeScale, 0);
  EXPECT_FALSE(c.UI().activeSelf());
  EXPECT_FALSE(c.Controls().activeSelf());
  EXPECT_EQ(c.engine->screen().sleepTimeout, Screen::kNeverSleep);
  EXPECT_TRUE(c.backdrops[0]->enabled() && c.backdrops[1]->enabled());
  EXPECT_TRUE(c.sound->enabled());
  EXPECT_EQ(c.player->targetCamera.get(), c.engine->Find("MainCamera"));
  const double gameTime = c.engine->time().time;
  c.Run(2.9);
  EXPECT_TRUE(c.video->isPlaying());
  EXPECT_EQ(c.engine->time().time, gameTime);
  c.Run(0.2);
  EXPECT_EQ(c.completions, 1);
  EXPECT_FALSE(VideoObject::IsPlaying);
  EXPECT_FALSE(c.video->isPlaying());
  EXPECT_EQ(c.engine->time().timeScale, 1);
  EXPECT_TRUE(c.UI().activeSelf());
  EXPECT_TRUE(c.Controls().activeSelf());
  EXPECT_EQ(c.engine->screen().sleepTimeout, Screen::kSystemSetting);
  EXPECT_FALSE(c.backdrops[0]->enabled() || c.backdrops[1]->enabled());
  EXPECT_FALSE(c.player->enabled());
  c.Run(4);
  EXPECT_EQ(c.completions, 1);
  EXPECT_GT(c.engine->time().time, gameTime + 3.9);
}

// A tap shows the skip button, its text fading in over 0.3 s; untouched, it fades away
// 2 s later and is gone.
TEST(VideoObject, ATapShowsTheSkipButtonForTwoSeconds) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "a finger" : "the mouse");
    Cutscene c;
    c.player->clip.duration = 10;
    c.video->Play();
    c.Run(0.5);
    EXPECT_FALSE(c.button->activeSelf());
    if (touch) {
      c.Queue(InputEvent::Kind::TouchBegin, "", {100, 100});
      c.Queue(InputEvent::Kind::TouchEnd, "", {100, 100});
    } else {
      c.Tap();
    }
    c.engine.Run(1, kDt);
    EXPECT_TRUE(c.button->activeSelf());
    EXPECT_LT(c.label->color.a, 0.1f);
    c.Run(0.32);
    EXPECT_EQ(c.label->color.a, 1);
    c.Run(1.6);
    EXPECT_EQ(c.label->color.a, 1);
    c.Run(0.25);
    EXPECT_LT(c.label->color.a, 1) << "fading away";
    c.Run(0.2);
    EXPECT_FALSE(c.button->activeSelf());
    EXPECT_TRUE(c.video->isPlaying()) << "hiding the button is no skip";
  }
}

// The button, "Submit" and "Cancel" from any of their keys or pads skip: the video
// ends 0.3 s later, after the button's fade, whether the button showed or not.
TEST(VideoObject, EverySkipEndsTheVideoAfterTheButtonFade) {
  struct Case {
    const char* what;
    void (*press)(Cutscene&);
  };
  const Case cases[] = {
      {"the back key", [](Cutscene& c) { c.Queue(InputEvent::Kind::KeyDown, "Escape"); }},
      {"Return", [](Cutscene& c) { c.Queue(InputEvent::Kind::KeyDown, "Return"); }},
      {"a pad's east button", [](Cutscene& c) { c.Queue(InputEvent::Kind::PadButtonDown, "East"); }},
      {"a pad's start button", [](Cutscene& c) { c.Queue(InputEvent::Kind::PadButtonDown, "Start"); }},
      {"the virtual Cancel", [](Cutscene& c) { c.Queue(InputEvent::Kind::ButtonDown, "Cancel"); }},
      {"the virtual Submit", [](Cutscene& c) { c.Queue(InputEvent::Kind::ButtonDown, "Submit"); }},
      {"a tap on the shown button",
       [](Cutscene& c) {
         c.Tap();
         c.engine.Run(2, kDt);
         c.Tap();
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Cutscene c;
    c.player->clip.duration = 10;
    c.video->Play();
    c.Run(0.5);
    k.press(c);
    c.engine.Run(1, kDt);
    c.Run(0.27);
    EXPECT_TRUE(c.video->isPlaying());
    c.Run(0.05);
    EXPECT_FALSE(c.video->isPlaying());
    EXPECT_EQ(c.completions, 1);
    EXPECT_FALSE(c.button->activeSelf());
    EXPECT_TRUE(c.UI().activeSelf());
  }
}

// A skip just before the button would hide itself is a skip all the same.
TEST(VideoObject, ASkipJustBeforeTheButtonHidesStillEndsTheVideo) {
  Cutscene c;
  c.player->clip.duration = 10;
  c.video->Play();
  c.Tap();
  c.engine.Run(1, kDt);
  c.Run(1.95);
  c.Queue(InputEvent::Kind::KeyDown, "Escape");
  c.Run(0.4);
  EXPECT_FALSE(c.video->isPlaying());
  EXPECT_EQ(c.completions, 1);
}

// Pressing again while the skip fades does not put the end off, however often.
TEST(VideoObject, PressingAgainDuringASkipKeepsItsEnd) {
  Cutscene c;
  c.player->clip.duration = 10;
  c.video->Play();
  c.Run(0.5);
  c.Queue(InputEvent::Kind::KeyDown, "Escape");
  c.engine.Run(1, kDt);
  for (int press = 0; press < 4; ++press) {
    c.Queue(InputEvent::Kind::KeyUp, "Escape");
    c.engine.Run(1, kDt);
    c.Queue(InputEvent::Kind::KeyDown, "Escape");
    c.engine.Run(3, kDt);
  }
  c.Run(0.3 - 17 * kDt);
  EXPECT_TRUE(c.video->isPlaying());
  c.Run(0.04);
  EXPECT_FALSE(c.video->isPlaying());
  EXPECT_EQ(c.completions, 1);
}

// The clip ending while a skip fades is one end: the listeners hear of it once.
TEST(VideoObject, AVideoEndingDuringASkipEndsOnce) {
  Cutscene c;
  c.player->clip.duration = 1;
  c.video->Play();
  c.Run(0.9);
  c.Queue(InputEvent::Kind::KeyDown, "Escape");
  c.Run(0.2);
  EXPECT_FALSE(c.video->isPlaying());
  EXPECT_EQ(c.completions, 1);
  c.Run(1);
  EXPECT_EQ(c.completions, 1);
  EXPECT_EQ(c.engine->time().timeScale, 1);
}

TEST(VideoObject, WithoutASkipButtonNothingEndsItEarly) {
  Cutscene c(false);
  c.video->Play();
  c.Tap();
  c.Queue(InputEvent::Kind::KeyDown, "Escape");
  c.Run(2.5);
  EXPECT_TRUE(c.video->isPlaying());
  c.Run(0.6);
  EXPECT_FALSE(c.video->isPlaying());
  EXPECT_EQ(c.completions, 1);
}

// A cover still up when the video ends keeps the controls hidden until it clears.
TEST(VideoObject, TheControlsWaitForTheCoverAfterTheVideo) {
  Cutscene c;
  GameObject& covers = c.engine->CreateObject("Covers", &c.UI());
  covers.SetActive(false);
  auto& cover = covers.AddComponent<CoverImage>();
  cover.plainImage = &c.engine->CreateObject("Plain", &covers).AddComponent<Image>();
  cover.mobileControls = &c.Controls();
  covers.SetActive(true);
  cover.Fade(CoverType::Plain, 1, 0, {});
  c.engine.Run(2, kDt);
  c.video->Play();
  c.Run(3.1);
  EXPECT_FALSE(c.video->isPlaying());
  EXPECT_TRUE(c.UI().activeSelf());
  EXPECT_FALSE(c.Controls().activeSelf());
  cover.Fade(CoverType::Plain, 0, 0.5f, {});
  EXPECT_TRUE(c.Controls().activeSelf());
}

// A listener may go straight on to the next cutscene, which then plays as if alone.
TEST(VideoObject, AListenerMayPlayTheNextVideo) {
  Cutscene c;
  GameObject& other = c.engine->CreateObject("Next");
  other.SetActive(false);
  other.AddComponent<VideoPlayer>().clip = {"Next", 1, "", {}};
  auto& next = other.AddComponent<VideoObject>();
  other.SetActive(true);
  c.video->onVideoComplete.AddListener([&](VideoObject&) { next.Play(); });
  c.video->Play();
  c.Run(3.1);
  EXPECT_EQ(c.completions, 1);
  EXPECT_TRUE(VideoObject::IsPlaying);
  EXPECT_TRUE(next.isPlaying());
  EXPECT_EQ(c.engine->time().timeScale, 0);
  EXPECT_FALSE(c.UI().activeSelf());
  c.Run(1.1);
  EXPECT_FALSE(VideoObject::IsPlaying);
  EXPECT_TRUE(c.UI().activeSelf());
}

TEST(VideoObject, APlayingCutsceneAllocatesNothing) {
  Cutscene c;
  c.player->clip.duration = 10;
  c.video->Play();
  c.Tap();
  c.Run(3);  // the button shown and hidden once: its fades' records are made
  c.Tap();
  c.engine.Run(2, kDt);
  test::AllocationCounter count;
  c.Run(1);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_TRUE(c.button->activeSelf());
}

// A cutscene whose object goes mid-play gives the game back, without telling anyone
// the video ended.
TEST(VideoObject, ACutsceneGoingMidPlayGivesTheGameBack) {
  Cutscene c;
  c.video->Play();
  c.Run(1);
  c.engine->Destroy(c.root);
  c.engine.Run(1, kDt);
  EXPECT_FALSE(VideoObject::IsPlaying);
  EXPECT_EQ(c.engine->time().timeScale, 1);
  EXPECT_TRUE(c.UI().activeSelf());
  EXPECT_TRUE(c.Controls().activeSelf());
  EXPECT_EQ(c.completions, 0);
}

}  // namespace
}  // namespace fennec
