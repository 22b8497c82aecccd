/*
 * Passes web addresses from the game to a replaceable opener, and turns background and return
 * requests into the engine's paused flag. The constructor reads the privacy-policy address from
 * the project file, so it is settled before anyone can ask for it. OpenUrl checks an address
 * before the opener sees it, and the default opener starts a desktop program without waiting for
 * it to finish.
 */
#include "platform/app/application.h"

#include <nlohmann/json.hpp>

#include "platform/app/process_launcher.h"
#include "platform/app/web_address.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/file_system.h"
#include "platform/services/json_text.h"

namespace fennec {
namespace {

// It has no frame hooks; the order only places it among the systems.
const bool kRegistered = RegisterSystem<Application>(SystemOrder::kInput);

}  // namespace

Application::Application(Engine& engine) : engine_(engine) { ReadSettings(); }

void Application::ReadSettings() {
  const auto file = engine_.content().root() / "project.json";
  const auto text = ReadFile(file);
  if (!text) return;  // the content's own reading reports a broken project file
  std::string error;
  const std::optional<nlohmann::json> parsed = ParseJsonText(*text, error);
  // Each level is checked before it is indexed, because a const JSON object must not be indexed
  // with a key it lacks.
  if (!parsed || !parsed->is_object() || !parsed->contains("application")) return;
  const nlohmann::json& j = *parsed;
  const nlohmann::json& app = j["application"];
  if (!app.is_object() || !app.contains("privacyPolicyUrl")) return;
  const nlohmann::json& url = app["privacyPolicyUrl"];
  // This reason stands when the value is not a string, since the address check, which would
  // overwrite it, is then skipped.
  std::string why = "it is not a string";
  if (url.is_string() && IsOpenableWebAddress(url.get<std::string>(), &why)) {
    privacyPolicyUrl_ = url.get<std::string>();
  } else {
    log::Error("%s: application.privacyPolicyUrl is not used: %s", file.string().c_str(), why.c_str());
  }
}

void Application::MoveToBackground() {
  // Headless runs set no request, and calling an empty std::function would throw.
  if (backgroundRequest_) backgroundRequest_();
  engine_.SetApplicationPaused(true);
}

void Application::ReturnFromBackground() { engine_.SetApplicationPaused(false); }

bool Application::OpenUrl(std::string_view url) {
  std::string why;
  if (!IsOpenableWebAddress(url, &why)) {
    log::Warning("not opening the web page '%.*s': %s", static_cast<int>(url.size()), url.data(),
                 why.c_str());
    return false;
  }
  if (!opener_ || !opener_(std::string(url))) {
    log::Warning("the web page '%.*s' could not be opened", static_cast<int>(url.size()), url.data());
    return false;
  }
  return true;
}

bool Application::OpenWithDesktop(const std::string& url) {
  std::string error;
  const pid_t child = SpawnProgram({"xdg-open", url}, &error);
  if (child < 0) {
    log::Warning("%s", error.c_str());
    return false;
  }
  // True means that the program started; its exit status is not looked at.
  ReapInBackground(child);
  return true;
}

}  // namespace fennec
