#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_timeline.h"

namespace fennec::app {

// Thrown for a bad command line; main prints the message and exits with 2.
struct UsageError {
  std::string message;
};

// Thrown for --help or -h among a command's words; main prints that command's usage
// and exits with 0.
struct HelpRequest {
  std::string command;
};
bool IsHelp(std::string_view word);

// The words after the command, read one option at a time.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}
  bool empty() const { return next_ >= words_.size(); }
  std::string_view Peek() const { return words_[next_]; }
  std::string Take() { return words_[next_++]; }
  // The value after option `name`; a UsageError when it is missing.
  std::string Value(std::string_view name);

 private:
  std::vector<std::string> words_;
  size_t next_ = 0;
};

// Options every command takes: --content DIR, --data-dir DIR, --seed N, --now DATE.
// Returns true when `option` was one of them (its value taken from `args`).
bool TakeEngineOption(std::string_view option, Arguments& args, EngineConfig& config);

double ParseNumber(std::string_view option, std::string_view text, double min, double max);
long long ParseWhole(std::string_view option, std::string_view text, long long min, long long max);

// The real seconds of a frame (--dt): above 0 and at most the longest frame the engine
// takes whole (1/3 s).
double ParseFrameTime(const std::string& text);

// A size in pixels, WIDTHxHEIGHT, each 1 to 16384.
struct PixelSize {
  int width = 0;
  int height = 0;
};
PixelSize ParseSize(std::string_view option, std::string_view text);
// A picture's size: as above, and at most kMaxPicturePixels, so that a picture and its
// PNG stay within a bounded amount of memory (a window that size and a picture of it
// take some 240 MB).
inline constexpr long long kMaxPicturePixels = 3840LL * 2160;
PixelSize ParsePictureSize(std::string_view option, std::string_view text);

// The longest an input timeline may be: hours of play at an event a frame.
inline constexpr size_t kMaxTimelineBytes = size_t{8} << 20;
// The input timeline in `file` (docs/sim.md); a UsageError naming the line when it is bad.
InputTimeline ReadInputTimeline(const std::string& file);
// Sets the screen size the timeline (when there is one) gives at the start of `frame`,
// writes the values it sets then, calls its operations and queues its events for that
// frame. A UsageError naming the line when a value cannot be
// written.
void QueueTimelineInput(Engine& engine, const std::optional<InputTimeline>& timeline, long long frame);
// Loads `scene` into `engine`: a scene of the build list, or else a scene file. The
// problems of its data go to `problems`; a UsageError when it cannot be loaded at all.
void LoadSceneToRun(Engine& engine, const std::string& scene, std::vector<ReadContext::Problem>& problems);
// For runs without a desktop: a web page the game opens is reported, not shown.
void ReportWebPagesInstead(Engine& engine);

int RunSim(Arguments args, EngineConfig config);
int RunPlay(Arguments args, EngineConfig config);
int RunContentCheck(Arguments args, EngineConfig config);
int RunContentTypes(Arguments args);
int RunSave(Arguments args);
int RunShot(Arguments args, EngineConfig config);

}  // namespace fennec::app
