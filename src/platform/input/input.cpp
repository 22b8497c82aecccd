#include "platform/input/input.h"

#include "platform/core/engine.h"

namespace fennec {
namespace {

const bool kRegistered = RegisterSystem<Input>(SystemOrder::kInput);

constexpr KeyCode kNone = KeyCode::Count;

// The named inputs and their keys (docs/sim.md). An axis reads -1 from its negative
// keys and +1 from its positive ones; a button has only positive keys.
struct NamedInput {
  std::string_view name;
  std::array<KeyCode, 2> negative;
  std::array<KeyCode, 2> positive;
};

constexpr std::array<NamedInput, 8> kNamed = {{
    {"Horizontal", {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}},
    {"Vertical", {KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}},
    {"Jump", {kNone, kNone}, {KeyCode::Space, kNone}},
    {"Attack", {kNone, kNone}, {KeyCode::J, kNone}},
    {"Fire3", {kNone, kNone}, {KeyCode::K, KeyCode::LeftShift}},
    {"Activate", {kNone, kNone}, {KeyCode::E, kNone}},
    {"Submit", {kNone, kNone}, {KeyCode::Return, kNone}},
    {"Cancel", {kNone, kNone}, {KeyCode::Escape, kNone}},
}};

const NamedInput* FindNamed(std::string_view name) {
  for (const NamedInput& n : kNamed) {
    if (n.name == name) return &n;
  }
  return nullptr;
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  touches_.reserve(10);
  pointerInput_.reserve(16);
}

bool Input::Down(const ButtonState& s) const { return s.downFrame == engine_.time().frameCount; }
bool Input::Up(const ButtonState& s) const { return s.upFrame == engine_.time().frameCount; }

Vector2 Input::ToScreen(Vector2 fromTopLeft) const {
  return {fromTopLeft.x, static_cast<float>(engine_.screen().height) - fromTopLeft.y};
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
        if (const auto key = KeyFromName(e.name)) {
          ButtonState& s = keys_[static_cast<size_t>(*key)];
          e.kind == Kind::KeyDown ? s.Press(frame_) : s.Release(frame_);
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
        const bool moved = at != mousePosition_;
        mousePosition_ = at;
        if (e.kind == Kind::MouseMove) {
          if (moved && mouseButtons_[0].held)
            pointerInput_.push_back({PointerInput::Kind::Move, kMousePointer, at});
          break;
        }
        if (e.finger < 0 || e.finger >= static_cast<int>(mouseButtons_.size())) break;
        ButtonState& s = mouseButtons_[static_cast<size_t>(e.finger)];
        const bool wasHeld = s.held;
        const bool down = e.kind == Kind::MouseDown;
        down ? s.Press(frame_) : s.Release(frame_);
        if (e.finger == 0 && wasHeld != s.held) {
          if (moved && !down) pointerInput_.push_back({PointerInput::Kind::Move, kMousePointer, at});
          pointerInput_.push_back(
              {down ? PointerInput::Kind::Down : PointerInput::Kind::Up, kMousePointer, at});
        }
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
  float v = 0;
  for (KeyCode k : n->negative) {
    if (GetKey(k)) {
      v -= 1;
      break;
    }
  }
  for (KeyCode k : n->positive) {
    if (GetKey(k)) {
      v += 1;
      break;
    }
  }
  return v;
}

bool Input::GetButton(std::string_view name) const {
  const NamedInput* n = FindNamed(name);
  return n != nullptr && (GetKey(n->positive[0]) || GetKey(n->positive[1]));
}

bool Input::GetButtonDown(std::string_view name) const {
  const NamedInput* n = FindNamed(name);
  return n != nullptr && (GetKeyDown(n->positive[0]) || GetKeyDown(n->positive[1]));
}

bool Input::GetButtonUp(std::string_view name) const {
  const NamedInput* n = FindNamed(name);
  return n != nullptr && (GetKeyUp(n->positive[0]) || GetKeyUp(n->positive[1]));
}

}  // namespace fennec
