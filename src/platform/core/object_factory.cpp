/*
 * Makes, copies and takes down object trees, and keeps destroyed copies of templates for reuse. A
 * copy is built in two passes: CopyTree, or ResetTree for a reused tree, lays out objects and
 * components and records each original with its counterpart in copies_, then CopyFields fills in
 * the reflected fields using that map. Adopt next hands ownership to a parent or scene, and
 * Activate wakes the result. DestroyNow runs the way back and ends by giving the tree to Retire,
 * or freeing it when Retire declines.
 */
#include "platform/core/object_factory.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/reflection/type_info.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace fennec {
namespace {

// Whether `copy` still has the shape CopyTree gave it: the same components, of the same
// types in the same order, and the same children, all the way down.
bool SameShape(const GameObject& original, const GameObject& copy) {
  size_t j = 0;
  for (size_t i = 0; i < original.componentCount(); ++i) {
    const TypeInfo& type = original.component(i).type();
    if (type.create == nullptr) continue;  // never copied
    if (j >= copy.componentCount() || &copy.component(j).type() != &type) return false;
    ++j;
  }
  // Catches components left over on the copy: if two were matched but the copy now holds three, j
  // is 2 and the shapes differ.
  if (j != copy.componentCount() || original.childCount() != copy.childCount()) return false;
  for (size_t i = 0; i < original.childCount(); ++i) {
    if (!SameShape(original.child(i), copy.child(i))) return false;
  }
  return true;
}

}  // namespace

ObjectFactory::ObjectFactory(Engine& engine)
    : engine_(engine), retiredScene_(std::make_unique<Scene>("Retired", -1)) {}

ObjectFactory::~ObjectFactory() = default;

// ---- making ----

void ObjectFactory::SetScene(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (auto& c : object.children_) SetScene(*c, scene);
}

GameObject& ObjectFactory::Adopt(std::unique_ptr<GameObject> object, Scene& scene, GameObject* parent) {
  GameObject& o = *object;
  // A given parent decides the scene, even when `scene` names another one, so a child starts out
  // in the same scene as its parent.
  SetScene(o, parent != nullptr ? parent->scene_ : &scene);
  o.parent_ = parent;
  if (parent != nullptr)
    parent->children_.push_back(std::move(object));
  else
    scene.roots_.push_back(std::move(object));
  engine_.NotifyHierarchyChanged();
  return o;
}

void ObjectFactory::Activate(GameObject& object) {
  // A root has no parent to ask, so its scene being live stands in for an active parent.
  const bool parentActive = object.parent_ != nullptr ? object.parent_->activeInHierarchy_
                                                      : (object.scene_ != nullptr && object.scene_->live());
  object.UpdateActiveInHierarchy(parentActive);
}

GameObject& ObjectFactory::Create(Scene& scene, std::string name, GameObject* parent) {
  GameObject& o = Adopt(std::make_unique<GameObject>(std::move(name), &engine_), scene, parent);
  // Must follow Adopt, because Activate reads the parent and scene that Adopt sets.
  Activate(o);
  return o;
}

// ---- copying ----

std::unique_ptr<GameObject> ObjectFactory::CopyTree(const GameObject& original, Scene& scene) {
  // Lays out the tree without its reflected fields. Those may refer to objects further down that
  // do not exist yet, so they wait for CopyFields.
  auto copy = std::make_unique<GameObject>(original.name_, &engine_);
  GameObject& c = *copy;
  c.scene_ = &scene;
  c.tag_ = original.tag_;
  c.layer_ = original.layer_;
  c.activeSelf_ = original.activeSelf_;
  c.transform_.SetLocalPosition(original.transform_.localPosition());
  c.transform_.SetLocalRotation(original.transform_.localRotation());
  c.transform_.SetLocalScale(original.transform_.localScale());
  copies_.Add(&original, &c);
  for (const auto& comp : original.components_) {
    const TypeInfo& type = comp->type();
    // A type without a create function is left out, which shifts later components. With A, B, C
    // and no create for B, C is at index 2 in the original but 1 in the copy; this is why other
    // methods count the copy's components with a separate j.
    if (type.create == nullptr) continue;
    std::unique_ptr<Component> made = type.create();
    made->gameObject_ = &c;
    made->type_ = &type;
    made->enabled_ = comp->enabled_;
    copies_.Add(comp.get(), made.get());
    c.components_.push_back(std::move(made));
  }
  for (const auto& child : original.children_) {
    auto cc = CopyTree(*child, scene);
    cc->parent_ = &c;
    c.children_.push_back(std::move(cc));
  }
  return copy;
}

// Does for a reused tree what CopyTree does for a new one. It walks both trees in step without
// checking, relying on the match that Retire confirmed through SameShape.
void ObjectFactory::ResetTree(const GameObject& original, GameObject& copy, Scene& scene) {
  copy.name_ = original.name_;
  if (copy.tag_ != original.tag_) ++GameObject::tagChanges_;
  copy.tag_ = original.tag_;
  if (copy.layer_ != original.layer_) ++GameObject::layerChanges_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.destroyQueued_ = false;
  copy.destroyed_ = false;
  copy.scene_ = &scene;
  copy.transform_.SetLocalPosition(original.transform_.localPosition());
  copy.transform_.SetLocalRotation(original.transform_.localRotation());
  copy.transform_.SetLocalScale(original.transform_.localScale());
  copies_.Add(&original, &copy);
  size_t j = 0;
  for (const auto& comp : original.components_) {
    if (comp->type().create == nullptr) continue;
    Component& made = *copy.components_[j++];
    // Renew has put a fresh component in this slot, so its object, type and enabled state are set
    // again as for a new one.
    made.gameObject_ = &copy;
    made.type_ = &comp->type();
    made.enabled_ = comp->enabled_;
    copies_.Add(comp.get(), &made);
  }
  for (size_t i = 0; i < original.childCount(); ++i) ResetTree(original.child(i), copy.child(i), scene);
}

void ObjectFactory::CopyFields(const GameObject& original, GameObject& copy) {
  size_t j = 0;
  for (size_t i = 0; i < original.componentCount(); ++i) {
    Component& from = original.component(i);
    if (from.type().create == nullptr) continue;
    Component& to = copy.component(j++);
    // One scratch list serves the whole recursion; children are visited only after this loop has
    // finished with it.
    fields_.clear();
    from.type().AllFields(fields_);
    for (const auto& [f, declaring] : fields_) {
      // A field's address is taken from the class that declares it, so both component pointers are
      // first converted to that class.
      f->type->Copy(f->Address(declaring->fromComponent(&to)), f->Address(declaring->fromComponent(&from)),
                    copies_);
    }
  }
  for (size_t i = 0; i < original.childCount(); ++i) CopyFields(original.child(i), copy.child(i));
}

// Null until a first copy of `original` has been retired, since Retire creates the pool on demand.
ObjectFactory::Pool* ObjectFactory::PoolOf(const GameObject& original) {
  for (Pool& p : pools_) {
    if (p.original == &original) return &p;
  }
  return nullptr;
}

size_t ObjectFactory::RetiredCopies(const GameObject& original) const {
  for (const Pool& p : pools_) {
    if (p.original == &original) return p.retired.size();
  }
  return 0;
}

GameObject& ObjectFactory::Copy(const GameObject& original, Scene& scene, GameObject* parent,
                                const std::optional<Pose>& pose) {
  const bool fromTemplate = engine_.content().IsTemplate(original);
  Pool* pool = fromTemplate ? PoolOf(original) : nullptr;
  // The map holds the pairs of one copy at a time, so those of the previous copy must go first.
  copies_.Clear();
  std::unique_ptr<GameObject> tree;
  if (pool != nullptr && !pool->retired.empty()) {
    tree = std::move(pool->retired.back());
    pool->retired.pop_back();
    ResetTree(original, *tree, scene);
  } else {
    tree = CopyTree(original, scene);
  }
  // Set on the root alone: Retire looks for it there and pools the copy as a whole.
  if (fromTemplate) tree->copyOf_ = &original;
  // Every pair has been recorded by now, so CopyFields can look up objects anywhere in the tree.
  copies_.Seal();
  CopyFields(original, *tree);
  GameObject& o = Adopt(std::move(tree), scene, parent);
  // The pose is in place before the copy wakes, so Awake already sees it.
  if (pose) {
    o.transform_.SetPosition(pose->position);
    o.transform_.SetRotation(pose->rotation);
  }
  Activate(o);
  return o;
}

// ---- taking down ----

void ObjectFactory::CallOnDestroy(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // Sequences stop even for a component that never woke; OnDestroy is only for those that did.
    engine_.scheduler().StopAll(c);
    if (c.awoken_) {
      // Cleared before the hook, so OnDestroy is not called a second time if the hook leads back
      // here.
      c.awoken_ = false;
      c.OnDestroy();
    }
  }
  for (auto& child : object.children_) CallOnDestroy(*child);
}

void ObjectFactory::DestroyNow(GameObject& object) {
  // Also ends nested calls: the whole tree is marked before hooks run, so a hook that destroys
  // this object or one of its children returns here.
  if (object.destroyed_) return;
  auto mark = [](auto& self, GameObject& o) -> void {
    o.destroyed_ = true;
    o.destroyQueued_ = true;
    for (auto& c : o.children_) self(self, *c);
  };
  mark(mark, object);
  object.UpdateActiveInHierarchy(false);
  CallOnDestroy(object);
  // The owning list is looked up only after the hooks have run, as they may have changed it.
  auto& list = object.parent_ != nullptr ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  engine_.NotifyHierarchyChanged();
  if (it == list.end()) return;
  std::unique_ptr<GameObject> doomed = std::move(*it);
  list.erase(it);
  // Retire takes the pointer only when it succeeds; otherwise the tree is still owned here and is
  // freed.
  if (!Retire(doomed)) doomed.reset();
}

void ObjectFactory::Renew(GameObject& object) {
  object.Renew();
  for (std::unique_ptr<Component>& slot : object.components_) {
    Component* fresh = slot->type().renew(slot.get());
    (void)slot.release();  // the same storage, now holding `fresh`
    // The slot was released first because reset() would otherwise delete the very storage that
    // `fresh` occupies.
    slot.reset(fresh);
  }
  for (auto& child : object.children_) Renew(*child);
}

bool ObjectFactory::Retire(std::unique_ptr<GameObject>& object) {
  // On a false return nothing has been changed and the caller keeps the tree.
  const GameObject* original = object->copyOf_;
  if (closing_ || original == nullptr || !SameShape(*original, *object)) return false;
  Pool* pool = PoolOf(*original);
  if (pool == nullptr) pool = &pools_.emplace_back(Pool{original, {}});
  Renew(*object);
  // The former parent may be gone before this copy is reused, so no link to it is kept.
  object->parent_ = nullptr;
  // Only the scene pointers change; the pool, not the retired scene's root list, owns the tree.
  SetScene(*object, retiredScene_.get());
  pool->retired.push_back(std::move(object));
  return true;
}

}  // namespace fennec
