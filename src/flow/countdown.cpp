#include "flow/countdown.h"

#include "hero/fenech_stats.h"
#include "platform/animation/animation.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/text.h"

namespace fennec {

int32_t Countdown::TimeAddedFor(int32_t Value) const {
  const GameObject* hero = player.get();
  const FenechStats* stats = hero != nullptr ? hero->GetComponent<FenechStats>() : nullptr;
  return Value + (stats != nullptr && stats->bonusTime ? 1 : 0);
}

void Countdown::UpdateTime(int32_t Value) {
  timeLeft += TimeAddedFor(Value);
  if (Animation* pulse = cont.get()) pulse->Play();
}

namespace {
const bool kRegistered = RegisterComponent<Countdown>("Countdown", [](auto& t) {
  using C = Countdown;
  t.Field("timeLeft", &C::timeLeft);
  t.Field("timeLeftComplexity2", &C::timeLeftComplexity2);
  t.Field("timeLeftComplexity3", &C::timeLeftComplexity3);
  t.Field("countdown", &C::countdown);
  t.Field("timer", &C::timer);
  t.Field("adventureType", &C::adventureType);
  t.Field("timetoSurvive", &C::timetoSurvive);
  t.Field("lose", &C::lose);
  t.Field("stoptimer", &C::stoptimer);
  t.Field("realTimer", &C::realTimer);
  t.Field("player", &C::player);
  t.Operation("UpdateTime", &C::UpdateTime);
});
}  // namespace

}  // namespace fennec
