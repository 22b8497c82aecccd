#include <cstdio>

#include "app/command_line.h"
#include "platform/core/log.h"
#include "platform/draw/offscreen_target.h"
#include "platform/draw/render_system.h"
#include "platform/services/file_system.h"

namespace fennec::app {
namespace {

struct ShotOptions {
  std::string scene;
  long long frames = 1;
  std::string inputFile;
  PixelSize size{1280, 720};
  std::string out;
};

ShotOptions ParseShotOptions(Arguments& args, EngineConfig& config) {
  ShotOptions o;
  while (!args.empty()) {
    const std::string w = args.Take();
    if (IsHelp(w)) throw HelpRequest{"shot"};
    if (TakeEngineOption(w, args, config)) continue;
    if (w == "--scene") {
      o.scene = args.Value(w);
    } else if (w == "--frames") {
      o.frames = ParseWhole(w, args.Value(w), 1, 1'000'000);
    } else if (w == "--input") {
      o.inputFile = args.Value(w);
    } else if (w == "--size") {
      o.size = ParsePictureSize(w, args.Value(w));
    } else if (w == "--out") {
      o.out = args.Value(w);
    } else {
      throw UsageError{"shot: unknown option " + w};
    }
  }
  if (o.scene.empty()) throw UsageError{"shot: --scene NAME_OR_FILE is required"};
  if (o.out.empty()) throw UsageError{"shot: --out FILE.png is required"};
  // Before the frames are run, not after.
  if (std::string error; !CheckOutputFile(o.out, true, error)) throw UsageError{"shot: --out " + error};
  return o;
}

}  // namespace

// Draws frames of a scene with the window's drawing code on a picture in memory, so
// that any frame of any scene can be looked at without a display.
int RunShot(Arguments args, EngineConfig config) {
  const ShotOptions o = ParseShotOptions(args, config);
  std::optional<InputTimeline> timeline;
  if (!o.inputFile.empty()) timeline = ReadInputTimeline(o.inputFile);

  Engine engine(config);
  engine.screen().width = o.size.width;
  engine.screen().height = o.size.height;
  ReportWebPagesInstead(engine);
  std::vector<ReadContext::Problem> problems;
  LoadSceneToRun(engine, o.scene, problems);
  // A picture of a scene with broken data still shows what did load.
  for (const auto& p : problems) log::Warning("%s: %s", p.where.c_str(), p.message.c_str());

  OffscreenTarget target(o.size.width, o.size.height);
  if (!target.ok()) {
    std::fprintf(stderr, "fennec: shot: cannot make a %dx%d picture: %s\n", o.size.width, o.size.height,
                 target.error().c_str());
    return 1;
  }
  auto* draw = engine.system<RenderSystem>();
  draw->SetTarget(target.renderer());
  for (long long f = 0; f < o.frames; ++f) {
    // Only the saved frame is drawn; the frames before it only play.
    draw->SkipDrawing(f + 1 < o.frames);
    QueueTimelineInput(engine, timeline, f);
    engine.Frame(1.0 / 60.0);
  }
  draw->SetTarget(nullptr);
  std::string error;
  if (!SaveScreenshot(target.surface(), o.out, error)) {
    std::fprintf(stderr, "fennec: shot: cannot write %s\n", error.c_str());
    return 1;
  }
  // Written to a pipe (--out /dev/stdout), the picture is what the standard output
  // carries; the note goes beside it.
  std::string notFile;
  std::FILE* note = CheckOutputFile(o.out, false, notFile) ? stdout : stderr;
  std::fprintf(note, "fennec: wrote %s (%dx%d, frame %lld)\n", o.out.c_str(), o.size.width, o.size.height,
               o.frames - 1);
  return 0;
}

}  // namespace fennec::app
