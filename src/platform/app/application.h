#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine_system.h"

namespace fennec {

class Engine;

// What the game asks of the application as a whole, beyond the frame: going to the
// background, and opening web pages in the player's browser. Quitting is Engine::Quit;
// the screen settings are Engine::screen(). Components reach it with
// engine().system<Application>().
//
// The privacy-policy address is a setting of the build, in content/project.json:
//   "application": { "privacyPolicyUrl": "https://..." }
class Application final : public EngineSystem {
 public:
  // Hands an address to the desktop; true when it was handed over.
  using UrlOpener = std::function<bool(const std::string& url)>;

  explicit Application(Engine& engine);

  // Sends the game to the background, as the phone's back key on the main menu does: the
  // window (when there is one) is asked to step aside, and every component hears
  // OnApplicationPause(true). The game keeps its state; ReturnFromBackground resumes it.
  void MoveToBackground();
  // The player came back: components hear OnApplicationPause(false).
  void ReturnFromBackground();
  // What the window does to step aside (it minimises itself); none when headless.
  void SetBackgroundRequest(std::function<void()> request) { backgroundRequest_ = std::move(request); }

  // Opens `url` in the browser, if it is an http or https address (IsOpenableWebAddress);
  // false, with a warning logged, when it is refused or cannot be handed over.
  bool OpenUrl(std::string_view url);
  // By default the address goes to xdg-open as its one argument; tests and headless runs
  // put their own opener here.
  void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
  static bool OpenWithDesktop(const std::string& url);

  // The privacy-policy page; empty when the build sets none (or a bad one).
  const std::string& privacyPolicyUrl() const { return privacyPolicyUrl_; }
  bool OpenPrivacyPolicy() { return OpenUrl(privacyPolicyUrl_); }

 private:
  void ReadSettings();

  Engine& engine_;
  std::function<void()> backgroundRequest_;
  UrlOpener opener_ = OpenWithDesktop;
  std::string privacyPolicyUrl_;
};

}  // namespace fennec
