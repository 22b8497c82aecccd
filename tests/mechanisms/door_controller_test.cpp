#include "mechanisms/door_controller.h"

#include <gtest/gtest.h>

#include "mechanisms/activate_object.h"
#include "mechanisms/open_few_doors.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Two levers (with their turning "point") and a door that waits for both; the door
// plays its opening clip.
struct TwoLeverDoor : ::testing::Test {
  TwoLeverDoor()
      : left(Lever("Left")),
        right(Lever("Right")),
        doorObject(engine->CreateObject("Door")),
        door(doorObject.AddComponent<DoorController>()) {
    auto& animation = doorObject.AddComponent<Animation>();
    animation.playAutomatically = false;
    animation.clips.push_back({.name = "DoorOpen", .length = 1, .loop = false, .curves = {}});
    animation.clip = "DoorOpen";
    door.Activators = {&left, &right};
  }
  ActivateObject& Lever(const char* name) {
    return engine->CreateObject(name).AddComponent<ActivateObject>();
  }
  bool Playing() { return doorObject.GetComponent<Animation>()->isPlaying(); }

  test::TestEngine engine;
  ActivateObject& left;
  ActivateObject& right;
  GameObject& doorObject;
  DoorController& door;
};

// Whichever lever comes first, the door opens a second after the second one.
TEST_F(TwoLeverDoor, OpensOneSecondAfterTheSecondLeverWhicheverIsFirst) {
  for (const bool leftFirst : {true, false}) {
    left.activated = right.activated = false;
    door.isOpen = false;
    doorObject.GetComponent<Animation>()->Stop();
    engine.Run(2);
    (leftFirst ? left : right).Activate();
    engine.Run(120);
    EXPECT_FALSE(door.isOpen) << "one lever is not enough";
    (leftFirst ? right : left).Activate();
    engine.Run(2);
    EXPECT_TRUE(door.isOpen) << "marked open at once";
    engine.Run(54);
    EXPECT_FALSE(Playing()) << "but it moves only after a second";
    engine.Run(6);
    EXPECT_TRUE(Playing()) << (leftFirst ? "left first" : "right first");
  }
}

// Closing turns its levers back; pulled again, they open it again.
TEST_F(TwoLeverDoor, CloseTurnsItsLeversBackAndTheyOpenItAgain) {
  left.Activate();
  right.Activate();
  engine.Run(70);
  ASSERT_TRUE(Playing());
  door.Close();
  engine.Run(1);
  EXPECT_FALSE(door.isOpen);
  EXPECT_FALSE(left.activated);
  EXPECT_FALSE(right.activated);
  doorObject.GetComponent<Animation>()->Stop();
  engine.Run(90);
  EXPECT_FALSE(door.isOpen);
  left.Activate();
  right.Activate();
  engine.Run(70);
  EXPECT_TRUE(door.isOpen);
  EXPECT_TRUE(Playing());
}

// No activators: open at once (after its second); a door for other components only
// ignores its levers.
TEST(DoorController, WithoutActivatorsItOpensAndWhenDrivenFromOutsideItWaits) {
  test::TestEngine engine;
  auto& free = engine->CreateObject("Free").AddComponent<DoorController>();
  GameObject& drivenObject = engine->CreateObject("Driven");
  auto& driven = drivenObject.AddComponent<DoorController>();
  driven.canOpenorClose = true;
  auto& lever = engine->CreateObject("Lever").AddComponent<ActivateObject>();
  driven.Activators = {&lever};
  lever.activated = true;
  engine.Run(70);
  EXPECT_TRUE(free.isOpen);
  EXPECT_FALSE(driven.isOpen);
  driven.Open();
  EXPECT_TRUE(driven.isOpen);
}

// A repeatable switch toggles its doors: the closed one opens, the open one plays shut
// with the switch's sound; each shows the switch's target again.
TEST(OpenFewDoors, EachUseTogglesItsDoors) {
  test::TestEngine engine;
  GameObject& shut = engine->CreateObject("Shut");
  auto& shutDoor = shut.AddComponent<DoorController>();
  GameObject& open = engine->CreateObject("Open");
  auto& openDoor = open.AddComponent<DoorController>();
  auto& closing = open.AddComponent<Animation>();
  closing.playAutomatically = false;
  closing.clips.push_back({.name = "DoorClose", .length = 1, .loop = false, .curves = {}});
  shutDoor.canOpenorClose = openDoor.canOpenorClose = true;
  openDoor.isOpen = true;
  GameObject& switchObject = engine->CreateObject("Switch");
  auto& sound = switchObject.AddComponent<AudioSource>();
  sound.playOnAwake = false;
  sound.clip.length = 1;
  auto& doors = switchObject.AddComponent<OpenFewDoors>();
  doors.Doors = {&shut, &open, nullptr};
  engine.Run(1);

  doors.OpenDoors();
  EXPECT_TRUE(shutDoor.isOpen);
  EXPECT_FALSE(openDoor.isOpen);
  EXPECT_TRUE(closing.IsPlaying("DoorClose"));
  EXPECT_TRUE(sound.isPlaying());
  doors.OpenDoors();
  EXPECT_FALSE(shutDoor.isOpen);
  EXPECT_TRUE(openDoor.isOpen);
}

}  // namespace
}  // namespace fennec
