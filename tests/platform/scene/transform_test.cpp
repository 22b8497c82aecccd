#include <gtest/gtest.h>

#include <cmath>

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

// A world matrix is kept between questions; every change above an object must still
// reach it: its own fields, any ancestor's, a new parent, and a parent destroyed whose
// place a fresh object takes.
TEST(Transform, AWorldPositionAskedAgainFollowsEveryChangeAboveIt) {
  test::TestEngine engine;
  GameObject& root = engine->CreateObject("Root");
  GameObject& mid = engine->CreateObject("Mid", &root);
  GameObject& leaf = engine->CreateObject("Leaf", &mid);
  GameObject& other = engine->CreateObject("Other");
  other.transform().SetLocalPosition({0, 100, 0});
  leaf.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(leaf.transform().position(), {1, 0, 0});

  root.transform().SetLocalPosition({10, 0, 0});
  ExpectNear(leaf.transform().position(), {11, 0, 0});
  mid.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectNear(leaf.transform().position(), {10, 1, 0});
  root.transform().SetLocalScale({3, 3, 1});
  ExpectNear(leaf.transform().position(), {10, 3, 0});
  ExpectNear(mid.transform().TransformPoint({0, 1, 0}), {7, 0, 0});
  leaf.transform().SetLocalPosition({2, 0, 0});
  ExpectNear(leaf.transform().position(), {10, 6, 0});

  leaf.SetParent(&other, /*worldPositionStays=*/false);
  ExpectNear(leaf.transform().position(), {2, 100, 0});
  leaf.SetParent(&mid, /*worldPositionStays=*/false);
  ExpectNear(leaf.transform().position(), {10, 6, 0});

  engine->Destroy(&mid);
  engine->Frame(0.02);  // destructions are due at the end of the frame
  GameObject& fresh = engine->CreateObject("Fresh", &root);
  GameObject& child = engine->CreateObject("Child", &fresh);
  child.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(child.transform().position(), {13, 0, 0});
  fresh.transform().SetLocalPosition({0, 1, 0});
  ExpectNear(child.transform().position(), {13, 3, 0});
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

TEST(Transform, PointsGoThroughEveryLevelsScaleAfterTheRotationsBelowIt) {
  // A parent and a child, each with a pose; where does a point of the child land?
  struct Level {
    Vector3 position, euler, scale;
  };
  struct Case {
    const char* what;
    Level parent, child;
    Vector3 point, world;
  };
  const Case cases[] = {
      {"plain offsets", {{10, 0, 0}, {}, {1, 1, 1}}, {{1, 2, 0}, {}, {1, 1, 1}}, {1, 0, 0}, {12, 2, 0}},
      {"mirrored on x", {{0, 0, 0}, {}, {-1, 1, 1}}, {{1, 0, 0}, {}, {1, 1, 1}}, {1, 0, 0}, {-2, 0, 0}},
      // The hero's rig: a quarter turn about y above, its undoing below, so -1 on z
      // mirrors what the rig lays out along x.
      {"z mirror between quarter turns",
       {{0, 0, 0}, {0, 90, 0}, {1, 1, -1}},
       {{}, {0, -90, 0}, {1, 1, 1}},
       {1, 0.5f, 0},
       {-1, 0.5f, 0}},
      {"no mirror between quarter turns",
       {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
       {{}, {0, -90, 0}, {1, 1, 1}},
       {1, 0.5f, 0},
       {1, 0.5f, 0}},
      // A half turn about y mirrors by itself; z then lies in depth, so -1 there changes
      // nothing on screen.
      {"half turn", {{}, {0, 180, 0}, {1, 1, 1}}, {}, {1, 0, 0}, {-1, 0, 0}},
      {"half turn with a z mirror", {{}, {0, 180, 0}, {1, 1, -1}}, {}, {1, 0, 0}, {-1, 0, 0}},
      // A stretched parent stretches a turned child along the parent's own x.
      {"stretch after a turn", {{}, {}, {2, 1, 1}}, {{}, {0, 0, 90}, {1, 1, 1}}, {0, 1, 0}, {-2, 0, 0}},
      {"mirror under a turned parent",
       {{}, {0, 0, 90}, {1, 1, 1}},
       {{}, {}, {-1, 1, 1}},
       {1, 0, 0},
       {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestEngine engine;
    GameObject& p = engine->CreateObject("P");
    GameObject& ch = engine->CreateObject("C", &p);
    p.transform().SetLocalPosition(c.parent.position);
    p.transform().SetLocalEulerAngles(c.parent.euler);
    p.transform().SetLocalScale(c.parent.scale);
    ch.transform().SetLocalPosition(c.child.position);
    ch.transform().SetLocalEulerAngles(c.child.euler);
    ch.transform().SetLocalScale(c.child.scale == Vector3{} ? Vector3::One() : c.child.scale);
    const Transform& t = ch.transform();
    ExpectNear(t.TransformPoint(c.point), c.world);
    ExpectNear(t.InverseTransformPoint(c.world), c.point);
    // Setting a world position lands there, mirrored parents or not.
    ch.transform().SetPosition({3, -4, 5});
    ExpectNear(t.position(), {3, -4, 5});
  }
}

TEST(Transform, AnObjectScaledToNothingStillMapsPointsOntoItsAxes) {
  test::TestEngine engine;
  GameObject& hero = engine->CreateObject("Hero");
  GameObject& sword = engine->CreateObject("Sword", &hero);
  hero.transform().SetLocalPosition({4, 1, 0});
  hero.transform().SetLocalScale({0, 0, 0});  // hidden, as on death
  EXPECT_FALSE(hero.transform().localToWorldMatrix().Inverse());
  ExpectNear(hero.transform().InverseTransformPoint({5, 1, 0}), {0, 0, 0});
  sword.transform().SetPosition({6, 1, 0});
  EXPECT_TRUE(std::isfinite(sword.transform().localPosition().x));
  hero.transform().SetLocalScale({1, 1, 1});
  ExpectNear(hero.transform().InverseTransformPoint({5, 1, 0}), {1, 0, 0});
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
