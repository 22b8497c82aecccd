/*
 * Turns the words of a command line into checked values and applies them to an engine. The parsers
 * return a value within its limits or throw a UsageError that names the option, so callers need
 * not check again. TakeEngineOption fills the configuration an engine is made from, while a
 * timeline is read whole by ReadInputTimeline and then applied one frame at a time by
 * QueueTimelineInput.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/reflection/object_member.h"
#include "platform/services/file_system.h"

namespace fennec::app {

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// Takes the next word whatever it looks like, so a following option would be read as the value.
std::string Arguments::Value(std::string_view name) {
  if (empty()) throw UsageError{std::string(name) + " needs a value"};
  return Take();
}

double ParseNumber(std::string_view option, std::string_view text, double min, double max) {
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end pointer must reach the end of the text, which rejects "12px". from_chars also accepts
  // "inf" and "nan", and a NaN would pass both range comparisons, hence isfinite. Both limits are
  // themselves allowed.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < min || v > max) {
    throw UsageError{std::string(option) + ": '" + std::string(text) + "' is not a number from " +
                     std::to_string(min) + " to " + std::to_string(max)};
  }
  return v;
}

long long ParseWhole(std::string_view option, std::string_view text, long long min, long long max) {
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A number too large for long long sets ec, so it is refused here and not wrapped.
  if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max) {
    throw UsageError{std::string(option) + ": '" + std::string(text) + "' is not a whole number from " +
                     std::to_string(min) + " to " + std::to_string(max)};
  }
  return v;
}

double ParseFrameTime(const std::string& text) {
  // A longer frame would be cut to Time::maximumDeltaTime without a word.
  const double longest = Time{}.maximumDeltaTime;
  double dt = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), dt);
  // Zero and negative times fall under the lower limit; too long a frame gets its own message
  // below.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(dt) || dt < 1e-6)
    throw UsageError{"--dt: '" + text + "' is not a number of seconds from 0.000001 to 1/3"};
  if (dt > longest)
    throw UsageError{"--dt: " + text + " s is longer than the engine lets a frame be (1/3 s)"};
  return dt;
}

PixelSize ParseSize(std::string_view option, std::string_view text) {
  const std::string quoted = std::string(option) + " '" + std::string(text) + "'";
  const size_t x = text.find('x');
  if (x == std::string_view::npos)
    throw UsageError{quoted + ": expected WIDTHxHEIGHT in pixels, as 1280x720"};
  // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so "1280x720x2"
  // fails on "720x2". The quoted text goes along as the option name, so the error shows the whole
  // size.
  return {static_cast<int>(ParseWhole(quoted, text.substr(0, x), 1, 16384)),
          static_cast<int>(ParseWhole(quoted, text.substr(x + 1), 1, 16384))};
}

PixelSize ParsePictureSize(std::string_view option, std::string_view text) {
  const PixelSize size = ParseSize(option, text);
  // Each side may be within ParseSize's limit and the product still too large: 4096x2160 is
  // 8847360 pixels, over the 8294400 allowed.
  if (static_cast<long long>(size.width) * size.height > kMaxPicturePixels) {
    throw UsageError{std::string(option) + " '" + std::string(text) + "': a picture holds at most " +
                     std::to_string(kMaxPicturePixels) + " pixels (as 3840x2160), to stay within memory"};
  }
  return size;
}

InputTimeline ReadInputTimeline(const std::string& file) {
  std::string error;
  // The size limit is handed to ReadFile, and a file that cannot be read ends as a usage error
  // like a bad line does.
  const auto text = ReadFile(file, &error, kMaxTimelineBytes);
  if (!text) throw UsageError{"--input: " + error};
  auto timeline = InputTimeline::Parse(*text, error);
  if (!timeline) throw UsageError{"--input " + file + ": " + error};
  return std::move(*timeline);
}

// The order is fixed: screen size, values, operations, then events, so an operation sees the
// values written for the same frame. A failure throws at once and leaves the earlier steps of the
// frame applied.
void QueueTimelineInput(Engine& engine, const std::optional<InputTimeline>& timeline, long long frame) {
  if (!timeline) return;
  // A frame without a size of its own keeps the one set before.
  if (const auto* size = timeline->ScreenAt(frame)) {
    engine.screen().width = size->width;
    engine.screen().height = size->height;
  }
  if (const auto* writes = timeline->WritesAt(frame)) {
    for (const InputTimeline::ValueWrite& w : *writes) {
      std::string error;
      if (!WriteObjectMember(engine, w.member, w.value, error)) {
        throw UsageError{"--input line " + std::to_string(w.line) + ": set " + w.member.ToString() +
                         " on frame " + std::to_string(frame) + ": " + error};
      }
    }
  }
  if (const auto* calls = timeline->CallsAt(frame)) {
    for (const InputTimeline::OperationCall& c : *calls) {
      std::string error;
      if (!CallObjectOperation(engine, c.operation, c.args, error)) {
        throw UsageError{"--input line " + std::to_string(c.line) + ": call " + c.operation.ToString() +
                         " on frame " + std::to_string(frame) + ": " + error};
      }
    }
  }
  if (const auto* events = timeline->EventsAt(frame)) {
    for (const InputEvent& e : *events) engine.QueueInput(e);
  }
}

void LoadSceneToRun(Engine& engine, const std::string& scene, std::vector<ReadContext::Problem>& problems) {
  bool loaded;
  // The build list comes first, so a listed scene wins over a file of the same name. The
  // error_code form below makes a path that cannot be examined count as no file, without an
  // exception.
  if (engine.content().BuildIndexOf(scene) >= 0) {
    loaded = engine.scenes().LoadSceneNow(scene, &problems);
  } else if (std::error_code ec; std::filesystem::is_regular_file(scene, ec)) {
    loaded = engine.scenes().LoadSceneFile(scene, &problems);
  } else if (const auto file = engine.content().Find("scenes", scene, ".json")) {
    // Test arenas and benchmarks' scenes live beside the levels without being levels.
    loaded = engine.scenes().LoadSceneFile(*file, &problems);
  } else {
    throw UsageError{"--scene: '" + scene + "' is neither a scene of the content nor a file"};
  }
  if (!loaded) {
    // Loading can fail without reporting a problem, so a general message stands in. Only the first
    // problem is thrown; the caller still has the full list.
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

// An unknown option returns false with args untouched, so the caller can report it or try its own
// options.
bool TakeEngineOption(std::string_view option, Arguments& args, EngineConfig& config) {
  if (option == "--content") {
    config.contentDir = args.Value(option);
    std::error_code ec;
    if (!std::filesystem::is_directory(config.contentDir, ec)) {
      throw UsageError{
          "--content: " + config.contentDir.string() +
          (std::filesystem::exists(config.contentDir, ec) ? " is not a folder" : " does not exist")};
    }
  } else if (option == "--data-dir") {
    config.dataDir = args.Value(option);
    if (config.dataDir.empty()) throw UsageError{"--data-dir needs a folder"};
  } else if (option == "--seed") {
    // ParseWhole works in signed numbers, so seeds stop at INT64_MAX and the cast never meets a
    // negative one.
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
