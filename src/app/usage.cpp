/*
 * Holds the help texts as constant strings and hands them out, either the general one or the one
 * for a named command. RunCommand prints them when it catches a HelpRequest, whose command name
 * picks the text. The limits and defaults quoted here are plain words with no link to the option
 * parsers, so a change in a parser needs the same change here.
 */
#include "app/usage.h"

namespace fennec::app {
namespace {

// The text starts right after the opening parenthesis, so no blank line is printed first, and the
// line break before the closing one ends the output, since RunCommand adds none. A closing
// parenthesis directly followed by a double quote would end the string early. The exit codes must
// agree with RunCommand, which returns 2 for every UsageError, including the one RunSim throws for
// bad scene data.
constexpr std::string_view kUsage = R"(usage: fennec [options] COMMAND [arguments]

commands (fennec COMMAND --help for each):
  play                      start the game in a window (without a display: headless)
      [--scene NAME_OR_FILE] [--size WxH] [--frames N] [--shot FILE.png]
  sim --scene NAME_OR_FILE  run a scene headless and report watched values (docs/sim.md)
  shot --scene NAME_OR_FILE --out FILE.png [--frames N] [--input FILE] [--size WxH]
                            draw frames of a scene without a display and write the last as a PNG
  content check             load every scene, template, controller and skeleton and report every problem
  content types [NAME]      list every registered component and record (or the one named) with its
                            fields, their types and defaults, its properties and operations
  save dump FILE            print what a save file holds, as JSON (docs/save-files.md)
  save write JSON OUT       encode such JSON into a save file
  save check FILE           say whether a save file decodes (exit 0) or why not (exit 1)

options (any command):
  --content DIR             the content folder (default: the source tree's content/)
  --data-dir DIR            where saves and preferences live (default: ~/.local/share/fennec)
  --seed N                  seed of the random numbers
  --now DATE                the local date and time, as 2026-12-22T18:30:00

exit status: 0 done, 1 a failure on the way (named in one line), 2 a bad command line or bad data
)";

// The headless frame count follows the order in RunHeadless: --frames first, then the timeline's
// last frame plus one, then kHeadlessFrames, the 600 named here. A timeline whose last frame is 89
// thus runs 90 frames. ParsePlayOptions refuses --shot without --frames, and --dt, --input or
// --record each switch the loop to frames of fixed length.
constexpr std::string_view kPlay =
    R"(usage: fennec play [--scene NAME_OR_FILE] [--size WxH] [--frames N] [--shot FILE.png]
                   [--input FILE] [--record FILE] [--dt SECONDS]

Starts the game in a window; without a display, says so and runs the scene headless.
  --scene NAME_OR_FILE   a scene of the build list or of scenes/, or a scene file
                         (default: the first of the list)
  --size WxH             the window's size in pixels, at most 8294400 pixels (as 3840x2160)
                         (default 1280x720)
  --frames N             stop after N frames (default: when the window is closed;
                         headless, the timeline's frames or else 600)
  --shot FILE.png        with --frames, write what the window shows after the last frame;
                         needs a display (for a picture without one: fennec shot)
  --input FILE           replay an input timeline (docs/sim.md), as fennec sim --input
                         does; the player's own input counts only after its last frame
  --record FILE          write the session's input as an input timeline, frame by frame as
                         it goes; its first lines name the fennec sim options that replay it
  --dt SECONDS           frames of this many real seconds, paced to real time (default
                         with --input or --record: 1/60; else each frame as long as it took)
and the options of every command (fennec --help).
)";

// Frames count from 0, and --every reports those whose number divides by N, the last one being
// left to the closing line. With --frames 60 --every 20 the lines are for frames 0, 20, 40 and
// then 59, which carries "done". The upper --level bound depends on the mode, and without --mode
// the story's bound applies. The 16 is kAdventureLevels in sim_command.cpp.
constexpr std::string_view kSim = R"(usage: fennec sim --scene NAME_OR_FILE [options]   (docs/sim.md)

Runs a scene headless, plays an input timeline into it and prints watched values as
JSON lines.

  --scene NAME_OR_FILE      a scene of the content's build list, or a scene file, or
                            a scene of the content's scenes/ left out of the list
  --content DIR             the content folder: scenes/, templates/, art/, ... and
                            build.json, whose "scenes" list names the scenes --scene
                            takes by name (default: the source tree's content/)
  --frames N                frames to run (60)
  --dt SECONDS              real time per frame, above 0 and at most 1/3 (1/60)
  --seed N                  seed of the random numbers (0)
  --now DATE                the local date and time at the start, as 2026-12-22T18:30:00
  --data-dir DIR            where saves and preferences live (~/.local/share/fennec)
  --input FILE              an input timeline: keys, virtual buttons, touches, mouse, pad,
                            values written and operations called at the start of a frame
                            (FRAME set Path:Component.member=JSON,
                            FRAME call Path:Component.Operation(JSON, ...))
  --screen WxH              the screen size in pixels (1280x720)
  --mode HISTORY|ADVENTURE  the game mode chosen, before the scene wakes (HISTORY)
  --level N                 the level chosen in that mode: 1-10 story, 1-16 adventure (1)
  --complexity 1|2|3        the adventure difficulty chosen (needs --mode ADVENTURE)
  --set 'Path:Component.member=JSON'
                            write a value after the scene is built, before its first
                            frame; the components' start-up in that frame may overwrite
                            it (an input timeline's set line writes at the start of any
                            later frame); 'Time:timeScale=0.5' sets the game clock's speed
  --watch 'Path:Component.member'
                            a value to report; an object made later reads null until
                            it exists ('Time:timeScale', 'X:Damage.enabled',
                            'X:Animator.parameters.Speed' are members too)
  --count NAME              report how many objects of that name exist
  --every N                 also report after every Nth frame (0: only the last)
)";

// The range of --frames is the one ParseShotOptions passes to ParseWhole. With --frames 3, frames
// 0 and 1 run with drawing skipped and frame 2 is the picture, so the closing note says frame 2.
// When --out is a pipe that note goes to standard error, to keep it out of the PNG data.
constexpr std::string_view kShot =
    R"(usage: fennec shot --scene NAME_OR_FILE --out FILE.png [--frames N] [--input FILE] [--size WxH]

Runs N frames of a scene without a display and writes the last as a PNG (docs/rendering.md).
  --scene NAME_OR_FILE   a scene of the build list or of scenes/, or a scene file
                         (required)
  --out FILE.png         a regular file or a new name in a folder, or a pipe such as /dev/stdout
                         (required)
  --frames N             frames of 1/60 s to run, 1 to 1000000 (default 1); only the last is drawn
  --input FILE           an input timeline, as fennec sim takes it
  --size WxH             the picture's size in pixels, at most 8294400 pixels (as 3840x2160)
                         (default 1280x720)
and the options of every command (fennec --help).
)";

// One text serves both forms, because RunCommand asks for help under the name 'content' before it
// looks at which form follows.
constexpr std::string_view kContent = R"(usage: fennec content check [--content DIR] | content types [NAME]

content check loads every scene, template, video, mixer, animator controller and skeleton of
the content folder and prints every problem in them, with the pictures the scenes name and do
not have. Exit 0 when there is none, 1 when there are problems, 2 when the folder is missing
or empty. It takes the options of every command (fennec --help).

content types prints every registered component, record and state hook (or the one named)
with its own fields in the order it registers them, each with its type and default, then its
properties and operations (docs/game-components.md). Exit 2 for a name nothing registers.
)";

// The promise about OUT rests on the order in Write: the size limit and a trial decode of the
// encoded bytes both come before the file is written. An OUT that is refused as a target is a
// usage error and exits with 2, not 1.
constexpr std::string_view kSave = R"(usage: fennec save dump FILE | save write JSON OUT | save check FILE

The save files without a game (docs/save-files.md).
  save dump FILE       print what a save file holds, as JSON
  save write JSON OUT  encode such JSON into a save file; OUT is a regular file or a new name
                       in a folder, and nothing is written that the game could not read back
  save check FILE      say whether a save file decodes (exit 0) or why not (exit 1)
)";

}  // namespace

// The view points at a string literal, so it stays valid for the whole run and needs no copy.
std::string_view Usage() { return kUsage; }

// The names must match those the parsers put in HelpRequest, letter for letter. RunCommand calls
// this only for a non-empty name and uses Usage() otherwise.
std::string_view UsageOf(std::string_view command) {
  if (command == "play") return kPlay;
  if (command == "sim") return kSim;
  if (command == "shot") return kShot;
  if (command == "content") return kContent;
  if (command == "save") return kSave;
  // An unknown name gives an empty view, for which RunCommand would print nothing and still return
  // 0, so a new command with its own help needs a branch above.
  return {};
}

}  // namespace fennec::app
