#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/vector.h"
#include "platform/reflection/value_type.h"

namespace fennec {

class Engine;
class GameObject;
class Scene;
struct FieldInfo;
struct TypeInfo;

// Builds, copies and takes down the engine's object trees, and keeps retired copies of
// templates for the next copy of the same template. Engine drives it; nothing else
// reaches it.
//
// Design note. Damage numbers, drops and bullets are copied from templates on every
// hit, so a copy of a template that is destroyed in play is not freed: its components
// are rebuilt in their own storage (each destructor runs, each constructor runs again,
// so every member is as a new copy's would be and every Ref to the old ones reads as
// gone), and the tree waits in its template's pool. The next copy of that template
// takes it, copies the template's fields onto it as onto a new copy, and wakes it. A
// copy whose shape no longer matches its template (a component or child added or
// removed) is freed instead.
class ObjectFactory {
 public:
  explicit ObjectFactory(Engine& engine);
  ~ObjectFactory();
  ObjectFactory(const ObjectFactory&) = delete;
  ObjectFactory& operator=(const ObjectFactory&) = delete;

  // A new empty object at the end of `parent`'s children, or of `scene`'s roots. It wakes
  // when its scene is live.
  GameObject& Create(Scene& scene, std::string name, GameObject* parent);
  // A deep copy of `original` (see Engine::Instantiate), placed at `pose` in world space
  // before it wakes when one is given. A template's copy may be a retired one.
  struct Pose {
    Vector3 position;
    Quaternion rotation;
  };
  GameObject& Copy(const GameObject& original, Scene& scene, GameObject* parent,
                   const std::optional<Pose>& pose = std::nullopt);
  // Takes an object tree down at once: OnDisable, OnDestroy, then it is freed or, for a
  // copy of a template while the engine runs on, retired to its pool.
  void DestroyNow(GameObject& object);
  // Links a detached tree under `parent` or as a root of `scene`; it stays asleep.
  GameObject& Adopt(std::unique_ptr<GameObject> object, Scene& scene, GameObject* parent);
  // From now on destroyed trees are freed: the engine is closing.
  void Close() { closing_ = true; }

  // How many retired copies of `original` wait for reuse.
  size_t RetiredCopies(const GameObject& original) const;

 private:
  struct Pool {
    const GameObject* original = nullptr;
    std::vector<std::unique_ptr<GameObject>> retired;
  };

  Pool* PoolOf(const GameObject& original);
  std::unique_ptr<GameObject> CopyTree(const GameObject& original, Scene& scene);
  // Makes a retired copy look as CopyTree would have made it, before the fields.
  void ResetTree(const GameObject& original, GameObject& copy, Scene& scene);
  // Copies every reflected field of the original tree's components onto the copies,
  // once all copies exist so that references can be pointed into the copy.
  void CopyFields(const GameObject& original, GameObject& copy);
  static void SetScene(GameObject& object, Scene* scene);
  void Activate(GameObject& object);
  void CallOnDestroy(GameObject& object);
  // Puts a taken-down copy of a template in its pool; false when it is to be freed.
  bool Retire(std::unique_ptr<GameObject>& object);
  // Every component of the tree starts a new life in its own storage and every object
  // takes a new identity: to everything that held a Ref, the tree is gone.
  static void Renew(GameObject& object);

  Engine& engine_;
  bool closing_ = false;
  // What retired copies belong to: a scene that never becomes live.
  std::unique_ptr<Scene> retiredScene_;
  std::vector<Pool> pools_;
  CopyContext copies_;
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields_;
};

}  // namespace fennec
