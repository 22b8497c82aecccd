#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/services/file_system.h"

namespace fennec::app {

std::string Arguments::Value(std::string_view name) {
  if (empty()) throw UsageError{std::string(name) + " needs a value"};
  return Take();
}

double ParseNumber(std::string_view option, std::string_view text, double min, double max) {
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < min || v > max) {
    throw UsageError{std::string(option) + ": '" + std::string(text) + "' is not a number from " +
                     std::to_string(min) + " to " + std::to_string(max)};
  }
  return v;
}

long long ParseWhole(std::string_view option, std::string_view text, long long min, long long max) {
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max) {
    throw UsageError{std::string(option) + ": '" + std::string(text) + "' is not a whole number from " +
                     std::to_string(min) + " to " + std::to_string(max)};
  }
  return v;
}

PixelSize ParseSize(std::string_view option, std::string_view text) {
  const std::string quoted = std::string(option) + " '" + std::string(text) + "'";
  const size_t x = text.find('x');
  if (x == std::string_view::npos)
    throw UsageError{quoted + ": expected WIDTHxHEIGHT in pixels, as 1280x720"};
  return {static_cast<int>(ParseWhole(quoted, text.substr(0, x), 1, 16384)),
          static_cast<int>(ParseWhole(quoted, text.substr(x + 1), 1, 16384))};
}

InputTimeline ReadInputTimeline(const std::string& file) {
  std::string error;
  const auto text = ReadFile(file, &error);
  if (!text) throw UsageError{"--input: " + error};
  auto timeline = InputTimeline::Parse(*text, error);
  if (!timeline) throw UsageError{"--input " + file + ": " + error};
  return std::move(*timeline);
}

void QueueTimelineInput(Engine& engine, const std::optional<InputTimeline>& timeline, long long frame) {
  if (!timeline) return;
  if (const auto* events = timeline->EventsAt(frame)) {
    for (const InputEvent& e : *events) engine.QueueInput(e);
  }
}

void LoadSceneToRun(Engine& engine, const std::string& scene, std::vector<ReadContext::Problem>& problems) {
  bool loaded;
  if (engine.content().BuildIndexOf(scene) >= 0) {
    loaded = engine.scenes().LoadSceneNow(scene, &problems);
  } else if (std::error_code ec; std::filesystem::is_regular_file(scene, ec)) {
    loaded = engine.scenes().LoadSceneFile(scene, &problems);
  } else {
    throw UsageError{"--scene: '" + scene + "' is neither a scene of the build list nor a file"};
  }
  if (!loaded) {
    const auto& p = problems.empty() ? ReadContext::Problem{scene, "cannot be loaded"} : problems.front();
    throw UsageError{"bad scene data: " + p.where + ": " + p.message};
  }
}

void ReportWebPagesInstead(Engine& engine) {
  engine.system<Application>()->SetUrlOpener([](const std::string& url) {
    log::Info("the game opens the web page %s", url.c_str());
    return true;
  });
}

bool TakeEngineOption(std::string_view option, Arguments& args, EngineConfig& config) {
  if (option == "--content") {
    config.contentDir = args.Value(option);
  } else if (option == "--data-dir") {
    config.dataDir = args.Value(option);
    if (config.dataDir.empty()) throw UsageError{"--data-dir needs a folder"};
  } else if (option == "--seed") {
    config.seed = static_cast<uint64_t>(ParseWhole(option, args.Value(option), 0, INT64_MAX));
  } else if (option == "--now") {
    const std::string text = args.Value(option);
    config.now = DateTime::ParseIso(text);
    if (!config.now) throw UsageError{"--now: '" + text + "' is not a date like 2026-12-22T18:30:00"};
  } else {
    return false;
  }
  return true;
}

}  // namespace fennec::app
