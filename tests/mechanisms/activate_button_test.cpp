#include "mechanisms/activate_button.h"

#include <gtest/gtest.h>

#include <string>

#include "camera/camera_2d_follow.h"
#include "hero/hero_level.h"
#include "mechanisms/activated_by_button.h"
#include "mechanisms/button_controller.h"
#include "platform/animation/animation.h"
#include "platform/physics/rigidbody_2d.h"

namespace fennec {
namespace {

using test::HeroLevel;

// A plate at `x` with a stone dropped onto it from `height`; `stone` is the stone's tag
// and shape.
std::string PlateWithStone(const std::string& name, float x, const std::string& stone, float height = 1.5f) {
  const std::string at = std::to_string(x);
  return R"(
    { "name": ")" +
         name + R"(", "position": [)" + at + R"(, 0, 0],
      "components": [ { "type": "BoxCollider2D", "size": [1.6, 0.5], "offset": [0, 0.25], "isTrigger": true },
                      { "type": "ActivateButton" } ] },
    { "name": ")" +
         name + R"(Stone", "position": [)" + at + ", " + std::to_string(height) + R"(, 0], )" + stone +
         R"( })";
}

const char* const kBoxStone = R"("tag": "ButtonStone",
      "components": [ { "type": "Rigidbody2D", "gravityScale": 3, "constraints": 4 },
                      { "type": "BoxCollider2D", "size": [1, 1] } ])";
const char* const kRoundStone = R"("tag": "ButtonStone",
      "components": [ { "type": "Rigidbody2D", "gravityScale": 3 }, { "type": "CircleCollider2D", "radius": 0.5 } ])";
const char* const kUntaggedBox = R"(
      "components": [ { "type": "Rigidbody2D", "gravityScale": 3, "constraints": 4 },
                      { "type": "BoxCollider2D", "size": [1, 1] } ])";

// Only a stone's box shape holds a plate down; a round stone and an untagged box do
// not, and a plate stays down once pressed.
TEST(ActivateButton, OnlyAStonesBoxShapePressesThePlate) {
  HeroLevel level(PlateWithStone("Box", 6, kBoxStone) + "," + PlateWithStone("Round", 10, kRoundStone) + "," +
                  PlateWithStone("Crate", 14, kUntaggedBox));
  level.Begin();
  level.RunSeconds(1);
  EXPECT_TRUE(level.Find("Box").GetComponent<ActivateButton>()->activated);
  EXPECT_FALSE(level.Find("Round").GetComponent<ActivateButton>()->activated);
  EXPECT_FALSE(level.Find("Crate").GetComponent<ActivateButton>()->activated);
  level.Find("BoxStone").SetActive(false);
  level.Run(5);
  EXPECT_TRUE(level.Find("Box").GetComponent<ActivateButton>()->activated) << "a plate never lets go";
}

// A stone locks (x and rotation held) and lights its marker once its plate is down, or
// at once with no plate; without a marker it never locks.
TEST(ButtonController, LocksTheStoneOnceItsPlateIsDown) {
  HeroLevel level(PlateWithStone("Plate", 6, kBoxStone, 6) + R"(,
    { "name": "Marker", "components": [ { "type": "Animator", "controller": "Target" } ] },
    { "name": "Waiting", "position": [10, 0.5, 0], "tag": "ButtonStone",
      "components": [ { "type": "Rigidbody2D", "constraints": 4 }, { "type": "BoxCollider2D", "size": [1, 1] },
                      { "type": "ButtonController", "Activators": "Plate", "ps": "Marker" } ] },
    { "name": "Unmarked", "position": [14, 0.5, 0],
      "components": [ { "type": "Rigidbody2D", "constraints": 4 }, { "type": "ButtonController" } ] },
    { "name": "Free", "position": [-10, 0.5, 0],
      "components": [ { "type": "Rigidbody2D", "constraints": 4 }, { "type": "ButtonController", "ps": "Marker" } ] })");
  level.Begin();
  auto& waiting = *level.Find("Waiting").GetComponent<ButtonController>();
  EXPECT_TRUE(level.Find("Free").GetComponent<ButtonController>()->isOpen) << "no plate: at once";
  EXPECT_EQ(level.Find("Free").GetComponent<Rigidbody2D>()->constraints, ButtonController::kLocked);
  EXPECT_FALSE(level.Find("Unmarked").GetComponent<ButtonController>()->isOpen);
  auto& plate = *level.Find("Plate").GetComponent<ActivateButton>();
  ASSERT_FALSE(plate.activated) << "the stone is still falling";
  EXPECT_FALSE(waiting.isOpen);
  level.RunSeconds(1);
  ASSERT_TRUE(plate.activated);
  level.Run(1);
  EXPECT_TRUE(waiting.isOpen);
  EXPECT_EQ(level.Find("Waiting").GetComponent<Rigidbody2D>()->constraints, ButtonController::kLocked);
  EXPECT_TRUE(level.Find("Marker").GetComponent<Animator>()->GetBool("Active"));
}

// Once every plate is down the camera looks at the object for 2 s and comes back to
// where it was, and the object plays its animation; with no plates it never shows.
TEST(ActivatedByButton, ShowsItselfOnceEveryPlateIsDown) {
  HeroLevel level(PlateWithStone("PlateA", 6, kBoxStone) + "," + PlateWithStone("PlateB", 10, kBoxStone) +
                  R"(,
    { "name": "Bridge", "position": [8, 3, 0],
      "components": [ { "type": "Animation", "playAutomatically": false, "clip": "Rise",
                        "clips": [ { "name": "Rise", "length": 1 } ] },
                      { "type": "ActivatedByButton", "Activators": ["PlateA", "PlateB"] } ] },
    { "name": "Nothing", "components": [ { "type": "ActivatedByButton" } ] })");
  level.Begin();
  auto& bridge = *level.Find("Bridge").GetComponent<ActivatedByButton>();
  GameObject& camera = level.Find("MainCamera");
  level.RunUntil([&] { return bridge.isOpen; }, 120);
  ASSERT_TRUE(bridge.isOpen);
  EXPECT_FLOAT_EQ(camera.transform().position().x, 8);
  EXPECT_FLOAT_EQ(camera.transform().position().y, 3);
  EXPECT_FALSE(camera.GetComponent<Camera2DFollow>()->enabled());
  EXPECT_TRUE(level.Find("Bridge").GetComponent<Animation>()->IsPlaying("Rise"));
  const Vector3 before = bridge.mainCameraPos;
  level.RunSeconds(2.05);
  EXPECT_TRUE(camera.GetComponent<Camera2DFollow>()->enabled());
  EXPECT_NEAR(camera.transform().position().x, before.x, 0.5f);
  EXPECT_FALSE(level.Find("Nothing").GetComponent<ActivatedByButton>()->isOpen);
}

}  // namespace
}  // namespace fennec
