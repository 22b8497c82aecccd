#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fennec {

class GameObject;

// The root objects of one loaded scene, in order. A scene is "live" once loading has
// finished: only the objects of a live scene are active and receive lifecycle calls.
// The templates of the content live in a scene that never becomes live.
class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool live() const { return live_; }

  size_t rootCount() const { return roots_.size(); }
  GameObject& root(size_t i) const { return *roots_[i]; }
  // A root by name, or a descendant by path ("UI/EnemyHealthBar").
  GameObject* FindPath(std::string_view path) const;

 private:
  friend class Content;
  friend class Engine;
  friend class GameObject;
  friend class ObjectFactory;
  friend class SceneManager;

  std::string name_;
  int buildIndex_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// The layer names, 0-31: the engine's own ("Default" is 0, "Ignore Raycast" 2), and the
// game's, which its project names (content/project.json, read by Content).
namespace layers {
// -1 when no layer has this name.
int NameToLayer(std::string_view name);
std::string_view LayerToName(int layer);
void SetName(int layer, std::string name);
// Back to the engine's own names alone, before a project names its layers.
void ResetNames();
}  // namespace layers

}  // namespace fennec
