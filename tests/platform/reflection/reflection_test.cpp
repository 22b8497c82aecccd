/*
 * Exercises access to engine objects by name: dotted paths inside one component, full addresses
 * such as object:Component.member, and calls of registered operations with JSON arguments. Values
 * go in and out as JSON and are checked against the registered types. The Check functions judge
 * the same addresses by the registry alone, so they work before an object exists. Refusals matter
 * as much as successes: a refused write has to leave the old value, and the error text or
 * MemberMiss has to say what was wrong.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/reflection/member_path.h"
#include "platform/reflection/object_member.h"
#include "support/reflection_fixtures.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

using nlohmann::json;
using test::Creature;
using test::Dragon;

// For paths that are meant to work: a failed lookup or read is reported as a test failure with its
// error text.
json Read(Component& c, const std::string& path) {
  MemberPlace place;
  std::string error;
  EXPECT_TRUE(FindMember(c, path, place, error)) << error;
  json out;
  EXPECT_TRUE(ReadMember(place, out, error)) << error;
  return out;
}

// Returns failure as a result, so that refused writes can be tested. There are two stages: the
// path may not be found, which gives FindMember's error, or the value may not fit, which gives the
// first problem collected in ctx. why may be null, and it keeps its old text when nothing went
// wrong.
bool Write(Component& c, const std::string& path, const json& value, std::string* why = nullptr) {
  MemberPlace place;
  std::string error;
  if (!FindMember(c, path, place, error)) {
    if (why) *why = error;
    return false;
  }
  ReadContext ctx;
  const bool ok = WriteMember(place, value, ctx);
  if (why && !ctx.problems.empty()) *why = ctx.problems.front().message;
  return ok;
}

TEST(Reflection, FieldsReadAndWriteByNameWithTheirTypesChecked) {
  test::TestEngine engine;
  auto& c = engine->CreateObject("C").AddComponent<Creature>();
  struct Case {
    const char* path;
    json value;
    bool ok;
  };
  const Case cases[] = {
      {"speed", 2.5, true},        {"speed", "fast", false},  {"lives", 7, true},
      {"lives", 2.5, false},       {"brave", true, true},     {"brave", 1, false},
      {"title", "Bob", true},      {"home", {1, 2, 3}, true}, {"home", {1}, false},
      {"tint", "#FF000080", true}, {"mood", "Angry", true},   {"mood", "Sad", false},
      {"ids", {4, 5}, true},       {"ids", {4, "x"}, false},  {"ground", {"Player", 11}, true},
  };
  // The rows go to one creature in order, and each refused value follows an accepted one for the
  // same member, so the checks after the loop can tell whether the good value survived. 2.5 is not
  // rounded for lives, nor is 1 taken as true for brave.
  for (const Case& k : cases) {
    std::string why;
    EXPECT_EQ(Write(c, k.path, k.value, &why), k.ok) << k.path << " = " << k.value.dump() << ": " << why;
  }
  EXPECT_EQ(c.speed, 2.5f);  // the bad write left it alone
  EXPECT_EQ(c.lives, 7);
  EXPECT_EQ(c.home, (Vector3{1, 2, 3}));
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_FLOAT_EQ(c.tint.a, 128 / 255.0f);
  EXPECT_EQ(c.mood, test::Mood::Angry);
  EXPECT_EQ(Read(c, "mood"), "Angry");
  // The list mixes a name and a number, each setting one bit: Player stands for bit 8 and 11 for
  // itself, so the value is 256 + 2048 = 2304.
  EXPECT_EQ(c.ground.value, (1u << 8) | (1u << 11));
  EXPECT_EQ(c.ids, (std::vector<int>{4, 5}));  // a list with a bad element is not taken
  EXPECT_EQ(Read(c, "speed"), 2.5);
}

TEST(Reflection, NestedRecordsListsAndPropertiesByDottedPath) {
  test::TestEngine engine;
  auto& c = engine->CreateObject("C").AddComponent<Creature>();
  EXPECT_TRUE(Write(c, "health.currentVal", 150));  // a field stores as it is
  EXPECT_EQ(c.health.currentVal, 150);
  EXPECT_TRUE(Write(c, "health.CurrentVal", 150));  // the property's setter clamps
  EXPECT_EQ(c.health.currentVal, 100);
  EXPECT_EQ(Read(c, "health.CurrentVal"), 100);
  EXPECT_EQ(Read(c, "isAlive"), true);
  std::string why;
  EXPECT_FALSE(Write(c, "isAlive", false, &why));
  EXPECT_NE(why.find("read-only"), std::string::npos) << why;

  EXPECT_TRUE(Write(c, "gauges", json::array({{{"maxValue", 10}}, {{"currentVal", 3}}})));
  EXPECT_EQ(Read(c, "gauges.1.currentVal"), 3);
  c.home = {1, 2, 3};
  EXPECT_EQ(Read(c, "home.y"), 2);
  // A part is written by writing the whole value with it changed; through a setter too.
  EXPECT_TRUE(Write(c, "home.y", 5, &why)) << why;
  EXPECT_EQ(c.home, (Vector3{1, 5, 3}));
  EXPECT_FALSE(Write(c, "home.y", "high", &why));
  EXPECT_EQ(c.home, (Vector3{1, 5, 3}));
  EXPECT_FALSE(Write(c, "home.w", 1, &why));
  EXPECT_NE(why.find("no part 'w'"), std::string::npos) << why;
  MemberPlace place;
  // The list holds two gauges, so index 2 is one past its end and the lookup itself fails.
  // CheckMemberPath has no list to measure and lets any index pass.
  EXPECT_FALSE(FindMember(c, "gauges.2.currentVal", place, why));
  EXPECT_FALSE(FindMember(c, "health.nothing", place, why));
  EXPECT_NE(why.find("Gauge"), std::string::npos) << why;
  // Past the end of a value: found as a member, but the part is not there.
  json out;
  // The lookup needs only the member; the rest of the path is resolved against the value, so it is
  // the read that fails. home.y.z asks for a part of a number and title.0 for a part of a string.
  for (const char* past : {"speed.x", "home.w", "home.y.z", "title.0"}) {
    SCOPED_TRACE(past);
    ASSERT_TRUE(FindMember(c, past, place, why)) << why;
    EXPECT_FALSE(ReadMember(place, out, why));
    EXPECT_NE(why.find("no part"), std::string::npos) << why;
  }
}

TEST(Reflection, MemberPathsAreCheckedAgainstTheRegistryAlone) {
  // As for an object that is made later: no value to look at, only the types.
  struct Case {
    const char* path;
    bool ok;
    const char* says;
  };
  // Parts go by letter or by index from 0, so home.2 is the third one. w is a fourth part, which
  // tint has and home lacks. The error names all of the path that could not be followed: 'x.y' for
  // home.x.y.
  const Case cases[] = {
      {"speed", true, ""},
      {"health.currentVal", true, ""},
      {"health.CurrentVal", true, ""},
      {"gauges.7.maxValue", true, ""},  // any index: the list may have grown by then
      {"home.x", true, ""},
      {"home.2", true, ""},
      {"tint.w", true, ""},
      {"isAlive", true, ""},
      {"wings", false, "no field or property 'wings' in Creature"},
      {"health.nothing", false, "no member 'nothing'"},
      {"gauges.first", false, "'first' is not an index"},
      {"speed.x", false, "no part 'x' in a number"},
      {"home.w", false, "no part 'w'"},
      {"home.x.y", false, "no part 'x.y'"},
      {"isAlive.x", false, "no part 'x' in a boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_EQ(CheckMemberPath(TypeOf<Creature>(), c.path, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_TRUE(CheckMemberPath(TypeOf<Dragon>(), "fire", error)) << error;
  EXPECT_TRUE(CheckMemberPath(TypeOf<Dragon>(), "speed", error)) << error;
}

TEST(Reflection, SubclassesInheritTheBaseMembers) {
  test::TestEngine engine;
  auto& d = engine->CreateObject("D").AddComponent<Dragon>();
  EXPECT_TRUE(Write(d, "speed", 9));
  EXPECT_TRUE(Write(d, "fire", 6));
  EXPECT_EQ(d.speed, 9);
  EXPECT_TRUE(TypeOf<Dragon>().IsA(TypeOf<Creature>()));
  // Heal is registered on Creature and found through Dragon; Roar belongs to Dragon and must not
  // show up in its base.
  EXPECT_NE(TypeOf<Dragon>().FindOperation("Heal"), nullptr);
  EXPECT_EQ(TypeOf<Creature>().FindOperation("Roar"), nullptr);
}

TEST(Reflection, ObjectMembersReachTransformAndGameObjectParts) {
  test::TestEngine engine;
  GameObject& hero = engine->CreateObject("Hero");
  GameObject& point = engine->CreateObject("Point", &hero);
  hero.AddComponent<Creature>();
  point.transform().SetLocalPosition({0, 0.5f, 0});
  std::string error;
  auto at = [&](const char* text) { return *ObjectMember::Parse(text, error); };
  ASSERT_TRUE(WriteObjectMember(*engine, at("Hero:Transform.position"), {2, 0, 0}, error)) << error;
  json out;
  // The slash leads from parent to child. Point sits at (0, 0.5, 0) within Hero, so moving Hero to
  // (2, 0, 0) puts it at (2, 0.5, 0) in the world while its local y stays 0.5.
  ASSERT_TRUE(ReadObjectMember(*engine, at("Hero/Point:Transform.position"), out, error)) << error;
  EXPECT_EQ(out, json({2.0, 0.5, 0.0}));
  ASSERT_TRUE(ReadObjectMember(*engine, at("Hero/Point:Transform.localPosition.y"), out, error));
  EXPECT_EQ(out, 0.5);
  ASSERT_TRUE(WriteObjectMember(*engine, at("Hero:GameObject.active"), false, error));
  EXPECT_FALSE(hero.activeSelf());
  // Inactive objects can still be read.
  ASSERT_TRUE(ReadObjectMember(*engine, at("Hero:Creature.health.CurrentVal"), out, error)) << error;

  EXPECT_FALSE(ReadObjectMember(*engine, at("Nobody:Transform.position"), out, error));
  EXPECT_FALSE(ReadObjectMember(*engine, at("Hero:Dragon.fire"), out, error));
  EXPECT_NE(error.find("has no Dragon"), std::string::npos) << error;
  // Without a colon nothing parts the object's name from the member, so parsing already fails.
  EXPECT_FALSE(ObjectMember::Parse("Hero.position", error));
}

TEST(Reflection, ObjectMembersSayWhyTheyCannotBeReached) {
  test::TestEngine engine;
  GameObject& hero = engine->CreateObject("Hero");
  hero.AddComponent<Creature>();
  struct Case {
    const char* member;
    MemberMiss miss;
  };
  const Case cases[] = {
      {"Nobody:Transform.position", MemberMiss::NoObject}, {"Hero:Dragon.fire", MemberMiss::NoComponent},
      {"Hero:Creature.wings", MemberMiss::BadMember},      {"Hero:Creature.speed.x", MemberMiss::BadMember},
      {"Hero:Creature.enabled", MemberMiss::None},         {"Time:timeScale", MemberMiss::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    std::string error;
    json out;
    // Starts at a value other than None, so the rows that succeed prove that None is written too.
    MemberMiss miss = MemberMiss::BadMember;
    EXPECT_EQ(ReadObjectMember(*engine, *ObjectMember::Parse(c.member, error), out, error, &miss),
              c.miss == MemberMiss::None);
    EXPECT_EQ(miss, c.miss) << error;
  }
}

TEST(Reflection, EveryComponentsSwitchAndTheClockAreMembers) {
  test::TestEngine engine;
  auto& creature = engine->CreateObject("Hero").AddComponent<Creature>();
  std::string error;
  auto at = [&](const char* text) { return *ObjectMember::Parse(text, error); };
  ASSERT_TRUE(WriteObjectMember(*engine, at("Hero:Creature.enabled"), false, error)) << error;
  EXPECT_FALSE(creature.enabled());
  json out;
  ASSERT_TRUE(ReadObjectMember(*engine, at("Hero:Creature.enabled"), out, error)) << error;
  EXPECT_EQ(out, false);
  EXPECT_FALSE(WriteObjectMember(*engine, at("Hero:Creature.enabled"), "no", error));

  const ObjectMember speed = at("Time:timeScale");
  // Time stands where an object's name would, with the member right after the colon, so the
  // component part is empty.
  EXPECT_EQ(speed.component, "");
  EXPECT_EQ(speed.ToString(), "Time:timeScale");
  ASSERT_TRUE(WriteObjectMember(*engine, speed, 0.5, error)) << error;
  EXPECT_EQ(engine->time().timeScale, 0.5f);
  engine.Run(3);
  ASSERT_TRUE(ReadObjectMember(*engine, at("Time:frameCount"), out, error)) << error;
  EXPECT_EQ(out, 3);
  ASSERT_TRUE(ReadObjectMember(*engine, at("Time:time"), out, error)) << error;
  // Three frames of 1/60 s at half speed: 3 · 0.5 / 60 = 1.5 / 60, or 0.025 s. frameCount is not
  // scaled.
  EXPECT_NEAR(out.get<double>(), 1.5 / 60, 1e-9);
  // Below the accepted range, above it, and of the wrong type; the 0.5 written before has to
  // remain each time.
  for (const json& bad : {json(-1), json(1000), json("fast")}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_FALSE(WriteObjectMember(*engine, speed, bad, error));
    EXPECT_EQ(engine->time().timeScale, 0.5f);
  }
  EXPECT_FALSE(WriteObjectMember(*engine, at("Time:time"), 3, error));
  // Checked against the registry alone, as for an object made later.
  struct Check {
    const char* member;
    bool ok;
  };
  // There is no object called Later, so a check that looked for one would fail the rows that
  // expect true.
  for (const Check c : {Check{"Later:Creature.enabled", true}, Check{"Later:Creature.enabled.x", false},
                        Check{"Later:Transform.position.z", true}, Check{"Later:GameObject.wings", false},
                        Check{"Time:speed", false}, Check{"Later:Creature.health.maxValue", true}}) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(CheckObjectMember(at(c.member), error), c.ok) << error;
  }
}

// An operation of several arguments is called from outside with all of them, each
// turned as the registry says; a call that does not fit runs nothing.
TEST(Reflection, OperationsOfSeveralArgumentsTakeThemAll) {
  test::TestEngine engine;
  auto& creature = engine->CreateObject("Hero (1)").AddComponent<Creature>();
  const OperationInfo* strike = TypeOf<Creature>().FindOperation("Strike");
  ASSERT_NE(strike, nullptr);
  EXPECT_EQ(strike->params,
            (std::vector<ArgKind>{ArgKind::Float, ArgKind::Int, ArgKind::Int, ArgKind::String}));
  EXPECT_EQ(strike->arg, ArgKind::None) << "nothing that passes one value can call it";
  // The call with one value has to refuse without running anything; calls being 1 after the full
  // call below confirms it.
  EXPECT_FALSE(strike->Invoke(&creature, Arg{2.0f}));
  EXPECT_EQ(TypeOf<Creature>().FindOperation("Hurt")->params, std::vector<ArgKind>{ArgKind::Float});

  std::string error;
  const ObjectMember op = *ObjectMember::Parse("Hero (1):Creature.Strike", error);
  ASSERT_TRUE(CallObjectOperation(*engine, op, json::array({2.5, 3, 2, "spite"}), error)) << error;
  EXPECT_EQ(creature.calls, 1);
  // 7.5 is 2.5 · 3, so the first two arguments both arrived.
  EXPECT_EQ(creature.lastArg, 7.5f);
  EXPECT_EQ(creature.mood, test::Mood::Angry);
  EXPECT_EQ(creature.lastWhy, "spite");
  ASSERT_TRUE(CallObjectOperation(*engine, *ObjectMember::Parse("Hero (1):Creature.Hurt", error),
                                  json::array({1}), error))
      << error;
  EXPECT_EQ(creature.lastArg, 1);

  struct Case {
    const char* member;
    json args;
    const char* message;
    MemberMiss miss;
  };
  // Messages count arguments from 1: in the second row 2.5 is argument 2. BadMember also covers an
  // unknown operation or component type. NoObject and NoComponent are for calls that fit the
  // registry but find no target.
  const Case cases[] = {
      {"Hero (1):Creature.Strike", json::array({1, 2, 0}), "Creature.Strike takes 4 arguments",
       MemberMiss::BadMember},
      {"Hero (1):Creature.Strike", json::array({1, 2.5, 0, "x"}),
       "argument 2 must be a whole number, not 2.5", MemberMiss::BadMember},
      {"Hero (1):Creature.Strike", json::array({"hard", 2, 0, "x"}), "argument 1 must be a number",
       MemberMiss::BadMember},
      {"Hero (1):Creature.Heal", json::array({1}), "Creature.Heal takes 0 arguments", MemberMiss::BadMember},
      {"Hero (1):Creature.Fly", json::array(), "Creature has no operation 'Fly'", MemberMiss::BadMember},
      {"Hero (1):Ghost.Heal", json::array(), "unknown component type 'Ghost'", MemberMiss::BadMember},
      {"Nobody:Creature.Heal", json::array(), "no object 'Nobody'", MemberMiss::NoObject},
      {"Hero (1):Dragon.Roar", json::array(), "has no Dragon", MemberMiss::NoComponent},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.member);
    MemberMiss miss = MemberMiss::None;
    const ObjectMember m = *ObjectMember::Parse(k.member, error);
    EXPECT_FALSE(CallObjectOperation(*engine, m, k.args, error, &miss));
    EXPECT_NE(error.find(k.message), std::string::npos) << error;
    EXPECT_EQ(miss, k.miss);
    // What the registry alone can tell is told before any object exists.
    const bool registryKnows = k.miss == MemberMiss::BadMember;
    // The BadMember rows fail here as well. The other two pass: Dragon.Roar is a proper operation,
    // and that the hero has no Dragon can be seen only with the object at hand.
    EXPECT_EQ(CheckObjectOperation(m, k.args, error), !registryKnows);
  }
  // One Strike and one Hurt; none of the refused calls in the table ran.
  EXPECT_EQ(creature.calls, 2);
}

}  // namespace
}  // namespace fennec
