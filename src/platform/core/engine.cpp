/*
 * Runs the frame and the life of objects and components within it. Frame updates time and input,
 * runs the fixed steps that are due, then Update, LateUpdate and rendering, and leaves queued
 * destruction and scene switches to the end. Components are woken, enabled and queued for Start
 * here, with flags on each one that keep Awake and Start from running twice. The pass lists are
 * caches, rebuilt when hierarchyVersion_ has moved on, so a change to the set of components must
 * be announced through it.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/reflection/type_info.h"
#include "platform/scene/scene.h"
#include "platform/services/file_system.h"

namespace fennec {
namespace {

Engine* gCurrent = nullptr;

// Absorbs the rounding of summed frame times when deciding whether a fixed step or a
// delayed destruction is due.
constexpr double kFixedSlack = 1e-7;

}  // namespace

Engine* Engine::current() { return gCurrent; }

std::vector<detail::SystemFactory>& detail::SystemFactories() {
  static std::vector<SystemFactory> factories;
  return factories;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      dataDir_(config_.dataDir.empty() ? DefaultDataDirectory() : config_.dataDir),
      content_(config_.contentDir, *this),
      scenes_(*this),
      random_(config_.seed),
      preferences_(dataDir_ / "preferences.json"),
      kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  kept_->live_ = true;
  if (config_.now) clock_.Set(*config_.now, 0);
  gCurrent = this;
  // Sorts a copy and leaves the shared list as it is. The sort is stable, so systems of equal
  // order keep their order in the list; Frame calls them in this sequence in each of its steps.
  auto factories = detail::SystemFactories();
  std::stable_sort(factories.begin(), factories.end(),
                   [](const auto& a, const auto& b) { return a.order < b.order; });
  for (const auto& f : factories) systems_.push_back(f.make(*this));
  for (const auto& p : content_.setupProblems()) log::Error("%s: %s", p.where.c_str(), p.message.c_str());
}

// Objects go while the members they may use still exist, as members are destroyed after this body.
// gCurrent is cleared last, so OnDestroy can still reach the engine, and an engine created later
// stays current.
Engine::~Engine() {
  preferences_.Flush();
  objects_.Close();
  for (Scene* s : {scenes_.activeScene(), kept_.get()}) {
    while (s != nullptr && s->rootCount() > 0) DestroyNow(s->root(s->rootCount() - 1));
  }
  if (gCurrent == this) gCurrent = nullptr;
}

// ---- the frame ----

void Engine::Frame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.unscaledTime += realSeconds;
  // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5 s
  // advances the game by 0.2 s. A negative scale counts as 0 and stops game time.
  const double gameDelta =
      std::min(realSeconds, static_cast<double>(time_.maximumDeltaTime)) * std::max(0.0f, time_.timeScale);
  time_.deltaTime = static_cast<float>(gameDelta);
  time_.time += gameDelta;

  frameInput_.swap(queuedInput_);
  queuedInput_.clear();
  for (auto& s : systems_) s->BeginFrame(*this);

  // With steps of 0.02 and game time at 0.05, steps run to 0.02 and 0.04; the next would end at
  // 0.06, so the remaining 0.01 waits for a later frame. A frame may therefore run no step or
  // several.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + kFixedSlack) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedTimeStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    RunPendingStarts();
    RunPass(fixedList_, &Component::FixedUpdate);
    for (auto& s : systems_) s->FixedStep(*this);
    scheduler_.CountFixedStep();
    scheduler_.ResumeAfterFixedStep();
    time_.inFixedTimeStep = false;
    time_.deltaTime = static_cast<float>(gameDelta);
  }

  RunPendingStarts();
  RunPass(updateList_, &Component::Update);
  scheduler_.ResumeAfterUpdate();
  for (auto& s : systems_) s->AfterUpdate(*this);
  RunPass(lateList_, &Component::LateUpdate);
  for (auto& s : systems_) s->Render(*this);

  // Due destructions come before the scene switch, so those objects are gone before a new scene
  // wakes.
  ProcessDestructions();
  scenes_.EndOfFrame();
  for (auto& s : systems_) s->EndFrame(*this);
}

void Engine::RunPendingStarts() {
  // By index: a Start may enable components that then wait for their own Start.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (c == nullptr) continue;
    // Cleared before the checks: a component that is disabled by now loses its place, and can be
    // queued again when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled() || c->destroyQueued_) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void Engine::RebuildPassLists() {
  updateList_.clear();
  fixedList_.clear();
  lateList_.clear();
  ForEachObject([this](GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component& c = o.component(i);
      const uint32_t hooks = c.type().hooks;
      if ((hooks & kHookUpdate) != 0) updateList_.push_back(&c);
      if ((hooks & kHookFixedUpdate) != 0) fixedList_.push_back(&c);
      if ((hooks & kHookLateUpdate) != 0) lateList_.push_back(&c);
    }
  });
  listsVersion_ = hierarchyVersion_;
}

void Engine::RunPass(std::vector<Component*>& list, void (Component::*hook)()) {
  if (listsVersion_ != hierarchyVersion_) RebuildPassLists();
  // Objects created during the pass join at the next one; nothing is freed before the
  // end of the frame, so every pointer here stays valid.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // Tested right before each call, so a component that an earlier one in this pass disabled or
    // destroyed is skipped. One first enabled during Update has not started and waits for
    // RunPendingStarts.
    if (!c->enabled_ || !c->started_ || c->destroyQueued_) continue;
    const GameObject& o = c->gameObject();
    if (!o.activeInHierarchy_ || o.destroyQueued_) continue;
    (c->*hook)();
  }
}

// ---- lifecycle ----

void Engine::WakeComponents(GameObject& object) {
  // By index: Awake may add components.
  for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) {
    Component& c = *object.components_[i];
    if (c.destroyQueued_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    // Each component is enabled right after its own Awake, so its OnEnable runs before the next
    // one's Awake. The state is read again since Awake may have changed it.
    if (c.enabled_ && object.activeInHierarchy_) OnComponentEnabled(c);
  }
}

void Engine::OnComponentEnabled(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.enabledInScene_ || !c.enabled_ || !c.gameObject().activeInHierarchy_) return;
  c.enabledInScene_ = true;
  c.OnEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void Engine::OnComponentDisabled(Component& c, bool objectDeactivating) {
  if (c.enabledInScene_) {
    c.enabledInScene_ = false;
    c.OnDisable();
  }
  // Disabling a component alone leaves its scheduled work running; deactivating the object or
  // destroying the component stops it.
  if (objectDeactivating) scheduler_.StopAll(c);
}

// ---- creating and copying ----

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  return CreateIn(*scenes_.activeScene(), std::move(name), parent);
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  return CopyInto(original, parent != nullptr ? *parent->scene_ : *scenes_.activeScene(), parent);
}

GameObject& Engine::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, GameObject* parent) {
  Scene& scene = parent != nullptr ? *parent->scene_ : *scenes_.activeScene();
  return objects_.Copy(original, scene, parent, ObjectFactory::Pose{position, rotation});
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  if (root->scene_ == kept_.get() || root->scene_ == nullptr) return;
  auto& from = root->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [root](const auto& p) { return p.get() == root; });
  if (it == from.end()) return;
  // Ownership is taken out first; erasing the slot while it still owned the object would delete
  // it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  objects_.Adopt(std::move(owned), *kept_, nullptr);
}

// ---- destruction ----

void Engine::Destroy(GameObject* object, float delay) {
  if (object == nullptr || object->destroyQueued_ || object->destroyed_) return;
  if (delay <= 0) {
    // Marking the whole subtree stops its update callbacks for the rest of the frame, though the
    // objects stay in memory until ProcessDestructions. With a delay nothing is marked, and the
    // objects run on until they are due.
    auto mark = [](auto& self, GameObject& o) -> void {
      o.destroyQueued_ = true;
      for (auto& c : o.children_) self(self, *c);
    };
    mark(mark, *object);
  }
  destroyQueue_.push_back({Ref<GameObject>(object), {}, time_.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component* component, float delay) {
  if (component == nullptr || component->destroyQueued_) return;
  if (delay <= 0) component->destroyQueued_ = true;
  destroyQueue_.push_back({{}, Ref<Component>(component), time_.time + std::max(0.0f, delay)});
}

void Engine::ProcessDestructions() {
  if (destroyQueue_.empty()) return;
  // Entries may queue more while they are destroyed; take the due ones out first.
  dueDestroys_.clear();
  size_t kept = 0;
  // Compacts in place: of due, later, due, the middle entry moves to slot 0 and the size becomes
  // 1. `kept` never passes the entry being read, so no unread entry is overwritten.
  for (PendingDestroy& p : destroyQueue_) {
    if (p.at > time_.time + kFixedSlack)
      destroyQueue_[kept++] = p;
    else
      dueDestroys_.push_back(p);
  }
  destroyQueue_.resize(kept);
  for (PendingDestroy& p : dueDestroys_) {
    if (GameObject* o = p.object.get())
      DestroyNow(*o);
    else if (Component* c = p.component.get())
      DestroyComponentNow(*c);
  }
}

void Engine::DestroyComponentNow(Component& c) {
  GameObject& o = c.gameObject();
  OnComponentDisabled(c, /*objectDeactivating=*/true);
  if (c.awoken_) {
    c.awoken_ = false;
    c.OnDestroy();
  }
  auto it =
      std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  // Makes the next RunPass rebuild its lists, which would otherwise keep a pointer to the freed
  // component.
  NotifyHierarchyChanged();
  if (it != o.components_.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    o.components_.erase(it);
  }
}

// ---- finding ----

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    if (name.front() == '/') name.remove_prefix(1);
    for (const Scene* s : {kept_.get(), scenes_.activeScene()}) {
      if (GameObject* o = s != nullptr ? s->FindPath(name) : nullptr) return o;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (found == nullptr && o.name() == name) found = &o;
  });
  return found;
}

GameObject* Engine::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    GameObject* o = FindIncludingInactive(name);
    // A path is looked up first and tested after, so an inactive match gives null. A plain name
    // passes over inactive objects and goes on to the next.
    return o != nullptr && o->activeInHierarchy() ? o : nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (found == nullptr && o.activeInHierarchy() && o.name() == name) found = &o;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (found == nullptr && o.activeInHierarchy() && o.tag() == tag) found = &o;
  });
  return found;
}

// Appends in walk order; `out` keeps what it already held.
void Engine::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  ForEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
  });
}

// ---- application and systems ----

void Engine::SetApplicationPaused(bool paused) {
  if (applicationPaused_ == paused) return;
  applicationPaused_ = paused;
  // Listed first because a handler may create or destroy objects. A component disabled by an
  // earlier handler is still told; one that is gone is not.
  std::vector<Ref<Component>> targets;
  ForEachObject([&](GameObject& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
      if (o.component(i).isActiveAndEnabled()) targets.emplace_back(&o.component(i));
    }
  });
  for (auto& t : targets) {
    if (Component* c = t.get()) c->OnApplicationPause(paused);
  }
}

// Joins behind the systems made from the factories, so it runs after them in each step. The
// reference stays valid as the list grows, because the system itself does not move.
EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  systems_.push_back(std::move(system));
  return *systems_.back();
}

}  // namespace fennec
