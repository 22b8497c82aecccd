/*
 * Maintains the scene tree: who owns whom, which objects are active, and which components they
 * carry. Each object caches whether it is active in the hierarchy; SetActive and SetParent
 * recompute that through UpdateActiveInHierarchy, which notifies the engine and then passes the
 * result down. Ownership sits in the parent's child list or the scene's root list, so re-parenting
 * moves the owning pointer between lists. Engine callbacks may change the tree midway, which is
 * why the order of steps matters.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/reflection/type_info.h"
#include "platform/scene/scene.h"

namespace fennec {

GameObject::GameObject(std::string name, Engine* engine) : name_(std::move(name)), engine_(engine) {}

GameObject::~GameObject() {
  // Children first, then components in reverse order, so that nothing sees a half-gone
  // parent while it is destroyed.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetTag(std::string tag) {
  // Compared before the move below empties `tag`; setting the same tag leaves the counter alone,
  // so cached queries stay valid.
  if (tag != tag_) ++tagChanges_;
  tag_ = std::move(tag);
}

void GameObject::SetLayer(int layer) {
  // Out-of-range layers are pulled to the nearest end, so 40 becomes 31, and the change check uses
  // the clamped value.
  layer = std::clamp(layer, 0, 31);
  if (layer != layer_) ++layerChanges_;
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to ask, so it counts as under an active one only while its scene is live.
  const bool parentActive =
      parent_ != nullptr ? parent_->activeInHierarchy_ : (scene_ != nullptr && scene_->live());
  UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !destroyed_;
  // Stops the walk here: if this object's state did not change, its descendants' inputs did not
  // either.
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks, so they see the new state and a nested call compares against it.
  activeInHierarchy_ = now;
  if (now) {
    engine_->WakeComponents(*this);
  } else {
    // By index with the size read each time, since a callback may add components and reallocate
    // the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
      engine_->OnComponentDisabled(*components_[i], /*objectDeactivating=*/true);
    }
  }
  // A callback above may have flipped this object again; its children follow the
  // state it ended in. They are walked from a snapshot: a child may leave in its own
  // OnEnable (an enemy moving itself to the scene root), which shifts the ones behind
  // it. The snapshot lives on the engine's stack, so waking allocates nothing.
  std::vector<Ref<GameObject>>& stack = engine_->activationStack_;
  // The stack is shared with nested calls, so this call works on its own range [from, to).
  // Positions are used because nested pushes may reallocate it.
  const size_t from = stack.size();
  for (const auto& c : children_) stack.emplace_back(c.get());
  const size_t to = stack.size();
  for (size_t i = from; i < to; ++i) {
    GameObject* c = stack[i].get();
    // Skips a child that is gone or has moved to another parent during an earlier callback; its
    // new parent decides its state.
    if (c != nullptr && c->parent_ == this) c->UpdateActiveInHierarchy(activeInHierarchy_);
  }
  // Drops only this call's entries; those of the outer calls below `from` stay.
  stack.resize(from);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose is read while the old parent still applies; after the move it would be computed
  // from the new one.
  const Vector3 pos = transform_.position();
  const Quaternion rot = transform_.rotation();
  const Vector3 scale = transform_.lossyScale();

  std::vector<std::unique_ptr<GameObject>>& from = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out before the erase, which would otherwise destroy this object in the
  // middle of its own method.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);

  if (parent != nullptr) {
    scene_ = parent->scene_;
    parent->children_.push_back(std::move(self));
  } else {
    if (scene_ == nullptr || !scene_->live()) {
      // An object without a live scene, such as one from a template, joins the active scene when
      // it becomes a root; if there is none it keeps the scene it had.
      if (Scene* active = engine_->scenes().activeScene()) scene_ = active;
    }
    scene_->roots_.push_back(std::move(self));
  }
  parent_ = parent;
  // Descendants follow into the new scene.
  auto adopt = [](auto& self_ref, GameObject& o, Scene* s) -> void {
    for (auto& c : o.children_) {
      c->scene_ = s;
      self_ref(self_ref, *c, s);
    }
  };
  adopt(adopt, *this, scene_);

  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    const Vector3 parentScale = parent != nullptr ? parent->transform_.lossyScale() : Vector3::One();
    // Undoes the parent's scale: a world scale of 6 under a parent scale of 2 becomes a local 3.
    // An axis on which the parent's scale is zero cannot be undone and gets 0.
    auto div = [](float n, float d) { return d != 0 ? n / d : 0.0f; };
    transform_.SetLocalScale(
        {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
  } else {
    transform_.SetLocalPosition(transform_.localPosition());  // the world pose moved
  }
  engine_->NotifyHierarchyChanged();
  // Last, so that hooks it triggers find the links, scene and pose in their final state.
  UpdateActiveInHierarchy(parent != nullptr ? parent->activeInHierarchy_ : scene_->live());
}

size_t GameObject::siblingIndex() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  // Each round takes one name off the front: "Panel/Button" finds Panel, then Button below it. An
  // empty path returns this object. Among siblings of the same name the first wins, with no return
  // to try the others.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name_ == name) {
        next = c.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

Component& GameObject::AddComponent(const TypeInfo& type) { return Attach(type.create(), type); }

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
  Component& c = *component;
  // The back pointer and type are set before the component is woken, because its hooks may use
  // them at once.
  c.gameObject_ = this;
  c.type_ = &type;
  components_.push_back(std::move(component));
  engine_->NotifyHierarchyChanged();
  if (activeInHierarchy_) {
    engine_->WakeComponents(*this);
  }
  return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    // Tests by instance, in order of attachment, so the first match is returned; a type without a
    // test matches nothing.
    if (type.isInstance != nullptr && type.isInstance(c.get())) return c.get();
  }
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = name_;
  // Walks upward and prepends each name, so the root's ends up first.
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

}  // namespace fennec
