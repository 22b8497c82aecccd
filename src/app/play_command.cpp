#include <cstdio>

#include "app/command_line.h"

namespace fennec::app {

int RunPlay(Arguments args, EngineConfig config) {
  while (!args.empty()) {
    const std::string w = args.Take();
    if (!TakeEngineOption(w, args, config)) throw UsageError{"play: unknown option " + w};
  }
  Engine engine(config);
  const auto& scenes = engine.content().buildList();
  if (scenes.empty()) {
    std::fprintf(stderr, "fennec: the content has no scenes in its build list\n");
    return 1;
  }
  std::printf("fennec: there is no window yet; running scene '%s' headless for 10 seconds\n",
              scenes.front().c_str());
  if (!engine.scenes().LoadSceneNow(scenes.front())) return 1;
  constexpr int kFrames = 600;
  for (int f = 0; f < kFrames && !engine.quitRequested(); ++f) engine.Frame(1.0 / 60.0);
  std::printf("fennec: ran %lld frames, %.2f s of game time\n",
              static_cast<long long>(engine.time().frameCount), engine.time().time);
  return 0;
}

}  // namespace fennec::app
