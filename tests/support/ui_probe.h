#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_event.h"
#include "platform/reflection/value_type.h"
#include "platform/scene/component.h"

namespace fennec::test {

// Records the calls that widget bindings make (registered as "UiProbe").
class UiProbe : public Component {
 public:
  int hits = 0;            // Hit()
  int total = 0;           // Add(n)
  std::string name;        // Name(s)
  bool flag = false;       // Flag(b)
  float level = -1;        // Level(v)
  std::vector<int> items;  // Item(i), in order

  void Hit() { ++hits; }
  void Add(int n) { total += n; }
  void Name(std::string s) { name = std::move(s); }
  void Flag(bool b) { flag = b; }
  void Level(float v) { level = v; }
  void Item(int i) { items.push_back(i); }
};

// Queues one touch or mouse event; x, y are screen pixels from the top left, as a
// window (and an input timeline) gives them.
void QueuePointer(Engine& engine, InputEvent::Kind kind, int finger, float x, float y);
// A touch pressed and released at (x, y) within one frame, then that frame.
void Tap(Engine& engine, float x, float y, int finger = 0);
void QueueKey(Engine& engine, InputEvent::Kind kind, const std::string& key);

// Loads scene data given as text (a scene file of its own); returns the problems found.
std::vector<ReadContext::Problem> LoadSceneText(Engine& engine, const std::string& json);

}  // namespace fennec::test
