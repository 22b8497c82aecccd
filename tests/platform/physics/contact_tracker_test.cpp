/*
 * Drops, rests and switches off small bodies in a running physics world and checks which enter,
 * stay and exit calls reach each side, in which step and in what order. ContactsTest builds the
 * usual pair, a trigger zone and a faller, each with a ContactProbe that logs its calls. A test
 * steps the engine and then empties the logs with Take, so a later check sees just what came
 * since. The static journal gathers the same calls across objects, for tests in which a listener
 * is destroyed.
 */
#include <functional>

#include "physics_fixture.h"
#include "platform/reflection/reflect.h"

namespace fennec::test {
namespace {

// Takes whatever enters its trigger out of the game, as a pickup takes itself.
class DestroyOnEnter : public Component {
 public:
  void OnTriggerEnter2D(Collider2D&) override { engine().Destroy(&gameObject()); }
};

// Switches off the object that enters.
class DeactivateEntering : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().SetActive(false); }
};

// Runs during static initialisation, before main. The && stops at a failure: were the first
// registration to return false, the second would not be made.
const bool kRegistered = RegisterComponent<DestroyOnEnter>("DestroyOnEnter", [](auto&) {}) &&
                         RegisterComponent<DeactivateEntering>("DeactivateEntering", [](auto&) {});

class ContactsTest : public PhysicsTest {
 protected:
  void SetUp() override { ContactProbe::journal = &journal; }
  // The vector belongs to this class and the engine to its base, so the vector is destroyed first.
  // Without the reset, a callback sent while the engine shuts down would write into a dead vector.
  void TearDown() override { ContactProbe::journal = nullptr; }

  // A trigger zone 2 wide at the origin, and a small body above it falling at 5 m/s.
  void ZoneAndFaller() {
    // The zone spans y -0.5 to 0.5 and the faller's lower edge starts at 1.75. At 0.1 m a step the
    // gap of 1.25 m closes after about 12 steps, and the faller is out below after about 27.
    zone = &Box("Zone", {0, 0}, {2, 1}, true);
    zoneProbe = &zone->AddComponent<ContactProbe>();
    faller = &Box("Faller", {0, 2}, {0.5f, 0.5f});
    faller->AddComponent<Rigidbody2D>().gravityScale = 0;
    BodyOf(*faller).velocity = {0, -5};
    fallerProbe = &faller->AddComponent<ContactProbe>();
  }
  // Lets the faller come to rest inside the zone.
  void RestInZone() {
    ZoneAndFaller();
    faller->transform().SetPosition({0, 0, 0});
    BodyOf(*faller).velocity = {};
    // The three steps deliver the enter and some stays, and both Takes throw them away, so a test
    // that follows starts from a settled contact and empty probes. The journal is not emptied.
    Step(3);
    zoneProbe->Take();
    fallerProbe->Take();
  }

  std::vector<std::string> journal;
  GameObject* zone = nullptr;
  GameObject* faller = nullptr;
  ContactProbe* zoneProbe = nullptr;
  ContactProbe* fallerProbe = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(ContactsTest, TriggerEnterStaysEachStepThenExit) {
  ZoneAndFaller();
  // Indices of steps counted from 0; -1 means not seen yet, which lets the loop reject a second
  // enter, or a stay before the enter or after the exit.
  int enteredAt = -1, exitedAt = -1, stays = 0;
  for (int step = 0; step < 60; ++step) {
    Step();
    const Calls zoneHeard = zoneProbe->Take();
    EXPECT_EQ(fallerProbe->Take().size(), zoneHeard.size()) << "both sides hear each event";
    for (const std::string& c : zoneHeard) {
      if (c == "TriggerEnter Faller") {
        EXPECT_EQ(enteredAt, -1);
        enteredAt = step;
      } else if (c == "TriggerStay Faller") {
        EXPECT_GT(enteredAt, -1);
        EXPECT_EQ(exitedAt, -1);
        ++stays;
      } else if (c == "TriggerExit Faller") {
        EXPECT_EQ(exitedAt, -1);
        exitedAt = step;
      } else {
        ADD_FAILURE() << c;
      }
    }
    EXPECT_LE(zoneHeard.size(), 1u) << "one event per step";
  }
  ASSERT_GT(enteredAt, 0);
  ASSERT_GT(exitedAt, enteredAt);
  EXPECT_EQ(stays, exitedAt - enteredAt - 1) << "a stay in every step between";
  // The zone is 1 high plus the faller's 0.5 at 5 m/s: 15 steps of overlap, give or
  // take Box2D's skin of 1 cm a side.
  EXPECT_NEAR(exitedAt - enteredAt, 15, 1);
}

TEST_F(ContactsTest, LeavingTheWorldEndsThePairAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> act;
    Calls zoneHears, fallerHears;
  };
  // The lambdas capture this, not the objects, because RestInZone makes a new zone and faller for
  // each case. Disabling a collider leaves its object active, so both sides hear the exit; a
  // deactivated object hears nothing itself and only its partner is told.
  const Case cases[] = {
      {"zone collider disabled",
       [this] { zone->GetComponent<BoxCollider2D>()->SetEnabled(false); },
       {"TriggerExit Faller"},
       {"TriggerExit Zone"}},
      {"zone deactivated", [this] { zone->SetActive(false); }, {}, {"TriggerExit Zone"}},
      {"faller collider disabled",
       [this] { faller->GetComponent<BoxCollider2D>()->SetEnabled(false); },
       {"TriggerExit Faller"},
       {"TriggerExit Zone"}},
      {"faller deactivated", [this] { faller->SetActive(false); }, {"TriggerExit Faller"}, {}},
      {"faller not simulated", [this] { BodyOf(*faller).simulated = false; }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestInZone();
    c.act();
    // No step has run since the act, so an exit expected here has to come from within the call
    // itself.
    EXPECT_EQ(zoneProbe->Take(), c.zoneHears) << "at once";
    EXPECT_EQ(fallerProbe->Take(), c.fallerHears);
    Step(3);
    // The label doubles as the switch for this branch, so the two strings must stay the same.
    if (std::string(c.what) == "faller not simulated") {
      // The body leaves the simulation, not the world: the exit comes with the step.
      EXPECT_EQ(zoneProbe->Take(), Calls{"TriggerExit Faller"});
      EXPECT_EQ(fallerProbe->Take(), Calls{"TriggerExit Zone"});
    } else {
      EXPECT_EQ(zoneProbe->Take(), Calls{});
      EXPECT_EQ(fallerProbe->Take(), Calls{});
    }
    // The step after these calls lets both objects go; left in place they would overlap the pair
    // built for the next case.
    engine->Destroy(zone);
    engine->Destroy(faller);
    Step();
  }
}

TEST_F(ContactsTest, NothingReachesADestroyedObject) {
  RestInZone();
  engine->Destroy(zone);
  // RestInZone empties the probes, not the journal, so its lines are dropped here.
  journal.clear();
  engine.Run(1, 0.06);  // three steps before the frame ends and the zone goes
  EXPECT_EQ(journal, (Calls{"Faller TriggerStay Zone", "Faller TriggerStay Zone", "Faller TriggerStay Zone",
                            "Faller TriggerExit Zone"}));
  journal.clear();
  Step(3);
  EXPECT_EQ(journal, Calls{});

  // A pickup that takes itself out on the first entry: a second body entering in the
  // same step is not reported to it, and both bodies get their exit once it goes.
  GameObject& pickup = Box("Pickup", {10, 0}, {2, 1}, true);
  pickup.AddComponent<ContactProbe>();
  pickup.AddComponent<DestroyOnEnter>();
  // Both bodies fit over the pickup, which spans x 9 to 11, without touching each other, and equal
  // height and speed bring them in during the same step.
  for (const float x : {9.5f, 10.5f}) {
    GameObject& b = Box(x < 10 ? "A" : "B", {x, 2}, {0.5f, 0.5f});
    b.AddComponent<Rigidbody2D>().gravityScale = 0;
    BodyOf(b).velocity = {0, -5};
    b.AddComponent<ContactProbe>();
  }
  journal.clear();
  for (int i = 0; i < 30; ++i) engine.Run(1, 0.06);
  int pickupHeard = 0;
  for (const std::string& line : journal) pickupHeard += line.starts_with("Pickup ");
  EXPECT_EQ(pickupHeard, 1) << testing::PrintToString(journal);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A TriggerExit Pickup") +
                std::count(journal.begin(), journal.end(), "B TriggerExit Pickup"),
            2);
}

TEST_F(ContactsTest, ACallbackMayTakeTheOtherOutOfTheWorld) {
  ZoneAndFaller();
  zone->AddComponent<DeactivateEntering>();
  Step(30);
  EXPECT_FALSE(faller->activeInHierarchy());
  // The exit follows the enter with no stay between them: the deactivation inside the callback
  // ends the pair before another step can report it.
  EXPECT_EQ(zoneProbe->Take(), (Calls{"TriggerEnter Faller", "TriggerExit Faller"}));
  faller->SetActive(true);
  faller->SetActive(false);  // in and out between steps: nothing to tell
  EXPECT_EQ(zoneProbe->Take(), Calls{});
}

TEST_F(ContactsTest, CollisionsTellTheContactFromEachSide) {
  GameObject& ground = Box("Ground", {0, 0}, {10, 1});
  auto& groundProbe = ground.AddComponent<ContactProbe>();
  GameObject& crate = Box("Crate", {0, 1.5f}, {1, 1});
  crate.AddComponent<Rigidbody2D>();
  auto& crateProbe = crate.AddComponent<ContactProbe>();
  // The crate first falls the 0.5 m between its lower edge and the ground, which uses up some of
  // the 60 steps; hence a lower bound of 40 for the stays, not an exact count.
  Step(60);
  EXPECT_EQ(groundProbe.Count("CollisionEnter Crate"), 1);
  EXPECT_GT(groundProbe.Count("CollisionStay Crate"), 40);
  EXPECT_EQ(crateProbe.Count("CollisionEnter Ground"), 1);
  EXPECT_EQ(crateProbe.lastContactCount, 2) << "a face on a face";
  EXPECT_NEAR(crateProbe.lastNormal.y, 1, 1e-4) << "out of the ground, toward the crate";
  // Each side gets the normal that points toward itself: up for the crate, down for the ground.
  EXPECT_NEAR(groundProbe.lastNormal.y, -1, 1e-4);
  EXPECT_EQ(crateProbe.Count("TriggerStay Ground"), 0);

  crate.transform().SetPosition({0, 5, 0});
  Step();
  EXPECT_EQ(groundProbe.Count("CollisionExit Crate"), 1);
  EXPECT_EQ(groundProbe.lastContactCount, 0) << "no contact points on exit";
}

TEST_F(ContactsTest, AChildCollidersContactsReachItsBodysObjectToo) {
  GameObject& hero = Body("Hero", {0, 0}, RigidbodyType2D::Dynamic, 0);
  auto& heroProbe = hero.AddComponent<ContactProbe>();
  GameObject& weapon = engine->CreateObject("WeaponTrigger", &hero);
  weapon.transform().SetLocalPosition({1, 0, 0});
  weapon.AddComponent<CircleCollider2D>().isTrigger = true;
  auto& weaponProbe = weapon.AddComponent<ContactProbe>();
  // The enemy spans x 1.25 to 1.75, and the weapon's circle is centred at 1. The enemy is told of
  // the collider's own object, WeaponTrigger, and not of the hero that carries the body.
  GameObject& enemy = Box("Enemy", {1.5f, 0}, {0.5f, 0.5f});
  auto& enemyProbe = enemy.AddComponent<ContactProbe>();
  auto& muted = enemy.AddComponent<ContactProbe>();
  muted.SetEnabled(false);
  Step();
  EXPECT_EQ(weaponProbe.Take(), Calls{"TriggerEnter Enemy"});
  EXPECT_EQ(heroProbe.Take(), Calls{"TriggerEnter Enemy"});
  EXPECT_EQ(enemyProbe.Take(), Calls{"TriggerEnter WeaponTrigger"});
  EXPECT_EQ(muted.Take(), Calls{}) << "a disabled component hears nothing";
}

TEST_F(ContactsTest, StaysReachAListenerOnlyTheBodysObjectHas) {
  // Neither collider's own object listens; the hero, whose body the trigger moves with, does.
  GameObject& hero = Body("Hero", {0, 0}, RigidbodyType2D::Dynamic, 0);
  auto& heroProbe = hero.AddComponent<ContactProbe>();
  GameObject& weapon = engine->CreateObject("WeaponTrigger", &hero);
  weapon.AddComponent<CircleCollider2D>().isTrigger = true;
  Box("Post", {0.5f, 0}, {0.5f, 0.5f});
  Step(4);
  EXPECT_EQ(heroProbe.Take(),
            (Calls{"TriggerEnter Post", "TriggerStay Post", "TriggerStay Post", "TriggerStay Post"}));
}

TEST_F(ContactsTest, TriggersOfBodiesThatAreNotDynamicStillMeet) {
  // Box2D makes no contact between two bodies that are not dynamic.
  struct Case {
    const char* what;
    bool moverTrigger;
    bool standerTrigger;
    bool standerKinematic;
    bool meet;
  };
  const Case cases[] = {
      {"kinematic trigger, static collider", true, false, false, true},
      {"kinematic collider, static trigger", false, true, false, true},
      {"kinematic trigger, kinematic collider", true, false, true, true},
      {"kinematic collider, static collider", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& mover = Box("Mover", {-3, 0}, {1, 1}, c.moverTrigger);
    mover.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    BodyOf(mover).velocity = {5, 0};
    auto& moverProbe = mover.AddComponent<ContactProbe>();
    GameObject& stander = Box("Stander", {0, 0}, {1, 1}, c.standerTrigger);
    if (c.standerKinematic) stander.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    auto& standerProbe = stander.AddComponent<ContactProbe>();
    // At 0.1 m a step the mover touches after about 10 steps, with the centres 1 m apart, and is
    // clear again after about 40, so 60 steps cover the enter, the stays and the exit.
    Step(60);
    const char* kinds[] = {"TriggerEnter", "TriggerStay", "TriggerExit"};
    for (const char* kind : kinds) {
      EXPECT_EQ(moverProbe.Count(std::string(kind) + " Stander") > 0, c.meet) << kind;
      EXPECT_EQ(standerProbe.Count(std::string(kind) + " Mover") > 0, c.meet) << kind;
    }
    if (c.meet) {
      EXPECT_EQ(moverProbe.Count("TriggerEnter"), 1);
      EXPECT_EQ(moverProbe.Count("TriggerExit"), 1);
    }
    EXPECT_EQ(moverProbe.Count("CollisionEnter"), 0);
    engine->Destroy(&mover);
    engine->Destroy(&stander);
    Step();
  }
}

TEST_F(ContactsTest, TurningIntoATriggerEndsTheCollisionAndBeginsATriggerContact) {
  GameObject& ground = Box("Ground", {0, 0}, {10, 1});
  auto& groundProbe = ground.AddComponent<ContactProbe>();
  GameObject& crate = Box("Crate", {0, 1}, {1, 1});
  crate.AddComponent<Rigidbody2D>();
  Step(30);
  groundProbe.Take();
  crate.GetComponent<BoxCollider2D>()->isTrigger = true;
  Step();
  EXPECT_EQ(groundProbe.Take(), (Calls{"CollisionExit Crate", "TriggerEnter Crate"}));
  Step(40);
  EXPECT_LT(crate.transform().position().y, -1) << "it falls through";
  EXPECT_EQ(groundProbe.Count("TriggerExit Crate"), 1);
}

TEST_F(ContactsTest, IsTouchingLayersReadsTheLastStep) {
  GameObject& ground = Box("Ground", {0, 0}, {10, 1});
  ground.SetLayer(9);
  GameObject& crate = Box("Crate", {0, 1.5f}, {1, 1});
  crate.AddComponent<Rigidbody2D>();
  auto& box = *crate.GetComponent<BoxCollider2D>();
  // No step has run yet, so there is no contact to read.
  EXPECT_FALSE(box.IsTouchingLayers());
  Step(30);
  EXPECT_TRUE(box.IsTouchingLayers(LayerMask{1u << 9}));
  // The ground is on layer 9, so a mask with only bit 11 set finds nothing though the crate still
  // rests on it.
  EXPECT_FALSE(box.IsTouchingLayers(LayerMask{1u << 11}));
  EXPECT_TRUE(ground.GetComponent<BoxCollider2D>()->IsTouchingLayers());
}

}  // namespace
}  // namespace fennec::test
