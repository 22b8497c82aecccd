#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/gamepads.h"
#include "platform/window/window_input.h"

namespace fennec {

class Engine;

// Everything a window is opened with; every default is here.
struct WindowSettings {
  std::string title = "Fennec";
  int width = 1280;  // pixels
  int height = 720;
};

// The game's window on the desktop: it draws the engine's frames (through the
// RenderSystem), keeps Engine::screen() at its size in pixels, hands the player's input
// (keys, mouse, touches and gamepads) to the engine and follows the screen settings the
// game makes (sleep, vertical sync).
// It can be resized to any shape; the camera shows more or less of the world across.
class Window {
 public:
  // Opens a window for `engine`; nullptr, with the reason in `error`, when there is no
  // display to open it on.
  static std::unique_ptr<Window> Open(Engine& engine, const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Takes the events that came since the last call: input to the engine's queue, the
  // close button to Engine::Quit, minimising and restoring to the application's
  // background state; keeps the screen's size and settings in step. Before each frame.
  void PumpEvents();
  // While true, the player's keys, mouse, touches and pads are not handed to the engine
  // (a replay is playing); the close button and the window's own events still are.
  void IgnoreInput(bool ignore) { ignoreInput_ = ignore; }
  // Makes the window show `width` x `height` screen pixels (a replay's screen size).
  void Resize(int width, int height);
  // Shows the frame drawn. After each frame.
  void Present();
  // Frames a second the loop keeps to: the game's target frame rate, else the display's
  // (none when vertical sync already holds each frame to the display).
  int pacingRate() const;
  // Writes what the window shows (the frame drawn, before Present) to a PNG file.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

 private:
  Window(Engine& engine, SDL_Window* window, SDL_Renderer* renderer);
  void SyncScreen();

  Engine& engine_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  WindowInput input_;
  std::unique_ptr<Gamepads> pads_;
  int vSync_ = -1;  // as last applied
  int sleepTimeout_ = 0;
  bool sleepApplied_ = false;
  bool ignoreInput_ = false;
};

}  // namespace fennec
