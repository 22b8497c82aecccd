#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

constexpr const char* kUsage = R"(usage: fennec [options] COMMAND [arguments]

commands:
  play                      start the game in a window (without a display: headless)
      [--scene NAME_OR_FILE] [--size WxH] [--frames N] [--shot FILE.png]
  sim --scene NAME_OR_FILE  run a scene headless and report watched values (sim --help)
  shot --scene NAME_OR_FILE --out FILE.png [--frames N] [--input FILE] [--size WxH]
                            draw frames of a scene without a display and write the last as a PNG
  content check             load every scene, template, controller and skeleton and report every problem
  save dump FILE            print what a save file holds, as JSON (docs/save-files.md)
  save write JSON OUT       encode such JSON into a save file
  save check FILE           say whether a save file decodes (exit 0) or why not (exit 1)

options (any command):
  --content DIR             the content folder (default: the source tree's content/)
  --data-dir DIR            where saves and preferences live (default: ~/.local/share/fennec)
  --seed N                  seed of the random numbers
  --now DATE                the local date and time, as 2026-12-22T18:30:00
)";

}  // namespace

int main(int argc, char** argv) {
  using namespace fennec::app;
  std::vector<std::string> words(argv + 1, argv + argc);
  fennec::EngineConfig config;
  try {
    Arguments args(words);
    std::string command;
    while (!args.empty()) {
      const std::string w = args.Take();
      if (w == "--help" || w == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      }
      if (TakeEngineOption(w, args, config)) continue;
      if (w.starts_with("-")) throw UsageError{"unknown option " + w};
      command = w;
      break;
    }
    std::vector<std::string> rest;
    while (!args.empty()) rest.push_back(args.Take());
    if (command == "sim") return RunSim(Arguments(rest), config);
    if (command == "play") return RunPlay(Arguments(rest), config);
    if (command == "save") return RunSave(Arguments(rest));
    if (command == "shot") return RunShot(Arguments(rest), config);
    if (command == "content") {
      if (rest.empty() || rest.front() != "check") throw UsageError{"content: expected 'content check'"};
      rest.erase(rest.begin());
      return RunContentCheck(Arguments(rest), config);
    }
    if (command.empty()) throw UsageError{"no command given (try --help)"};
    throw UsageError{"unknown command '" + command + "' (try --help)"};
  } catch (const UsageError& e) {
    std::fprintf(stderr, "fennec: %s\n", e.message.c_str());
    return 2;
  }
}
