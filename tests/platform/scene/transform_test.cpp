#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace fennec {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldValuesComposeThroughParents) {
  test::TestEngine engine;
  GameObject& p = engine->CreateObject("P");
  GameObject& c = engine->CreateObject("C", &p);
  p.transform().SetLocalPosition({10, 0, 0});
  p.transform().SetLocalEulerAngles({0, 0, 90});
  p.transform().SetLocalScale({2, 2, 1});
  c.transform().SetLocalPosition({1, 0, 0});
  // Rotated 90 degrees about z and doubled: local x becomes world +2 y.
  ExpectNear(c.transform().position(), {10, 2, 0});
  ExpectNear(c.transform().eulerAngles(), {0, 0, 90});
  c.transform().SetPosition({10, 4, 0});
  ExpectNear(c.transform().localPosition(), {2, 0, 0});
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  test::TestEngine engine;
  GameObject& platform = engine->CreateObject("Platform");
  platform.transform().SetLocalPosition({5, 1, 0});
  GameObject& hero = engine->CreateObject("Hero");
  hero.transform().SetLocalPosition({6, 2, 0});

  hero.SetParent(&platform, /*worldPositionStays=*/true);
  ExpectNear(hero.transform().position(), {6, 2, 0});
  ExpectNear(hero.transform().localPosition(), {1, 1, 0});
  platform.transform().Translate({1, 0, 0});  // a moving platform carries the hero
  ExpectNear(hero.transform().position(), {7, 2, 0});

  hero.SetParent(nullptr, /*worldPositionStays=*/false);
  ExpectNear(hero.transform().position(), {1, 1, 0});
  EXPECT_EQ(engine->scenes().activeScene()->rootCount(), 2u);
}

TEST(Transform, EulerDegreesRoundTripInZxyOrder) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 180, 0}, {30, 45, 60}, {0, 0, 270}, {10, 200, 350}};
  for (const Vector3& e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Same rotation (q and -q are the same): compare what they do to two axes.
    ExpectNear(back * Vector3{1, 0, 0}, q * Vector3{1, 0, 0});
    ExpectNear(back * Vector3{0, 1, 0}, q * Vector3{0, 1, 0});
  }
  // z is applied first, then x, then y.
  const Quaternion q = Quaternion::Euler({90, 90, 0});
  ExpectNear(q * Vector3{0, 1, 0}, Quaternion::AngleAxis(90, {0, 1, 0}) *
                                       (Quaternion::AngleAxis(90, {1, 0, 0}) * Vector3{0, 1, 0}));
}

TEST(Transform, MirroringScaleFlipsChildrenAcrossTheParent) {
  test::TestEngine engine;
  GameObject& hero = engine->CreateObject("Hero");
  GameObject& sword = engine->CreateObject("Sword", &hero);
  sword.transform().SetLocalPosition({1, 0, 0});
  hero.transform().SetLocalScale({-1, 1, 1});
  ExpectNear(sword.transform().position(), {-1, 0, 0});
  ExpectNear(sword.transform().lossyScale(), {-1, 1, 1});
}

}  // namespace
}  // namespace fennec
