/*
 * Checks how colliders turn their fields and their object's transform into shapes in the physics
 * world, and how those shapes answer queries and contacts. Tests build objects, often through the
 * fixture's Box and Body helpers, change fields or transforms, call Step to let the world take the
 * changes in, and then compare bounds, point queries or a body's motion. Where a table of cases
 * runs through one loop, the loop destroys its objects and steps again before the next case. Other
 * tests cover materials, disabled colliders and shape data that Box2D would refuse.
 */
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "physics_fixture.h"
#include "platform/reflection/object_member.h"
#include "support/allocation_counter.h"

namespace fennec::test {
namespace {

using Collider2DTest = PhysicsTest;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  // x and y are the corner with the smallest coordinates, not the centre.
  EXPECT_NEAR(r.x, x, 1e-4);
  EXPECT_NEAR(r.y, y, 1e-4);
  EXPECT_NEAR(r.width, w, 1e-4);
  EXPECT_NEAR(r.height, h, 1e-4);
}

TEST_F(Collider2DTest, ShapesFollowTheWorldScale) {
  struct Case {
    const char* what;
    std::function<Collider2D&(GameObject&)> add;
    Vector2 size;  // of the bounds under a parent scale of (2, 3)
  };
  // The expected sizes are the shapes' own sizes under the scale (2, 3). The upright capsule
  // starts at 0.5 by 1 and so gives 1 by 3; the circle, 1 across, does not become an ellipse and
  // takes the factor 3 both ways. The edge is a flat line and keeps a height of 0.
  const Case cases[] = {
      {"box", [](GameObject& o) -> Collider2D& { return o.AddComponent<BoxCollider2D>(); }, {2, 3}},
      {"circle takes the larger scale",
       [](GameObject& o) -> Collider2D& { return o.AddComponent<CircleCollider2D>(); },
       {3, 3}},
      {"vertical capsule",
       [](GameObject& o) -> Collider2D& { return o.AddComponent<CapsuleCollider2D>(); },
       {1, 3}},
      {"horizontal capsule",
       [](GameObject& o) -> Collider2D& {
         auto& c = o.AddComponent<CapsuleCollider2D>();
         c.size = {1, 0.5f};
         c.direction = CapsuleDirection2D::Horizontal;
         return c;
       },
       {2, 1.5f}},
      {"polygon", [](GameObject& o) -> Collider2D& { return o.AddComponent<PolygonCollider2D>(); }, {2, 3}},
      {"edge", [](GameObject& o) -> Collider2D& { return o.AddComponent<EdgeCollider2D>(); }, {2, 0}},
  };
  GameObject& parent = engine->CreateObject("Scaled");
  parent.transform().SetLocalScale({2, 3, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = engine->CreateObject("Shape", &parent);
    o.transform().SetPosition({1, 1, 0});
    Collider2D& collider = c.add(o);
    world().AttachPending();
    ExpectRect(collider.bounds(), 1 - c.size.x / 2, 1 - c.size.y / 2, c.size.x, c.size.y);
    engine->Destroy(&o);
    Step();
  }
}

TEST_F(Collider2DTest, OffsetsScaleAndMirrorWithTheObject) {
  GameObject& o = Box("Mirrored", {0, 0}, {1, 1});
  auto& box = *o.GetComponent<BoxCollider2D>();
  box.offset = {1, 0.5f};
  o.transform().SetLocalScale({-2, 1, 1});
  Step();
  // The offset is scaled with the object: centre (1 × -2, 0.5), width |-2| × 1, so x runs from -3
  // to -1.
  ExpectRect(box.bounds(), -3, 0, 2, 1);

  o.transform().SetLocalScale({0, 0, 0});  // as the hero is hidden on death
  Step();
  // A scale of 0 leaves no area to build a shape from, so the collider is found nowhere until the
  // scale comes back.
  EXPECT_FALSE(box.OverlapPoint({-2, 0.5f}));
  EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
  o.transform().SetLocalScale({1, 1, 1});
  Step();
  EXPECT_TRUE(box.OverlapPoint({1, 0.5f}));
}

TEST_F(Collider2DTest, MirroredAndSkewedShapesLandWhereTheirObjectsMatrixPutsThem) {
  // Each shape lies off to the +x side of its object (offset (0.5, 0.25)), so that its
  // mirror image is somewhere else entirely. `inside` includes the offset.
  struct Shape {
    const char* what;
    std::function<Collider2D&(GameObject&)> add;
    std::vector<Vector2> inside;  // the object's own points inside the shape
  };
  const Vector2 off{0.5f, 0.25f};
  const Shape shapes[] = {
      {"box",
       [](GameObject& o) -> Collider2D& {
         auto& b = o.AddComponent<BoxCollider2D>();
         b.size = {1, 0.5f};
         return b;
       },
       {{0.5f, 0.25f}, {0.05f, 0.05f}, {0.95f, 0.45f}}},
      {"circle",
       [](GameObject& o) -> Collider2D& {
         // A circle stays round under uneven scale, so its rim does not follow the matrix; the
         // centre does.
         auto& c = o.AddComponent<CircleCollider2D>();
         c.radius = 0.25f;
         return c;
       },
       {{0.5f, 0.25f}}},
      {"capsule",
       [](GameObject& o) -> Collider2D& {
         auto& c = o.AddComponent<CapsuleCollider2D>();
         c.size = {0.3f, 0.5f};
         return c;
       },
       {{0.5f, 0.25f}, {0.5f, 0.45f}}},
      {"triangle",
       [](GameObject& o) -> Collider2D& {
         auto& p = o.AddComponent<PolygonCollider2D>();
         p.points = {{0, 0}, {1, 0}, {0, 0.5f}};
         return p;
       },
       {{0.55f, 0.3f}, {0.9f, 0.27f}}},
      {"L",
       [](GameObject& o) -> Collider2D& {
         auto& p = o.AddComponent<PolygonCollider2D>();
         p.points = {{0, 0}, {1, 0}, {1, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0, 0.5f}};
         return p;
       },
       {{1.3f, 0.35f}, {0.7f, 0.65f}}},
  };
  struct Pose {
    const char* what;
    Vector3 parentEuler, parentScale, ownEuler;
  };
  // The two turns of a rig cancel out. Between them the child's x axis lies along the parent's z
  // axis, so a parent scale of -1 in z mirrors the child in x, although no x scale is negative.
  // The skewed pose stretches a child turned by 45 degrees, which makes a box a slanted
  // parallelogram that no size and angle can describe.
  const Pose poses[] = {
      {"mirrored by x", {}, {-1, 1, 1}, {}},
      {"a rig turned left", {0, 90, 0}, {1, 1, -1}, {0, -90, 0}},
      {"a rig turned right", {0, 90, 0}, {1, 1, 1}, {0, -90, 0}},
      {"skewed", {}, {2, 1, 1}, {0, 0, 45}},
      {"mirrored under a turn", {0, 0, 30}, {1, -1, 1}, {}},
  };
  for (const Pose& pose : poses) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(pose.what) + ", " + shape.what);
      // Kinematic, so gravity does not carry the parent off while the step builds the shape.
      GameObject& parent = Body("Parent", {3, 1}, RigidbodyType2D::Kinematic);
      parent.transform().SetLocalEulerAngles(pose.parentEuler);
      parent.transform().SetLocalScale(pose.parentScale);
      GameObject& o = engine->CreateObject("Shape", &parent);
      o.transform().SetLocalEulerAngles(pose.ownEuler);
      Collider2D& collider = shape.add(o);
      collider.offset = off;
      Step();
      const Transform& t = o.transform();
      // The object's own matrix says where a point belongs. The same point with x negated has to
      // miss, which catches a shape built on the unmirrored side.
      for (const Vector2 p : shape.inside) {
        EXPECT_TRUE(collider.OverlapPoint(t.TransformPoint(Vector3{p, 0}).xy())) << p.x << ", " << p.y;
        EXPECT_FALSE(collider.OverlapPoint(t.TransformPoint(Vector3{-p.x, p.y, 0}).xy()))
            << "the mirror image of " << p.x << ", " << p.y;
      }
      engine->Destroy(&parent);
      Step();
    }
  }
}

TEST_F(Collider2DTest, ABoxSlidesAsFarAsTheFrictionOfBothSurfacesLets) {
  // A crate pushed to 10 m/s along the ground; "NoFriction" is a material of the content,
  // the rest of the shapes have the project's default (friction 0.4).
  struct Case {
    const char* crate;   // its material, by name as level data gives it
    const char* ground;  // "": the default
    bool keepsItsSpeed;
  };
  const Case cases[] = {
      {"NoFriction", "", true}, {"", "", false}, {"", "NoFriction", true},  // the square root of 0.4 × 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.crate) + " on " + c.ground);
    GameObject& ground = Box("Ground", {0, -0.5f}, {200, 1});
    GameObject& crate = Box("Crate", {0, 0.5f}, {1, 1});
    auto& body = crate.AddComponent<Rigidbody2D>();
    // Without this, friction at the base could tip the crate instead of only slowing it.
    body.constraints = RigidbodyConstraints2D::kFreezeRotation;
    std::string error;
    for (auto [object, material] : {std::pair{&crate, c.crate}, std::pair{&ground, c.ground}}) {
      if (material[0] == '\0') continue;
      const auto member = ObjectMember::Parse(object->name() + ":BoxCollider2D.sharedMaterial", error);
      ASSERT_TRUE(WriteObjectMember(*engine, *member, nlohmann::json(material), error)) << error;
    }
    Step(5);  // settled on the ground
    body.velocity = {10, 0};
    // These 25 steps are 0.5 s. Default on default gives sqrt(0.4 × 0.4) = 0.4, which with g near
    // 9.81 takes off about 2 m/s and leaves about 8; with one surface at 0 nothing is lost.
    Step(25);
    if (c.keepsItsSpeed)
      EXPECT_NEAR(body.velocity.x, 10, 1e-3f);
    else
      EXPECT_LT(body.velocity.x, 8.5f) << "0.5 s at about 0.4 g";
    engine->Destroy(&ground);
    engine->Destroy(&crate);
    Step();
  }
}

TEST_F(Collider2DTest, AMaterialChangedInPlayActsOnTheContactUnderWay) {
  Box("Ground", {0, -0.5f}, {200, 1});
  GameObject& crate = Box("Crate", {0, 0.5f}, {1, 1});
  auto& box = *crate.GetComponent<BoxCollider2D>();
  auto& body = crate.AddComponent<Rigidbody2D>();
  body.constraints = RigidbodyConstraints2D::kFreezeRotation;
  EXPECT_FLOAT_EQ(box.friction(), 0.4f);
  Step(5);
  body.velocity = {10, 0};
  Step(10);
  const float slowed = body.velocity.x;
  EXPECT_LT(slowed, 9.5f);
  // The crate stays on the ground, so no new contact begins that could pick the value up; the one
  // already there has to change.
  box.sharedMaterial = {"Ice", 0, 0};
  Step(20);
  EXPECT_NEAR(body.velocity.x, slowed, 1e-3f);
  EXPECT_FLOAT_EQ(box.friction(), 0);
  box.sharedMaterial = {"Broken", std::numeric_limits<float>::quiet_NaN(), 7};
  Step(5);
  EXPECT_FLOAT_EQ(box.friction(), 0.4f) << "a broken number is the default";
  EXPECT_FLOAT_EQ(box.bounciness(), 1) << "at most a full bounce";
  EXPECT_LT(body.velocity.x, slowed);
}

TEST_F(Collider2DTest, ABallBouncesBackAsHighAsItsBouncinessSays) {
  for (const float bounciness : {0.0f, 1.0f}) {
    SCOPED_TRACE(bounciness);
    GameObject& ground = Box("Ground", {0, -0.5f}, {20, 1});
    GameObject& ball = Body("Ball", {0, 3});
    auto& circle = ball.AddComponent<CircleCollider2D>();
    circle.radius = 0.25f;
    circle.sharedMaterial = {"Ball", 0.4f, bounciness};
    float highestAfterTheBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 100; ++i) {
      Step();
      const float y = ball.transform().position().y;
      // Upward speed marks the bounce. Heights count only from then on, or the starting height of
      // 3 would win at once. The 100 steps are 2 s, and the fall of 2.75 to the ground and the way
      // back take about 1.5 s.
      bounced = bounced || BodyOf(ball).velocity.y > 1;
      if (bounced) highestAfterTheBounce = std::max(highestAfterTheBounce, y);
    }
    if (bounciness > 0)
      EXPECT_GT(highestAfterTheBounce, 2.5f);
    else
      EXPECT_FALSE(bounced);
    engine->Destroy(&ground);
    engine->Destroy(&ball);
    Step();
  }
}

TEST_F(Collider2DTest, ShapeBoundsAreTheBoundsTheShapesWillHaveEnabledOrNot) {
  struct Case {
    const char* what;
    std::function<Collider2D&(GameObject&)> add;
  };
  const Case cases[] = {
      {"box", [](GameObject& o) -> Collider2D& { return o.AddComponent<BoxCollider2D>(); }},
      {"circle", [](GameObject& o) -> Collider2D& { return o.AddComponent<CircleCollider2D>(); }},
      {"capsule", [](GameObject& o) -> Collider2D& { return o.AddComponent<CapsuleCollider2D>(); }},
      {"concave polygon",
       [](GameObject& o) -> Collider2D& {
         auto& p = o.AddComponent<PolygonCollider2D>();
         p.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
         return p;
       }},
      {"edge", [](GameObject& o) -> Collider2D& { return o.AddComponent<EdgeCollider2D>(); }},
  };
  GameObject& parent = Body("Platform", {2, 1}, RigidbodyType2D::Kinematic);
  parent.transform().SetLocalEulerAngles({0, 0, 30});
  parent.transform().SetLocalScale({-1.5f, 2, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = engine->CreateObject("Shape", &parent);
    o.transform().SetLocalPosition({0.5f, -0.25f, 0});
    Collider2D& collider = c.add(o);
    collider.offset = {0.2f, 0.1f};
    collider.SetEnabled(false);
    // Taken while the collider is disabled and before the step, so it has to come from the fields
    // and the transform and not from a shape in the world.
    const Rect measured = collider.ShapeBounds();
    collider.SetEnabled(true);
    Step();
    ExpectRect(collider.bounds(), measured.x, measured.y, measured.width, measured.height);
    // Two empty rectangles would agree as well, so this makes sure that something was measured.
    EXPECT_GT(measured.width, 0.5f);
    engine->Destroy(&o);
    Step();
  }
}

TEST_F(Collider2DTest, ADisabledPlatformSeesTheHeroUntilItHasLeft) {
  constexpr int kPlayer = 8;
  GameObject& platform = Box("Platform", {0, 0}, {4, 0.5f});
  auto& shape = *platform.GetComponent<BoxCollider2D>();
  GameObject& hero = Box("Hero", {0, 0.1f}, {0.8f, 1.6f});
  hero.SetLayer(kPlayer);
  GameObject& enemy = Box("Enemy", {1, 0}, {0.5f, 0.5f});
  shape.SetEnabled(false);  // the hero dropped through
  ContactFilter2D players;
  players.layerMask = LayerMask{1u << kPlayer};
  // The caller owns the room for results; the call returns how many it filled in.
  std::array<Collider2D*, 2> found{};
  EXPECT_EQ(shape.OverlapShapeBounds(players, found), 1);
  EXPECT_EQ(found[0], hero.GetComponent<Collider2D>());
  EXPECT_EQ(shape.OverlapShapeBounds({}, found), 2) << "the enemy too, on any layer";
  hero.transform().SetPosition({0, -2, 0});
  // Box adds no body, so the hero moves only by the write above, and the step carries that into
  // the world. Its top is then at -1.2, below the platform's lower edge at -0.25.
  Step();
  EXPECT_EQ(shape.OverlapShapeBounds(players, found), 0);
  // Asked every step, it allocates nothing.
  {
    AllocationCounter counter;
    for (int i = 0; i < 50; ++i) shape.OverlapShapeBounds(players, found);
    EXPECT_EQ(counter.allocations(), 0u);
  }
  // Enabled, it does not find itself.
  shape.SetEnabled(true);
  EXPECT_EQ(shape.OverlapShapeBounds({}, found), 1);
  EXPECT_EQ(found[0], enemy.GetComponent<Collider2D>());
}

TEST_F(Collider2DTest, FieldWritesRebuildTheShapeAtTheNextLook) {
  GameObject& o = Box("Growing", {0, 0}, {1, 1});
  auto& box = *o.GetComponent<BoxCollider2D>();
  Step();
  box.size = {4, 2};
  box.offset = {-1, 0};
  // The point lies outside the old box, which ends at x = -0.5, and inside the new one, which runs
  // from -3 to 1. Writing a field only changes data; the world follows at the step.
  EXPECT_EQ(world().OverlapPoint({-2.5f, 0}), nullptr) << "not before the next look";
  Step();
  EXPECT_EQ(world().OverlapPoint({-2.5f, 0}), &box);
  ExpectRect(box.bounds(), -3, -1, 4, 2);
}

TEST_F(Collider2DTest, AColliderMovesWithTheNearestBodyAbove) {
  GameObject& hero = Body("Hero", {0, 5});
  hero.AddComponent<BoxCollider2D>();
  GameObject& weapon = engine->CreateObject("WeaponTrigger", &hero);
  weapon.transform().SetLocalPosition({1, 0, 0});
  auto& reach = weapon.AddComponent<CircleCollider2D>();
  reach.isTrigger = true;
  Step(10);
  EXPECT_EQ(reach.attachedRigidbody(), &BodyOf(hero));
  // Read after the fall, so the trigger is compared with where the body is now; the check against
  // 4.9 proves that it did fall from 5.
  const Vector2 at = BodyOf(hero).position();
  EXPECT_LT(at.y, 4.9f);
  EXPECT_NEAR(reach.bounds().center().x, at.x + 1, 1e-4);
  EXPECT_NEAR(reach.bounds().center().y, at.y, 1e-4);

  // A child without a body of its own has its shape on the hero's body, so a new local position
  // has to move the shape on that body.
  weapon.transform().SetLocalPosition({-1, 0, 0});  // turned round
  Step();
  EXPECT_NEAR(reach.bounds().center().x, BodyOf(hero).position().x - 1, 1e-4);
}

TEST_F(Collider2DTest, AColliderAloneStandsStillWhereItsTransformIs) {
  GameObject& post = Box("Post", {0, 0}, {1, 1});
  auto& box = *post.GetComponent<BoxCollider2D>();
  EXPECT_EQ(world().OverlapPoint({0, 0}), &box) << "in the world before the first step";
  Step(20);
  EXPECT_EQ(post.transform().position(), Vector3(0, 0, 0));
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  post.transform().SetPosition({3, 0, 0});
  Step();
  EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(world().OverlapPoint({3, 0}), &box);

  // A body added later takes it over.
  post.AddComponent<Rigidbody2D>();
  Step(10);
  EXPECT_EQ(box.attachedRigidbody(), post.GetComponent<Rigidbody2D>());
  EXPECT_LT(post.transform().position().y, -0.1f);
}

TEST_F(Collider2DTest, AConcavePolygonHasItsNotchFree) {
  // An L: the square (1, 1)-(2, 2) is outside it.
  const std::vector<Vector2> outline{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // Both winding orders have to give the same shape; the list as written runs counter-clockwise.
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    GameObject& o = engine->CreateObject("L");
    auto& polygon = o.AddComponent<PolygonCollider2D>();
    polygon.points = outline;
    if (reversed) std::reverse(polygon.points.begin(), polygon.points.end());
    EXPECT_FALSE(polygon.OverlapPoint({1.5f, 1.5f}));
    EXPECT_TRUE(polygon.OverlapPoint({1.5f, 0.5f}));
    EXPECT_TRUE(polygon.OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(polygon.OverlapPoint({0.5f, 0.5f}));
    ExpectRect(polygon.bounds(), 0, 0, 2, 2);
    engine->Destroy(&o);
    Step();
  }
}

TEST_F(Collider2DTest, BrokenShapeDataNeverStopsTheGame) {
  // Box2D asserts on degenerate shapes; each of these would abort the process if it
  // reached it. The body keeps its mass of 1 and falls as usual.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(GameObject&)> add;
  };
  const Case cases[] = {
      {"collinear polygon",
       [](GameObject& o) {
         o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 0}, {2, 0}};
       }},
      {"two-point polygon",
       [](GameObject& o) {
         o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 0}};
       }},
      {"repeated points",
       [](GameObject& o) {
         // Without the repeats three corners remain, which is a usable triangle.
         o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}};
       }},
      {"sliver",
       [](GameObject& o) {
         // Three distinct corners, but the height of 0.0001 over a base of 10 leaves an area of
         // 0.0005.
         o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {10, 0}, {5, 0.0001f}};
       }},
      {"outline crossing itself",
       [](GameObject& o) {
         // The two halves of this bow tie wind opposite ways, so the signed area adds up to 0.
         o.AddComponent<PolygonCollider2D>().points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
       }},
      {"too many points",
       [](GameObject& o) {
         auto& p = o.AddComponent<PolygonCollider2D>();
         p.points.clear();
         for (int i = 0; i < 300; ++i) {
           // 299 × 0.021 is 6.279, just short of a full turn of 6.283, so the points form a nearly
           // closed circle without a repeat.
           const float a = static_cast<float>(i) * 0.021f;
           p.points.push_back({std::cos(a), std::sin(a)});
         }
       }},
      {"edge through one point twice",
       [](GameObject& o) {
         o.AddComponent<EdgeCollider2D>().points = {{0, 0}, {0, 0}};
       }},
      {"offset not a number",
       [kNaN](GameObject& o) {
         o.AddComponent<BoxCollider2D>().offset = {kNaN, 0};
       }},
      {"huge box",
       [](GameObject& o) {
         // Each side fits a float, but the area of 1e60 does not.
         o.AddComponent<BoxCollider2D>().size = {1e30f, 1e30f};
       }},
      {"negative radius", [](GameObject& o) { o.AddComponent<CircleCollider2D>().radius = -1; }},
      {"flat capsule",
       [](GameObject& o) {
         o.AddComponent<CapsuleCollider2D>().size = {0, 0};
       }},
      {"tiny far circle",
       [](GameObject& o) {
         auto& c = o.AddComponent<CircleCollider2D>();
         // Near 5000 neighbouring floats are about 0.0005 apart, so the radius is only some two
         // steps wide.
         c.radius = 0.0011f;
         c.offset = {5000, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& o = Body("Broken", {0, 0}, RigidbodyType2D::Dynamic, 0);
    c.add(o);
    BodyOf(o).AddForce({0, 400});
    Step(3);
    // 400 N for one step of 0.02 s on a mass of 1 gives 8 m/s. The force acts in the first step
    // only and the body is made without gravity, so the speed is still 8 after three; a broken
    // shape that changed the mass would show here.
    EXPECT_NEAR(BodyOf(o).velocity.y, 8, 1e-3);
    EXPECT_TRUE(std::isfinite(o.transform().position().y));
    engine->Destroy(&o);
    Step();
  }
}

}  // namespace
}  // namespace fennec::test
