#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/type_info.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace fennec {

class Engine;
class Scene;
struct TypeInfo;

// A named, tagged node of the scene tree. It owns its children and its components.
// Objects live in a Scene (or in a template, where they never receive lifecycle
// calls) and are created through Engine::CreateObject, Engine::Instantiate or scene
// loading; Engine::Destroy removes them at the end of a frame.
class GameObject final : public Object {
 public:
  GameObject(std::string name, Engine* engine);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // How many times any object's layer has changed: queries that keep where each layer's
  // shapes lie look at it to know when to look again.
  static uint64_t layerChanges() { return layerChanges_; }
  // The same for tags.
  static uint64_t tagChanges() { return tagChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject& child(size_t i) const { return *children_[i]; }
  // Re-parents this object (nullptr: to the root of its scene). With
  // worldPositionStays the world position, rotation and scale are kept.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  size_t siblingIndex() const;
  // A descendant by a path of child names ("Panel/Button"); nullptr when absent.
  GameObject* FindChild(std::string_view path) const;

  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }
  // True once Engine::Destroy was asked for it (it is still there until the frame ends).
  bool destroyQueued() const { return destroyQueued_; }

  size_t componentCount() const { return components_.size(); }
  Component& component(size_t i) const { return *components_[i]; }

  template <class T>
  T& AddComponent();
  Component& AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;  // appends
  // This object first, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  Component* GetComponent(const TypeInfo& type) const;

  // The path of names from the scene root, "UI/EnemyHealthBar".
  std::string path() const;

 private:
  friend class Engine;
  friend class ObjectFactory;
  friend class Scene;
  friend class SceneManager;

  Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);
  void UpdateActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline uint64_t layerChanges_ = 0;  // the engine runs on one thread
  static inline uint64_t tagChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool destroyed_ = false;  // being removed: it can never become active again
  Engine* engine_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  // On the root of a copy of a template: that template, whose pool it returns to.
  const GameObject* copyOf_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T& GameObject::AddComponent() {
  auto owned = std::make_unique<T>();
  T& c = *owned;
  Attach(std::move(owned), TypeOf<T>());
  return c;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& ch : children_) {
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace fennec
