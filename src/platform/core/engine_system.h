#pragma once

namespace fennec {

class Engine;

// A platform service that takes part in the frame: input, physics, animation,
// tweening, rendering. The engine calls each hook at its fixed point of the frame
// (docs/architecture.md), systems in the order they were added.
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

}  // namespace fennec
