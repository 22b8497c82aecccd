#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/scene_manager.h"
#include "platform/core/engine_system.h"
#include "platform/core/object_factory.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input_event.h"
#include "platform/scene/game_object.h"
#include "platform/sequence/scheduler.h"
#include "platform/services/date_time.h"
#include "platform/services/preferences.h"
#include "platform/services/random.h"

namespace fennec {

// Everything an engine is set up with; every default is here.
struct EngineConfig {
  // Where scenes, templates and the rest of the content live.
  std::filesystem::path contentDir = DefaultContentDirectory();
  // The persistent data directory (saves, preferences); empty: DefaultDataDirectory().
  std::filesystem::path dataDir;
  uint64_t seed = 0;
  // When set, the local date and time start here and run on with the real clock.
  std::optional<DateTime> now;
};

// The frame loop and the owner of the scene, the clocks and the services that
// components reach through Component::engine(). One engine runs at a time;
// Engine::current() is it (for game-wide singletons that are not components).
//
// A frame (Frame):
//   1. input: queued events go to the systems (BeginFrame)
//   2. fixed steps, 0.02 s of game time each, as many as game time allows:
//      pending Starts, FixedUpdate pass, systems' FixedStep (physics step and contact
//      callbacks), sequences waiting for a fixed step
//   3. pending Starts, Update pass
//   4. sequences waiting for a frame, for time or for a condition
//   5. systems' AfterUpdate (animation, tweens)
//   6. LateUpdate pass
//   7. systems' Render
//   8. end of frame: due destructions, then a requested scene load; systems' EndFrame
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();

  // Runs one frame of `realSeconds` of real time (capped by Time::maximumDeltaTime
  // for game time).
  void Frame(double realSeconds);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  Content& content() { return content_; }
  Random& random() { return random_; }
  Preferences& preferences() { return preferences_; }
  const std::filesystem::path& dataDirectory() const { return dataDir_; }
  DateTime Now() const { return clock_.Now(time_.unscaledTime); }

  // ---- objects ----
  // A new empty object at the end of `parent`'s children, or of the active scene.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A deep copy of `original` and its children and components (their reflected fields;
  // references into the copied tree point at the copies). It wakes like any new object.
  // A copy of a template (Content::Template) may reuse one destroyed earlier: it is then
  // exactly as a new copy would be, and Refs to its former self read as empty.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          GameObject* parent = nullptr);
  // Removes the object (with its children) or the component at the end of the frame,
  // or of the first frame `delay` game seconds from now.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // Keeps a root object (and its children) across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // ---- finding, in scene order (kept objects first, then the active scene) ----
  // An active object by name, or by path from the root when `name` holds '/'.
  GameObject* Find(std::string_view name) const;
  // As Find, inactive objects included.
  GameObject* FindIncludingInactive(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // Enabled components on active objects (includeInactive: every one).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  // Calls fn(GameObject&) for every object in scene order.
  template <class F>
  void ForEachObject(F&& fn) const;

  // ---- input ----
  void QueueInput(InputEvent event) { queuedInput_.push_back(std::move(event)); }
  const std::vector<InputEvent>& frameInput() const { return frameInput_; }

  // ---- application ----
  // The application went to the background (true) or came back (false).
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- systems (see RegisterSystem) ----
  // Adds one more system, after the registered ones (tests use it to watch the frame).
  EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
  template <class T>
  T* system() const;

  // The scene of the objects kept across loads.
  Scene& keptScene() { return *kept_; }

  // How many destroyed copies of the template `original` wait to be reused.
  size_t RetiredCopies(const GameObject& original) const { return objects_.RetiredCopies(original); }

 private:
  // The objects, their components and scene loading reach the internals below.
  friend class Component;
  friend class GameObject;
  friend class ObjectFactory;
  friend class SceneManager;
  friend class SceneReader;

  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double at = 0;
  };
  // As CreateObject and Instantiate, into `scene` (under `parent` when given) whether
  // or not it is the active one; objects of a scene that is not live stay asleep.
  GameObject& CreateIn(Scene& scene, std::string name, GameObject* parent = nullptr) {
    return objects_.Create(scene, std::move(name), parent);
  }
  GameObject& CopyInto(const GameObject& original, Scene& scene, GameObject* parent = nullptr) {
    return objects_.Copy(original, scene, parent);
  }
  // Removes an object tree at once (scene unloading, end of frame).
  void DestroyNow(GameObject& object) { objects_.DestroyNow(object); }
  void NotifyHierarchyChanged() { ++hierarchyVersion_; }
  void OnComponentEnabled(Component& c);
  void OnComponentDisabled(Component& c, bool objectDeactivating);
  // Awake (once) and OnEnable for the components of an object that became active.
  void WakeComponents(GameObject& object);

  void RunPendingStarts();
  void RebuildPassLists();
  void RunPass(std::vector<Component*>& list, void (Component::*hook)());
  void ProcessDestructions();
  void DestroyComponentNow(Component& c);

  EngineConfig config_;
  std::filesystem::path dataDir_;
  Time time_;
  Screen screen_;
  Scheduler scheduler_{time_};
  // Before the objects' owners: systems outlive every object and template.
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  Content content_;
  SceneManager scenes_;
  Random random_;
  Preferences preferences_;
  Clock clock_;
  std::unique_ptr<Scene> kept_;
  // Last, so the retired copies it keeps go first, while all they came from stands.
  ObjectFactory objects_{*this};

  std::vector<InputEvent> queuedInput_;
  std::vector<InputEvent> frameInput_;

  std::vector<Ref<Component>> startQueue_;
  std::vector<Component*> updateList_;
  std::vector<Component*> fixedList_;
  std::vector<Component*> lateList_;
  uint64_t hierarchyVersion_ = 1;
  uint64_t listsVersion_ = 0;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> dueDestroys_;
  // The children still to wake or put to sleep, for every object doing so now.
  std::vector<Ref<GameObject>> activationStack_;
  bool applicationPaused_ = false;
  bool quitRequested_ = false;
};

template <class F>
void Engine::ForEachObject(F&& fn) const {
  auto visit = [&](auto& self, GameObject& o) -> void {
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) self(self, o.child(i));
  };
  for (const Scene* s : {kept_.get(), scenes_.activeScene()}) {
    if (s == nullptr) continue;
    for (size_t i = 0; i < s->rootCount(); ++i) visit(visit, s->root(i));
  }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (found != nullptr || (!includeInactive && !o.activeInHierarchy())) return;
    for (size_t i = 0; i < o.componentCount() && found == nullptr; ++i) {
      if (auto* t = dynamic_cast<T*>(&o.component(i)); t && (includeInactive || t->enabled())) found = t;
    }
  });
  return found;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  ForEachObject([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      if (auto* t = dynamic_cast<T*>(&o.component(i)); t && (includeInactive || t->enabled()))
        out.push_back(t);
    }
  });
}

template <class T>
T* Engine::system() const {
  for (const auto& s : systems_) {
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  }
  return nullptr;
}

}  // namespace fennec
