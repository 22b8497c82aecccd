#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/command_line.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/core/log.h"
#include "platform/services/file_system.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window.h"

namespace fennec::app {
namespace {

struct PlayOptions {
  std::string scene;  // "": the first of the build list
  PixelSize size{1280, 720};
  long long frames = -1;  // -1: until the window is closed
  std::string shot;       // a PNG of the last frame, when given
};

PlayOptions ParsePlayOptions(Arguments& args, EngineConfig& config) {
  PlayOptions o;
  while (!args.empty()) {
    const std::string w = args.Take();
    if (IsHelp(w)) throw HelpRequest{"play"};
    if (TakeEngineOption(w, args, config)) continue;
    if (w == "--scene") {
      o.scene = args.Value(w);
    } else if (w == "--size") {
      o.size = ParsePictureSize(w, args.Value(w));
    } else if (w == "--frames") {
      o.frames = ParseWhole(w, args.Value(w), 1, 1'000'000'000);
    } else if (w == "--shot") {
      o.shot = args.Value(w);
    } else {
      throw UsageError{"play: unknown option " + w};
    }
  }
  if (!o.shot.empty() && o.frames < 0) throw UsageError{"play: --shot needs --frames N (the frame to take)"};
  if (std::string error; !o.shot.empty() && !CheckOutputFile(o.shot, true, error))
    throw UsageError{"play: --shot " + error};
  return o;
}

double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LoadScene(Engine& engine, const std::string& scene) {
  std::vector<ReadContext::Problem> problems;
  LoadSceneToRun(engine, scene, problems);
  for (const auto& p : problems) log::Warning("%s: %s", p.where.c_str(), p.message.c_str());
}

int RunHeadless(Engine& engine, const std::string& scene, long long frames) {
  ReportWebPagesInstead(engine);
  LoadScene(engine, scene);
  const long long count = frames > 0 ? frames : 600;
  for (long long f = 0; f < count && !engine.quitRequested(); ++f) engine.Frame(1.0 / 60.0);
  std::printf("fennec: ran %lld frames, %.2f s of game time\n",
              static_cast<long long>(engine.time().frameCount), engine.time().time);
  return 0;
}

}  // namespace

int RunPlay(Arguments args, EngineConfig config) {
  const PlayOptions o = ParsePlayOptions(args, config);
  Engine engine(config);
  const auto& scenes = engine.content().buildList();
  if (o.scene.empty() && scenes.empty()) {
    std::fprintf(stderr, "fennec: the content has no scenes in its build list\n");
    return 1;
  }
  const std::string scene = o.scene.empty() ? scenes.front() : o.scene;

  std::string error;
  const auto window = Window::Open(engine, {"Fennec", o.size.width, o.size.height}, error);
  if (window == nullptr && !o.shot.empty()) {
    // A picture of the window cannot be had without one; running on would write none.
    std::fprintf(stderr,
                 "fennec: play: cannot open a window: %s; for a picture without a display: fennec shot\n",
                 error.c_str());
    return 1;
  }
  if (window == nullptr) {
    std::printf("fennec: cannot open a window: %s; running scene '%s' headless instead\n", error.c_str(),
                scene.c_str());
    std::fflush(stdout);
    return RunHeadless(engine, scene, o.frames);
  }
  // Sound only comes with a window: headless runs open no device and stay silent. A
  // missing sound card only costs the sound.
  const auto audio = SdlAudioDevice::Open({}, error);
  std::optional<AudioOutput> sound;
  if (audio != nullptr) {
    sound.emplace(engine, *audio);
  } else {
    std::printf("fennec: cannot open the sound card: %s; playing without sound\n", error.c_str());
    std::fflush(stdout);
  }
  LoadScene(engine, scene);

  // The engine steps physics on game time in fixed steps; the loop only hands it the
  // real time each frame took.
  FramePacer pacer(engine.time().maximumDeltaTime);
  for (long long f = 0; !engine.quitRequested() && (o.frames < 0 || f < o.frames); ++f) {
    window->PumpEvents();
    if (engine.quitRequested()) break;
    engine.Frame(pacer.BeginFrame(SecondsNow()));
    if (!o.shot.empty() && f + 1 == o.frames) {
      if (!window->SaveScreenshot(o.shot, error)) {
        std::fprintf(stderr, "fennec: play: cannot write %s\n", error.c_str());
        return 1;
      }
    }
    window->Present();
    const double wait = pacer.WaitTime(SecondsNow(), window->pacingRate());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return 0;
}

}  // namespace fennec::app
