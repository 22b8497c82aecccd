/*
 * Turns the frame's queued events into state that game code can poll. BeginFrame replays the
 * events in the order they came, updating the key, button, touch and pad records, and the getters
 * then read those records without changing them. Down and up are not flags that need clearing: a
 * record keeps the frame number of its last change, and the getters compare it with the engine's
 * current frame. Keyboard and pad controls meet in keys_, so a key query sees both. BeginFrame has
 * to run before the frame's queries, or they answer from older state.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterSystem<Input>(SystemOrder::kInput);

// Count is one past the last real value, so the range checks in GetKey, AnyPad and GetPadAxis read
// these as not pressed or 0. Table rows can therefore leave a control out with no special case in
// the getters.
constexpr KeyCode kNone = KeyCode::Count;
constexpr PadButton kNoButton = PadButton::Count;
constexpr PadAxis kNoAxis = PadAxis::Count;

// The named inputs, their keys and their pad controls (docs/sim.md). An axis reads -1
// from its negative keys or d-pad button and +1 from its positive ones, or its stick;
// a button has only positive keys and one pad button.
struct NamedInput {
  std::string_view name;
  std::array<KeyCode, 2> negative;
  std::array<KeyCode, 2> positive;
  PadButton padNegative = kNoButton;
  PadButton padPositive = kNoButton;
  PadAxis stick = kNoAxis;
};

// The array size must equal the number of rows: a row short would compile and leave a blank entry
// at the end. Rows that name no stick or pad button keep the defaults above.
constexpr std::array<NamedInput, 8> kNamed = {{
    {"Horizontal",
     {KeyCode::LeftArrow, KeyCode::A},
     {KeyCode::RightArrow, KeyCode::D},
     PadButton::DPadLeft,
     PadButton::DPadRight,
     PadAxis::LeftX},
    {"Vertical",
     {KeyCode::DownArrow, KeyCode::S},
     {KeyCode::UpArrow, KeyCode::W},
     PadButton::DPadDown,
     PadButton::DPadUp,
     PadAxis::LeftY},
    {"Jump", {kNone, kNone}, {KeyCode::Space, kNone}, kNoButton, PadButton::South},
    {"Attack", {kNone, kNone}, {KeyCode::J, kNone}, kNoButton, PadButton::West},
    {"Fire3", {kNone, kNone}, {KeyCode::K, KeyCode::LeftShift}, kNoButton, PadButton::North},
    {"Activate", {kNone, kNone}, {KeyCode::E, kNone}},
    {"Submit", {kNone, kNone}, {KeyCode::Return, kNone}},
    {"Cancel", {kNone, kNone}, {KeyCode::Escape, kNone}, kNoButton, PadButton::East},
}};

// The keys that a pad's control also presses: a button, or a trigger pressed past
// Input::kTriggerPressed. Block and crouch are keys the hero reads directly, so a pad
// player gets them here; Start is the device back key.
struct PadKey {
  KeyCode key;
  PadButton button = kNoButton;
  PadAxis trigger = kNoAxis;
};

// Escape is also the key of "Cancel", so Start triggers that named button through keys_ as well as
// reading as Escape.
constexpr std::array<PadKey, 3> kPadKeys = {{
    {KeyCode::Escape, PadButton::Start},
    {KeyCode::Q, PadButton::LeftShoulder},
    {KeyCode::LeftControl, kNoButton, PadAxis::LeftTrigger},
}};

// Rescales from the edge of the dead zone so that the value grows from 0 without a jump: 0.6 gives
// (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5. The min keeps the result from passing 1.
float DeadZoned(float v) {
  const float size = std::abs(v);
  if (!(size > Input::kStickDeadZone)) return 0;
  return std::copysign(std::min(1.0f, (size - Input::kStickDeadZone) / (1 - Input::kStickDeadZone)), v);
}

const NamedInput* FindNamed(std::string_view name) {
  for (const NamedInput& n : kNamed) {
    if (n.name == name) return &n;
  }
  return nullptr;
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  // These are capacities, not limits: an eleventh finger or a fifth pad just makes its vector
  // grow.
  touches_.reserve(10);
  pointerInput_.reserve(16);
  pads_.reserve(4);
}

bool Input::Down(const ButtonState& s) const { return s.downFrame == engine_.time().frameCount; }
bool Input::Up(const ButtonState& s) const { return s.upFrame == engine_.time().frameCount; }

// Uses the screen height at the time of the call: on a screen 720 high, y 100 from the top becomes
// 620 from the bottom.
Vector2 Input::ToScreen(Vector2 fromTopLeft) const {
  return {fromTopLeft.x, static_cast<float>(engine_.screen().height) - fromTopLeft.y};
}

// Adds the pad on first sight, so a pad needs no connect event. Adding may move the vector's
// storage, so don't keep the reference across a call that could add another pad.
Input::Pad& Input::FindPad(int number) {
  for (Pad& p : pads_) {
    if (p.number == number) return p;
  }
  return pads_.emplace_back(Pad{number});
}

template <class Test>
bool Input::AnyPad(PadButton button, Test test) const {
  // Keeps kNoButton from indexing past the end of the buttons array.
  if (button >= PadButton::Count) return false;
  for (const Pad& p : pads_) {
    if (test(p.buttons[static_cast<size_t>(button)])) return true;
  }
  return false;
}

// Reads the trigger's raw value, without the dead zone: at 0.55 it holds its key, though
// GetPadAxis reports about 0.44. The sentinels are tested first because they are not valid
// indices.
bool Input::PadHolds(KeyCode key) const {
  for (const PadKey& m : kPadKeys) {
    if (m.key != key) continue;
    for (const Pad& p : pads_) {
      if (m.button != kNoButton && p.buttons[static_cast<size_t>(m.button)].held) return true;
      if (m.trigger != kNoAxis && p.axes[static_cast<size_t>(m.trigger)] > kTriggerPressed) return true;
    }
  }
  return false;
}

// Recomputes the key from all its sources instead of passing the event on. With Q held on the
// keyboard and by a left shoulder, letting go of the shoulder still finds keyboard_ true, so Press
// does nothing and no up edge appears; the up comes when the last source lets go.
void Input::FollowKey(KeyCode key) {
  ButtonState& s = keys_[static_cast<size_t>(key)];
  if (keyboard_[static_cast<size_t>(key)] || PadHolds(key))
    s.Press(frame_);
  else
    s.Release(frame_);
}

// Runs after a pad change without working out which key it touched; keys whose state is the same
// keep their edges, since Press and Release ignore repeats.
void Input::FollowPadKeys() {
  for (const PadKey& m : kPadKeys) FollowKey(m.key);
}

Input::Touch* Input::FindTouch(int finger) {
  for (Touch& t : touches_) {
    if (t.fingerId == finger) return &t;
  }
  return nullptr;
}

void Input::BeginFrame(Engine& engine) {
  frame_ = engine.time().frameCount;
  pointerInput_.clear();
  // Touches that ended last frame go before the phases are reset, otherwise they would turn
  // Stationary and stay for good.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  using Kind = InputEvent::Kind;
  for (const InputEvent& e : engine.frameInput()) {
    const Vector2 at = ToScreen(e.position);
    switch (e.kind) {
      case Kind::KeyDown:
      case Kind::KeyUp:
        // Unknown names are ignored. FollowKey runs at each event, not once after the loop, so
        // that a press and release within one frame leave both edges.
        if (const auto key = KeyFromName(e.name)) {
          keyboard_[static_cast<size_t>(*key)] = e.kind == Kind::KeyDown;
          FollowKey(*key);
        }
        break;
      case Kind::TouchBegin:
        // A finger that is already down cannot land again; the event is dropped.
        if (FindTouch(e.finger) != nullptr) break;
        touches_.push_back({e.finger, TouchPhase::Began, at, {}});
        pointerInput_.push_back({PointerInput::Kind::Down, e.finger, at});
        break;
      case Kind::TouchMove:
      case Kind::TouchEnd:
        if (Touch* t = FindTouch(e.finger); t != nullptr && t->phase != TouchPhase::Ended) {
          // Movement adds up over the frame: moves from x 100 to 110 and then 125 give a delta of
          // 25.
          t->deltaPosition += at - t->position;
          t->position = at;
          const bool end = e.kind == Kind::TouchEnd;
          if (end)
            t->phase = TouchPhase::Ended;
          else if (t->phase != TouchPhase::Began)
            t->phase = TouchPhase::Moved;
          pointerInput_.push_back({end ? PointerInput::Kind::Up : PointerInput::Kind::Move, e.finger, at});
        }
        break;
      case Kind::MouseDown:
      case Kind::MouseUp:
      case Kind::MouseMove: {
        // Compared before the stored position is overwritten.
        const bool moved = at != mousePosition_;
        mousePosition_ = at;
        if (e.kind == Kind::MouseMove) {
          // Hovering only updates mousePosition_; pointer moves are reported while the left button
          // is held.
          if (moved && mouseButtons_[0].held)
            pointerInput_.push_back({PointerInput::Kind::Move, kMousePointer, at});
          break;
        }
        // For mouse events, finger carries the button number, which must be checked before it is
        // used as an index.
        if (e.finger < 0 || e.finger >= static_cast<int>(mouseButtons_.size())) break;
        ButtonState& s = mouseButtons_[static_cast<size_t>(e.finger)];
        const bool wasHeld = s.held;
        const bool down = e.kind == Kind::MouseDown;
        down ? s.Press(frame_) : s.Release(frame_);
        // Only real changes of the left button reach pointerInput_, so a repeated press gives no
        // second Down. A release at a new place is preceded by a Move, so a drag reaches its end
        // point before the Up.
        if (e.finger == 0 && wasHeld != s.held) {
          if (moved && !down) pointerInput_.push_back({PointerInput::Kind::Move, kMousePointer, at});
          pointerInput_.push_back(
              {down ? PointerInput::Kind::Down : PointerInput::Kind::Up, kMousePointer, at});
        }
        break;
      }
      case Kind::PadButtonDown:
      case Kind::PadButtonUp:
        if (const auto button = PadButtonFromName(e.name)) {
          ButtonState& s = FindPad(e.finger).buttons[static_cast<size_t>(*button)];
          e.kind == Kind::PadButtonDown ? s.Press(frame_) : s.Release(frame_);
          FollowPadKeys();
        }
        break;
      case Kind::PadAxis:
        // The finite test comes before the clamp because std::clamp would let a NaN through.
        if (const auto axis = PadAxisFromName(e.name); axis && std::isfinite(e.value)) {
          FindPad(e.finger).axes[static_cast<size_t>(*axis)] = std::clamp(e.value, -1.0f, 1.0f);
          FollowPadKeys();
        }
        break;
      case Kind::PadRemoved: {
        // Let go of what it held, with the edges of letting go.
        Pad& pad = FindPad(e.finger);
        // Release sets the up frame only on buttons that were held. The axes are zeroed before
        // FollowPadKeys, or a pulled trigger would keep its key down.
        for (ButtonState& b : pad.buttons) b.Release(frame_);
        pad.axes.fill(0);
        FollowPadKeys();
        break;
      }
      case Kind::ButtonDown:
      case Kind::ButtonUp:
      case Kind::Axis:
        break;  // the virtual input layer's
    }
  }
}

bool Input::GetKey(KeyCode key) const { return key < KeyCode::Count && keys_[static_cast<size_t>(key)].held; }
bool Input::GetKeyDown(KeyCode key) const {
  return key < KeyCode::Count && Down(keys_[static_cast<size_t>(key)]);
}
bool Input::GetKeyUp(KeyCode key) const {
  return key < KeyCode::Count && Up(keys_[static_cast<size_t>(key)]);
}

bool Input::GetPadButton(PadButton button) const {
  return AnyPad(button, [](const ButtonState& s) { return s.held; });
}
bool Input::GetPadButtonDown(PadButton button) const {
  return AnyPad(button, [this](const ButtonState& s) { return Down(s); });
}
bool Input::GetPadButtonUp(PadButton button) const {
  return AnyPad(button, [this](const ButtonState& s) { return Up(s); });
}

float Input::GetPadAxis(PadAxis axis) const {
  if (axis >= PadAxis::Count) return 0;
  float v = 0;
  for (const Pad& p : pads_) {
    const float here = DeadZoned(p.axes[static_cast<size_t>(axis)]);
    // Strictly greater, so of two pads leaning equally far the earlier one in pads_ wins.
    if (std::abs(here) > std::abs(v)) v = here;
  }
  return v;
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < 3 && mouseButtons_[static_cast<size_t>(button)].held;
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < 3 && Down(mouseButtons_[static_cast<size_t>(button)]);
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < 3 && Up(mouseButtons_[static_cast<size_t>(button)]);
}

float Input::GetAxis(std::string_view name) const {
  const NamedInput* n = FindNamed(name);
  if (n == nullptr) return 0;
  float keys = 0;
  // The break makes two keys of one side count once: A and LeftArrow together still give -1.
  for (KeyCode k : n->negative) {
    if (GetKey(k)) {
      keys -= 1;
      break;
    }
  }
  for (KeyCode k : n->positive) {
    if (GetKey(k)) {
      keys += 1;
      break;
    }
  }
  // The d-pad counts as keys of the pad; else its stick.
  float pad = (GetPadButton(n->padPositive) ? 1.0f : 0.0f) - (GetPadButton(n->padNegative) ? 1.0f : 0.0f);
  // With neither d-pad side pressed, or both, the stick decides. A stick at 0.5 loses to a held
  // key's -1, but wins when both key sides cancel to 0.
  if (pad == 0) pad = GetPadAxis(n->stick);
  return std::abs(pad) > std::abs(keys) ? pad : keys;
}

bool Input::GetButton(std::string_view name) const {
  const NamedInput* n = FindNamed(name);
  return n != nullptr && (GetKey(n->positive[0]) || GetKey(n->positive[1]) || GetPadButton(n->padPositive));
}

// Edges belong to the single controls: with K already held, pressing LeftShift makes "Fire3" go
// down again.
bool Input::GetButtonDown(std::string_view name) const {
  const NamedInput* n = FindNamed(name);
  return n != nullptr &&
         (GetKeyDown(n->positive[0]) || GetKeyDown(n->positive[1]) || GetPadButtonDown(n->padPositive));
}

bool Input::GetButtonUp(std::string_view name) const {
  const NamedInput* n = FindNamed(name);
  return n != nullptr &&
         (GetKeyUp(n->positive[0]) || GetKeyUp(n->positive[1]) || GetPadButtonUp(n->padPositive));
}

}  // namespace fennec
