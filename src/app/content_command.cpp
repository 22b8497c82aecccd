#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/parameter_write_check.h"
#include "platform/animation/skeleton_data.h"
#include "platform/audio/audio_mixer_definition.h"
#include "platform/content/scene_reader.h"
#include "platform/core/log.h"
#include "platform/draw/render_settings.h"
#include "platform/localization/localization.h"
#include "platform/physics/physics_material_2d.h"
#include "platform/video/video_clip.h"

namespace fennec::app {

// Loads every scene, template, animator controller and skeleton of the content and
// prints every problem found, among them parameters that code writes with another type
// than the controller gives them (ParameterWriteCheck).
int RunContentCheck(Arguments args, EngineConfig config) {
  while (!args.empty()) {
    const std::string w = args.Take();
    if (!TakeEngineOption(w, args, config)) throw UsageError{"content check: unknown option " + w};
  }
  // Problems are printed below, once each.
  log::SetLevel(log::Level::Error);
  auto quiet = log::SetSink([](log::Level, std::string_view) {});
  Engine engine(config);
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
    if (AnimatorControllerAsset::Load(engine, name, asset, ctx) && asset.data != nullptr)
      writes.CheckHooks(*asset.data, engine.content().Find("animators", name, ".json")->string(), all);
  }

  for (const std::string& name : engine.content().buildList()) {
    if (!engine.content().Find("scenes", name, ".json"))
      all.push_back({"content/build.json", "scene '" + name + "' has no file in scenes/"});
  }
  int scenes = 0, templates = 0;
  for (const std::string& name : engine.content().List("templates", ".json")) {
    ReadContext ctx;
    const GameObject* root = engine.content().Template(name, &ctx);
    ++templates;
    all.insert(all.end(), ctx.problems.begin(), ctx.problems.end());
    if (root != nullptr)
      writes.CheckTree(*root, engine.content().Find("templates", name, ".json")->string(), all);
  }
  for (const std::string& name : engine.content().List("scenes", ".json")) {
    std::vector<ReadContext::Problem> problems;
    const std::filesystem::path file = *engine.content().Find("scenes", name, ".json");
    engine.scenes().LoadSceneFile(file, &problems);
    ++scenes;
    all.insert(all.end(), problems.begin(), problems.end());
    if (const Scene* scene = engine.scenes().activeScene()) {
      for (size_t i = 0; i < scene->rootCount(); ++i) writes.CheckTree(scene->root(i), file.string(), all);
    }
  }
  log::SetSink(std::move(quiet));
  for (const auto& p : all) std::printf("%s: %s\n", p.where.c_str(), p.message.c_str());
  std::printf("%d scenes, %d templates, %zu problem%s\n", scenes, templates, all.size(),
              all.size() == 1 ? "" : "s");
  return all.empty() ? 0 : 1;
}

}  // namespace fennec::app
