/*
 * Registers the fixture types while static data is initialised, so that their members can be
 * reached by name. The registrations form one && chain: they run left to right, and a false result
 * stops those after it. Mood and Gauge come before Creature, which has fields of both, and
 * Creature comes before Dragon, which names it as its base.
 */
#include "support/reflection_fixtures.h"

#include "platform/reflection/reflect.h"

namespace fennec::test {
namespace {

const bool kRegistered =
    RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}) &&
    RegisterRecord<Gauge>("Gauge",
                          [](auto& t) {
                            t.Field("maxValue", &Gauge::maxValue);
                            t.Field("currentVal", &Gauge::currentVal);
                            // Unlike the field "currentVal", which names the member itself, this
                            // goes through the clamping setter: with maxValue 100, setting 150
                            // stores 100.
                            t.Property("CurrentVal", &Gauge::CurrentVal, &Gauge::SetCurrentVal);
                          }) &&
    RegisterComponent<Target>("Target", [](auto& t) { t.Field("hits", &Target::hits); }) &&
    RegisterComponent<Creature>(
        "Creature",
        [](auto& t) {
          t.Field("speed", &Creature::speed);
          t.Field("lives", &Creature::lives);
          t.Field("brave", &Creature::brave);
          t.Field("title", &Creature::title);
          t.Field("home", &Creature::home);
          t.Field("tint", &Creature::tint);
          t.Field("mood", &Creature::mood);
          t.Field("health", &Creature::health);
          t.Field("ids", &Creature::ids);
          t.Field("gauges", &Creature::gauges);
          t.Field("friendObject", &Creature::friendObject);
          t.Field("target", &Creature::target);
          t.Field("flock", &Creature::flock);
          t.Field("ground", &Creature::ground);
          // Given a getter only; the value is worked out from `health` at each read.
          t.Property("isAlive", &Creature::isAlive);
          t.Operation("Heal", &Creature::Heal);
          t.Operation("Hurt", &Creature::Hurt);
          // The lambda takes the creature first, then the four arguments. Strike copies `why` into
          // a string, so the view need only last for the call.
          t.OperationOfMany("Strike", [](Creature& c, float amount, int times, Mood now,
                                         std::string_view why) { c.Strike(amount, times, now, why); });
        }) &&
    RegisterComponent<Dragon>("Dragon", [](auto& t) {
      t.template Base<Creature>();
      t.Field("fire", &Dragon::fire);
      t.Operation("Roar", &Dragon::Roar);
    });

}  // namespace
}  // namespace fennec::test
