/*
 * Keeps named buttons and axes set by events or direct calls, and answers queries from them
 * together with the platform Input. BeginFrame applies the frame's events, and EndFrame moves
 * edgeFrame_ on, so that each press or release is stamped with the frame that should see it. The
 * Down and Up queries compare those stamps with the engine's current frame count, so no edge has
 * to be cleared.
 */
#include "platform/input/virtual_input.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace fennec {
namespace {

// The initializer exists for its call, which registers the system during static initialization.
const bool kRegistered = RegisterSystem<VirtualInput>(SystemOrder::kInput);

}  // namespace

VirtualInput::VirtualInput(Engine& engine) : engine_(engine) {}

void VirtualInput::BeginFrame(Engine& engine) {
  // Must come before the loop, since PressButton and ReleaseButton stamp their edges with it.
  edgeFrame_ = engine.time().frameCount;
  for (const InputEvent& e : engine.frameInput()) {
    switch (e.kind) {
      case InputEvent::Kind::ButtonDown:
        PressButton(e.name);
        break;
      case InputEvent::Kind::ButtonUp:
        ReleaseButton(e.name);
        break;
      case InputEvent::Kind::Axis:
        SetAxis(e.name, e.value);
        break;
      default:
        break;
    }
  }
}

// After frame 7 this is 8, so a press made between the two frames reads as down during frame 8.
void VirtualInput::EndFrame(Engine& engine) { edgeFrame_ = engine.time().frameCount + 1; }

void VirtualInput::PressButton(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
  it->second.Press(edgeFrame_);
}

void VirtualInput::ReleaseButton(std::string_view name) {
  // Only a press creates an entry; releasing an unknown name leaves the map alone.
  if (auto it = buttons_.find(name); it != buttons_.end()) it->second.Release(edgeFrame_);
}

void VirtualInput::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    // An unknown axis already reads 0, so there is nothing to store.
    if (value == 0) return;
    it = axes_.emplace(std::string(name), 0.0f).first;
  }
  it->second = value;
}

void VirtualInput::ReleaseAll() {
  for (auto& [name, b] : buttons_) b.Release(edgeFrame_);
  for (auto& [name, v] : axes_) v = 0;
}

const ButtonState* VirtualInput::Find(std::string_view name) const {
  auto it = buttons_.find(name);
  // The pointer stays good while other buttons are added, as map nodes do not move and no entry is
  // erased.
  return it != buttons_.end() ? &it->second : nullptr;
}

float VirtualInput::VirtualAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it != axes_.end() ? it->second : 0.0f;
}

bool VirtualInput::VirtualButton(std::string_view name) const {
  const ButtonState* b = Find(name);
  return b != nullptr && b->held;
}

bool VirtualInput::VirtualButtonDown(std::string_view name) const {
  const ButtonState* b = Find(name);
  return b != nullptr && b->downFrame == engine_.time().frameCount;
}

bool VirtualInput::VirtualButtonUp(std::string_view name) const {
  const ButtonState* b = Find(name);
  return b != nullptr && b->upFrame == engine_.time().frameCount;
}

const Input* VirtualInput::platform() const {
  // Looked up on first use, so Input need not exist when this system is constructed. A null result
  // is not kept as final: the next call asks again.
  if (platform_ == nullptr) platform_ = engine_.system<Input>();
  return platform_;
}

float VirtualInput::GetAxis(std::string_view name) const {
  // The two values are never added: virtual 0.3 with platform -1 gives 0.3. A virtual 0 cannot
  // hold back the platform axis.
  const float v = VirtualAxis(name);
  if (v != 0) return v;
  return platform() != nullptr ? platform()->GetAxis(name) : 0.0f;
}

bool VirtualInput::GetButton(std::string_view name) const {
  return VirtualButton(name) || (platform() != nullptr && platform()->GetButton(name));
}

bool VirtualInput::GetButtonDown(std::string_view name) const {
  // The edges of the two sources are not merged. While the virtual button is held, a platform
  // press of the same name still counts as down.
  return VirtualButtonDown(name) || (platform() != nullptr && platform()->GetButtonDown(name));
}

bool VirtualInput::GetButtonUp(std::string_view name) const {
  return VirtualButtonUp(name) || (platform() != nullptr && platform()->GetButtonUp(name));
}

}  // namespace fennec
