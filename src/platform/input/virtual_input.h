#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/engine_system.h"
#include "platform/input/button_state.h"

namespace fennec {

class Input;

// The named axes and buttons that on-screen controls set (and `fennec sim` input
// timelines: button.down, button.up, axis). The game reads them first and falls back
// to the platform input of the same name: GetAxis gives the virtual axis when it is
// not 0, else the keyboard's; a button counts when either is held or changed.
//
// Edges belong to a frame: a press or release during a frame is "down" or "up" for the
// rest of that frame; one made between frames (tests, tools) counts for the next.
class VirtualInput final : public EngineSystem {
 public:
  explicit VirtualInput(Engine& engine);
  void BeginFrame(Engine& engine) override;
  void EndFrame(Engine& engine) override;

  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  void SetAxis(std::string_view name, float value);
  // Releases every held button (each gets its up edge) and sets every axis to 0.
  void ReleaseAll();

  // The virtual layer alone; unknown names read 0 and not pressed.
  float VirtualAxis(std::string_view name) const;
  bool VirtualButton(std::string_view name) const;
  bool VirtualButtonDown(std::string_view name) const;
  bool VirtualButtonUp(std::string_view name) const;

  // Virtual first, the platform input of the same name as the fallback.
  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

 private:
  const ButtonState* Find(std::string_view name) const;
  const Input* platform() const;

  Engine& engine_;
  int64_t edgeFrame_ = 1;  // the frame that a press made now belongs to
  std::map<std::string, ButtonState, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> axes_;
  mutable const Input* platform_ = nullptr;
};

}  // namespace fennec
