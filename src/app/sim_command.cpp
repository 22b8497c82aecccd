#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/reflection/object_member.h"

namespace fennec::app {
namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

struct SimOptions {
  std::string scene;
  long long frames = 60;
  double dt = 1.0 / 60.0;
  long long every = 0;
  std::string inputFile;
  int screenWidth = 1280;
  int screenHeight = 720;
  std::vector<std::pair<ObjectMember, json>> sets;
  std::vector<ObjectMember> watches;
};

SimOptions ParseSimOptions(Arguments& args, EngineConfig& config) {
  SimOptions o;
  while (!args.empty()) {
    const std::string w = args.Take();
    std::string error;
    if (TakeEngineOption(w, args, config)) continue;
    if (w == "--scene") {
      o.scene = args.Value(w);
    } else if (w == "--frames") {
      o.frames = ParseWhole(w, args.Value(w), 0, 100'000'000);
    } else if (w == "--dt") {
      o.dt = ParseNumber(w, args.Value(w), 1e-6, 10);
    } else if (w == "--every") {
      o.every = ParseWhole(w, args.Value(w), 0, 100'000'000);
    } else if (w == "--input") {
      o.inputFile = args.Value(w);
    } else if (w == "--screen") {
      const PixelSize size = ParseSize(w, args.Value(w));
      o.screenWidth = size.width;
      o.screenHeight = size.height;
    } else if (w == "--set") {
      const std::string assignment = args.Value(w);
      const size_t eq = assignment.find('=');
      if (eq == std::string::npos)
        throw UsageError{"--set '" + assignment + "': expected Path:Component.field=value"};
      auto m = ObjectMember::Parse(assignment.substr(0, eq), error);
      if (!m) throw UsageError{"--set: " + error};
      json value = json::parse(assignment.substr(eq + 1), nullptr, false);
      if (value.is_discarded())
        throw UsageError{"--set '" + assignment +
                         "': the value is not JSON (strings need quotes: =\"text\")"};
      o.sets.emplace_back(std::move(*m), std::move(value));
    } else if (w == "--watch") {
      auto m = ObjectMember::Parse(args.Value(w), error);
      if (!m) throw UsageError{"--watch: " + error};
      o.watches.push_back(std::move(*m));
    } else {
      throw UsageError{"sim: unknown option " + w};
    }
  }
  if (o.scene.empty()) throw UsageError{"sim: --scene NAME_OR_FILE is required"};
  return o;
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
  std::vector<ReadContext::Problem> problems;
  LoadSceneToRun(engine, o.scene, problems);
  if (!problems.empty()) {
    const auto& p = problems.front();
    std::string more = problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more)" : "";
    throw UsageError{"bad scene data: " + p.where + ": " + p.message + more};
  }

  for (const auto& [member, value] : o.sets) {
    std::string error;
    if (!WriteObjectMember(engine, member, value, error))
      throw UsageError{"--set " + member.ToString() + ": " + error};
  }
  auto readAll = [&](ordered& values) {
    values = ordered::object();
    for (const ObjectMember& m : o.watches) {
      std::string error;
      json v;
      if (!ReadObjectMember(engine, m, v, error)) {
        // The object or component may be gone by now (destroyed): report it as null.
        v = nullptr;
      }
      values[m.ToString()] = ordered::parse(v.dump());
    }
  };
  // Every watch must name something that exists when the run starts.
  for (const ObjectMember& m : o.watches) {
    std::string error;
    json v;
    if (!ReadObjectMember(engine, m, v, error)) throw UsageError{"--watch " + m.ToString() + ": " + error};
  }

  ordered line;
  for (long long f = 0; f < o.frames; ++f) {
    QueueTimelineInput(engine, timeline, f);
    engine.Frame(o.dt);
    if (o.every > 0 && f % o.every == 0 && f + 1 < o.frames) {
      line = {{"frame", f}, {"time", Rounded(engine.time().time)}};
      readAll(line["values"]);
      std::printf("%s\n", line.dump().c_str());
    }
  }
  line = {{"frame", o.frames > 0 ? o.frames - 1 : 0}, {"time", Rounded(engine.time().time)}};
  readAll(line["values"]);
  line["done"] = true;
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace fennec::app
