/*
 * Drives Rigidbody2D through a running engine and checks positions and velocities against values
 * worked out by hand for steps of 0.02 s. The tests create objects, write to the body or the
 * transform, step, then read the result from either side. Most writes show only after a step; an
 * impulse and the centre of mass have to be right at once. Tests that loop over cases share one
 * engine, so each round destroys its object and steps once before the next one takes its place.
 */
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "physics_fixture.h"
#include "platform/reflection/object_member.h"

namespace fennec::test {
namespace {

constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

using Rigidbody2DTest = PhysicsTest;

TEST_F(Rigidbody2DTest, FallsUnderWorldGravityTimesItsScale) {
  // Semi-implicit Euler, as Box2D steps: after n steps v = n·h·a, y = y0 + h²·a·n(n+1)/2.
  for (const float scale : {0.0f, 1.0f, 3.0f, -2.0f}) {
    SCOPED_TRACE(scale);
    GameObject& o = Body("Faller", {0, 10}, RigidbodyType2D::Dynamic, scale);
    o.AddComponent<BoxCollider2D>();
    const int n = 25;
    Step(n);
    const float a = -kG * scale;
    // For scale 1 and n = 25 this is 10 - 0.0004 · 9.81 · 325, about 8.725. The smooth formula
    // a·t²/2 would give about 8.774, which the tolerance rejects, so the order of integration is
    // pinned too: velocity first, then position.
    const float y = 10 + kStep * kStep * a * n * (n + 1) / 2;
    EXPECT_NEAR(BodyOf(o).velocity.y, n * kStep * a, 1e-3);
    EXPECT_NEAR(BodyOf(o).position().y, y, 1e-3);
    EXPECT_NEAR(o.transform().position().y, y, 1e-3) << "the transform shows the body";
    EXPECT_EQ(BodyOf(o).velocity.x, 0);
    engine->Destroy(&o);
    Step();
  }
}

// A force held for one step changes the velocity by F·h/m: 400 · 0.02 / 1 = 8, and 4 at mass 2.
// The large box and the circle have other areas but expect the same 8, so the mass has to come
// from the field and not from the shape. Gravity is off to leave the force as the only cause.
TEST_F(Rigidbody2DTest, AForceActsOverOneStepOnTheMassWhateverTheShapes) {
  struct Case {
    const char* what;
    float mass;
    float boxSide;  // 0: a circle of radius 3 instead
    float expected;
  };
  const Case cases[] = {
      {"unit box", 1, 1, 8},
      {"large box, same mass", 1, 10, 8},
      {"circle", 1, 0, 8},
      {"mass 2", 2, 1, 4},
      {"a mass that is no number falls back to 1", std::numeric_limits<float>::quiet_NaN(), 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = Body("Pushed", {0, 0}, RigidbodyType2D::Dynamic, 0);
    if (c.boxSide > 0)
      o.AddComponent<BoxCollider2D>().size = {c.boxSide, c.boxSide};
    else
      o.AddComponent<CircleCollider2D>().radius = 3;
    BodyOf(o).mass = c.mass;
    BodyOf(o).AddForce({0, 400});
    Step();
    EXPECT_NEAR(BodyOf(o).velocity.y, c.expected, 1e-4);
    // No force is added for this step; one that lingered would bring mass 1 to 16.
    Step();
    EXPECT_NEAR(BodyOf(o).velocity.y, c.expected, 1e-4) << "added once, it acts once";
    engine->Destroy(&o);
    Step();
  }
}

TEST_F(Rigidbody2DTest, VelocityWritesAndForcesMeetInTheNextStep) {
  GameObject& o = Body("Hero", {0, 0}, RigidbodyType2D::Dynamic, 3);
  o.AddComponent<BoxCollider2D>();
  Step(5);
  Rigidbody2D& rb = BodyOf(o);
  // A jump: the fall is cancelled, then the force lifts it during the next step.
  rb.velocity = {0, 0};
  rb.AddForce({0, 400});
  EXPECT_EQ(rb.velocity, Vector2(0, 0)) << "a force changes nothing before the step";
  Step();
  // The force gives 8 and one step of triple gravity takes 0.5886, leaving about 7.41. Anything
  // left of the earlier fall would lower it further.
  EXPECT_NEAR(rb.velocity.y, 8 - 3 * kG * kStep, 1e-4);

  rb.AddForce({3, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity.x, 3, 1e-5) << "an impulse acts at once";
}

// The flags are bits: 1 holds x, 2 holds y, and adding 4 changes nothing along the axes. In 0.4 s
// a free body goes 2 m along x and, against gravity, about 1.18 m up, so half a metre tells moved
// from held. Held axes are checked again to 1e-4, because the coarse test alone would let a slow
// drift pass.
TEST_F(Rigidbody2DTest, FrozenAxesHoldWhateverTheVelocity) {
  struct Case {
    int flags;
    bool xMoves, yMoves;
  };
  const Case cases[] = {{0, true, true},  {1, false, true}, {2, true, false}, {3, false, false},
                        {5, false, true}, {6, true, false}, {7, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    GameObject& o = Body("Locked", {1, 2});
    o.AddComponent<BoxCollider2D>();
    BodyOf(o).constraints = c.flags;
    BodyOf(o).velocity = {5, 5};
    Step(20);
    const Vector2 p = BodyOf(o).position();
    EXPECT_EQ(std::fabs(p.x - 1) > 0.5f, c.xMoves) << p.x;
    EXPECT_EQ(std::fabs(p.y - 2) > 0.5f, c.yMoves) << p.y;
    if (!c.xMoves) {
      EXPECT_NEAR(p.x, 1, 1e-4);
    }
    if (!c.yMoves) {
      EXPECT_NEAR(p.y, 2, 1e-4);
    }
    engine->Destroy(&o);
    Step();
  }
}

TEST_F(Rigidbody2DTest, AFrozenXHoldsAgainstAPushUntilTheFlagIsLifted) {
  GameObject& target = Box("Target", {0, 0}, {1, 1});
  target.AddComponent<Rigidbody2D>().gravityScale = 0;
  BodyOf(target).constraints =
      RigidbodyConstraints2D::kFreezePositionX | RigidbodyConstraints2D::kFreezeRotation;
  GameObject& pusher = Box("Pusher", {-3, 0}, {1, 1});
  pusher.AddComponent<Rigidbody2D>().gravityScale = 0;
  BodyOf(pusher).mass = 5;
  // Unhindered, 60 steps at 6 m/s would cover 7.2 m. The boxes touch when the pusher's centre is
  // at -1, so it has to stop about there.
  for (int i = 0; i < 60; ++i) {
    BodyOf(pusher).velocity = {6, 0};  // keeps shoving, as a walking enemy does
    Step();
  }
  EXPECT_NEAR(BodyOf(target).position().x, 0, 1e-4);
  EXPECT_LT(BodyOf(pusher).position().x, -0.95f) << "the pusher is stopped, not let through";

  BodyOf(target).constraints = RigidbodyConstraints2D::kFreezeRotation;  // changed at run time
  for (int i = 0; i < 20; ++i) {
    BodyOf(pusher).velocity = {6, 0};
    Step();
  }
  EXPECT_GT(BodyOf(target).position().x, 1);
}

TEST_F(Rigidbody2DTest, FreezingRotationKeepsATiltedBoxFromToppling) {
  Box("Ground", {0, 0}, {20, 1});
  for (const bool frozen : {false, true}) {
    SCOPED_TRACE(frozen);
    GameObject& o = Box("Tilted", {0, 2}, {1, 1});
    o.transform().SetEulerAngles({0, 0, 30});
    o.AddComponent<Rigidbody2D>().constraints = frozen ? RigidbodyConstraints2D::kFreezeRotation : 0;
    Step(150);
    // At rest on a face the angle is near a multiple of 90 degrees, at least 30 away from the
    // start, so a margin of 10 is enough.
    const float angle = o.transform().eulerAngles().z;
    if (frozen) {
      EXPECT_NEAR(angle, 30, 1e-3);
      EXPECT_NEAR(BodyOf(o).rotation(), 30, 1e-3);
    } else {
      EXPECT_GT(std::fabs(angle - 30), 10) << "it falls onto a face";
    }
    engine->Destroy(&o);
    Step();
  }
}

TEST_F(Rigidbody2DTest, CodeThatMovesTheTransformOrAParentMovesTheBody) {
  GameObject& platform = engine->CreateObject("Platform");
  GameObject& rider = Body("Rider", {0, 1}, RigidbodyType2D::Dynamic, 0);
  rider.AddComponent<BoxCollider2D>();
  rider.SetParent(&platform);
  Step();

  // Only the transform is written; the step has to carry the new place into the body instead of
  // putting the old one back.
  rider.transform().SetPosition({4, 1, 0});
  Step();
  EXPECT_NEAR(BodyOf(rider).position().x, 4, 1e-5);

  // A platform that carries the rider as its child, moved by code each step.
  for (int i = 0; i < 10; ++i) {
    // The platform has no body and the rider's own transform is not touched: ten moves of 0.1 take
    // it from 4 to 5 through its parent alone.
    platform.transform().Translate({0.1f, 0, 0});
    Step();
  }
  EXPECT_NEAR(BodyOf(rider).position().x, 5, 1e-4);
  EXPECT_NEAR(rider.transform().position().x, 5, 1e-4);
}

TEST_F(Rigidbody2DTest, AMovingBodyCarriesAChildBodyOnce) {
  GameObject& platform = Body("Platform", {0, 0}, RigidbodyType2D::Kinematic);
  GameObject& rider = Body("Rider", {0, 1}, RigidbodyType2D::Dynamic, 0);
  rider.SetParent(&platform);
  Step();
  // 2 m/s over 10 steps is 0.4 m. If the rider's body took up the shift on top of following its
  // parent, it would end at 0.8 and its local x would leave 0.
  BodyOf(platform).velocity = {2, 0};
  Step(10);
  EXPECT_NEAR(platform.transform().position().x, 0.4f, 1e-4);
  EXPECT_NEAR(rider.transform().position().x, 0.4f, 1e-4) << "carried by its parent, not twice";
  EXPECT_NEAR(rider.transform().localPosition().x, 0, 1e-4);
}

TEST_F(Rigidbody2DTest, TypesAndSimulationDecideWhatMoves) {
  GameObject& kinematic = Body("Kinematic", {0, 0}, RigidbodyType2D::Kinematic);
  GameObject& fixed = Body("Static", {5, 0}, RigidbodyType2D::Static);
  GameObject& idle = Body("Idle", {10, 0});
  for (GameObject* o : {&kinematic, &fixed, &idle}) o->AddComponent<BoxCollider2D>();
  BodyOf(kinematic).velocity = {1, 0};
  BodyOf(fixed).velocity = {1, 0};
  BodyOf(idle).simulated = false;
  Step(50);
  EXPECT_NEAR(kinematic.transform().position().x, 1, 1e-4);
  EXPECT_NEAR(kinematic.transform().position().y, 0, 1e-6) << "no gravity on a kinematic body";
  EXPECT_EQ(fixed.transform().position(), Vector3(5, 0, 0));
  EXPECT_EQ(idle.transform().position(), Vector3(10, 0, 0));
  EXPECT_EQ(world().OverlapPoint({10, 0}), nullptr) << "an unsimulated body's colliders are out of queries";

  BodyOf(idle).simulated = true;
  Step(10);
  EXPECT_LT(idle.transform().position().y, -0.1f);
  EXPECT_NE(world().OverlapPoint(BodyOf(idle).position()), nullptr);
}

TEST_F(Rigidbody2DTest, ChangingTypeOrConstraintsKeepsTheMassAndTheFall) {
  // Box2D recomputes a body's mass from densities on these changes; ours must stay.
  GameObject& o = Body("Changed", {0, 0});
  o.AddComponent<BoxCollider2D>();
  Step();
  Rigidbody2D& rb = BodyOf(o);
  rb.bodyType = RigidbodyType2D::Kinematic;
  Step();
  rb.bodyType = RigidbodyType2D::Dynamic;
  rb.constraints = RigidbodyConstraints2D::kFreezeRotation;
  Step();
  rb.constraints = 0;
  Step();
  rb.velocity = {0, 0};
  rb.gravityScale = 0;
  rb.AddForce({0, 400});
  Step();
  // 400 · 0.02 / 1 = 8, so a mass other than 1 shows here; gravity is off for this step to keep
  // the sum exact.
  EXPECT_NEAR(rb.velocity.y, 8, 1e-4);
  rb.gravityScale = 1;
  Step();
  EXPECT_NEAR(rb.velocity.y, 8 - kG * kStep, 1e-4) << "gravity still pulls";
}

TEST_F(Rigidbody2DTest, CentreOfMassIsTheShapesAreaCentre) {
  GameObject& o = Body("Lopsided", {2, 3}, RigidbodyType2D::Dynamic, 0);
  o.AddComponent<BoxCollider2D>().offset = {1, 0};  // area 1 at x + 1
  auto& big = o.AddComponent<BoxCollider2D>();      // area 3 at x - 1
  big.size = {3, 1};
  big.offset = {-1, 0};
  // The offset is (1 · 1 + 3 · -1) / 4 = -0.5. No step has run since the colliders were added, so
  // the centre has to be up to date when asked for.
  EXPECT_NEAR(BodyOf(o).worldCenterOfMass().x, 2 - 0.5f, 1e-5);
  EXPECT_NEAR(BodyOf(o).worldCenterOfMass().y, 3, 1e-5);
  // A trigger is a reach, not a part of the body: it does not pull the centre its way.
  auto& reach = o.AddComponent<BoxCollider2D>();
  reach.isTrigger = true;
  reach.size = {4, 4};
  reach.offset = {5, 5};
  // Counted in with its area of 16, the trigger would move x to 5.9.
  EXPECT_NEAR(BodyOf(o).worldCenterOfMass().x, 2 - 0.5f, 1e-5);
  EXPECT_NEAR(BodyOf(o).worldCenterOfMass().y, 3, 1e-5);
  GameObject& empty = Body("Empty", {7, 1});
  EXPECT_EQ(BodyOf(empty).worldCenterOfMass(), Vector2(7, 1)) << "no shapes: its position";
}

TEST_F(Rigidbody2DTest, InterpolationShowsThePoseBetweenTheLastTwoSteps) {
  GameObject& smooth = Body("Smooth", {0, 0}, RigidbodyType2D::Kinematic);
  GameObject& plain = Body("Plain", {0, 0}, RigidbodyType2D::Kinematic);
  BodyOf(smooth).interpolation = true;
  BodyOf(smooth).velocity = BodyOf(plain).velocity = {1, 0};
  // Frames of 0.01 s fall between steps of 0.02 s. The interpolated transform runs one step behind
  // the body: at 0.04 s it shows the pose of 0.02 s, and a frame later the middle of the last two
  // poses, 0.03.
  engine.Run(4, 0.01);  // steps at 0.02 and 0.04
  EXPECT_NEAR(BodyOf(smooth).position().x, 0.04f, 1e-5);
  EXPECT_NEAR(plain.transform().position().x, 0.04f, 1e-5);
  EXPECT_NEAR(smooth.transform().position().x, 0.02f, 1e-5) << "just stepped: the pose before";
  engine.Run(1, 0.01);  // half way to the next step
  EXPECT_NEAR(smooth.transform().position().x, 0.03f, 1e-5);
  EXPECT_NEAR(plain.transform().position().x, 0.04f, 1e-5);
}

// The type is given by its enum name and the velocity as an array, and both have to reach the
// simulation: 2 m/s over 0.2 s gives 0.4 in x, while a y of 0 shows that gravity no longer acts.
TEST_F(Rigidbody2DTest, FieldsSetByNameReachTheBody) {
  GameObject& o = Body("Named", {0, 0});
  o.AddComponent<BoxCollider2D>();
  std::string error;
  ASSERT_TRUE(WriteObjectMember(*engine, *ObjectMember::Parse("Named:Rigidbody2D.bodyType", error),
                                "Kinematic", error))
      << error;
  ASSERT_TRUE(WriteObjectMember(*engine, *ObjectMember::Parse("Named:Rigidbody2D.velocity", error),
                                nlohmann::json::array({2, 0}), error))
      << error;
  Step(10);
  EXPECT_NEAR(o.transform().position().x, 0.4f, 1e-4);
  EXPECT_NEAR(o.transform().position().y, 0, 1e-6);
  nlohmann::json v;
  ASSERT_TRUE(ReadObjectMember(*engine, *ObjectMember::Parse("Named:Rigidbody2D.velocity", error), v, error));
  EXPECT_EQ(v, nlohmann::json::array({2.0, 0.0}));
}

}  // namespace
}  // namespace fennec::test
