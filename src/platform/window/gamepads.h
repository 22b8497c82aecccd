#pragma once

#include <SDL.h>

#include <vector>

namespace fennec {

// The gamepads plugged in, opened through SDL's game-controller mapping, which lays
// every pad SDL knows out as a standard one: four face buttons, a d-pad, two sticks.
// SDL reports each pad as it is plugged in (those already there just after start), and
// each one is opened then, so plugging a pad in mid-game works; an unplugged one is
// closed. Their buttons and sticks come as SDL events, which WindowInput turns into the
// engine's input events.
class Gamepads {
 public:
  // Starts SDL's game-controller part (no display needed); without it no pad is seen.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens or closes a pad on SDL's device events; other events are left alone.
  void Handle(const SDL_Event& e);
  // Pads open now.
  size_t count() const { return pads_.size(); }

 private:
  bool started_ = false;
  std::vector<SDL_GameController*> pads_;
};

}  // namespace fennec
