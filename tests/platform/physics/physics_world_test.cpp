/*
 * Exercises the physics world from outside: which layers and collider pairs pass through each
 * other, what rays, lines and overlap queries find, and whether stepping allocates memory. The
 * tests build scenes with Box, Body and Place, change them and ask the world again, often without
 * a step between, because a query must answer for the state at that moment. Sizes and positions
 * are such that the expected distance or hit can be worked out by hand. One test builds its own
 * engine on a project file it writes, and the last loads a scene by name.
 */
#include <array>

#include "physics_fixture.h"
#include "platform/physics/trigger_counter.h"
#include "support/allocation_counter.h"

namespace fennec::test {
namespace {

constexpr int kPlayer = 8;
constexpr int kEnemy = 11;

using PhysicsWorldTest = PhysicsTest;

// ---- layers ----

TEST_F(PhysicsWorldTest, IgnoringTwoLayersLetsTheirBodiesPassUntilRestored) {
  // The floor's top is at 0.5, so a crate 1 m high rests at y = 1; below -1 it has passed through.
  // The tolerance of 0.02 leaves room for Box2D's skin.
  GameObject& floor = Box("Floor", {0, 0}, {10, 1});
  floor.SetLayer(kEnemy);
  auto drop = [&](const char* name, float x) -> GameObject& {
    GameObject& o = Box(name, {x, 1.5f}, {1, 1});
    o.SetLayer(kPlayer);
    o.AddComponent<Rigidbody2D>();
    return o;
  };
  GameObject& resting = drop("Resting", -3);
  Step(30);
  EXPECT_NEAR(resting.transform().position().y, 1, 0.02);

  world().IgnoreLayerCollision(kPlayer, kEnemy);
  // Asked with the layers swapped: the rule holds for the pair, whatever the order.
  EXPECT_TRUE(world().GetIgnoreLayerCollision(kEnemy, kPlayer));
  GameObject& falling = drop("Falling", 3);
  Step(40);
  EXPECT_LT(resting.transform().position().y, -1) << "the contact it rested on was re-filtered";
  EXPECT_LT(falling.transform().position().y, -1);

  world().IgnoreLayerCollision(kPlayer, kEnemy, false);
  EXPECT_FALSE(world().GetIgnoreLayerCollision(kPlayer, kEnemy));
  GameObject& landing = drop("Landing", 0);
  Step(40);
  EXPECT_NEAR(landing.transform().position().y, 1, 0.02);

  // A layer changed on the object is taken in as well.
  landing.SetLayer(kEnemy);
  world().IgnoreLayerCollision(kEnemy, kEnemy);
  Step(40);
  EXPECT_LT(landing.transform().position().y, -1);
}

TEST_F(PhysicsWorldTest, TwoCollidersToldToIgnoreEachOtherPassUntilToldOtherwise) {
  // A crate on a platform, a second crate beside it, and a trigger zone over them both.
  GameObject& platform = Box("Platform", {0, 0}, {10, 1});
  auto& floor = *platform.GetComponent<Collider2D>();
  auto drop = [&](const char* name, float x) -> Collider2D& {
    GameObject& o = Box(name, {x, 1.5f}, {1, 1});
    o.AddComponent<Rigidbody2D>();
    o.AddComponent<ContactProbe>();
    return *o.GetComponent<Collider2D>();
  };
  Collider2D& crate = drop("Crate", -2);
  Collider2D& other = drop("Other", 2);
  // The zone spans y 0.55 to 1.05, so it overlaps a crate at rest, which spans 0.5 to 1.5, and its
  // trigger contact is still open when the ignoring starts.
  Collider2D& zone = *Box("Zone", {0, 0.8f}, {10, 0.5f}, true).GetComponent<Collider2D>();
  const Transform& crateAt = crate.transform();

  // Told and taken back before the crate arrives: it lands.
  world().IgnoreCollision(crate, floor);
  EXPECT_TRUE(world().GetIgnoreCollision(floor, crate));
  world().IgnoreCollision(crate, floor, false);
  EXPECT_FALSE(world().GetIgnoreCollision(crate, floor));
  Step(30);
  EXPECT_NEAR(crateAt.position().y, 1, 0.02);
  auto& probe = *crate.GetComponent<ContactProbe>();
  EXPECT_EQ(probe.Count("CollisionEnter Platform"), 1);
  EXPECT_EQ(probe.Count("TriggerEnter Zone"), 1);

  // Ignoring ends the contact it rests on and the trigger contact; only that pair.
  world().IgnoreCollision(crate, floor);
  world().IgnoreCollision(zone, crate);
  Step(40);
  EXPECT_LT(crateAt.position().y, -1);
  EXPECT_EQ(probe.Count("CollisionExit Platform"), 1);
  EXPECT_EQ(probe.Count("TriggerExit Zone"), 1);
  EXPECT_NEAR(other.transform().position().y, 1, 0.02) << "every other pair still meets";
  EXPECT_FALSE(world().GetIgnoreCollision(other, floor));

  // It lasts through disabling and enabling.
  floor.SetEnabled(false);
  Step();
  floor.SetEnabled(true);
  EXPECT_TRUE(world().GetIgnoreCollision(crate, floor));
  EXPECT_FALSE(world().GetIgnoreCollision(crate, other));
}

TEST(PhysicsWorldContent, TheCollisionMatrixComesFromTheProject) {
  // The project file has to be written before the engine is built on the directory, and content is
  // declared first so that it outlives the engine.
  TempDir content;
  // Pairs are given by layer name or by number. "Nowhere" is no known layer and the bare "Enemy"
  // is not a pair: these two give the two problems expected below, the first of them about
  // "Nowhere", and the good entries still count.
  WriteText(content.path(), "project.json", R"({
    "layers": {"8": "Player", "11": "Enemy"},
    "collisionMatrix": {"ignore": [["Player", "Enemy"], [12, 12], ["Player", "Nowhere"], "Enemy"]}})");
  TestEngine engine(content.path());
  const PhysicsWorld& world = *engine->system<PhysicsWorld>();
  EXPECT_TRUE(world.GetIgnoreLayerCollision(8, 11));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(11, 8));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(12, 12));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(0, 11));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(-1, 40)) << "no such layers";
  ASSERT_EQ(engine->content().setupProblems().size(), 2u);
  EXPECT_NE(engine->content().setupProblems()[0].message.find("Nowhere"), std::string::npos);
}

// ---- queries ----

TEST_F(PhysicsWorldTest, RaysSeeTriggersOnlyWhenTheFilterSaysSo) {
  // The near faces are at x = 1.5 for the zone and 4.5 for the wall. With a ray of length 10, the
  // fractions are 0.15 and 0.45.
  Box("Zone", {2, 0}, {1, 2}, true);
  Box("Wall", {5, 0}, {1, 2});
  for (const bool triggers : {true, false}) {
    SCOPED_TRACE(triggers);
    const RaycastHit2D hit = world().Raycast({0, 0}, {1, 0}, 10, {.useTriggers = triggers});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), triggers ? "Zone" : "Wall");
    EXPECT_NEAR(hit.distance, triggers ? 1.5f : 4.5f, 1e-4);
    EXPECT_NEAR(hit.point.x, triggers ? 1.5f : 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);
    EXPECT_NEAR(hit.fraction, hit.distance / 10, 1e-5);
  }
}

TEST_F(PhysicsWorldTest, CastsListTheirHitsNearestFirstOncePerCollider) {
  // Along the x axis the near faces lie at 1.5, 3 and 5.5. Behind lies at negative x, so a ray
  // going right from the origin does not meet it.
  Box("Near", {2, 0}, {1, 1});
  GameObject& capsule = engine->CreateObject("Capsule");  // several fixtures, one collider
  capsule.transform().SetPosition({4, 0, 0});
  auto& long_ = capsule.AddComponent<CapsuleCollider2D>();
  long_.direction = CapsuleDirection2D::Horizontal;
  long_.size = {2, 0.5f};
  Box("Far", {6, 0}, {1, 1}).SetLayer(kEnemy);
  Box("Behind", {-2, 0}, {1, 1});

  std::array<RaycastHit2D, 8> hits;
  ASSERT_EQ(world().RaycastAll({0, 0}, {1, 0}, 100, {}, hits), 3);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Near");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Capsule");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Far");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);

  std::array<RaycastHit2D, 2> two;
  // A short buffer keeps the nearest hits, and the return value is the number written, not the
  // number met.
  ASSERT_EQ(world().RaycastAll({0, 0}, {1, 0}, 100, {}, two), 2) << "the nearest that fit";
  EXPECT_EQ(two[1].collider->gameObject().name(), "Capsule");

  const ContactFilter2D noEnemies{.layerMask = LayerMask{~(1u << kEnemy)}};
  EXPECT_EQ(world().RaycastAll({10, 0}, {-1, 0}, 100, noEnemies, hits), 3);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Capsule");

  EXPECT_FALSE(world().Linecast({0, 0}, {1.4f, 0})) << "a line stops at its end";
  EXPECT_EQ(world().Linecast({0, 0}, {1.6f, 0}).collider->gameObject().name(), "Near");
  EXPECT_EQ(world().LinecastAll({-3, 0}, {7, 0}, {}, hits), 4);
  EXPECT_FALSE(world().Raycast({0, 0}, {0, 0})) << "no direction, no ray";
}

TEST_F(PhysicsWorldTest, ARayThatStartsInsideAColliderHitsItAtOnce) {
  Box("Around", {0, 0}, {2, 2});
  Box("Ahead", {5, 0}, {1, 1});
  const RaycastHit2D hit = world().Raycast({0.5f, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "Around");
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.normal, Vector2(-1, 0));
  std::array<RaycastHit2D, 4> hits;
  EXPECT_EQ(world().RaycastAll({0.5f, 0}, {1, 0}, 10, {}, hits), 2);
  // The line lies inside Around, so it still finds that one, unlike a ray without a direction,
  // which finds nothing.
  EXPECT_EQ(world().LinecastAll({0.5f, 0}, {0.5f, 0}, {}, hits), 1) << "a line of no length";
}

TEST_F(PhysicsWorldTest, OverlapsConfirmTheShapesNotTheirBoxes) {
  GameObject& diamond = Box("Diamond", {0, 0}, {2, 2});
  // Turned by 45 degrees, the box has its corners on the axes at 1.41, and a point is inside while
  // |x| + |y| is at most 1.41. So (1.3, 0) is in, though outside the unturned box, and (1.2, 1.2)
  // is out.
  diamond.transform().SetEulerAngles({0, 0, 45});
  GameObject& ball = engine->CreateObject("Ball");
  ball.transform().SetPosition({5, 0, 0});
  ball.AddComponent<CircleCollider2D>().radius = 1;

  // Inside the diamond's bounding box, outside the diamond.
  EXPECT_EQ(world().OverlapPoint({1.2f, 1.2f}), nullptr);
  EXPECT_NE(world().OverlapPoint({1.3f, 0}), nullptr);
  // From (1.3, 1.3) the nearest edge is (2.6 - 1.41) / 1.41, about 0.84, away: between the two
  // radii.
  EXPECT_EQ(world().OverlapCircle({1.3f, 1.3f}, 0.3f), nullptr);
  EXPECT_NE(world().OverlapCircle({1.3f, 1.3f}, 0.9f), nullptr);
  // Corner to corner with the ball: their boxes overlap, they do not.
  EXPECT_EQ(world().OverlapBox({4, 1}, {0.5f, 0.5f}, 0), nullptr);
  // Turned, the box shows the ball a flat side 0.25 from its centre: 1.41 - 0.25 = 1.16 is beyond
  // the radius of 1. Moved to (4.3, 0.7) it comes to 0.99 - 0.25 = 0.74 and overlaps.
  EXPECT_EQ(world().OverlapBox({4, 1}, {0.5f, 0.5f}, 45), nullptr);
  EXPECT_NE(world().OverlapBox({4.3f, 0.7f}, {0.5f, 0.5f}, 45), nullptr);

  std::array<Collider2D*, 4> found{};
  EXPECT_EQ(world().OverlapBoxAll({2.5f, 0}, {6, 1}, 0, {}, found), 2);
  EXPECT_EQ(world().OverlapBoxAll({2.5f, 0}, {6, 1}, 0, {}, std::span(found).first(1)), 1)
      << "the buffer's size";
  EXPECT_EQ(world().OverlapCircleAll({2.5f, 0}, 1, {}, found), 0);
}

TEST_F(PhysicsWorldTest, ATurnedBoxReachesAsFarAsItsEndsOnALayerWithNothingElseNear) {
  ContactFilter2D players;
  players.layerMask = LayerMask{1u << kPlayer};
  GameObject& above = Box("Above", {0, 3.4f}, {0.2f, 0.2f});
  above.SetLayer(kPlayer);
  GameObject& diagonal = Box("Diagonal", {2.3f, 2.3f}, {0.2f, 0.2f});
  diagonal.SetLayer(kPlayer);
  Step();
  // A plank 7 m long and 0.2 m high about the origin.
  EXPECT_EQ(world().OverlapBox({0, 0}, {7, 0.2f}, 0, players), nullptr);
  // The plank's ends are 3.5 from the middle. At 90 degrees it reaches Above, which spans y 3.3 to
  // 3.5; at 45 its end is near (2.47, 2.47), past Diagonal at 2.3. A reach taken from the unturned
  // height of 0.2 would miss both.
  EXPECT_EQ(world().OverlapBox({0, 0}, {7, 0.2f}, 90, players), above.GetComponent<BoxCollider2D>());
  EXPECT_EQ(world().OverlapBox({0, 0}, {7, 0.2f}, 45, players), diagonal.GetComponent<BoxCollider2D>());
  EXPECT_EQ(world().OverlapBox({0, 0}, {7, 0.2f}, -45, players), nullptr);
}

// A body's own move leaves its colliders where they sit on it; a move of a collider's
// object by code, or of the object above it, must still reach its shape, in the same
// frames as the body flies on.
TEST_F(PhysicsWorldTest, CollidersOnAFlyingBodyFollowTheBodyAndEveryMoveOfTheirOwn) {
  GameObject& ship = Body("Ship", {0, 0}, RigidbodyType2D::Kinematic);
  BodyOf(ship).velocity = {5, 0};
  ship.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
  // The arm has no collider of its own, so moving it must reach the hand's shape through the
  // hierarchy. The hull is left alone and only has to follow the ship.
  GameObject& arm = engine->CreateObject("Arm", &ship);
  GameObject& hand = engine->CreateObject("Hand", &arm);
  hand.transform().SetLocalPosition({0, 2, 0});
  hand.AddComponent<CircleCollider2D>().radius = 0.2f;
  GameObject& hull = engine->CreateObject("Hull", &ship);
  hull.transform().SetLocalPosition({0, -2, 0});
  hull.AddComponent<CircleCollider2D>().radius = 0.2f;
  const auto at = [&](float x, float y) { return world().OverlapPoint({x, y}); };

  for (int frame = 1; frame <= 20; ++frame) {
    SCOPED_TRACE(frame);
    // Before the frame, as a component's Update would: the hand moves along, and from
    // frame 10 its arm lifts it.
    const float handX = 0.5f * static_cast<float>(frame % 3), armY = frame >= 10 ? 1.0f : 0.0f;
    hand.transform().SetLocalPosition({handX, 2, 0});
    arm.transform().SetLocalPosition({0, armY, 0});
    Step();
    const float x = ship.transform().position().x;
    EXPECT_NEAR(x, 0.1f * static_cast<float>(frame), 1e-4f);
    EXPECT_EQ(at(x, 0), ship.GetComponent<BoxCollider2D>());
    EXPECT_EQ(at(x, -2), hull.GetComponent<CircleCollider2D>());
    EXPECT_EQ(at(x + handX, 2 + armY), hand.GetComponent<CircleCollider2D>());
    // With an offset of 0.5 or 1 and a radius of 0.2, the middle position must be empty; a hit
    // there would be a shape left behind. With no offset the hand is really there.
    if (handX != 0) {
      EXPECT_EQ(at(x, 2 + armY), nullptr);
    }
  }
}

// Queries for a layer with nothing near answer at once; what lies where must still
// be current at every query: a layer changed, a collider added or a body moved within
// the frame, and shapes on layers the query does not ask for.
TEST_F(PhysicsWorldTest, AQueryForALayerSeesEachChangeOfWhatIsOnItAtOnce) {
  ContactFilter2D players;
  players.layerMask = LayerMask{1u << kPlayer};
  GameObject& hero = Box("Hero", {0, 0}, {1, 1});
  hero.SetLayer(kPlayer);
  GameObject& enemy = Box("Enemy", {50, 0}, {1, 1});
  enemy.SetLayer(kEnemy);
  Step();
  EXPECT_NE(world().OverlapCircle({0, 0}, 0.2f, players), nullptr);
  EXPECT_EQ(world().OverlapCircle({50, 0}, 0.2f, players), nullptr);
  EXPECT_EQ(world().OverlapBox({0.7f, 0}, {0.2f, 0.2f}, 0, players), nullptr) << "just beside it";
  EXPECT_NE(world().OverlapCircle({50, 0}, 0.2f), nullptr) << "every layer";

  // No step runs between a SetLayer and the queries after it, in either direction, so a filter
  // refreshed only by the step would fail here.
  enemy.SetLayer(kPlayer);
  EXPECT_NE(world().OverlapCircle({50, 0}, 0.2f, players), nullptr);
  EXPECT_TRUE(world().Raycast({45, 0}, {1, 0}, 10, players));
  enemy.SetLayer(kEnemy);
  EXPECT_EQ(world().OverlapCircle({50, 0}, 0.2f, players), nullptr);
  EXPECT_FALSE(world().Raycast({45, 0}, {1, 0}, 10, players));

  GameObject& late = Place("Late", {-40, 0});
  late.SetLayer(kPlayer);
  late.AddComponent<CircleCollider2D>().radius = 0.5f;
  EXPECT_EQ(world().OverlapPoint({-40, 0}, players), late.GetComponent<CircleCollider2D>());

  GameObject& runner = Body("Runner", {-20, 0}, RigidbodyType2D::Kinematic);
  runner.SetLayer(kPlayer);
  runner.AddComponent<CircleCollider2D>().radius = 0.5f;
  // At 2 m a step, a circle 1 m across leaves its old place entirely each time, so bounds kept
  // from the step before would miss it.
  BodyOf(runner).velocity = {100, 0};
  for (int i = 1; i <= 5; ++i) {
    Step();
    const float x = runner.transform().position().x;
    EXPECT_NEAR(x, -20 + 2.0f * static_cast<float>(i), 1e-3f);
    EXPECT_EQ(world().OverlapPoint({x, 0}, players), runner.GetComponent<CircleCollider2D>()) << i;
  }
}

TEST_F(PhysicsWorldTest, TheLayersOfATagFollowEveryChangeOfTagLayerAndCollider) {
  const auto bits = [](std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m.value |= 1u << l;
    return m;
  };
  GameObject& hero = Box("Hero", {0, 0}, {1, 1});
  hero.SetTag("Player");
  hero.SetLayer(kPlayer);
  GameObject& enemy = Box("Enemy", {50, 0}, {1, 1});
  enemy.SetLayer(kEnemy);
  GameObject& bare = Place("Bare", {10, 0});  // no collider: nothing to look for on its layer
  bare.SetTag("Player");
  bare.SetLayer(3);
  Step();
  EXPECT_EQ(world().LayersOfTag("Player"), bits({kPlayer}));
  // Enemy is an object's name here, not a tag in use, so the tag has no layers.
  EXPECT_EQ(world().LayersOfTag("Enemy"), bits({}));
  EXPECT_EQ(world().LayersOfTag("Untagged"), bits({kEnemy}));

  enemy.SetTag("Player");
  EXPECT_EQ(world().LayersOfTag("Player"), bits({kPlayer, kEnemy}));
  hero.SetLayer(4);
  EXPECT_EQ(world().LayersOfTag("Player"), bits({4, kEnemy}));
  enemy.SetTag("Untagged");
  EXPECT_EQ(world().LayersOfTag("Player"), bits({4}));

  bare.AddComponent<CircleCollider2D>();
  EXPECT_EQ(world().LayersOfTag("Player"), bits({3, 4}));
  // The object goes when the frame ends, so a step is needed before its layer 4 drops out.
  engine->Destroy(&hero);
  Step();
  EXPECT_EQ(world().LayersOfTag("Player"), bits({3}));
}

TEST_F(PhysicsWorldTest, AColliderOverlapSkipsItsOwnBodyAndFollowsTheFilter) {
  GameObject& hero = Body("Hero", {0, 0}, RigidbodyType2D::Dynamic, 0);
  auto& feet = hero.AddComponent<BoxCollider2D>();
  hero.AddComponent<CircleCollider2D>().radius = 0.8f;  // overlaps the box: same body
  GameObject& zone = Box("Zone", {0.5f, 0}, {1, 1}, true);
  GameObject& rock = Box("Rock", {-0.5f, 0}, {1, 1});
  rock.SetLayer(kEnemy);

  std::array<Collider2D*, 4> found{};
  // No step has run, so the overlap works on shapes as they were just created. The check does not
  // count on an order of results: the zone may be in either slot.
  ASSERT_EQ(feet.Overlap({}, found), 2);
  EXPECT_TRUE(found[0] == zone.GetComponent<BoxCollider2D>() ||
              found[1] == zone.GetComponent<BoxCollider2D>());
  EXPECT_EQ(feet.Overlap({.useTriggers = false}, found), 1);
  EXPECT_EQ(found[0], rock.GetComponent<BoxCollider2D>());
  EXPECT_EQ(feet.Overlap({.layerMask = LayerMask{1u << kEnemy}}, found), 1);
  EXPECT_EQ(feet.Overlap({.layerMask = LayerMask{1u << kPlayer}}, found), 0);
}

TEST_F(PhysicsWorldTest, TheIgnoreRaycastLayerIsLeftOutUnlessAsked) {
  // The default filter leaves out layer 2; a mask that names it brings it back.
  Box("Hidden", {0, 0}, {1, 1}).SetLayer(2);
  EXPECT_EQ(world().OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(world().Raycast({-5, 0}, {1, 0}));
  EXPECT_NE(world().OverlapPoint({0, 0}, {.layerMask = ContactFilter2D::kAllLayers}), nullptr);
}

TEST_F(PhysicsWorldTest, StepsWithContactsAndQueriesAllocateNothingOnceWarm) {
  // Crates resting on the ground, each in a zone of its own, and a kinematic trigger
  // sweeping over them: collision and trigger stays, enters and exits every few steps.
  Box("Ground", {0, -1}, {40, 1});
  for (int i = 0; i < 10; ++i) {
    // Crates 1 m wide stand 1.2 m apart, from x = -6 to 4.8, so they do not touch. TriggerCounter
    // listens in place of ContactProbe, whose growing log of strings would allocate.
    const float x = static_cast<float>(i) * 1.2f - 6;
    GameObject& crate = Box("Crate", {x, 0}, {1, 1});
    crate.AddComponent<Rigidbody2D>().interpolation = true;
    crate.AddComponent<TriggerCounter>();
    Box("Zone", {x, 0.5f}, {0.5f, 0.5f}, true).AddComponent<TriggerCounter>();
  }
  GameObject& sweeper = Box("Sweeper", {-7, 0.5f}, {1, 2}, true);
  sweeper.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
  std::array<Collider2D*, 16> found{};
  std::array<RaycastHit2D, 16> hits;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // At 7 m/s and 0.02 s a frame, 100 frames carry the sweeper 14 m, from -7 to 7, and the next
      // 100 bring it back, so the second run repeats the path of the first.
      BodyOf(sweeper).velocity = {(i / 100) % 2 == 0 ? 7.0f : -7.0f, 0};
      engine.Run(1, 0.02);
      world().OverlapCircleAll({0, 0}, 3, {}, found);
      world().OverlapBoxAll({0, 0}, {4, 1}, 30, {}, found);
      world().RaycastAll({-10, 0}, {1, 0}, 20, {}, hits);
      world().Raycast({0, 5}, {0, -1});
      sweeper.GetComponent<BoxCollider2D>()->Overlap({}, found);
    }
  };
  run(200);  // one sweep there and back: every buffer has grown to its size
  // Without callbacks in the warm-up, the zero below would prove nothing about them.
  ASSERT_GT(engine->Find("Crate")->GetComponent<TriggerCounter>()->enters, 0);
  AllocationCounter counter;
  engine.Run(1, 0.01);  // a frame without a step
  run(200);
  EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(PhysicsWorldTest, ThePhysicsLabSceneDropsItsBoxThroughTheZone) {
  std::vector<ReadContext::Problem> problems;
  ASSERT_TRUE(engine->scenes().LoadSceneNow("PhysicsLab", &problems));
  // The message is streamed only if the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(problems.empty()) << problems.front().message;
  // 90 frames make 1.5 s; a frame is shorter than the 0.02 s step, so some frames run no step.
  engine.Run(90, 1.0 / 60);
  const auto* counter = engine->Find("Zone")->GetComponent<TriggerCounter>();
  EXPECT_EQ(counter->enters, 1);
  EXPECT_EQ(counter->exits, 1);
  EXPECT_NEAR(engine->Find("Box")->transform().position().y, 0.5f, 0.02) << "at rest on the ground";
}

}  // namespace
}  // namespace fennec::test
