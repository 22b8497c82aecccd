#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/input_timeline.h"

namespace fennec {

// The text of `e` as a timeline line has it after the frame number ("touch.begin 0 640
// 360"); empty for an event the timeline has no words for (a name the reader would
// refuse or split, a mouse button past the middle one). Numbers are written in full,
// so the reader gets back the very same floats.
std::string TimelineEventText(const InputEvent& e);

// Writes an input timeline (docs/sim.md) as a session goes. Each frame's lines reach
// the file when the frame ends, so a session that ends suddenly still leaves every
// frame before it; every write is checked, and the first failure is kept in error().
class InputTimelineWriter {
 public:
  InputTimelineWriter() = default;
  ~InputTimelineWriter();
  InputTimelineWriter(const InputTimelineWriter&) = delete;
  InputTimelineWriter& operator=(const InputTimelineWriter&) = delete;

  // Creates (or empties) `file`; false with the reason in error() when it cannot.
  bool Open(const std::filesystem::path& file);
  // A comment line ("# ..."), which the reader skips; `text` is kept to one line.
  void Comment(std::string_view text);
  // The lines of frame `frame`, in the order the reader applies them.
  void Screen(int64_t frame, int width, int height);
  void Write(int64_t frame, const InputTimeline::ValueWrite& write);
  void Call(int64_t frame, const InputTimeline::OperationCall& call);
  // Events without words (TimelineEventText) are counted in skipped() and left out.
  void Events(int64_t frame, const std::vector<InputEvent>& events);
  // Hands what was written to the file; false once any write has failed.
  bool Flush();
  // Flushes and closes the file; false once any write, or the closing, has failed.
  bool Close();

  const std::string& error() const { return error_; }
  size_t skipped() const { return skipped_; }

 private:
  void Line(int64_t frame, std::string_view text);
  void Fail(const char* what);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string line_;  // kept, so a frame's lines reuse its room
  std::string error_;
  size_t skipped_ = 0;
  bool pending_ = false;  // written since the last flush
};

}  // namespace fennec
