#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "flow/check_point.h"
#include "flow/save_destroyed_object.h"
#include "mechanisms/button_controller.h"
#include "mechanisms/lever_arm.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/parameter_write_check.h"
#include "platform/animation/skeleton_data.h"
#include "platform/audio/audio_mixer_definition.h"
#include "platform/content/scene_reader.h"
#include "platform/core/log.h"
#include "platform/draw/render_settings.h"
#include "platform/localization/localization.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/video/video_clip.h"

namespace fennec::app {
namespace {

// The pictures the drawing would look for under `root` and not find, each name once per
// file (`reported`): what a screenshot would warn about.
void ReportMissingPictures(const GameObject& root, const std::string& file, const Content& content,
                           std::set<std::string, std::less<>>& reported,
                           std::vector<ReadContext::Problem>& problems) {
  std::vector<const GameObject*> open{&root};
  while (!open.empty()) {
    const GameObject& o = *open.back();
    open.pop_back();
    for (size_t i = 0; i < o.componentCount(); ++i) {
      const Component& c = o.component(i);
      const TypeInfo& type = c.type();
      std::string_view picture;
      std::string member = type.name;
      if (&type == &TypeOf<SpriteRenderer>()) {
        picture = static_cast<const SpriteRenderer&>(c).sprite;
        member += ".sprite";
      } else if (&type == &TypeOf<Image>()) {
        picture = static_cast<const Image&>(c).sprite;
        member += ".sprite";
      } else if (type.IsA(TypeOf<Renderer>()) && &type != &TypeOf<TextMesh>() &&
                 &type != &TypeOf<LineRenderer>() && &type != &TypeOf<TrailRenderer>()) {
        // A plain renderer is drawn with its material's texture.
        picture = static_cast<const Renderer&>(c).material.mainTexture;
        member += ".material.mainTexture";
      }
      if (picture.empty() || content.Find("art", picture, ".png") || reported.contains(picture)) continue;
      reported.emplace(picture);
      problems.push_back({file + ": " + o.path() + ": " + member,
                          "no picture art/" + std::string(picture) + ".png (it is drawn as a plain shape)"});
    }
    for (size_t i = o.childCount(); i-- > 0;) open.push_back(&o.child(i));
  }
}

// The ids a reloaded level finds its objects by, per kind: a duplicate restores only one
// of them (or both from one's state), and a lever or stone without an id shares 0 with
// every other. (Id 0 on a remembered object means "not remembered".)
template <class T>
void ReportIds(const Scene& scene, const std::string& file, const char* kind, bool zeroIsMissing,
               std::vector<ReadContext::Problem>& problems) {
  std::vector<T*> all;
  for (size_t i = 0; i < scene.rootCount(); ++i) scene.root(i).GetComponentsInChildren(all, true);
  std::map<int32_t, const T*> first;
  for (const T* c : all) {
    const std::string where = file + ": " + c->gameObject().path() + ": " + kind + ".Id";
    if (c->Id == 0) {
      if (zeroIsMissing) problems.push_back({where, "missing (0): a reload cannot tell it from the others"});
      continue;
    }
    const auto [at, added] = first.try_emplace(c->Id, c);
    if (!added) {
      problems.push_back({where, "duplicated: " + std::to_string(c->Id) + " is also the id of " +
                                     at->second->gameObject().path()});
    }
  }
}

void ReportRestoredIds(const Scene& scene, const std::string& file,
                       std::vector<ReadContext::Problem>& problems) {
  ReportIds<LeverArm>(scene, file, "LeverArm", true, problems);
  ReportIds<ButtonController>(scene, file, "ButtonController", true, problems);
  ReportIds<SaveDestroyedObject>(scene, file, "SaveDestroyedObject", false, problems);
  ReportIds<CheckPoint>(scene, file, "CheckPoint", false, problems);
}

}  // namespace

// Loads every scene, template, animator controller and skeleton of the content and
// prints every problem found, among them parameters that code writes with another type
// than the controller gives them (ParameterWriteCheck).
int RunContentCheck(Arguments args, EngineConfig config) {
  while (!args.empty()) {
    const std::string w = args.Take();
    if (IsHelp(w)) throw HelpRequest{"content"};
    if (!TakeEngineOption(w, args, config)) throw UsageError{"content check: unknown option " + w};
  }
  const std::filesystem::path& root = config.contentDir;
  if (std::error_code ec; !std::filesystem::is_directory(root, ec)) {
    throw UsageError{"content check: " + root.string() +
                     (std::filesystem::exists(root, ec) ? " is not a folder" : " does not exist")};
  }
  // Problems are printed below, once each.
  log::SetLevel(log::Level::Error);
  auto quiet = log::SetSink([](log::Level, std::string_view) {});
  Engine engine(config);
  const Content& content = engine.content();
  // A folder with none of the files checked here is not a content folder (a wrong path, or
  // an empty one), whatever an empty list of problems would say.
  bool any = content.Find("localization", "Phrases", ".csv").has_value();
  for (const char* file : {"build.json", "project.json"}) {
    std::error_code ec;
    any = any || std::filesystem::exists(root / file, ec);
  }
  for (const char* folder : {"scenes", "templates", "videos", "mixers", "animators", "skeletons"})
    any = any || !content.List(folder, ".json").empty();
  if (!any) {
    log::SetSink(std::move(quiet));
    throw UsageError{"content check: " + root.string() +
                     " holds no content: no build.json, project.json, scenes, templates, videos, mixers,"
                     " animators, skeletons or phrase table"};
  }
  std::vector<ReadContext::Problem> all = engine.content().setupProblems();
  const auto& phrases = engine.system<Localization>()->problems();
  all.insert(all.end(), phrases.begin(), phrases.end());
  RenderSettings::Read(engine.content().root() / "project.json", all);
  // Every described video, mixer, controller, skeleton and physics material, whether or
  // not a scene names it yet (a controller or skeleton is read once, so scenes do not
  // repeat its problems).
  auto checkAll = [&](const char* folder, const ValueType& type, auto value) {
    for (const std::string& name : engine.content().List(folder, ".json")) {
      ReadContext ctx;
      ctx.file = engine.content().root().string();
      type.Read(&value, nlohmann::json(name), ctx);
      all.insert(all.end(), ctx.problems.begin(), ctx.problems.end());
    }
  };
  checkAll("videos", ValueTypeOf<VideoClip>(), VideoClip{});
  checkAll("mixers", ValueTypeOf<AudioMixerDefinition>(), AudioMixerDefinition{});
  checkAll("animators", ValueTypeOf<AnimatorControllerAsset>(), AnimatorControllerAsset{});
  checkAll("skeletons", ValueTypeOf<SkeletonDataAsset>(), SkeletonDataAsset{});
  checkAll("physicsMaterials", ValueTypeOf<PhysicsMaterial2D>(), PhysicsMaterial2D{});
  ParameterWriteCheck writes;
  for (const std::string& name : engine.content().List("animators", ".json")) {
    ReadContext ctx;
    AnimatorControllerAsset asset;
    const auto file = engine.content().Find("animators", name, ".json");
    if (AnimatorControllerAsset::Load(engine, name, asset, ctx) && asset.data != nullptr && file)
      writes.CheckHooks(*asset.data, file->string(), all);
  }

  for (const std::string& name : engine.content().buildList()) {
    if (!engine.content().Find("scenes", name, ".json"))
      all.push_back({"content/build.json", "scene '" + name + "' has no file in scenes/"});
  }
  int scenes = 0, templates = 0;
  for (const std::string& name : engine.content().List("templates", ".json")) {
    ReadContext ctx;
    const GameObject* templateRoot = engine.content().Template(name, &ctx);
    ++templates;
    all.insert(all.end(), ctx.problems.begin(), ctx.problems.end());
    if (templateRoot != nullptr) {
      const std::string file = content.Find("templates", name, ".json")->string();
      writes.CheckTree(*templateRoot, file, all);
      std::set<std::string, std::less<>> reported;
      ReportMissingPictures(*templateRoot, file, content, reported, all);
    }
  }
  for (const std::string& name : engine.content().List("scenes", ".json")) {
    std::vector<ReadContext::Problem> problems;
    const std::string file = engine.content().Find("scenes", name, ".json")->string();
    const bool loaded = engine.scenes().LoadSceneFile(file, &problems);
    ++scenes;
    all.insert(all.end(), problems.begin(), problems.end());
    std::set<std::string, std::less<>> reported;
    if (const Scene* scene = engine.scenes().activeScene(); loaded && scene != nullptr) {
      for (size_t i = 0; i < scene->rootCount(); ++i) {
        writes.CheckTree(scene->root(i), file, all);
        ReportMissingPictures(scene->root(i), file, content, reported, all);
      }
      ReportRestoredIds(*scene, file, all);
    }
  }
  log::SetSink(std::move(quiet));
  for (const auto& p : all) std::printf("%s: %s\n", p.where.c_str(), p.message.c_str());
  std::printf("%d scenes, %d templates, %zu problem%s\n", scenes, templates, all.size(),
              all.size() == 1 ? "" : "s");
  return all.empty() ? 0 : 1;
}

}  // namespace fennec::app
