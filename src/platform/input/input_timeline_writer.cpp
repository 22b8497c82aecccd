/*
 * Turns input events, value writes and operation calls into text lines, each led by its frame
 * number, and appends them to one open file. TimelineEventText builds the words of an event and
 * gives an empty string to refuse it. Events, Screen, Write and Call all go through Line, which
 * shares the buffer line_ with Comment. Fail records the first error, and from then on both
 * writers do nothing until Open clears it. Open has to come first, since without a file the lines
 * are silently dropped.
 */
#include "platform/input/input_timeline_writer.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/input/gamepad.h"

namespace fennec {
namespace {

// The shortest text that reads back as the very same float.
void AppendNumber(std::string& out, float v) {
  char text[32];
  // Without a precision, to_chars picks the fewest digits that round-trip, and it ignores the
  // locale, so the decimal sign is a point everywhere. 32 characters are ample for any float.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  out.append(text, ec == std::errc() ? static_cast<size_t>(end - text) : 0);
}

void AppendWhole(std::string& out, long long v) { out += std::to_string(v); }

// A name the reader takes back as one word.
bool IsWord(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#') return false;
  }
  return true;
}

void AppendPad(std::string& out, int pad) {
  if (pad == 0) return;  // the reader's default
  out += ' ';
  AppendWhole(out, pad);
}

}  // namespace

std::string TimelineEventText(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  std::string out;
  // Shared by touch and mouse events: kind, then the finger if asked for, then x and y. It assigns
  // `out` rather than appending, so it must run first.
  auto at = [&](const char* kind, bool withFinger) {
    out = kind;
    if (withFinger) {
      out += ' ';
      AppendWhole(out, e.finger);
    }
    out += ' ';
    AppendNumber(out, e.position.x);
    out += ' ';
    AppendNumber(out, e.position.y);
  };
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (!InputTimeline::IsKeyName(e.name)) return {};
      return std::string(e.kind == Kind::KeyDown ? "key.down " : "key.up ") + e.name;
    case Kind::ButtonDown:
    case Kind::ButtonUp:
      if (!IsWord(e.name)) return {};
      return std::string(e.kind == Kind::ButtonDown ? "button.down " : "button.up ") + e.name;
    case Kind::Axis:
      if (!IsWord(e.name)) return {};
      out = "axis " + e.name + " ";
      AppendNumber(out, e.value);
      return out;
    case Kind::TouchBegin:
    case Kind::TouchMove:
    case Kind::TouchEnd:
      if (e.finger < 0) return {};
      at(e.kind == Kind::TouchBegin  ? "touch.begin"
         : e.kind == Kind::TouchMove ? "touch.move"
                                     : "touch.end",
         true);
      return out;
    case Kind::MouseDown:
    case Kind::MouseUp:
      // For mouse events `finger` carries the button number, 0 to 2.
      if (e.finger < 0 || e.finger > 2) return {};
      at(e.kind == Kind::MouseDown ? "mouse.down" : "mouse.up", true);
      return out;
    case Kind::MouseMove:
      at("mouse.move", false);
      return out;
    case Kind::PadButtonDown:
    case Kind::PadButtonUp:
      // For pad events `finger` carries the pad number, which must lie in 0 to kMaxPads - 1.
      // AppendPad leaves out pad 0, so only higher numbers show in the text.
      if (!PadButtonFromName(e.name) || e.finger < 0 || e.finger >= InputTimeline::kMaxPads) return {};
      out = std::string(e.kind == Kind::PadButtonDown ? "pad.button.down " : "pad.button.up ") + e.name;
      AppendPad(out, e.finger);
      return out;
    case Kind::PadAxis:
      if (!PadAxisFromName(e.name) || e.value < -1 || e.value > 1 || e.finger < 0 ||
          e.finger >= InputTimeline::kMaxPads)
        return {};
      out = "pad.axis " + e.name + " ";
      AppendNumber(out, e.value);
      AppendPad(out, e.finger);
      return out;
    case Kind::PadRemoved:
      if (e.finger < 0 || e.finger >= InputTimeline::kMaxPads) return {};
      out = "pad.unplug";
      AppendPad(out, e.finger);
      return out;
  }
  return {};
}

InputTimelineWriter::~InputTimelineWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool InputTimelineWriter::Open(const std::filesystem::path& file) {
  if (file_ != nullptr) std::fclose(file_);
  path_ = file.string();
  error_.clear();
  // Binary mode keeps "\n" as one byte on every platform.
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr) Fail("cannot be written");
  return file_ != nullptr;
}

void InputTimelineWriter::Fail(const char* what) {
  // errno is read here, so call this straight after the failing call, before another library call
  // can change it. A later failure does not replace the first message.
  if (error_.empty()) error_ = path_ + ": " + what + ": " + std::strerror(errno);
}

void InputTimelineWriter::Line(int64_t frame, std::string_view text) {
  // After a failure nothing more is written, so no later line can follow a broken one.
  if (file_ == nullptr || !error_.empty()) return;
  line_.clear();
  // Frame 12 with the text "key.down Q" becomes "12 key.down Q" and a line break.
  AppendWhole(line_, frame);
  line_ += ' ';
  line_ += text;
  line_ += '\n';
  // fwrite may only fill the stdio buffer, so a full disk can show up as late as Flush or Close.
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) Fail("cannot be written");
  pending_ = true;
}

void InputTimelineWriter::Comment(std::string_view text) {
  if (file_ == nullptr || !error_.empty()) return;
  line_ = "# ";
  // A line break in the text would start a new line without the "#", which would no longer be a
  // comment.
  for (char c : text) line_ += c == '\n' || c == '\r' ? ' ' : c;
  line_ += '\n';
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) Fail("cannot be written");
  pending_ = true;
}

void InputTimelineWriter::Screen(int64_t frame, int width, int height) {
  Line(frame, "screen " + std::to_string(width) + " " + std::to_string(height));
}

void InputTimelineWriter::Write(int64_t frame, const InputTimeline::ValueWrite& write) {
  Line(frame, "set " + write.member.ToString() + "=" + write.value.dump());
}

void InputTimelineWriter::Call(int64_t frame, const InputTimeline::OperationCall& call) {
  // The arguments must be a JSON array, because the first and last characters are cut off
  // unchecked. "[1,2]" gives "1,2", and "[]" gives an empty string, so the call ends in "()".
  const std::string args = call.args.dump();  // "[...]": the brackets become the call's
  Line(frame, "call " + call.operation.ToString() + "(" + args.substr(1, args.size() - 2) + ")");
}

void InputTimelineWriter::Events(int64_t frame, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    const std::string text = TimelineEventText(e);
    if (text.empty()) {
      ++skipped_;
      continue;
    }
    Line(frame, text);
  }
}

bool InputTimelineWriter::Flush() {
  if (file_ != nullptr && pending_ && error_.empty() && std::fflush(file_) != 0) Fail("cannot be written");
  // Cleared even when the flush failed: error_ keeps the failure, and later calls still return
  // false.
  pending_ = false;
  return error_.empty();
}

bool InputTimelineWriter::Close() {
  if (file_ == nullptr) return error_.empty();
  Flush();
  // The handle is gone after fclose whatever it returns, so file_ is reset in both cases. A second
  // Close then just repeats the result.
  if (std::fclose(file_) != 0) Fail("cannot be closed");
  file_ = nullptr;
  return error_.empty();
}

}  // namespace fennec
