/*
 * Checks what GroundChecker reports for feet held just above boxes: the grounded flag, the current
 * ground and the list of grounds. Each scene is built by hand in a fresh TestEngine, with Box
 * making the shapes and Layers the mask. The fields are read only after a few frames have run,
 * since the checker fills them while the engine runs.
 */
#include "hero/ground_checker.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/scene.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Sets one bit per named layer, so "Ground" and "Platforms" together give a mask with two bits
// set.
LayerMask Layers(std::initializer_list<const char*> names) {
  LayerMask mask;
  for (const char* name : names) mask.value |= 1u << layers::NameToLayer(name);
  return mask;
}

// The collider keeps its default size, which the positions below take to be one unit: centred at y
// -0.6, its top lies at -0.1.
GameObject& Box(Engine& e, const char* name, const char* layer, Vector2 at, bool trigger = false,
                GameObject* parent = nullptr) {
  GameObject& o = e.CreateObject(name, parent);
  o.SetLayer(layers::NameToLayer(layer));
  o.transform().SetPosition({at.x, at.y, 0});
  o.AddComponent<BoxCollider2D>().isTrigger = trigger;
  return o;
}

// Feet at the origin over a box whose top is 0.1 below them: solid shapes on the ground
// layers count; triggers, other layers and the hero's own body do not.
TEST(GroundChecker, CountsSolidShapesOnTheGroundLayersOtherThanTheHerosOwn) {
  struct Case {
    const char* what;
    const char* layer;
    bool trigger, ownBody, grounded;
  };
  const Case cases[] = {{"ground", "Ground", false, false, true},
                        {"a platform", "Platforms", false, false, true},
                        {"a trigger on the ground layer", "Ground", true, false, false},
                        {"an enemy", "Enemy", false, false, false},
                        {"the hero's own shape", "Ground", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine engine;
    GameObject* hero = nullptr;
    if (c.ownBody) {
      hero = &engine->CreateObject("Hero");
      // Feet and box both hang under this hero, so the box belongs to the hero's own body. Without
      // gravity the body does not fall and carry them off.
      hero->AddComponent<Rigidbody2D>().gravityScale = 0;
    }
    GameObject& feet = engine->CreateObject("Feet", hero);
    auto& checker = feet.AddComponent<GroundChecker>();
    checker.whatIsGround = Layers({"Ground", "Platforms"});
    // Reaches down to y -0.3, past the box top at -0.1, so distance never decides a case.
    checker.radius = 0.3f;
    GameObject& ground = Box(*engine, "Below", c.layer, {0, -0.6f}, c.trigger, hero);
    engine.Run(3);
    EXPECT_EQ(checker.isGrounded, c.grounded);
    EXPECT_EQ(checker.currentGround.get(), c.grounded ? &ground : nullptr);
    EXPECT_EQ(checker.currentGrounds.size(), c.grounded ? 1u : 0u);
  }
}

TEST(GroundChecker, ListsEveryGroundUnderTheFeetAndForgetsThemOnLeaving) {
  test::TestEngine engine;
  GameObject& feet = engine->CreateObject("Feet");
  auto& checker = feet.AddComponent<GroundChecker>();
  checker.whatIsGround = Layers({"Ground"});
  // The boxes span x -1 to 0 and 0 to 1, meeting right under the feet.
  GameObject& left = Box(*engine, "Left", "Ground", {-0.5f, -0.6f});
  GameObject& right = Box(*engine, "Right", "Ground", {0.5f, -0.6f});
  engine.Run(3);
  ASSERT_EQ(checker.currentGrounds.size(), 2u);
  // Either order passes; only the current ground is tied to the first entry.
  EXPECT_TRUE((checker.currentGrounds[0].get() == &left && checker.currentGrounds[1].get() == &right) ||
              (checker.currentGrounds[0].get() == &right && checker.currentGrounds[1].get() == &left));
  EXPECT_EQ(checker.currentGround.get(), checker.currentGrounds[0].get());
  feet.transform().SetPosition({0, 2, 0});
  engine.Run(3);
  EXPECT_FALSE(checker.isGrounded);
  EXPECT_TRUE(checker.currentGrounds.empty());
  EXPECT_EQ(checker.currentGround.get(), nullptr);
}

}  // namespace
}  // namespace fennec
