#include "hero/take_sword.h"

#include <gtest/gtest.h>

#include "hero/hero_fixture.h"
#include "hero/mobile_control_rig.h"
#include "platform/ui/button.h"
#include "shared/messages.h"

namespace fennec {
namespace {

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

}  // namespace
}  // namespace fennec
