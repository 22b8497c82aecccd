#include "app/command_line.h"

#include <charconv>
#include <cmath>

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
