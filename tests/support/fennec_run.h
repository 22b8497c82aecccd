#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fennec::test {

struct FennecRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the real `fennec` executable with `args` (quoted by the caller where needed)
// and collects what it printed. Give `--data-dir` in `args` to keep it off the user's
// folder. `launcher` goes before it on the command line (an environment, xvfb-run).
FennecRun RunFennec(const std::string& args, const std::string& launcher = "");

// The JSON lines of `fennec sim`'s output.
std::vector<nlohmann::json> JsonLines(const std::string& out);

// What a `fennec sim` run reported, a line per reported frame.
struct SimRun {
  std::vector<nlohmann::json> lines;

  const nlohmann::json& At(size_t line, const std::string& member) const {
    return lines.at(line)["values"][member];
  }
  double Number(size_t line, const std::string& member) const { return At(line, member).get<double>(); }
  // The watched number on every line; 0 where it is not a number (null before the
  // object exists).
  std::vector<double> Series(const std::string& member) const;
  // The lines at which a watched value differs from the line before.
  std::vector<size_t> Changes(const std::string& member) const;
  // The game time a line reports, and how many objects of a counted name there were.
  double Time(size_t line) const { return lines.at(line)["time"].get<double>(); }
  int Count(size_t line, const std::string& name) const { return lines.at(line)["counts"][name].get<int>(); }
  // The first line from `from` on at which a watched value equals `value`, or
  // lines.size().
  size_t First(const std::string& member, const nlohmann::json& value, size_t from = 0) const;
  bool Ever(const std::string& member, const nlohmann::json& value) const {
    return First(member, value) < lines.size();
  }
};

class TempDir;

// Writes an input timeline into `dir` and gives its path.
std::string Timeline(const TempDir& dir, const std::string& name, const std::string& events);

// Runs `fennec sim ARGS --every 1` with a data folder of its own, expecting success.
SimRun RunSim(const std::string& args);

}  // namespace fennec::test
