#include "platform/physics/platform_effector_2d.h"

#include <algorithm>
#include <limits>

#include "physics_fixture.h"

namespace fennec::test {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Ledge {
  bool effector = true;
  bool useOneWay = true;
  float surfaceArc = 180;
  float turn = 0;  // degrees about z
};

// A ledge 3 m wide and 0.3 m thick at the origin (its top at 0.15), a floor far below
// (its top at -4) to catch what falls through, and crates 0.5 m square: one resting on
// the ledge stands at 0.4, one on the floor at -3.75. One physics step a frame.
struct LedgeWorld {
  explicit LedgeWorld(const Ledge& ledge) {
    GameObject& floor = engine->CreateObject("Floor");
    floor.transform().SetPosition({0, -4.5f, 0});
    floor.AddComponent<BoxCollider2D>().size = {20, 1};
    GameObject& o = engine->CreateObject("Ledge");
    o.transform().SetEulerAngles({0, 0, ledge.turn});
    o.AddComponent<BoxCollider2D>().size = {3, 0.3f};
    if (ledge.effector) {
      auto& e = o.AddComponent<PlatformEffector2D>();
      e.useOneWay = ledge.useOneWay;
      e.surfaceArc = ledge.surfaceArc;
    }
    effector = o.GetComponent<PlatformEffector2D>();
  }

  GameObject& Crate(Vector2 at, Vector2 velocity, float gravityScale = 1) {
    GameObject& o = engine->CreateObject("Crate");
    o.transform().SetPosition(Vector3(at));
    o.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    auto& body = o.AddComponent<Rigidbody2D>();
    body.gravityScale = gravityScale;
    body.constraints = RigidbodyConstraints2D::kFreezeRotation;
    body.velocity = velocity;
    o.AddComponent<ContactProbe>();
    return o;
  }

  void Step(int steps = 1) { engine.Run(steps, 0.02); }
  // Steps, keeping the highest the crate's centre reached.
  float StepWatching(const GameObject& crate, int steps) {
    float highest = crate.transform().position().y;
    for (int i = 0; i < steps; ++i) {
      Step();
      highest = std::max(highest, crate.transform().position().y);
    }
    return highest;
  }

  TestEngine engine;
  PlatformEffector2D* effector = nullptr;
};

// Which ways through a ledge lets a crate, and which collisions it makes on the way.
TEST(PlatformEffector2D, BodiesPassFromBelowAndTheSideAndStandOnTop) {
  struct Case {
    const char* what;
    Ledge ledge;
    Vector2 from, velocity;
    float gravityScale;
    Vector2 end;  // where the crate is after 3 s
    float highestAtLeast = -kInfinity;
    float highestAtMost = kInfinity;
    int enters = 0;  // collisions with the ledge
  };
  const Case cases[] = {
      {"jumping up from below: through, and down onto the top",
       {},
       {0, -1.5f},
       {0, 8},
       1,
       {0, 0.4f},
       1.5f,
       kInfinity,
       1},
      {"the same at a plain ledge: stopped under it",
       {.effector = false},
       {0, -1.5f},
       {0, 8},
       1,
       {0, -3.75f},
       -kInfinity,
       -0.39f,
       1},
      {"one-way switched off: solid from below",
       {.useOneWay = false},
       {0, -1.5f},
       {0, 8},
       1,
       {0, -3.75f},
       -kInfinity,
       -0.39f,
       1},
      {"falling on top: stands", {}, {0, 2}, {}, 1, {0, 0.4f}, -kInfinity, kInfinity, 1},
      {"falling on top of a narrow surface: stands",
       {.surfaceArc = 60},
       {0, 2},
       {},
       1,
       {0, 0.4f},
       -kInfinity,
       kInfinity,
       1},
      {"no surface at all: falls through", {.surfaceArc = 0}, {0, 2}, {}, 1, {0, -3.75f}},
      {"moving sideways into its end: through", {}, {-3, 0}, {2, 0}, 0, {3, 0}},
      {"the same at a plain ledge: stopped at its end",
       {.effector = false},
       {-3, 0},
       {2, 0},
       0,
       {-1.75f, 0},
       -kInfinity,
       kInfinity,
       1},
      {"a crate rising at 50 m/s, a metre a step: through", {}, {0, -3}, {0, 50}, 0, {0, 147}},
      {"a crate dropping at 50 m/s: stopped on top",
       {},
       {0, 5},
       {0, -50},
       0,
       {0, 0.4f},
       -kInfinity,
       kInfinity,
       1},
      {"turned upside down: falling on it goes through", {.turn = 180}, {0, 2}, {}, 1, {0, -3.75f}},
      {"turned upside down: solid from below",
       {.turn = 180},
       {0, -1.5f},
       {0, 8},
       1,
       {0, -3.75f},
       -kInfinity,
       -0.39f,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LedgeWorld world(c.ledge);
    GameObject& crate = world.Crate(c.from, c.velocity, c.gravityScale);
    const float highest = world.StepWatching(crate, 150);
    const Vector3 end = crate.transform().position();
    EXPECT_NEAR(end.x, c.end.x, 0.03f);
    EXPECT_NEAR(end.y, c.end.y, 0.03f);
    EXPECT_GE(highest, c.highestAtLeast);
    EXPECT_LE(highest, c.highestAtMost);
    auto& probe = *crate.GetComponent<ContactProbe>();
    EXPECT_EQ(probe.Count("CollisionEnter Ledge"), c.enters);
  }
}

// A crate that jumps only half-way into the ledge (its centre just above the ledge's
// middle, its bottom still below the ledge) falls back out below instead of being thrown
// on top: also when its shape is rebuilt up there, which begins its contact anew, and
// when the ledge stops being one-way meanwhile.
TEST(PlatformEffector2D, ABodyTurningBackHalfWayFallsOutBelow) {
  enum class AtTheTop { Nothing, Rebuilt, EffectorOff };
  for (AtTheTop what : {AtTheTop::Nothing, AtTheTop::Rebuilt, AtTheTop::EffectorOff}) {
    SCOPED_TRACE(static_cast<int>(what));
    LedgeWorld world({});
    GameObject& crate = world.Crate({0, -0.6f}, {0, 3.6f});
    Rigidbody2D& body = *crate.GetComponent<Rigidbody2D>();
    for (int i = 0; i < 100 && body.velocity.y > 0; ++i) world.Step();
    const float top = crate.transform().position().y;
    ASSERT_GT(top, 0.01f) << "its centre is above the ledge's middle";
    ASSERT_LT(top - 0.25f, -0.16f) << "its bottom is still below the ledge";
    if (what == AtTheTop::Rebuilt) crate.GetComponent<BoxCollider2D>()->size = {0.48f, 0.48f};
    if (what == AtTheTop::EffectorOff) world.effector->SetEnabled(false);
    const float highest = world.StepWatching(crate, 150);
    EXPECT_LT(highest, top + 0.01f) << "never pushed up";
    EXPECT_NEAR(crate.transform().position().y, what == AtTheTop::Rebuilt ? -3.76f : -3.75f, 0.03f);
    EXPECT_EQ(crate.GetComponent<ContactProbe>()->Count("CollisionEnter Ledge"), 0);
    if (what != AtTheTop::EffectorOff) continue;
    // Contacts that begin now find the ledge solid.
    GameObject& next = world.Crate({0, -1.5f}, {0, 8});
    EXPECT_LT(world.StepWatching(next, 100), -0.39f);
    EXPECT_EQ(next.GetComponent<ContactProbe>()->Count("CollisionEnter Ledge"), 1);
  }
}

}  // namespace
}  // namespace fennec::test
