/*
 * Ties an SDL window and renderer to the engine for as long as the Window lives. Open creates both
 * or cleans up after itself, the constructor hands the renderer to the RenderSystem, and the
 * destructor takes it back before destroying it. PumpEvents routes events to the engine, the
 * application, the pads or input translation, and SyncScreen carries sizes and settings between
 * SDL and Engine::screen().
 */
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/draw/offscreen_target.h"
#include "platform/draw/render_system.h"

namespace fennec {
namespace {

constexpr int kDefaultRefreshRate = 60;

}  // namespace

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowSettings& settings, std::string& error) {
  // Touches come as touches and the mouse as the mouse; neither stands in for the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Wayland needs XDG_RUNTIME_DIR; trying it without only adds a line of complaint to
  // the one that says there is no display. (SDL_VIDEODRIVER, when set, still wins.)
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL still starts, on a video driver that shows nothing.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display (SDL's video driver is '" + std::string(driver) + "')";
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                       settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // The first attempt lets SDL choose a driver; the software renderer is the fallback when that
  // fails.
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr && window != nullptr)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    // The message is copied before the cleanup, since later SDL calls can replace it. This branch
    // also covers a window that could not be created.
    error = SDL_GetError();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(engine, window, renderer));
}

Window::Window(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
    : engine_(engine), window_(window), renderer_(renderer), pads_(std::make_unique<Gamepads>()) {
  SyncScreen();
  if (auto* draw = engine_.system<RenderSystem>()) draw->SetTarget(renderer_);
  if (auto* app = engine_.system<Application>())
    app->SetBackgroundRequest([w = window_] { SDL_MinimizeWindow(w); });
}

Window::~Window() {
  // The RenderSystem and the Application hold the renderer and the window pointer, so both are let
  // go before either is destroyed.
  if (auto* draw = engine_.system<RenderSystem>()) draw->SetTarget(nullptr);
  if (auto* app = engine_.system<Application>()) app->SetBackgroundRequest({});
  // The pads are closed here instead of by member destruction, which comes after this body, so
  // their SDL part no longer counts in the check below.
  pads_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user shuts the rest down too (its desktop bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::SyncScreen() {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  Screen& screen = engine_.screen();
  // The screen is kept at least 1 pixel each way, so code dividing by its size does not meet a
  // zero.
  screen.width = pw > 0 ? pw : 1;
  screen.height = ph > 0 ? ph : 1;
  // An output 2560 pixels wide for a window 1280 wide gives a scale of 2; a window size of 0 falls
  // back to 1.
  input_.SetScale({ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1,
                   wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1},
                  {static_cast<float>(screen.width), static_cast<float>(screen.height)});
  // vSync_ starts at -1, so a first count of 0 or more is applied as well; after that SDL is
  // called just on a change.
  if (screen.vSyncCount != vSync_) {
    vSync_ = screen.vSyncCount;
    SDL_RenderSetVSync(renderer_, vSync_ > 0 ? 1 : 0);
  }
  // sleepTimeout_ starts at an ordinary number that could equal the game's setting, so the flag
  // forces the first application.
  if (!sleepApplied_ || screen.sleepTimeout != sleepTimeout_) {
    sleepApplied_ = true;
    sleepTimeout_ = screen.sleepTimeout;
    screen.sleepTimeout == Screen::kNeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }
}

void Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        engine_.Quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        engine_.SetApplicationPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (auto* app = engine_.system<Application>()) app->ReturnFromBackground();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine_.SetApplicationPaused(true);
        // SDL also reports a restore when a maximised window returns to its normal size, which is
        // no return from the background unless the application is paused.
        if (e.window.event == SDL_WINDOWEVENT_RESTORED && engine_.applicationPaused()) {
          if (auto* app = engine_.system<Application>()) app->ReturnFromBackground();
        }
        // Syncing in the middle of the queue lets mouse and touch events after the resize be
        // converted with the new size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen();
        break;
      default: {
        pads_->Handle(e);
        InputEvent input;
        // Translate runs even while input is ignored, because it keeps the finger and pad numbers
        // up to date; just the queueing is skipped.
        if (input_.Translate(e, input) && !ignoreInput_) engine_.QueueInput(std::move(input));
      }
    }
  }
  // Picks up vertical sync and sleep settings the game changed, which come with no SDL event.
  SyncScreen();
}

void Window::Resize(int width, int height) {
  // The window is sized in points, the screen in pixels: on a dense display they differ.
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // With 2560 pixels over 1280 points sx is 2, so a width of 1920 pixels asks for 960 points.
  const double sx = pw > 0 && ww > 0 ? static_cast<double>(pw) / ww : 1;
  const double sy = ph > 0 && wh > 0 ? static_cast<double>(ph) / wh : 1;
  SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(width / sx))),
                    std::max(1, static_cast<int>(std::lround(height / sy))));
  SyncScreen();
}

void Window::Present() { SDL_RenderPresent(renderer_); }

int Window::pacingRate() const {
  const Screen& screen = engine_.screen();
  if (screen.targetFrameRate > 0) return screen.targetFrameRate;
  SDL_RendererInfo info;
  // The renderer's own flags are checked because asking for vertical sync does not mean it was
  // granted. The 0 returned makes FramePacer::WaitTime add no wait.
  if (screen.vSyncCount > 0 && SDL_GetRendererInfo(renderer_, &info) == 0 &&
      (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0)
    return 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return kDefaultRefreshRate;
}

bool Window::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (shot == nullptr ||
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
    error = SDL_GetError();
    if (shot != nullptr) SDL_FreeSurface(shot);
    return false;
  }
  // The qualified name reaches the free function, which this method's own name would otherwise
  // hide.
  const bool saved = fennec::SaveScreenshot(shot, file, error);
  SDL_FreeSurface(shot);
  return saved;
}

}  // namespace fennec
