#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/reflection/value_type.h"
#include "platform/scene/scene.h"

namespace fennec {

class Engine;

// Progress of an asynchronous scene load: progress runs from 0 to 0.9 while the scene
// is read and built over several frames, and reaches 1 (isDone) when it is switched in.
// A load that cannot happen (the scene is not in the build list, or its file cannot be
// read as a scene) is done and `failed`, with the reason in the error log; the current
// scene then stays.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool failed = false;
};

// Loads scenes of the build list by name. The current scene's objects are removed and
// the new scene's objects wake at the end of a frame; objects kept with
// DontDestroyOnLoad stay. Only names in the build list load: a name never becomes a
// path.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  Scene* activeScene() const { return active_.get(); }
  std::string_view activeSceneName() const;
  int activeSceneBuildIndex() const;

  // Loads at the end of this frame. False when the scene is not in the build list; a
  // file that turns out not to be a scene is reported then, and the current scene stays.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Reads and builds over the next frames, switches at the end of the last one. Always
  // a handle: a load that cannot happen reports `failed` (at once for a scene outside
  // the build list, at the end of the frame that read a broken file).
  std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view name);

  // Loads now, outside any frame (start-up, tools, tests): the build-list scene `name`,
  // or a scene file. Problems found are returned (and the scene loads as far as it can);
  // false only when there is no scene to load at all.
  bool LoadSceneNow(std::string_view name, std::vector<ReadContext::Problem>* problems = nullptr);
  bool LoadSceneFile(const std::filesystem::path& file,
                     std::vector<ReadContext::Problem>* problems = nullptr);

  // Raised after a loaded scene's objects have woken.
  Event<Scene&> sceneLoaded;

  // The engine calls this at the end of every frame.
  void EndOfFrame();

 private:
  struct Pending;          // a load in progress
  bool Stage(Pending& p);  // one step; true when ready to switch in
  void SwitchTo(std::unique_ptr<Scene> scene, const std::vector<ReadContext::Problem>& problems);
  std::unique_ptr<Pending> Prepare(std::string_view name);

  Engine& engine_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Pending> pending_;
};

}  // namespace fennec
