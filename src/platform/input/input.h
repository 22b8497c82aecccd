#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/button_state.h"
#include "platform/input/gamepad.h"
#include "platform/input/key_code.h"
#include "platform/math/vector.h"

namespace fennec {

// The platform's input as the game reads it: keyboard keys, mouse buttons, touches,
// gamepads, and the named axes and buttons mapped from keys and pads (docs/sim.md,
// "Input"). It takes the frame's queued events at the start of each frame; "down" and
// "up" hold for the frame in which the key or button changed, so a key pressed and
// released within one frame reads as down and up in that frame, never as held.
//
// Any number of gamepads feed the same named inputs as the keyboard. A few pad controls
// also press a key, so that the game code reading that key serves pad players too: Start
// is the device back key (Escape), the left shoulder is Q (block) and the left trigger,
// pressed past kTriggerPressed, is Left Control (crouch). Such a key is held while its key
// or any pad's control holds it, and goes down and up once however many hold it. Stick
// values inside kStickDeadZone read 0, and the rest is stretched to reach 1 at the rim.
//
// Positions here are screen pixels with the origin at the bottom left and y up, as in
// the canvases and the world (the events and input timelines give them from the top
// left, as windows do; this is where they are turned).
class Input final : public EngineSystem {
 public:
  enum class TouchPhase { Began, Moved, Stationary, Ended };
  struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;       // screen pixels, y up
    Vector2 deltaPosition;  // movement during this frame
  };
  // One press, movement or release of a pointer this frame, in the order they came:
  // touches by finger id, the left mouse button as kMousePointer. The event system
  // routes these to the widgets.
  struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vector2 position;  // screen pixels, y up
  };
  static constexpr int kMousePointer = -1;
  // How far a stick may lean from the middle and still read 0: worn sticks rest a little
  // off centre.
  static constexpr float kStickDeadZone = 0.2f;
  // How far (0 to 1) a trigger that stands for a key must be pressed to press it.
  static constexpr float kTriggerPressed = 0.5f;

  explicit Input(Engine& engine);
  void BeginFrame(Engine& engine) override;

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;

  // button 0 left, 1 right, 2 middle; any other reads as not pressed.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }

  // The fingers on the screen this frame, those lifted during it included (Ended).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }

  // Any pad: held, or gone down or up this frame.
  bool GetPadButton(PadButton button) const;
  bool GetPadButtonDown(PadButton button) const;
  bool GetPadButtonUp(PadButton button) const;
  // The value of the pad that leans furthest, after the dead zone.
  float GetPadAxis(PadAxis axis) const;

  // A named axis: -1, 0 or 1 from its keys (both sides held: 0), or a pad's d-pad or
  // stick, whichever leans further (the keys on a tie); unknown names read 0.
  float GetAxis(std::string_view name) const;
  // A named button: held, or gone down or up this frame by any of its keys.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  const std::vector<PointerInput>& pointerInput() const { return pointerInput_; }

 private:
  struct Pad {
    int number = 0;
    std::array<ButtonState, static_cast<size_t>(PadButton::Count)> buttons{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};  // as the pad gives them
  };
  bool Down(const ButtonState& s) const;
  bool Up(const ButtonState& s) const;
  Pad& FindPad(int number);
  // Whether any pad's `button` is in the state `test` asks about.
  template <class Test>
  bool AnyPad(PadButton button, Test test) const;
  // Whether any pad's control presses `key` (see the class comment).
  bool PadHolds(KeyCode key) const;
  // The key as the game reads it follows its keyboard key and the pad controls for it.
  void FollowKey(KeyCode key);
  void FollowPadKeys();
  Vector2 ToScreen(Vector2 fromTopLeft) const;
  Touch* FindTouch(int finger);

  Engine& engine_;
  int64_t frame_ = 0;
  std::array<ButtonState, static_cast<size_t>(KeyCode::Count)> keys_{};  // keyboard and pads
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keyboard_{};     // the keyboard alone
  std::array<ButtonState, 3> mouseButtons_{};
  Vector2 mousePosition_;
  std::vector<Touch> touches_;
  std::vector<Pad> pads_;  // every pad seen, kept (released) when unplugged
  std::vector<PointerInput> pointerInput_;
};

}  // namespace fennec
