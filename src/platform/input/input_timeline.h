#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/reflection/object_member.h"

namespace fennec {

// A scripted run of input for the headless runner: plain text, one event a line,
// "FRAME EVENT ARGS", '#' starting a comment outside a quoted text (docs/sim.md):
//   0   key.down RightArrow
//   50  button.down Jump
//   60  axis Horizontal -1
//   70  touch.begin 0 640 360
//   80  mouse.down 0 640 360
//   90  pad.button.down South       (a second pad: pad.button.down South 1)
//   95  pad.axis LeftX -1
//   96  screen 1920 1080
//   100 set Hero:FenechStats.health.CurrentVal=10
//   110 call UI:CoverImage.Fade(0, 0.75, 0.5)
class InputTimeline {
 public:
  // A value a `set` line writes at the start of its frame, as `fennec sim --set` does.
  struct ValueWrite {
    ObjectMember member;
    nlohmann::json value;
    int line = 0;  // in the timeline, for messages
  };
  // An operation a `call` line calls at the start of its frame, after the writes.
  struct OperationCall {
    ObjectMember operation;  // its member is the operation's name
    nlohmann::json args;     // an array
    int line = 0;
  };
  // The screen's size from the start of a frame on, as a resized window makes it.
  struct ScreenSize {
    int width = 0;  // pixels
    int height = 0;
    int line = 0;
  };
  // Pad lines drive pads 0 to kMaxPads - 1 (as many as a window follows).
  static constexpr int kMaxPads = 8;
  static constexpr int kMaxScreenSide = 16384;
  // All the values of all `set` lines together: with the file's size they bound what a
  // timeline can cost.
  static constexpr size_t kMaxWrittenValues = 1 << 19;

  // nullopt with `error` ("line 3: unknown event 'key.press'") on the first bad line.
  static std::optional<InputTimeline> Parse(std::string_view text, std::string& error);

  // The events of frame `frame` (0 is the first frame run), in file order.
  const std::vector<InputEvent>* EventsAt(int64_t frame) const;
  // The values written at the start of frame `frame`, in file order.
  const std::vector<ValueWrite>* WritesAt(int64_t frame) const;
  // The operations called at the start of frame `frame`, in file order.
  const std::vector<OperationCall>* CallsAt(int64_t frame) const;
  // The screen's size from frame `frame` on, when a `screen` line sets it there.
  const ScreenSize* ScreenAt(int64_t frame) const;
  int64_t lastFrame() const;

  // The key names a timeline may use.
  static bool IsKeyName(std::string_view name);

 private:
  std::map<int64_t, std::vector<InputEvent>> events_;
  std::map<int64_t, std::vector<ValueWrite>> writes_;
  std::map<int64_t, std::vector<OperationCall>> calls_;
  std::map<int64_t, ScreenSize> screens_;
};

}  // namespace fennec
