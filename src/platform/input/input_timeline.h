#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace fennec {

// A scripted run of input for the headless runner: plain text, one event a line,
// "FRAME EVENT ARGS", '#' starting a comment (docs/sim.md):
//   0   key.down RightArrow
//   50  button.down Jump
//   60  axis Horizontal -1
//   70  touch.begin 0 640 360
//   80  mouse.down 0 640 360
//   90  pad.button.down South
//   95  pad.axis LeftX -1
class InputTimeline {
 public:
  // nullopt with `error` ("line 3: unknown event 'key.press'") on the first bad line.
  static std::optional<InputTimeline> Parse(std::string_view text, std::string& error);

  // The events of frame `frame` (0 is the first frame run), in file order.
  const std::vector<InputEvent>* EventsAt(int64_t frame) const;
  int64_t lastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }

  // The key names a timeline may use.
  static bool IsKeyName(std::string_view name);

 private:
  std::map<int64_t, std::vector<InputEvent>> events_;
};

}  // namespace fennec
