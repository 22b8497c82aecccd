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

}  // namespace fennec::test
