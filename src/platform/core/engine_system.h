#pragma once

#include <memory>
#include <type_traits>
#include <vector>

namespace fennec {

class Engine;

// A platform service that takes part in the frame: input, physics, animation,
// tweening, user interface, rendering. The engine calls each hook at its fixed point
// of the frame (docs/architecture.md); systems run in the order of their `order`.
//
// Every engine gets one of each registered system when it is made:
//   const bool kRegistered = RegisterSystem<PhysicsWorld>(SystemOrder::kPhysics);
// Components reach theirs with engine().system<PhysicsWorld>(). A system is destroyed
// after every object and template, so components need not unregister in destructors
// (they do it in OnDisable or OnDestroy).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Input: this frame's queued events are in Engine::frameInput().
  virtual void BeginFrame(Engine&) {}
  // After the FixedUpdate pass of each physics step.
  virtual void FixedStep(Engine&) {}
  // After the update pass and the sequences waiting for it: animation, tweens.
  virtual void AfterUpdate(Engine&) {}
  virtual void Render(Engine&) {}
  // After destruction at the end of the frame.
  virtual void EndFrame(Engine&) {}
};

// Where each system stands among the others within a hook.
namespace SystemOrder {
inline constexpr int kInput = 100;
inline constexpr int kUserInterface = 150;  // pointer events, after the input is read
inline constexpr int kPhysics = 200;
inline constexpr int kAnimation = 300;
inline constexpr int kTweens = 400;
inline constexpr int kAudio = 500;
inline constexpr int kVideo = 600;
inline constexpr int kRender = 900;
}  // namespace SystemOrder

namespace detail {
struct SystemFactory {
  int order;
  std::unique_ptr<EngineSystem> (*make)(Engine&);
};
std::vector<SystemFactory>& SystemFactories();
}  // namespace detail

// T is constructed as T(Engine&) when it has such a constructor, else T().
template <class T>
bool RegisterSystem(int order) {
  detail::SystemFactories().push_back({order, [](Engine& e) -> std::unique_ptr<EngineSystem> {
                                         if constexpr (std::is_constructible_v<T, Engine&>) {
                                           return std::make_unique<T>(e);
                                         } else {
                                           (void)e;
                                           return std::make_unique<T>();
                                         }
                                       }});
  return true;
}

}  // namespace fennec
