#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "app/command_line.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/core/log.h"
#include "platform/input/input_timeline_writer.h"
#include "platform/services/date_time.h"
#include "platform/services/file_system.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/window.h"

namespace fennec::app {
namespace {

// Frames run headless, without --frames or a timeline to say how many.
constexpr long long kHeadlessFrames = 600;

struct PlayOptions {
  std::string scene;  // "": the first of the build list
  PixelSize size{1280, 720};
  long long frames = -1;  // -1: until the window is closed
  std::string shot;       // a PNG of the last frame, when given
  std::string input;      // a timeline to replay, when given
  std::string record;     // where the session's input is written, when given
  double dt = 1.0 / 60.0;
  // Frames of `dt` real seconds each, as `fennec sim` runs them; else each frame is as
  // long as it really took.
  bool fixedFrames = false;
};

PlayOptions ParsePlayOptions(Arguments& args, EngineConfig& config) {
  PlayOptions o;
  bool dtGiven = false;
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
    } else if (w == "--input") {
      o.input = args.Value(w);
    } else if (w == "--record") {
      o.record = args.Value(w);
    } else if (w == "--dt") {
      o.dt = ParseFrameTime(args.Value(w));
      dtGiven = true;
    } else {
      throw UsageError{"play: unknown option " + w};
    }
  }
  if (!o.shot.empty() && o.frames < 0) throw UsageError{"play: --shot needs --frames N (the frame to take)"};
  if (std::string error; !o.shot.empty() && !CheckOutputFile(o.shot, true, error))
    throw UsageError{"play: --shot " + error};
  if (std::string error; !o.record.empty() && !CheckOutputFile(o.record, true, error))
    throw UsageError{"play: --record " + error};
  if (!o.record.empty() && o.record == o.input)
    throw UsageError{"play: --record would write over the --input it replays"};
  o.fixedFrames = dtGiven || !o.input.empty() || !o.record.empty();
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

// A word of a command line as a shell takes it back.
std::string ShellWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t'\"\\$`#*?[]();&|<>~") == std::string::npos) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The input that comes from a timeline and goes to a recording, frame by frame, around
// the engine's frames: what the recording writes is what reached the input at the start
// of each frame, and the screen's size whenever it changed, so that `fennec sim` with
// the options of its first lines steps the same frames to the same state.
class Session {
 public:
  Session(Engine& engine, const PlayOptions& o, const EngineConfig& config) : engine_(engine), o_(o) {
    if (!o.input.empty()) timeline_ = ReadInputTimeline(o.input);
    if (!o.record.empty()) {
      recording_ = std::make_unique<InputTimelineWriter>();
      if (!recording_->Open(o.record)) throw UsageError{"play: --record " + recording_->error()};
    }
    // The command that replays it, but for the frame count, known at the end.
    replay_ = "fennec sim --scene " + ShellWord(o.scene) + " --seed " + std::to_string(config.seed);
    if (config.now) replay_ += " --now " + config.now->Iso();
    char dt[40];
    std::snprintf(dt, sizeof dt, "%.17g", o.dt);
    replay_ += " --dt " + std::string(dt);
  }

  // The scene is loaded and the window, if any, sized: the recording starts here.
  bool Start() {
    screen_ = {engine_.screen().width, engine_.screen().height};
    if (!recording_) return true;
    replay_ += " --screen " + std::to_string(screen_.width) + "x" + std::to_string(screen_.height);
    recording_->Comment("fennec play --record: the input of a played session, frame by frame");
    recording_->Comment("replays with: " + replay_ + " --input " + ShellWord(o_.record));
    return Check();
  }

  // Whether frame `f` still replays the timeline (and the player is left out).
  bool Replaying(long long f) const { return timeline_ && f <= timeline_->lastFrame(); }
  // The screen size the timeline gives at the start of frame `f`, if it does.
  const InputTimeline::ScreenSize* ScreenAt(long long f) const {
    return timeline_ ? timeline_->ScreenAt(f) : nullptr;
  }
  long long timelineFrames() const { return timeline_ ? timeline_->lastFrame() + 1 : 0; }

  void BeginFrame(long long f) {
    QueueTimelineInput(engine_, timeline_, f);
    if (!recording_) return;
    const PixelSize now{engine_.screen().width, engine_.screen().height};
    if (now.width != screen_.width || now.height != screen_.height) {
      screen_ = now;
      recording_->Screen(f, now.width, now.height);
    }
    if (!timeline_) return;
    if (const auto* writes = timeline_->WritesAt(f)) {
      for (const auto& w : *writes) recording_->Write(f, w);
    }
    if (const auto* calls = timeline_->CallsAt(f)) {
      for (const auto& c : *calls) recording_->Call(f, c);
    }
  }

  // After frame `f`: false when the recording cannot be written.
  bool EndFrame(long long f) {
    if (!recording_) return true;
    recording_->Events(f, engine_.frameInput());
    return Check();
  }

  // After the last frame, `frames` of them: false when the recording cannot be finished.
  bool Finish(long long frames) {
    if (!recording_) return true;
    recording_->Comment("played " + std::to_string(frames) + " frames: " + replay_ + " --frames " +
                        std::to_string(frames) + " --input " + ShellWord(o_.record));
    if (!recording_->Close()) return Check();
    if (recording_->skipped() > 0) {
      std::printf("fennec: play: %zu input events the timeline has no words for were left out of %s\n",
                  recording_->skipped(), o_.record.c_str());
    }
    return true;
  }

 private:
  bool Check() {
    if (recording_->Flush()) return true;
    std::fprintf(stderr, "fennec: play: --record %s\n", recording_->error().c_str());
    return false;
  }

  Engine& engine_;
  const PlayOptions& o_;
  std::optional<InputTimeline> timeline_;
  std::unique_ptr<InputTimelineWriter> recording_;
  std::string replay_;
  PixelSize screen_;
};

int RunHeadless(Engine& engine, const PlayOptions& o, Session& session) {
  ReportWebPagesInstead(engine);
  LoadScene(engine, o.scene);
  if (!session.Start()) return 1;
  const long long count = o.frames > 0                   ? o.frames
                          : session.timelineFrames() > 0 ? session.timelineFrames()
                                                         : kHeadlessFrames;
  long long f = 0;
  for (; f < count && !engine.quitRequested(); ++f) {
    session.BeginFrame(f);
    engine.Frame(o.dt);
    if (!session.EndFrame(f)) return 1;
  }
  if (!session.Finish(f)) return 1;
  std::printf("fennec: ran %lld frames, %.2f s of game time\n",
              static_cast<long long>(engine.time().frameCount), engine.time().time);
  return 0;
}

}  // namespace

int RunPlay(Arguments args, EngineConfig config) {
  PlayOptions o = ParsePlayOptions(args, config);
  // A recording keeps the date it started on, so that its replay sees the same one.
  if (!o.record.empty() && !config.now) config.now = DateTime::ParseIso(Clock{}.Now(0).Iso());
  Engine engine(config);
  const auto& scenes = engine.content().buildList();
  if (o.scene.empty() && scenes.empty()) {
    std::fprintf(stderr, "fennec: the content has no scenes in its build list\n");
    return 1;
  }
  if (o.scene.empty()) o.scene = scenes.front();
  Session session(engine, o, config);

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
                o.scene.c_str());
    std::fflush(stdout);
    return RunHeadless(engine, o, session);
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
  LoadScene(engine, o.scene);
  if (!session.Start()) return 1;

  // The engine steps physics on game time in fixed steps; the loop hands it the real
  // time each frame took, or, recording or replaying, frames of one length paced to
  // real time, as `fennec sim` steps them.
  FramePacer pacer(engine.time().maximumDeltaTime);
  long long f = 0;
  for (; !engine.quitRequested() && (o.frames < 0 || f < o.frames); ++f) {
    window->IgnoreInput(session.Replaying(f));
    window->PumpEvents();
    if (engine.quitRequested()) break;
    if (const auto* size = session.ScreenAt(f)) window->Resize(size->width, size->height);
    session.BeginFrame(f);
    const double took = pacer.BeginFrame(SecondsNow());
    engine.Frame(o.fixedFrames ? o.dt : took);
    if (!session.EndFrame(f)) return 1;
    if (!o.shot.empty() && f + 1 == o.frames) {
      if (!window->SaveScreenshot(o.shot, error)) {
        std::fprintf(stderr, "fennec: play: cannot write %s\n", error.c_str());
        return 1;
      }
    }
    window->Present();
    const double wait = o.fixedFrames ? pacer.WaitPeriod(SecondsNow(), o.dt)
                                      : pacer.WaitTime(SecondsNow(), window->pacingRate());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return session.Finish(f) ? 0 : 1;
}

}  // namespace fennec::app
