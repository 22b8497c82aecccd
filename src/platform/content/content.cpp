/*
 * Reads the setup files of a content folder once, at construction, then finds files by name and
 * loads object templates when they are first asked for. Faults in the setup files are collected
 * rather than thrown, and a bad entry is skipped while its neighbours still count. File lookups go
 * through cached folder listings. Template loads can nest, since building one template may ask for
 * another; the sets of loading and failed names keep that from running in circles or repeating
 * failed work.
 */
#include "platform/content/content.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/content/scene_reader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/services/file_system.h"
#include "platform/services/json_text.h"

namespace fennec {

using nlohmann::json;

std::filesystem::path DefaultContentDirectory() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("FENNEC_CONTENT"); env != nullptr && env[0] != '\0') return env;
#ifdef FENNEC_CONTENT_DIR
  return FENNEC_CONTENT_DIR;
#else
  return "content";
#endif
}

Content::Content(std::filesystem::path root, Engine& engine)
    : root_(std::move(root)), engine_(engine), templates_(std::make_unique<Scene>("templates", -1)) {
  // Every pair of layers collides to begin with. LoadProject only clears bits, so the fill has to
  // come before it.
  collisionMasks_.fill(~0u);
  LoadBuildList();
  LoadProject();
}

Content::~Content() = default;

namespace {

// Gives the file's JSON object, or nothing. A missing file is no problem and leaves the defaults
// standing; one that cannot be read, does not parse or holds something other than an object adds
// an entry to `problems`.
std::optional<json> ReadJson(const std::filesystem::path& file, std::vector<ReadContext::Problem>& problems) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::string error;
  auto text = ReadFile(file, &error);
  if (!text) {
    problems.push_back({file.string(), error});
    return std::nullopt;
  }
  std::optional<json> j = ParseJsonText(*text, error);
  if (!j || !j->is_object()) {
    problems.push_back({file.string(), j ? "not a JSON object" : error});
    return std::nullopt;
  }
  return j;
}

}  // namespace

void Content::LoadBuildList() {
  const auto j = ReadJson(root_ / "build.json", setupProblems_);
  if (!j) return;
  if (!j->contains("scenes") || !(*j)["scenes"].is_array()) {
    setupProblems_.push_back({(root_ / "build.json").string(), "expected a \"scenes\" list"});
    return;
  }
  for (const auto& s : (*j)["scenes"]) {
    if (s.is_string())
      buildList_.push_back(s.get<std::string>());
    else
      setupProblems_.push_back({(root_ / "build.json").string(), "a scene name must be a string"});
  }
}

void Content::LoadProject() {
  // Layer names are the project's: none is left over from another content folder.
  layers::ResetNames();
  const auto j = ReadJson(root_ / "project.json", setupProblems_);
  if (!j) return;
  if (j->contains("layers")) {
    const json& l = (*j)["layers"];
    if (!l.is_object()) {
      setupProblems_.push_back({(root_ / "project.json").string(), "\"layers\" must map numbers to names"});
    } else {
      for (const auto& [key, name] : l.items()) {
        char* end = nullptr;
        const long n = std::strtol(key.c_str(), &end, 10);
        // `*end` catches text after the number, as in "3a". The range 0 to 31 matches the 32 bits
        // of a collision mask.
        if (*end != '\0' || n < 0 || n > 31 || !name.is_string()) {
          setupProblems_.push_back({(root_ / "project.json").string(), "bad layer entry '" + key + "'"});
          continue;
        }
        layers::SetName(static_cast<int>(n), name.get<std::string>());
      }
    }
  }
  // After the names, so that pairs may name the project's own layers.
  if (j->contains("collisionMatrix")) LoadCollisionMatrix((*j)["collisionMatrix"]);
  if (j->contains("physics")) LoadPhysics((*j)["physics"]);
}

void Content::LoadPhysics(const json& physics) {
  const std::string where = (root_ / "project.json").string() + ": physics";
  if (!physics.is_object()) {
    setupProblems_.push_back(
        {where, "expected {\"defaultMaterial\": {\"friction\": ..., \"bounciness\": ...}}"});
    return;
  }
  for (const auto& [key, value] : physics.items()) {
    if (key != "defaultMaterial") {
      setupProblems_.push_back({where, "unknown key \"" + key + "\""});
      continue;
    }
    // FromJson gets a list of its own, so that each message can be given its place in the file
    // before it joins the setup problems.
    std::vector<std::string> problems;
    PhysicsMaterial2D material;
    if (!value.is_object())
      problems.push_back("expected an object with \"friction\" and \"bounciness\"");
    else if (PhysicsMaterial2D::FromJson(value, material, problems))
      defaultMaterial_ = material;  // all or nothing: half a material is no default
    for (std::string& p : problems) setupProblems_.push_back({where + ".defaultMaterial", std::move(p)});
  }
}

void Content::LoadCollisionMatrix(const json& matrix) {
  const std::string where = (root_ / "project.json").string() + ": collisionMatrix";
  if (!matrix.is_object() || !matrix.contains("ignore") || !matrix["ignore"].is_array()) {
    setupProblems_.push_back({where, "expected {\"ignore\": [[layer, layer], ...]}"});
    return;
  }
  // Takes a layer by name or by number; a number outside 0 to 31 or a value of another type gives
  // -1, which the loop below reports.
  auto layerOf = [](const json& v) {
    if (v.is_string()) return layers::NameToLayer(v.get<std::string>());
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 31) return v.get<int>();
    return -1;
  };
  for (const json& pair : matrix["ignore"]) {
    const int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
    const int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
    if (a < 0 || b < 0) {
      setupProblems_.push_back({where, "not a pair of layers: " + pair.dump()});
      continue;
    }
    // Both directions are cleared to keep the matrix symmetric: [8, 9] clears bit 9 of entry 8 and
    // bit 8 of entry 9. A pair such as [8, 8] stops a layer from colliding with itself.
    collisionMasks_[static_cast<size_t>(a)] &= ~(1u << b);
    collisionMasks_[static_cast<size_t>(b)] &= ~(1u << a);
  }
}

int Content::BuildIndexOf(std::string_view scene) const {
  for (size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i] == scene) return static_cast<int>(i);
  }
  return -1;
}

// Scans a folder once for each extension and keeps the result, so files added later are not seen.
// A folder that cannot be opened gives an empty listing, which is kept as well. The extension
// includes its dot, as in ".json". The returned reference stays good when more listings are added,
// because map entries do not move.
const std::map<std::string, std::filesystem::path, std::less<>>& Content::Listing(
    std::string_view folder, std::string_view extension) const {
  const std::string key = std::string(folder) + "|" + std::string(extension);
  auto it = listings_.find(key);
  if (it != listings_.end()) return it->second;
  std::map<std::string, std::filesystem::path, std::less<>> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root_ / std::string(folder), ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != extension) continue;
    files.emplace(entry.path().stem().string(), entry.path());
  }
  return listings_.emplace(key, std::move(files)).first->second;
}

std::optional<std::filesystem::path> Content::Find(std::string_view folder, std::string_view name,
                                                   std::string_view extension) const {
  const auto& files = Listing(folder, extension);
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Content::List(std::string_view folder, std::string_view extension) const {
  std::vector<std::string> names;
  for (const auto& [name, path] : Listing(folder, extension)) names.push_back(name);
  return names;
}

// Looks among the loaded templates, then the failed ones, and only then reads the file. The
// pointer returned is owned by the `templates_` scene, so it lives as long as this Content.
GameObject* Content::Template(std::string_view name, ReadContext* outer) {
  if (auto it = loadedTemplates_.find(name); it != loadedTemplates_.end()) return it->second;
  // Problems go to the load that asked for this template, if there is one, so they surface with
  // the outermost caller; otherwise they are logged.
  auto report = [&](std::vector<ReadContext::Problem>& problems) {
    for (auto& p : problems) {
      if (outer != nullptr)
        outer->Add(std::move(p));
      else
        log::Error("%s: %s", p.where.c_str(), p.message.c_str());
    }
  };
  // A failed template is not read again, which also keeps its problems from being reported twice.
  if (failedTemplates_.contains(name)) return nullptr;
  const auto file = Find("templates", name, ".json");
  if (!file) return nullptr;  // the caller says where it was asked for
  // A name still in `loading_` is being built further up the call stack: A uses B, which uses A
  // again. It is not marked as failed here, because the outer load of the same name has yet to
  // decide that.
  if (loading_.contains(name)) {
    std::vector<ReadContext::Problem> problems{
        {file->string(), "template '" + std::string(name) + "' contains itself"}};
    report(problems);
    return nullptr;
  }
  // Each template that uses another loads it inside its own load.
  if (loading_.size() >= kMaxTemplateNesting) {
    std::vector<ReadContext::Problem> problems{
        {file->string(), "templates use each other more than " + std::to_string(kMaxTemplateNesting) +
                             " deep; '" + std::string(name) + "' is not loaded"}};
    report(problems);
    return nullptr;
  }
  loading_.emplace(name);
  ReadContext ctx;
  GameObject* root = nullptr;
  if (auto doc = SceneReader::Parse(*file, ctx)) {
    if ((*doc)["objects"].size() != 1) {
      ctx.Error("a template holds exactly one root object");
    } else {
      SceneReader reader(engine_, ctx);
      const std::vector<GameObject*> built = reader.Build(*doc, *templates_);
      // The templates it uses load while it is built, so its root need not be the last
      // one; and an entry that made no object left none.
      auto& roots = templates_->roots_;
      const auto at = std::find_if(roots.begin(), roots.end(), [&](const std::unique_ptr<GameObject>& r) {
        return !built.empty() && r.get() == built.front();
      });
      if (at != roots.end()) {
        // Paths inside a template start at its root, as in a scene file of its own.
        Scene own(std::string(name), -1);
        // Only ownership moves to the temporary scene; the object keeps its address, so
        // `built.front()` stays valid.
        own.roots_.push_back(std::move(*at));
        // Removes the null slot the move left behind, before resolving references; `at` still
        // holds because `roots` has not changed since the search.
        roots.erase(at);
        reader.ResolveReferences(own);
        // The root has to go back before `own` is destroyed, or it would be deleted with it.
        roots.push_back(std::move(own.roots_.front()));
        own.roots_.clear();
        root = built.front();
      }
    }
  }
  // Erased through an iterator, as `name` is a string_view and the set's keys are strings.
  loading_.erase(loading_.find(name));
  report(ctx.problems);
  // What counts is whether a root was made: a template that reported problems but has a root is
  // kept and used.
  if (root != nullptr)
    loadedTemplates_.emplace(std::string(name), root);
  else
    failedTemplates_.emplace(name);
  return root;
}

bool Content::IsTemplate(const GameObject& object) const {
  // The parent test leaves out the objects below a template's root.
  return object.scene() == templates_.get() && object.parent() == nullptr;
}

}  // namespace fennec
