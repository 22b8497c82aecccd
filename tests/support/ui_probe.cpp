/*
 * Registers the probe component and feeds an engine with input events and scene text. The Queue
 * functions run no frame, so a caller can queue several events and then step the engine; Tap runs
 * one itself.
 */
#include "support/ui_probe.h"

#include "platform/reflection/reflect.h"
#include "support/test_engine.h"

namespace fennec::test {
namespace {

// `items` is not registered as a field, so it can be read from C++ but not by name.
const bool kRegistered = RegisterComponent<UiProbe>("UiProbe", [](auto& t) {
  t.Field("hits", &UiProbe::hits);
  t.Field("total", &UiProbe::total);
  t.Field("name", &UiProbe::name);
  t.Field("flag", &UiProbe::flag);
  t.Field("level", &UiProbe::level);
  t.Operation("Hit", &UiProbe::Hit);
  t.Operation("Add", &UiProbe::Add);
  t.Operation("Name", &UiProbe::Name);
  t.Operation("Flag", &UiProbe::Flag);
  t.Operation("Level", &UiProbe::Level);
  t.Operation("Item", &UiProbe::Item);
});

}  // namespace

void QueuePointer(Engine& engine, InputEvent::Kind kind, int finger, float x, float y) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.position = {x, y};
  engine.QueueInput(std::move(e));
}

void Tap(Engine& engine, float x, float y, int finger) {
  QueuePointer(engine, InputEvent::Kind::TouchBegin, finger, x, y);
  QueuePointer(engine, InputEvent::Kind::TouchEnd, finger, x, y);
  engine.Frame(1.0 / 60);
}

void QueueKey(Engine& engine, InputEvent::Kind kind, const std::string& key) {
  InputEvent e;
  e.kind = kind;
  e.name = key;
  engine.QueueInput(std::move(e));
}

// The text goes through a real file so that the engine's own scene loader reads it. The folder is
// removed on return, once the problems have been collected.
std::vector<ReadContext::Problem> LoadSceneText(Engine& engine, const std::string& json) {
  TempDir dir;
  WriteText(dir.path(), "Scene.json", json);
  std::vector<ReadContext::Problem> problems;
  // A load that fails without reporting anything gets an entry here, so an empty result means that
  // the scene loaded.
  if (!engine.scenes().LoadSceneFile(dir.path() / "Scene.json", &problems) && problems.empty())
    problems.push_back({"Scene.json", "not loaded"});
  return problems;
}

}  // namespace fennec::test
