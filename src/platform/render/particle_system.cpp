/*
 * Models a particle effect as a few timestamps compared with the game clock, with no particle
 * stored here. Playing sets the start, the end of emission and the end of the last particle's
 * life; stopping and clearing move those times, and the queries derive their answers from them.
 * The public calls act on this system first and then, on request, on those of active descendants.
 */
#include "platform/render/particle_system.h"

#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {
namespace {

// Infinity needs no special case: adding a lifetime leaves it infinite, and any finite time
// compares below it.
constexpr double kForever = std::numeric_limits<double>::infinity();

// Calls fn(ParticleSystem&) for the systems of the active descendants of `root`; no
// allocation.
template <class F>
void ForChildSystems(const GameObject& root, F&& fn) {
  // An inactive child is skipped with its whole subtree, since nothing below it can be active in
  // the hierarchy. The root's own systems are not visited; callers handle their own.
  for (size_t i = 0; i < root.childCount(); ++i) {
    const GameObject& c = root.child(i);
    if (!c.activeInHierarchy()) continue;
    for (size_t j = 0; j < c.componentCount(); ++j) {
      if (auto* p = dynamic_cast<ParticleSystem*>(&c.component(j))) fn(*p);
    }
    ForChildSystems(c, fn);
  }
}

}  // namespace

double ParticleSystem::now() const { return time().time; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlaySelf();
}

// Dropping `played_` and both end times means the effect does not resume when enabled again; it
// starts afresh, and only if `playOnAwake` is set or Play is called.
void ParticleSystem::OnDisable() {
  played_ = false;
  emitUntil_ = aliveUntil_ = 0;
}

// The slack ends playback slightly before the stored time, so a clock that lands just short of it
// through rounding counts as having reached it.
bool ParticleSystem::isPlaying() const { return played_ && now() + kPlaybackSlack < emitUntil_; }

bool ParticleSystem::AliveSelf() const {
  return isPlaying() || (played_ && now() + kPlaybackSlack < aliveUntil_);
}

float ParticleSystem::playTime() const {
  if (!isPlaying()) return 0;
  const double t = now() - startedAt_;
  // Wraps into the current cycle: 12 seconds into a 5 second loop reads 2. The duration check
  // keeps fmod from dividing by zero, which would give NaN.
  return static_cast<float>(loop && duration > 0 ? std::fmod(t, static_cast<double>(duration)) : t);
}

void ParticleSystem::PlaySelf() {
  // Restarting while playing would move `startedAt_` and so shift the emission already under way.
  if (isPlaying() || !isActiveAndEnabled()) return;
  played_ = true;
  startedAt_ = now();
  emitUntil_ = loop ? kForever : startedAt_ + duration;
  // The last particle is emitted at the end: started at 10 with duration 5 and lifetime 5,
  // emission ends at 15 and the effect at 20.
  aliveUntil_ = emitUntil_ + startLifetime;
}

void ParticleSystem::StopSelf() {
  // Without this check a second Stop would push `aliveUntil_` later and keep a dying effect alive.
  if (!isPlaying()) return;
  emitUntil_ = now();
  // Recomputed from the new end, which also replaces the infinite time of a looping system with a
  // finite one.
  aliveUntil_ = emitUntil_ + startLifetime;
}

void ParticleSystem::ClearSelf() {
  clearedAt_ = now();
  // A playing system keeps its end time, because particles emitted after the clear still have to
  // live out their time.
  if (!isPlaying()) aliveUntil_ = 0;
}

ParticleSystem::Emission ParticleSystem::emission() const {
  return {startedAt_, emitUntil_, clearedAt_, AliveSelf()};
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (withChildren) ForChildSystems(gameObject(), [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  StopSelf();
  if (withChildren) ForChildSystems(gameObject(), [](ParticleSystem& p) { p.StopSelf(); });
}

void ParticleSystem::Clear(bool withChildren) {
  ClearSelf();
  if (withChildren) ForChildSystems(gameObject(), [](ParticleSystem& p) { p.ClearSelf(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = AliveSelf();
  if (withChildren)
    ForChildSystems(gameObject(), [&](const ParticleSystem& p) { alive = alive || p.AliveSelf(); });
  return alive;
}

namespace {

const bool kRegistered = RegisterComponent<ParticleSystem>("ParticleSystem", [](auto& t) {
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("sortingLayerName", &ParticleSystem::sortingLayerName);
  t.Field("sortingOrder", &ParticleSystem::sortingOrder);
  t.Property("isPlaying", &ParticleSystem::isPlaying);
  t.Property("isAlive", [](const ParticleSystem& p) { return p.IsAlive(); });
  t.Operation("Play", [](ParticleSystem& p) { p.Play(); });
  t.Operation("Stop", [](ParticleSystem& p) { p.Stop(); });
  t.Operation("Clear", [](ParticleSystem& p) { p.Clear(); });
});

}  // namespace
}  // namespace fennec
