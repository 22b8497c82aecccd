#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "menus/start_options.h"
#include "persistence/save_game_manager.h"
#include "platform/reflection/object_member.h"
#include "platform/services/json_text.h"

namespace fennec::app {
namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

// Story levels are "1" to "10"; the adventure has this many.
constexpr int kAdventureLevels = 16;

struct SimOptions {
  std::string scene;
  long long frames = 60;
  double dt = 1.0 / 60.0;
  long long every = 0;
  std::string inputFile;
  int screenWidth = 1280;
  int screenHeight = 720;
  std::optional<GameType> mode;
  std::optional<int> level;
  std::optional<int> complexity;
  std::vector<std::pair<ObjectMember, json>> sets;
  std::vector<ObjectMember> watches;
  std::vector<std::string> counts;
};

// A member named on the command line, checked against the registry, so that a typing
// slip is refused whether or not its object exists yet.
ObjectMember Member(const std::string& option, const std::string& text) {
  std::string error;
  auto m = ObjectMember::Parse(text, error);
  if (!m) throw UsageError{option + ": " + error};
  if (!CheckObjectMember(*m, error)) throw UsageError{option + " " + m->ToString() + ": " + error};
  return std::move(*m);
}

SimOptions ParseSimOptions(Arguments& args, EngineConfig& config) {
  SimOptions o;
  while (!args.empty()) {
    const std::string w = args.Take();
    if (IsHelp(w)) throw HelpRequest{"sim"};
    if (TakeEngineOption(w, args, config)) continue;
    if (w == "--scene") {
      o.scene = args.Value(w);
    } else if (w == "--frames") {
      o.frames = ParseWhole(w, args.Value(w), 0, 100'000'000);
    } else if (w == "--dt") {
      o.dt = ParseFrameTime(args.Value(w));
    } else if (w == "--every") {
      o.every = ParseWhole(w, args.Value(w), 0, 100'000'000);
    } else if (w == "--input") {
      o.inputFile = args.Value(w);
    } else if (w == "--screen") {
      const PixelSize size = ParseSize(w, args.Value(w));
      o.screenWidth = size.width;
      o.screenHeight = size.height;
    } else if (w == "--mode") {
      const std::string mode = args.Value(w);
      if (mode == "HISTORY")
        o.mode = GameType::HISTORY;
      else if (mode == "ADVENTURE")
        o.mode = GameType::ADVENTURE;
      else
        throw UsageError{"--mode: '" + mode + "' is not HISTORY or ADVENTURE"};
    } else if (w == "--level") {
      o.level = static_cast<int>(ParseWhole(w, args.Value(w), 1, kAdventureLevels));
    } else if (w == "--complexity") {
      o.complexity = static_cast<int>(ParseWhole(w, args.Value(w), 1, 3));
    } else if (w == "--set") {
      const std::string assignment = args.Value(w);
      const size_t eq = assignment.find('=');
      if (eq == std::string::npos)
        throw UsageError{"--set '" + assignment + "': expected Path:Component.field=value"};
      ObjectMember m = Member(w, assignment.substr(0, eq));
      std::string error;
      auto value = ParseJsonText(assignment.substr(eq + 1), error);
      if (!value && error.starts_with("not valid JSON"))
        throw UsageError{"--set '" + assignment +
                         "': the value is not JSON (strings need quotes: =\"text\")"};
      if (!value) throw UsageError{"--set " + m.ToString() + ": the value: " + error};
      o.sets.emplace_back(std::move(m), std::move(*value));
    } else if (w == "--watch") {
      o.watches.push_back(Member(w, args.Value(w)));
    } else if (w == "--count") {
      o.counts.push_back(args.Value(w));
      if (o.counts.back().empty()) throw UsageError{"--count needs an object name"};
    } else {
      throw UsageError{"sim: unknown option " + w};
    }
  }
  if (o.scene.empty()) throw UsageError{"sim: --scene NAME_OR_FILE is required"};
  const GameType mode = o.mode.value_or(GameType::HISTORY);
  if (o.level && mode == GameType::HISTORY && *o.level > SaveGameManager::LAST_LEVEL_NUMBER)
    throw UsageError{"--level: the story has levels 1 to " +
                     std::to_string(SaveGameManager::LAST_LEVEL_NUMBER)};
  if (o.complexity && mode != GameType::ADVENTURE)
    throw UsageError{"--complexity is the adventure difficulty: it needs --mode ADVENTURE"};
  return o;
}

// The choice the level list makes before a level loads: the mode and level number in
// the save manager, the adventure difficulty on the main-menu component. Without the
// main menu (a level scene run on its own) a kept StartOptions stands in for the one it
// would have kept across the load, in place before the scene wakes.
GameObject* ChooseLevel(Engine& engine, const SimOptions& o) {
  SaveGameManager& saves = SaveGameManager::Instance();
  if (o.mode) saves.CurrentGameType = *o.mode;
  if (o.level) saves.CurrentLevelNumber = *o.level;
  if (!o.complexity) return nullptr;
  GameObject& holder = engine.CreateObject("StartOptions");
  engine.DontDestroyOnLoad(holder);
  StartOptions& options = holder.AddComponent<StartOptions>();
  options.AdventureLevelComplexity = *o.complexity;
  StartOptions::Current = &options;
  return &holder;
}

// A scene with a main menu of its own keeps it: the choice moves there.
void HandOverChoice(Engine& engine, GameObject* holder, const SimOptions& o) {
  if (holder == nullptr || !o.complexity) return;
  std::vector<StartOptions*> all;
  engine.FindObjectsOfType(all, true);
  for (StartOptions* options : all) {
    if (&options->gameObject() == holder) continue;
    options->AdventureLevelComplexity = *o.complexity;
    StartOptions::Current = options;
    // Asleep at once, gone at the end of the first frame.
    holder->SetActive(false);
    engine.Destroy(holder);
    return;
  }
}

int CountNamed(const Engine& engine, const std::string& name) {
  int n = 0;
  engine.ForEachObject([&](GameObject& g) {
    if (g.name() == name) ++n;
  });
  return n;
}

// Game time printed to the microsecond, so that 60 frames of 1/60 s read as 1.
double Rounded(double t) { return std::round(t * 1e6) / 1e6; }

}  // namespace

int RunSim(Arguments args, EngineConfig config) {
  SimOptions o = ParseSimOptions(args, config);

  std::optional<InputTimeline> timeline;
  if (!o.inputFile.empty()) timeline = ReadInputTimeline(o.inputFile);

  Engine engine(config);
  engine.screen().width = o.screenWidth;
  engine.screen().height = o.screenHeight;
  ReportWebPagesInstead(engine);
  GameObject* holder = ChooseLevel(engine, o);
  std::vector<ReadContext::Problem> problems;
  LoadSceneToRun(engine, o.scene, problems);
  if (!problems.empty()) {
    const auto& p = problems.front();
    std::string more = problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "";
    throw UsageError{"bad scene data: " + p.where + ": " + p.message + more};
  }
  HandOverChoice(engine, holder, o);

  for (const auto& [member, value] : o.sets) {
    std::string error;
    if (!WriteObjectMember(engine, member, value, error))
      throw UsageError{"--set " + member.ToString() + ": " + error};
  }
  // Every watch must read now, unless its object is not made yet.
  for (const ObjectMember& m : o.watches) {
    std::string error;
    json v;
    MemberMiss miss;
    if (!ReadObjectMember(engine, m, v, error, &miss) && miss != MemberMiss::NoObject)
      throw UsageError{"--watch " + m.ToString() + ": " + error};
  }
  auto report = [&](ordered& line) {
    ordered& values = line["values"] = ordered::object();
    for (const ObjectMember& m : o.watches) {
      std::string error;
      json v;
      // Not made yet, or gone by now (destroyed), or a list grown shorter: null.
      if (!ReadObjectMember(engine, m, v, error)) v = nullptr;
      values[m.ToString()] = ordered::parse(v.dump());
    }
    if (o.counts.empty()) return;
    ordered& counts = line["counts"] = ordered::object();
    for (const std::string& name : o.counts) counts[name] = CountNamed(engine, name);
  };

  ordered line;
  for (long long f = 0; f < o.frames; ++f) {
    QueueTimelineInput(engine, timeline, f);
    engine.Frame(o.dt);
    if (o.every > 0 && f % o.every == 0 && f + 1 < o.frames) {
      line = {{"frame", f}, {"time", Rounded(engine.time().time)}};
      report(line);
      std::printf("%s\n", line.dump().c_str());
    }
  }
  line = {{"frame", o.frames > 0 ? o.frames - 1 : 0}, {"time", Rounded(engine.time().time)}};
  report(line);
  line["done"] = true;
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace fennec::app
