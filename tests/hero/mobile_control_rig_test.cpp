#include "hero/mobile_control_rig.h"

#include <gtest/gtest.h>

#include "platform/input/virtual_input.h"
#include "platform/ui/button.h"
#include "platform/ui/touch_control.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// The rig's attack button at the bottom right (x 1080-1280), a button that feeds the
// named input "Attack"; the jump button beside it has no Button, only the input.
constexpr const char* kRig = R"({"objects": [
  {"name": "MobileControls", "components": [
    {"type": "Canvas"},
    {"type": "MobileControlRig", "Attack": "MobileControls/Attack", "Jump": "MobileControls/Jump"}],
   "children": [
    {"name": "Attack", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "Button"}, {"type": "TouchControl", "buttonName": "Attack"}]},
    {"name": "Jump", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 200],
       "anchoredPosition": [-200, 0]},
      {"type": "Image"}, {"type": "TouchControl", "buttonName": "Jump"}]}]}
]})";

constexpr float kAttackX = 1180, kJumpX = 980, kY = 620;  // screen, from the top

class MobileControlRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::LoadSceneText(*engine, kRig).empty());
    engine.Run(1);
    rig = MobileControlRig::Current.get();
    ASSERT_NE(rig, nullptr);
    input = engine->system<VirtualInput>();
  }
  // Presses at x for one frame and says whether `name` was held in it; then lets go.
  bool Press(float x, const char* name) {
    test::QueuePointer(*engine, InputEvent::Kind::TouchBegin, 0, x, kY);
    engine.Run(1);
    const bool held = input->GetButton(name);
    test::QueuePointer(*engine, InputEvent::Kind::TouchEnd, 0, x, kY);
    engine.Run(1);
    return held;
  }
  test::TestEngine engine;
  MobileControlRig* rig = nullptr;
  VirtualInput* input = nullptr;
};

TEST_F(MobileControlRigTest, ADisabledButtonNeitherRespondsNorFeedsItsInput) {
  GameObject* attack = rig->Attack.get();
  ASSERT_NE(attack, nullptr);
  ASSERT_TRUE(Press(kAttackX, "Attack"));

  MobileControlRig::SetButtonEnabled(attack, false);
  EXPECT_FALSE(attack->GetComponent<Button>()->interactable);
  EXPECT_FALSE(Press(kAttackX, "Attack"));

  MobileControlRig::SetButtonEnabled(attack, true);
  EXPECT_TRUE(attack->GetComponent<Button>()->interactable);
  EXPECT_TRUE(Press(kAttackX, "Attack"));

  // A button with only its input handler, and no button at all.
  MobileControlRig::SetButtonEnabled(rig->Jump.get(), false);
  EXPECT_FALSE(Press(kJumpX, "Jump"));
  MobileControlRig::SetButtonEnabled(rig->Pause.get(), false);
}

TEST_F(MobileControlRigTest, DisablingAHeldButtonLetsGoOfItsInput) {
  test::QueuePointer(*engine, InputEvent::Kind::TouchBegin, 0, kAttackX, kY);
  engine.Run(1);
  ASSERT_TRUE(input->GetButton("Attack"));
  MobileControlRig::SetButtonEnabled(rig->Attack.get(), false);
  engine.Run(1);
  EXPECT_FALSE(input->GetButton("Attack")) << "the finger still down no longer counts";
}

TEST_F(MobileControlRigTest, CurrentIsTheRigThatWokeLastAndEmptiesWithIt) {
  GameObject& second = engine->CreateObject("OtherControls");
  auto& other = second.AddComponent<MobileControlRig>();
  EXPECT_EQ(MobileControlRig::Current.get(), &other);
  engine->Destroy(&second);
  engine.Run(1);
  EXPECT_EQ(MobileControlRig::Current.get(), nullptr) << "no rig that is gone is handed out";
}

}  // namespace
}  // namespace fennec
