#include "hero/take_sword.h"

#include <gtest/gtest.h>

#include <string>

#include "hero/hero_fixture.h"
#include "hero/hero_level.h"
#include "hero/mobile_control_rig.h"
#include "hero/swipe_down.h"
#include "mechanisms/activate_object.h"
#include "persistence/save_game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_control.h"
#include "shared/messages.h"

namespace fennec {
namespace {

using test::HeroLevel;

// The pick-up of the first level: the sword and its flare (the sword deeper down), the
// spider's trigger and the hints, all as the level starts.
struct PickUp {
  explicit PickUp(Engine& e)
      : object(e.CreateObject("TakeSword")),
        sword(e.CreateObject("sword", &e.CreateObject("Model", &object))),
        flare(e.CreateObject("Flare", &object)),
        take(object.AddComponent<TakeSword>()) {
    for (const char* name : {"SpiderTrigger", "Arrow", "QuestionBridge", "QuestionAttack"}) {
      GameObject& o = e.CreateObject(name);
      o.SetActive(false);
      hidden.push_back(&o);
    }
    take.SpiderTrigger = hidden[0];
    take.Arrow = hidden[1];
    take.QuestionBridge = hidden[2];
    take.QuestionAttack = hidden[3];
  }
  GameObject& object;
  GameObject& sword;
  GameObject& flare;
  TakeSword& take;
  std::vector<GameObject*> hidden;
};

TEST(TakeSword, DeactivatePutsThePickUpAwayAndWakesOnlyTheSpider) {
  test::TestEngine engine;
  PickUp p(*engine);
  engine.Run(1);
  SendMessage(p.object, "Deactivate");  // as level data and the hero's start reach it
  EXPECT_TRUE(p.take.isOpen);
  EXPECT_FALSE(p.sword.activeSelf());
  EXPECT_FALSE(p.flare.activeSelf());
  EXPECT_TRUE(p.hidden[0]->activeSelf()) << "the spider's trigger";
  for (size_t i = 1; i < p.hidden.size(); ++i)
    EXPECT_FALSE(p.hidden[i]->activeSelf()) << p.hidden[i]->name() << ": hints are for a sword just found";

  // Without its objects it only opens.
  GameObject& bare = engine->CreateObject("Bare");
  auto& alone = bare.AddComponent<TakeSword>();
  alone.Deactivate();
  EXPECT_TRUE(alone.isOpen);
}

// The hero's start puts the pick-up away, and gives back the attack button, only where
// the pick-up lies and only when the sword is owned.
TEST(TakeSword, TheHeroStartPutsItAwayOnlyInTheFirstLevelWithTheSwordOwned) {
  struct Case {
    int level;
    bool hasSword;
    bool putAway;
  };
  for (const Case c : {Case{1, true, true}, Case{1, false, false}, Case{2, true, false}}) {
    test::HeroScene s;
    PickUp p(*s.engine);
    GameObject& rigObject = s.engine->CreateObject("MobileControls");
    GameObject& attack = s.engine->CreateObject("Attack", &rigObject);
    attack.AddComponent<Button>().interactable = false;
    rigObject.AddComponent<MobileControlRig>().Attack = &attack;
    s.saved().HasSword = c.hasSword;
    SaveGameManager::Instance().CurrentLevelNumber = c.level;
    s.Begin();
    const std::string what =
        "level " + std::to_string(c.level) + (c.hasSword ? " with" : " without") + " the sword";
    EXPECT_EQ(p.take.isOpen, c.putAway) << what;
    EXPECT_EQ(p.sword.activeSelf(), !c.putAway) << what;
    EXPECT_EQ(attack.GetComponent<Button>()->interactable, c.putAway) << what;
  }
}

// The first level's sword pick-up with what it wakes: its activator on "Lever", the
// spider's trigger, the arrow, the two hints, a bridge whose one-way platform is off,
// and the attack button of the control rig.
const char* const kPickUp = R"(
    { "name": "Controls", "components": [ { "type": "Canvas" },
        { "type": "MobileControlRig", "Attack": "Controls/Attack" } ],
      "children": [ { "name": "Attack", "components": [ { "type": "Image" }, { "type": "Button" },
                                                        { "type": "TouchControl", "buttonName": "Attack" } ] } ] },
    { "name": "Lever", "components": [ { "type": "ActivateObject" } ] },
    { "name": "Spider", "active": false }, { "name": "Arrow", "active": false },
    { "name": "QuestionBridge", "active": false }, { "name": "QuestionAttack", "active": false },
    { "name": "Bridge", "layer": "Platforms", "position": [10, 3, 0],
      "components": [ { "type": "BoxCollider2D", "size": [3, 0.3] }, { "type": "SwipeDown", "enabled": false } ] },
    { "name": "PickUp", "position": [5, 1, 0],
      "components": [ { "type": "AudioSource", "playOnAwake": false },
        { "type": "TakeSword", "Activator": "Lever", "SpiderTrigger": "Spider", "Arrow": "Arrow",
          "QuestionBridge": "QuestionBridge", "QuestionAttack": "QuestionAttack", "BridgeCanSwipe": "Bridge" } ],
      "children": [ { "name": "sword" }, { "name": "Flare" } ] })";

struct LevelPickUp {
  explicit LevelPickUp(HeroLevel& l)
      : level(l),
        sword(*l.Find("PickUp").GetComponent<TakeSword>()),
        lever(*l.Find("Lever").GetComponent<ActivateObject>()),
        button(*l.Find("Controls/Attack").GetComponent<Button>()),
        handler(*l.Find("Controls/Attack").GetComponent<TouchControl>()) {}
  bool Active(const std::string& name) { return level.Find(name).activeSelf(); }
  bool BridgeOpen() { return level.Find("Bridge").GetComponent<SwipeDown>()->enabled(); }

  HeroLevel& level;
  TakeSword& sword;
  ActivateObject& lever;
  Button& button;
  TouchControl& handler;
};

// Without the sword the attack button does nothing; taking it gives the sword, plays the
// hero's "take something", puts the pick-up away with its sound, wakes what comes next
// and gives the button back.
TEST(TakeSword, TakingTheSwordUnlocksTheAttack) {
  HeroLevel level(kPickUp);
  level.Begin();
  LevelPickUp p(level);
  AudioSource& sound = *level.Find("PickUp").GetComponent<AudioSource>();
  sound.clip.length = 1;
  EXPECT_FALSE(p.button.interactable);
  EXPECT_FALSE(p.handler.enabled());
  EXPECT_FALSE(p.sword.CheckCanOpen());
  level.Hold("Attack", true);
  level.Run(3);
  level.Hold("Attack", false);
  EXPECT_FALSE(level.animator().GetBool("Attack1")) << "no attack without the sword";

  p.lever.Activate();
  EXPECT_TRUE(p.sword.CheckCanOpen());
  level.Run(1);
  EXPECT_TRUE(p.sword.isOpen);
  EXPECT_TRUE(p.sword.canOpen);
  EXPECT_TRUE(level.stats().HasSword);
  EXPECT_EQ(level.animator().GetCurrentAnimatorStateInfo(0).name, "TakeSmt");
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_FALSE(p.Active("PickUp/sword"));
  EXPECT_FALSE(p.Active("PickUp/Flare"));
  for (const char* name : {"Spider", "Arrow", "QuestionBridge", "QuestionAttack"})
    EXPECT_TRUE(p.Active(name)) << name;
  EXPECT_TRUE(p.BridgeOpen());
  EXPECT_TRUE(p.button.interactable);
  EXPECT_TRUE(p.handler.enabled());

  level.RunSeconds(1);  // the "take something" state holds the hero
  level.Hold("Attack", true);
  level.Run(1);
  EXPECT_TRUE(level.controller().attacking);
}

// Owned already, in the first level: the hero's statistics put the pick-up away and
// switch its activator off; the spider's trigger and the bridge come on, the hints and
// the arrow stay away, the button works and the hero takes nothing.
TEST(TakeSword, AnOwnedSwordPutsThePickUpAwayAtTheStart) {
  HeroLevel level(kPickUp);
  level.saved().HasSword = true;
  SaveGameManager::Instance().CurrentLevelNumber = 1;
  level.Begin();
  LevelPickUp p(level);
  EXPECT_TRUE(p.sword.isOpen);
  EXPECT_FALSE(p.lever.enabled());
  EXPECT_FALSE(p.Active("PickUp/sword"));
  EXPECT_FALSE(p.Active("PickUp/Flare"));
  EXPECT_TRUE(p.Active("Spider"));
  for (const char* name : {"Arrow", "QuestionBridge", "QuestionAttack"}) EXPECT_FALSE(p.Active(name)) << name;
  EXPECT_TRUE(p.BridgeOpen());
  EXPECT_TRUE(p.button.interactable);
  EXPECT_TRUE(p.handler.enabled());
  EXPECT_NE(level.animator().GetCurrentAnimatorStateInfo(0).name, "TakeSmt");
}

}  // namespace
}  // namespace fennec
