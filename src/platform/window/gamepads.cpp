#include "platform/window/gamepads.h"

#include <algorithm>

#include "platform/core/log.h"

namespace fennec {

Gamepads::Gamepads() {
  // The face buttons by their place on the pad, not by the letters printed on them,
  // which some makers swap: the lower one is the jump on every pad.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) log::Info("no gamepads: %s", SDL_GetError());
}

Gamepads::~Gamepads() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The last SDL user shuts the rest down too.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Gamepads::Handle(const SDL_Event& e) {
  if (!started_) return;
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is a device index here; a pad is known by its instance id from now on.
    SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
    if (pad == nullptr) {
      log::Warning("a gamepad could not be opened: %s", SDL_GetError());
      return;
    }
    // A pad SDL reports twice is opened once.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    const bool known = std::any_of(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
    });
    if (known) {
      SDL_GameControllerClose(pad);
      return;
    }
    pads_.push_back(pad);
    log::Info("gamepad %s plugged in",
              SDL_GameControllerName(pad) != nullptr ? SDL_GameControllerName(pad) : "");
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    std::erase_if(pads_, [&](SDL_GameController* p) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != e.cdevice.which) return false;
      SDL_GameControllerClose(p);
      return true;
    });
  }
}

}  // namespace fennec
