#include "platform/content/scene_manager.h"

#include <nlohmann/json.hpp>

#include "platform/content/scene_reader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace fennec {

struct SceneManager::Pending {
  std::string name;
  std::filesystem::path file;
  int buildIndex = -1;
  std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
  int stage = 0;
  std::optional<nlohmann::json> doc;
  std::unique_ptr<Scene> scene;
  ReadContext ctx;
};

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("Untitled", -1)) {
  active_->live_ = true;
}

SceneManager::~SceneManager() = default;

std::string_view SceneManager::activeSceneName() const { return active_->name(); }
int SceneManager::activeSceneBuildIndex() const { return active_->buildIndex(); }

std::unique_ptr<SceneManager::Pending> SceneManager::Prepare(std::string_view name) {
  const int index = engine_.content().BuildIndexOf(name);
  if (index < 0) {
    log::Error("scene '%.*s' is not in the build list", static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  auto file = engine_.content().Find("scenes", name, ".json");
  if (!file) {
    log::Error("scene '%.*s' is in the build list but has no file", static_cast<int>(name.size()),
               name.data());
    return nullptr;
  }
  auto p = std::make_unique<Pending>();
  p->name = std::string(name);
  p->file = *file;
  p->buildIndex = index;
  return p;
}

bool SceneManager::LoadScene(std::string_view name) {
  auto p = Prepare(name);
  if (!p) return false;
  pending_ = std::move(p);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const auto& list = engine_.content().buildList();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) return false;
  return LoadScene(list[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<const AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto p = Prepare(name);
  if (!p) {
    // The loading panel waiting on it closes on `failed`; the reason is already logged.
    auto failed = std::make_shared<AsyncOperation>();
    failed->isDone = failed->failed = true;
    return failed;
  }
  p->op = std::make_shared<AsyncOperation>();
  auto op = p->op;
  pending_ = std::move(p);
  return op;
}

bool SceneManager::Stage(Pending& p) {
  // Read, then build, then resolve references: one step a frame, progress 0.3, 0.6, 0.9.
  switch (p.stage++) {
    case 0:
      p.doc = SceneReader::Parse(p.file, p.ctx);
      if (p.op) p.op->progress = 0.3f;
      return false;
    case 1: {
      p.scene = std::make_unique<Scene>(p.name, p.buildIndex);
      if (p.doc) SceneReader(engine_, p.ctx).Build(*p.doc, *p.scene);
      if (p.op) p.op->progress = 0.6f;
      return false;
    }
    case 2:
      SceneReader(engine_, p.ctx).ResolveReferences(*p.scene);
      if (p.op) p.op->progress = 0.9f;
      return false;
    default:
      return true;
  }
}

void SceneManager::EndOfFrame() {
  if (!pending_) return;
  if (!pending_->op) {
    while (!Stage(*pending_)) {
    }
  } else {
    const bool ready = Stage(*pending_);
    // A file that is no scene fails in the frame that read it.
    if (!ready && pending_->doc) return;
  }
  std::unique_ptr<Pending> p = std::move(pending_);
  if (!p->doc) {
    // Not a scene at all: switching would leave the player in an empty one.
    for (const auto& pr : p->ctx.problems) log::Error("%s: %s", pr.where.c_str(), pr.message.c_str());
    log::Error("scene '%s' did not load; the current scene stays", p->name.c_str());
    if (p->op) p->op->isDone = p->op->failed = true;
    return;
  }
  if (p->op) {
    p->op->progress = 1;
    p->op->isDone = true;
  }
  SwitchTo(std::move(p->scene), p->ctx.problems);
}

void SceneManager::SwitchTo(std::unique_ptr<Scene> scene, const std::vector<ReadContext::Problem>& problems) {
  for (const auto& pr : problems) log::Error("%s: %s", pr.where.c_str(), pr.message.c_str());
  // The old scene's objects go first (their OnDisable and OnDestroy run), then the new
  // ones wake in scene order.
  if (active_) {
    while (active_->rootCount() > 0) engine_.DestroyNow(active_->root(active_->rootCount() - 1));
  }
  active_ = std::move(scene);
  active_->live_ = true;
  engine_.NotifyHierarchyChanged();
  // From a snapshot: a root may move itself under another as it wakes, which shifts the
  // ones behind it. (A load may allocate; a frame may not.)
  std::vector<Ref<GameObject>> roots;
  roots.reserve(active_->rootCount());
  for (size_t i = 0; i < active_->rootCount(); ++i) roots.emplace_back(&active_->root(i));
  for (const auto& root : roots) {
    GameObject* r = root.get();
    if (r != nullptr) r->UpdateActiveInHierarchy(r->parent() == nullptr || r->parent()->activeInHierarchy());
  }
  sceneLoaded.Invoke(*active_);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::vector<ReadContext::Problem>* problems) {
  auto p = Prepare(name);
  if (!p) return false;
  while (!Stage(*p)) {
  }
  if (problems != nullptr) *problems = p->ctx.problems;
  const bool ok = p->doc.has_value();
  SwitchTo(std::move(p->scene), problems != nullptr ? std::vector<ReadContext::Problem>{} : p->ctx.problems);
  return ok;
}

bool SceneManager::LoadSceneFile(const std::filesystem::path& file,
                                 std::vector<ReadContext::Problem>* problems) {
  Pending p;
  p.name = file.stem().string();
  p.file = file;
  p.buildIndex = engine_.content().BuildIndexOf(p.name);
  while (!Stage(p)) {
  }
  if (problems != nullptr) *problems = p.ctx.problems;
  if (!p.doc) return false;
  SwitchTo(std::move(p.scene), problems != nullptr ? std::vector<ReadContext::Problem>{} : p.ctx.problems);
  return true;
}

}  // namespace fennec
