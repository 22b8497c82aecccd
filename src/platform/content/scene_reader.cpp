/*
 * Turns scene data into objects in three steps that share one ReadContext. Parse yields a document
 * with an "objects" list, Build walks it recursively and makes the object trees, and
 * ResolveReferences then fills the fields that point at other objects, since those can be looked
 * up only once the whole scene exists. Pending references and problems live in the context, so
 * another reader on the same context may run the last step; the count of parts lives in the reader
 * itself.
 */
#include "platform/content/scene_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/file_system.h"
#include "platform/services/json_text.h"

namespace fennec {

using nlohmann::json;

std::optional<json> SceneReader::Parse(const std::filesystem::path& file, ReadContext& ctx) {
  ctx.file = file.string();
  std::string error;
  const auto text = ReadFile(file, &error, kMaxFileBytes);
  if (!text) {
    // The problem already names the file.
    if (error.starts_with(ctx.file + ": ")) error.erase(0, ctx.file.size() + 2);
    ctx.Error("cannot be read: " + error);
    return std::nullopt;
  }
  std::optional<json> doc = ParseJsonText(*text, error);
  if (!doc) {
    ctx.Error(error);
    return std::nullopt;
  }
  // The key is tested before the lookup, because operator[] on a non-const document would insert a
  // null "objects" entry. Build relies on this check and indexes the list without one of its own.
  if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
    ctx.Error("expected an object with an \"objects\" list");
    return std::nullopt;
  }
  return doc;
}

std::vector<GameObject*> SceneReader::Build(const json& doc, Scene& scene) {
  std::vector<GameObject*> roots;
  for (const json& o : doc["objects"]) {
    if (GameObject* root = ReadObject(o, scene, nullptr, 1)) roots.push_back(root);
  }
  ctx_.objectPath.clear();
  return roots;
}

bool SceneReader::Fits(int deepest, size_t parts) {
  if (deepest > kMaxObjectDepth) {
    if (!tooDeepReported_)
      ctx_.Error("objects nest more than " + std::to_string(kMaxObjectDepth) +
                 " deep; the deeper ones are left out");
    tooDeepReported_ = true;
    return false;
  }
  // Subtracting avoids an overflowing sum, and parts_ never passes kMaxParts, so the difference
  // cannot wrap either. With 99,990 parts built, a template of 11 is refused whole (11 > 10) while
  // one of 10 still fits.
  if (parts > kMaxParts - parts_) {
    if (!tooManyReported_)
      ctx_.Error("the file makes more than " + std::to_string(kMaxParts) +
                 " objects and components; the rest are left out");
    tooManyReported_ = true;
    return false;
  }
  parts_ += parts;
  return true;
}

namespace {

// How deep a template's objects go below its root (1: the root alone), and how many
// objects and components a copy of it makes.
std::pair<int, size_t> ExtentOf(const GameObject& root) {
  int height = 0;
  size_t parts = 0;
  // An explicit stack stands in for recursion, and each entry carries its own depth. A root with a
  // child and a grandchild gives height 3; with one component on each, they make 6 parts.
  std::vector<std::pair<const GameObject*, int>> open{{&root, 1}};
  while (!open.empty()) {
    const auto [object, depth] = open.back();
    open.pop_back();
    height = std::max(height, depth);
    parts += 1 + object->componentCount();
    for (size_t i = 0; i < object->childCount(); ++i) open.emplace_back(&object->child(i), depth + 1);
  }
  return {height, parts};
}

bool ReadVector3(const json& j, const char* key, Vector3& out, ReadContext& ctx) {
  if (!j.contains(key)) return false;
  ctx.member = key;
  Vector3 v = out;
  const bool ok = ValueTypeOf<Vector3>().Read(&v, j[key], ctx);
  ctx.member.clear();
  if (ok) out = v;
  return ok;
}

}  // namespace

GameObject* SceneReader::ReadObject(const json& j, Scene& scene, GameObject* parent, int depth) {
  // The context's path is the parent's while this object is not named, then this one's;
  // cut back rather than copied, since a copy on every level costs the square of the depth.
  const size_t parentLength = ctx_.objectPath.size();
  // Cutting back first makes a second call replace the name instead of adding to it: under
  // "World", entering "?" and then "Door" gives "World/Door". A root has no parent path and gets
  // no slash.
  auto enter = [&](std::string_view name) {
    ctx_.objectPath.resize(parentLength);
    if (parentLength > 0) ctx_.objectPath += '/';
    ctx_.objectPath += name;
  };
  auto leave = [&] { ctx_.objectPath.resize(parentLength); };
  if (!j.is_object()) {
    ctx_.Error("expected an object description, got " + j.dump().substr(0, 40));
    return nullptr;
  }
  static const char* const kKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                      "rotation", "scale", "components", "children", "template"};
  GameObject* object = nullptr;
  bool fromTemplate = false;
  if (j.contains("template")) {
    // The final name may come from the template, which is not loaded yet, so problems up to then
    // are reported under the entry's own name or "?".
    enter(j.contains("name") && j["name"].is_string() ? j["name"].get_ref<const std::string&>() : "?");
    ctx_.member = "template";
    if (!j["template"].is_string()) {
      ctx_.Error("expected a template name");
    } else if (GameObject* t = engine_.content().Template(j["template"].get<std::string>(), &ctx_)) {
      // The copy is measured before it is made, so one that does not fit is never built in part.
      // An instance at depth 3 of a template 4 levels high reaches depth 3 + 4 - 1 = 6.
      const auto [height, parts] = ExtentOf(*t);
      ctx_.member.clear();
      if (!Fits(depth + height - 1, parts)) {
        leave();
        return nullptr;
      }
      object = &engine_.CopyInto(*t, scene, parent);
      fromTemplate = true;
    } else {
      // The entry still becomes a plain object below, so its components and children are read and
      // their problems reported too.
      ctx_.Error("no template '" + j["template"].get<std::string>() + "'");
    }
    ctx_.member.clear();
  }
  const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                           : object != nullptr                         ? object->name()
                                                                       : "GameObject";
  if (object == nullptr) {
    // Only plain objects are counted here; a template copy was counted whole above. On refusal the
    // path is restored, since a failed template has already entered a name.
    if (!Fits(depth, 1)) {
      leave();
      return nullptr;
    }
    object = &engine_.CreateIn(scene, name, parent);
  }
  object->SetName(name);
  enter(name);

  for (const auto& [key, value] : j.items()) {
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      ctx_.Error("unknown key '" + key + "'");
  }
  if (j.contains("tag")) {
    if (j["tag"].is_string())
      object->SetTag(j["tag"].get<std::string>());
    else
      ctx_.Error("tag: expected a string");
  }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    int layer = -1;
    if (l.is_string())
      layer = layers::NameToLayer(l.get<std::string>());
    else if (l.is_number_integer())
      layer = l.get<int>();
    if (layer < 0 || layer > 31)
      ctx_.Error("layer: no layer " + l.dump());
    else
      object->SetLayer(layer);
  }
  if (j.contains("active")) {
    if (j["active"].is_boolean())
      object->SetActive(j["active"].get<bool>());
    else
      ctx_.Error("active: expected true or false");
  }
  Transform& t = object->transform();
  Vector3 v = t.localPosition();
  if (ReadVector3(j, "position", v, ctx_)) t.SetLocalPosition(v);
  v = t.localEulerAngles();
  if (ReadVector3(j, "rotation", v, ctx_)) t.SetLocalEulerAngles(v);
  v = t.localScale();
  if (ReadVector3(j, "scale", v, ctx_)) t.SetLocalScale(v);

  if (j.contains("components")) {
    if (j["components"].is_array())
      ReadComponents(j["components"], *object, fromTemplate);
    else
      ctx_.Error("components: expected a list");
  }
  if (j.contains("children")) {
    if (j["children"].is_array()) {
      // The recursion ends at the depth bound: Fits refuses an object below kMaxObjectDepth, and
      // ReadObject returns before it looks at that one's children.
      for (const json& c : j["children"]) {
        ReadObject(c, scene, object, depth + 1);
      }
    } else {
      ctx_.Error("children: expected a list");
    }
  }
  leave();
  return object;
}

void SceneReader::ReadComponents(const json& list, GameObject& object, bool fromTemplate) {
  // A template instance's entries override the template's own components of the same
  // type, matched in order; entries beyond those add components.
  std::vector<bool> matched(fromTemplate ? object.componentCount() : 0, false);
  for (const json& c : list) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx_.Error("a component needs a \"type\"");
      continue;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = registry::FindType(typeName);
    if (type == nullptr || !type->isComponent) {
      ctx_.Error("unknown component type '" + typeName + "'");
      continue;
    }
    Component* target = nullptr;
    // `matched` covers the components the copy had at the start, so one added by this list is not
    // overridden by a later entry. If the template has two of a type and the list three, the first
    // two entries change those and the third adds one. For a plain object it is empty.
    for (size_t i = 0; i < matched.size(); ++i) {
      if (!matched[i] && &object.component(i).type() == type) {
        matched[i] = true;
        target = &object.component(i);
        break;
      }
    }
    if (target == nullptr) {
      if (type->create == nullptr) {
        ctx_.Error("component type '" + typeName + "' cannot be created");
        continue;
      }
      // Depth 0 passes the depth bound, which leaves the count as the one limit. Components that
      // came with a template are not counted again, as ExtentOf included them.
      if (!Fits(0, 1)) return;
      target = &object.AddComponent(*type);
    }
    ReadComponentFields(c, *target);
  }
}

void SceneReader::ReadComponentFields(const json& j, Component& component) {
  ctx_.member = component.type().name + ".enabled";
  if (auto it = j.find("enabled"); it != j.end()) {
    if (it->is_boolean())
      component.SetEnabled(it->get<bool>());
    else
      ctx_.Error("expected true or false");
  }
  ctx_.member.clear();
  ReadMembers(
      component.type(), j, ctx_,
      [](const TypeInfo& declaring, void* c) { return declaring.fromComponent(static_cast<Component*>(c)); },
      &component, {"type", "enabled"});
}

// Must run while the objects from Build are alive, since the references hold addresses of their
// fields. A target has the form "path", "path:Type" or "template:Name".
void SceneReader::ResolveReferences(Scene& scene) {
  for (const ReadContext::PendingReference& r : ctx_.references) {
    std::string_view target = r.target;
    const TypeInfo* named = nullptr;
    GameObject* object = nullptr;
    std::string problem;
    if (target.starts_with("template:")) {
      object = engine_.content().Template(target.substr(9), &ctx_);
      if (object == nullptr) problem = "no template '" + std::string(target.substr(9)) + "'";
    } else {
      // The last colon splits off the type: "World/Door:Collider" gives the path "World/Door" and
      // the type "Collider". Without a colon, npos makes substr take the whole target and `named`
      // stays null.
      const size_t colon = target.rfind(':');
      const std::string_view path = target.substr(0, colon);
      if (colon != std::string_view::npos) {
        const std::string_view typeName = target.substr(colon + 1);
        named = registry::FindType(typeName);
        if (named == nullptr || !named->isComponent)
          problem = "unknown component type '" + std::string(typeName) + "'";
      }
      object = scene.FindPath(path);
      if (object == nullptr && problem.empty()) problem = "no object at '" + std::string(path) + "'";
    }
    if (problem.empty() && !r.type->Assign(r.address, object, named)) {
      const TypeInfo* want = named != nullptr ? named : r.type->componentType();
      problem = "'" + object->path() + "' has no " + (want != nullptr ? want->name : "such") + " component";
      // Replaces the message when the reference itself is at odds with the field: the type it
      // names does not fit there, whatever components the object has.
      if (named != nullptr && r.type->componentType() != nullptr && !named->IsA(*r.type->componentType()))
        problem = named->name + " is not a " + r.type->componentType()->name;
    }
    if (!problem.empty()) ctx_.Add({r.where, problem});
  }
  ctx_.references.clear();
}

}  // namespace fennec
