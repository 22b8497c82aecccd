/*
 * Turns a timeline's text into four maps keyed by frame number: input events, value writes,
 * operation calls and screen sizes. Parse takes one line at a time, cuts its comment, splits it
 * into words, reads the frame and branches on the event word. For set and call it goes back to the
 * uncut text, since paths and JSON may hold spaces. The first bad line ends the parse with an
 * error and no timeline. Lines may come in any frame order, as the maps sort by frame, while
 * entries in one frame's list keep file order. Afterwards the lookups answer for one exact frame.
 */
#include "platform/input/input_timeline.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/input/gamepad.h"
#include "platform/input/key_code.h"
#include "platform/services/json_text.h"

namespace fennec {
namespace {

// The words are views into the line, not copies, and Parse relies on this: it subtracts
// line.data() from a word's address to find where the rest of the line starts. A '\r' counts as a
// blank, so files with Windows line ends read the same.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The line up to its comment: a '#' that is not inside a quoted text, so a value such
// as the colour "#FF0000" stays whole.
std::string_view WithoutComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // Inside quotes a backslash takes the next character with it, so an escaped quote does not end
    // the text and a '#' after it is still kept.
    if (quoted && line[i] == '\\') {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && line[i] == '#') {
      return line.substr(0, i);
    }
  }
  return line;
}

// Blanks inside stay: "  a b " has its first other character at 2 and its last at 4, giving the
// three characters "a b". Once a first is found a last exists too, so the length cannot wrap.
std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The whole word must be the number: "12px" is refused because parsing stops before the end, and
// so is a value too large for T. Floating-point types need the extra test since from_chars accepts
// "inf" and "nan".
template <class T>
bool Number(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(out)) return false;
  }
  return ec == std::errc() && p == s.data() + s.size();
}

// The pad number a pad line may end with (word `at`), 0 when the line has none.
bool PadNumber(const std::vector<std::string_view>& w, size_t at, int& pad) {
  pad = 0;
  // A missing word counts as success and leaves pad 0.
  if (w.size() <= at) return true;
  return Number(w[at], pad) && pad >= 0 && pad < InputTimeline::kMaxPads;
}

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes outside ASCII.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Where the arguments of "Path:Component.Operation(...)" open: the first '(' right after
// a ":Name.Name" (paths may hold ':' and brackets, names do not); npos when there are
// none.
size_t ArgumentsAt(std::string_view call) {
  // Tries each colon in turn until one is followed by names, one dot and a '('.
  // "UI:CoverImage.Fade(0)" matches at its first colon and returns 18. In "A:B (1):Hero.Jump(2)"
  // the walk from the first colon stops at the space without a dot, so the second colon is tried.
  // A second dot also stops the walk, but leaves dots at 2 and so rules that colon out.
  for (size_t colon = call.find(':'); colon != std::string_view::npos; colon = call.find(':', colon + 1)) {
    size_t i = colon + 1, dots = 0;
    while (i < call.size() && (IsNameChar(call[i]) || (call[i] == '.' && dots++ == 0))) ++i;
    if (dots == 1 && i < call.size() && call[i] == '(') return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool InputTimeline::IsKeyName(std::string_view name) { return KeyFromName(name).has_value(); }

std::optional<InputTimeline> InputTimeline::Parse(std::string_view text, std::string& error) {
  InputTimeline timeline;
  int lineNumber = 0;
  // Counts the JSON values of set and call lines together. Each parse may use only what earlier
  // lines left: after 3 values the next limit is 524288 - 3 = 524285.
  size_t writtenValues = 0;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // Without a further newline the line takes all the remaining text, and the empty view ends the
    // loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so messages give the line's true place
    // in the file.
    ++lineNumber;
    line = WithoutComment(line);
    const auto w = Words(line);
    if (w.empty()) continue;
    // Writes the message and yields nullopt, so a branch can report and leave Parse in one return.
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    int64_t frame;
    if (!Number(w[0], frame) || frame < 0)
      return fail("expected a frame number, got '" + std::string(w[0]) + "'");
    if (w.size() < 2) return fail("expected an event after the frame");
    const std::string_view kind = w[1];
    if (kind == "set") {
      // The member may hold spaces (object names do) and the value is JSON.
      const std::string_view rest =
          Trimmed(line.substr(static_cast<size_t>(w[1].data() + w[1].size() - line.data())));
      // The first '=' splits the line, so the value may hold more of them but the path may not.
      const size_t eq = rest.find('=');
      if (eq == std::string_view::npos) return fail("set takes Path:Component.member=value");
      std::string why;
      auto member = ObjectMember::Parse(Trimmed(rest.substr(0, eq)), why);
      if (!member) return fail("set: " + why);
      // A typing slip is refused before the run, whether or not the object exists yet.
      if (!CheckObjectMember(*member, why)) return fail("set " + member->ToString() + ": " + why);
      JsonLimits limits;
      limits.maxValues = kMaxWrittenValues - writtenValues;
      size_t values = 0;
      auto value = ParseJsonText(Trimmed(rest.substr(eq + 1)), why, limits, &values);
      if (!value) {
        // Bare text after the '=' is a likely cause of invalid JSON, so that message becomes a
        // hint about quotes; other reasons are passed on as they are.
        return fail("set " + member->ToString() + ": " +
                    (why.starts_with("not valid JSON")
                         ? std::string("the value is not JSON (texts need quotes: =\"text\")")
                         : "the value: " + why));
      }
      writtenValues += values;
      // The line number goes along so that later messages about this write can point to it.
      timeline.writes_[frame].push_back({std::move(*member), std::move(*value), lineNumber});
      continue;
    }
    if (kind == "call") {
      // "Path:Component.Operation(arguments)": the path may hold spaces and brackets,
      // the arguments are JSON values separated by commas.
      const std::string_view rest =
          Trimmed(line.substr(static_cast<size_t>(w[1].data() + w[1].size() - line.data())));
      // With no argument list, open is npos: the whole text is then the operation and its
      // arguments are an empty array.
      const size_t open = ArgumentsAt(rest);
      if (open != std::string_view::npos && rest.back() != ')')
        return fail("call takes Path:Component.Operation(arguments)");
      std::string why;
      auto operation = ObjectMember::Parse(Trimmed(rest.substr(0, open)), why);
      if (!operation) return fail("call: " + why);
      JsonLimits limits;
      limits.maxValues = kMaxWrittenValues - writtenValues;
      size_t values = 0;
      // Wrapping the text in brackets lets the JSON parser split the arguments: "(0, 0.75, 0.5)"
      // becomes "[0, 0.75, 0.5]" and "()" becomes "[]". The check for a closing ')' above ensures
      // at least two characters from open on, so the length here cannot go below 0.
      const std::string list = open == std::string_view::npos
                                   ? std::string("[]")
                                   : "[" + std::string(rest.substr(open + 1, rest.size() - open - 2)) + "]";
      auto args = ParseJsonText(list, why, limits, &values);
      if (!args) return fail("call " + operation->ToString() + ": the arguments: " + why);
      if (!CheckObjectOperation(*operation, *args, why))
        return fail("call " + operation->ToString() + ": " + why);
      writtenValues += values;
      timeline.calls_[frame].push_back({std::move(*operation), std::move(*args), lineNumber});
      continue;
    }
    InputEvent e;
    // The words after the event word; at least two words are certain here, so this cannot wrap.
    // The branches below test it before they index w[2] and beyond, so keep that test first in
    // each condition.
    const size_t args = w.size() - 2;
    if (kind == "key.down" || kind == "key.up") {
      if (args != 1 || !IsKeyName(w[2]))
        return fail(
            std::string(kind) +
            " takes one key name (A-Z, 0-9, Space, Return, Escape, LeftControl, LeftShift, Tab, arrows)");
      e.kind = kind == "key.down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      e.name = std::string(w[2]);
    } else if (kind == "button.down" || kind == "button.up") {
      // Unlike key and pad names, a virtual button's name is taken as written, with no check
      // against a list.
      if (args != 1) return fail(std::string(kind) + " takes one button name");
      e.kind = kind == "button.down" ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
      e.name = std::string(w[2]);
    } else if (kind == "axis") {
      // Accepts any finite value, whereas pad.axis is held to -1 to 1.
      if (args != 2 || !Number(w[3], e.value)) return fail("axis takes a name and a value");
      e.kind = InputEvent::Kind::Axis;
      e.name = std::string(w[2]);
    } else if (kind == "touch.begin" || kind == "touch.move" || kind == "touch.end") {
      // The position stays measured from the top left, as InputEvent defines it; Input turns it
      // when the frame runs.
      if (args != 3 || !Number(w[2], e.finger) || e.finger < 0 || !Number(w[3], e.position.x) ||
          !Number(w[4], e.position.y))
        return fail(std::string(kind) + " takes a finger id and x y in screen pixels");
      e.kind = kind == "touch.begin"  ? InputEvent::Kind::TouchBegin
               : kind == "touch.move" ? InputEvent::Kind::TouchMove
                                      : InputEvent::Kind::TouchEnd;
    } else if (kind == "mouse.down" || kind == "mouse.up") {
      if (args != 3 || !Number(w[2], e.finger) || e.finger < 0 || e.finger > 2 ||
          !Number(w[3], e.position.x) || !Number(w[4], e.position.y))
        return fail(std::string(kind) + " takes a button (0 left, 1 right, 2 middle) and x y in pixels");
      e.kind = kind == "mouse.down" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
    } else if (kind == "mouse.move") {
      if (args != 2 || !Number(w[2], e.position.x) || !Number(w[3], e.position.y))
        return fail("mouse.move takes x y in screen pixels");
      e.kind = InputEvent::Kind::MouseMove;
    } else if (kind == "pad.button.down" || kind == "pad.button.up") {
      // The pad number is optional, hence one or two arguments: in "pad.button.down South 1" word
      // 3 is the pad, and without it the pad is 0.
      if (args < 1 || args > 2 || !PadButtonFromName(w[2]) || !PadNumber(w, 3, e.finger))
        return fail(std::string(kind) +
                    " takes one pad button (South, East, West, North, Start, Back, Guide, DPadUp, DPadDown, "
                    "DPadLeft, DPadRight, LeftShoulder, RightShoulder, LeftStick, RightStick) and a pad "
                    "number, 0 when left out");
      e.kind = kind == "pad.button.down" ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp;
      e.name = std::string(w[2]);
    } else if (kind == "pad.axis") {
      // The value comes before the optional pad number, so the pad is word 4 here.
      if (args < 2 || args > 3 || !PadAxisFromName(w[2]) || !Number(w[3], e.value) || e.value < -1 ||
          e.value > 1 || !PadNumber(w, 4, e.finger))
        return fail(
            "pad.axis takes an axis (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger), a value from "
            "-1 to 1 and a pad number, 0 when left out");
      e.kind = InputEvent::Kind::PadAxis;
      e.name = std::string(w[2]);
    } else if (kind == "pad.unplug") {
      if (args > 1 || !PadNumber(w, 2, e.finger))
        return fail("pad.unplug takes a pad number, 0 when left out");
      e.kind = InputEvent::Kind::PadRemoved;
    } else if (kind == "screen") {
      ScreenSize size{0, 0, lineNumber};
      if (args != 2 || !Number(w[2], size.width) || !Number(w[3], size.height) || size.width < 1 ||
          size.height < 1 || size.width > kMaxScreenSide || size.height > kMaxScreenSide)
        return fail("screen takes a width and a height in pixels, each 1 to " +
                    std::to_string(kMaxScreenSide));
      // Assigned, not appended: a later screen line for the same frame replaces the earlier one.
      // It makes no InputEvent, so the loop moves on here.
      timeline.screens_[frame] = size;
      continue;
    } else {
      return fail("unknown event '" + std::string(kind) + "'");
    }
    // Reached only by the branches that filled in e; set, call and screen have stored their own
    // entries.
    timeline.events_[frame].push_back(std::move(e));
  }
  return timeline;
}

// Returns nullptr for a frame without events. The pointer leads into the map, so it must not
// outlive the timeline.
const std::vector<InputEvent>* InputTimeline::EventsAt(int64_t frame) const {
  auto it = events_.find(frame);
  return it != events_.end() ? &it->second : nullptr;
}

const std::vector<InputTimeline::ValueWrite>* InputTimeline::WritesAt(int64_t frame) const {
  auto it = writes_.find(frame);
  return it != writes_.end() ? &it->second : nullptr;
}

const std::vector<InputTimeline::OperationCall>* InputTimeline::CallsAt(int64_t frame) const {
  auto it = calls_.find(frame);
  return it != calls_.end() ? &it->second : nullptr;
}

// Answers only for the frame named on a screen line, not for those after it; a caller has to keep
// the size in force itself.
const InputTimeline::ScreenSize* InputTimeline::ScreenAt(int64_t frame) const {
  auto it = screens_.find(frame);
  return it != screens_.end() ? &it->second : nullptr;
}

// The maps are sorted, so the last key is the highest frame. With events up to 95, a write at 100
// and a call at 110 this gives 110; an empty timeline gives -1, just below the first frame.
int64_t InputTimeline::lastFrame() const {
  const int64_t events = events_.empty() ? -1 : events_.rbegin()->first;
  const int64_t writes = writes_.empty() ? -1 : writes_.rbegin()->first;
  const int64_t calls = calls_.empty() ? -1 : calls_.rbegin()->first;
  const int64_t screens = screens_.empty() ? -1 : screens_.rbegin()->first;
  return std::max({events, writes, calls, screens});
}

}  // namespace fennec
