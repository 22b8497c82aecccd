/*
 * Translates one SDL event at a time into an InputEvent. Keys and pad buttons go through fixed
 * name tables, and mouse and touch positions are scaled with what SetScale last stored. Finger and
 * Pad map SDL's ids to small slot numbers that last from one event to the next, so events must be
 * passed in the order they came, releases and removals included, or slots stay taken.
 */
#include "platform/window/window_input.h"

#include <algorithm>

#include "platform/input/gamepad.h"

namespace fennec {

void WindowInput::SetScale(Vector2 pixelsPerPoint, Vector2 screenSize) {
  scale_ = pixelsPerPoint;
  screen_ = screenSize;
}

std::string_view WindowInput::KeyName(SDL_Scancode code) {
  static constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                  "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                  "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  // SDL numbers the scancodes A to Z in one run, so the offset from A is the index into the table.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return kLetters[code - SDL_SCANCODE_A];
  // SDL's digit scancodes run 1 to 9 and then 0, so the table ends with "0": the 0 key has offset
  // 9.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return kDigits[code - SDL_SCANCODE_1];
  switch (code) {
    case SDL_SCANCODE_SPACE:
      return "Space";
    case SDL_SCANCODE_RETURN:
    // Both enter keys give one name, so the game cannot tell them apart.
    case SDL_SCANCODE_KP_ENTER:
      return "Return";
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return "Escape";
    case SDL_SCANCODE_LCTRL:
      return "LeftControl";
    case SDL_SCANCODE_LSHIFT:
      return "LeftShift";
    case SDL_SCANCODE_TAB:
      return "Tab";
    case SDL_SCANCODE_LEFT:
      return "LeftArrow";
    case SDL_SCANCODE_RIGHT:
      return "RightArrow";
    case SDL_SCANCODE_UP:
      return "UpArrow";
    case SDL_SCANCODE_DOWN:
      return "DownArrow";
    case SDL_SCANCODE_BACKSPACE:
      return "Backspace";
    default:
      return {};
  }
}

std::string_view WindowInput::PadButtonName(Uint8 button) {
  // SDL names the face buttons after one maker's letters, but lays them out by place:
  // A is the lower one (with labels switched off, see Gamepads), so South.
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return fennec::PadButtonName(PadButton::South);
    case SDL_CONTROLLER_BUTTON_B:
      return fennec::PadButtonName(PadButton::East);
    case SDL_CONTROLLER_BUTTON_X:
      return fennec::PadButtonName(PadButton::West);
    case SDL_CONTROLLER_BUTTON_Y:
      return fennec::PadButtonName(PadButton::North);
    case SDL_CONTROLLER_BUTTON_BACK:
      return fennec::PadButtonName(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return fennec::PadButtonName(PadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START:
      return fennec::PadButtonName(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return fennec::PadButtonName(PadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return fennec::PadButtonName(PadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return fennec::PadButtonName(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return fennec::PadButtonName(PadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return fennec::PadButtonName(PadButton::DPadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return fennec::PadButtonName(PadButton::DPadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return fennec::PadButtonName(PadButton::DPadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return fennec::PadButtonName(PadButton::DPadRight);
    default:
      return {};
  }
}

int WindowInput::Pad(SDL_JoystickID id, bool leaving) {
  // Known pads are looked up before a free slot is taken. Otherwise a pad in slot 1 would be
  // numbered again as 0 once slot 0 came free.
  for (size_t i = 0; i < kMaxPads; ++i) {
    if (padInUse_[i] && pads_[i] == id) {
      // The slot is freed but its number is still returned, so the removal event can say which pad
      // left.
      if (leaving) padInUse_[i] = false;
      return static_cast<int>(i);
    }
  }
  if (leaving) return -1;  // never heard from: nothing to let go of
  // The lowest free slot is taken: with pads 0 and 1 in use, unplugging 0 gives the next new pad
  // number 0.
  for (size_t i = 0; i < kMaxPads; ++i) {
    if (!padInUse_[i]) {
      padInUse_[i] = true;
      pads_[i] = id;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Finds or assigns a finger's slot in the same way as Pad, but does not free it; Translate does
// that when the finger lifts.
int WindowInput::Finger(SDL_FingerID id, bool landing) {
  for (size_t i = 0; i < kMaxFingers; ++i) {
    if (down_[i] && fingers_[i] == id) return static_cast<int>(i);
  }
  // A finger that landed while every slot was taken has no number, so its later moves and its lift
  // are dropped too, even if a slot has come free since.
  if (!landing) return -1;
  for (size_t i = 0; i < kMaxFingers; ++i) {
    if (!down_[i]) {
      down_[i] = true;
      fingers_[i] = id;
      return static_cast<int>(i);
    }
  }
  return -1;  // more fingers than the game follows
}

bool WindowInput::Translate(const SDL_Event& e, InputEvent& out) {
  using Kind = InputEvent::Kind;
  // Clears whatever the caller's event held, so fields a kind does not set have their defaults.
  // When false is returned, out may be reset but stands for nothing.
  out = InputEvent{};
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat != 0) return false;
      const std::string_view name = KeyName(e.key.keysym.scancode);
      if (name.empty()) return false;
      out.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
      out.name = name;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          // For mouse events finger carries the button: 0 left, 1 right, 2 middle; other buttons
          // are dropped.
          out.finger = 0;
          break;
        case SDL_BUTTON_RIGHT:
          out.finger = 1;
          break;
        case SDL_BUTTON_MIDDLE:
          out.finger = 2;
          break;
        default:
          return false;
      }
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
      // Window coordinates become pixels: at a scale of 2, x 100 becomes 200.
      out.position = {static_cast<float>(e.button.x) * scale_.x, static_cast<float>(e.button.y) * scale_.y};
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.kind = Kind::MouseMove;
      out.position = {static_cast<float>(e.motion.x) * scale_.x, static_cast<float>(e.motion.y) * scale_.y};
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int finger = Finger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (finger < 0) return false;
      // The slot is freed after the lookup, so the TouchEnd still carries the number its
      // TouchBegin had.
      if (e.type == SDL_FINGERUP) down_[static_cast<size_t>(finger)] = false;
      out.kind = e.type == SDL_FINGERDOWN ? Kind::TouchBegin
                 : e.type == SDL_FINGERUP ? Kind::TouchEnd
                                          : Kind::TouchMove;
      out.finger = finger;
      // SDL gives touches as fractions of the window: x 0.5 on a screen 1280 pixels wide is 640.
      out.position = {e.tfinger.x * screen_.x, e.tfinger.y * screen_.y};
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const std::string_view name = PadButtonName(e.cbutton.button);
      // The name is checked first, so a button without one does not claim a pad number.
      const int pad = name.empty() ? -1 : Pad(e.cbutton.which, false);
      if (pad < 0) return false;
      out.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadButtonDown : Kind::PadButtonUp;
      out.name = name;
      out.finger = pad;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Axes beyond the ones PadAxis lists are refused before the cast below.
      if (e.caxis.axis >= static_cast<Uint8>(PadAxis::Count)) return false;
      const int pad = Pad(e.caxis.which, false);
      if (pad < 0) return false;
      // SDL's axes come in our order; its sticks count y downwards.
      const auto axis = static_cast<PadAxis>(e.caxis.axis);
      // The raw value runs from -32768 to 32767, so the lowest would come out just under -1
      // without the clamp.
      float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      if (axis == PadAxis::LeftY || axis == PadAxis::RightY) v = -v;
      out.kind = Kind::PadAxis;
      out.name = PadAxisName(axis);
      out.value = v;
      out.finger = pad;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int pad = Pad(e.cdevice.which, true);
      // A pad that never got a number sends no PadRemoved, since the engine has not heard of it.
      if (pad < 0) return false;
      out.kind = Kind::PadRemoved;
      out.finger = pad;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace fennec
