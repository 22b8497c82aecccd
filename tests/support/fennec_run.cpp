/*
 * Runs the built executable through the shell and turns its output into values tests can query.
 * RunSim calls RunFennec, parses the printed lines with JsonLines and wraps them in a SimRun,
 * whose searches work on line indexes.
 */
#include "support/fennec_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "platform/services/file_system.h"
#include "support/test_engine.h"

namespace fennec::test {

FennecRun RunFennec(const std::string& args, const std::string& launcher) {
  TempDir io;
  const std::string out = (io.path() / "out").string(), err = (io.path() / "err").string();
  const std::string command =
      (launcher.empty() ? "" : launcher + " ") + FENNEC_BINARY + " " + args + " >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  // Both files are read while the result is built, before the temporary folder goes out of scope.
  // A file that cannot be read counts as empty output, and a status that is no normal exit gives
  // -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out).value_or(""),
          ReadFile(err).value_or("")};
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<double> SimRun::Series(const std::string& member) const {
  std::vector<double> values;
  for (size_t f = 0; f < lines.size(); ++f)
    values.push_back(At(f, member).is_number() ? Number(f, member) : 0);
  return values;
}

std::vector<size_t> SimRun::Changes(const std::string& member) const {
  std::vector<size_t> frames;
  for (size_t f = 1; f < lines.size(); ++f) {
    if (At(f, member) != At(f - 1, member)) frames.push_back(f);
  }
  return frames;
}

size_t SimRun::First(const std::string& member, const nlohmann::json& value, size_t from) const {
  for (size_t f = from; f < lines.size(); ++f) {
    if (At(f, member) == value) return f;
  }
  // One past the last index means not found, which Ever relies on.
  return lines.size();
}

std::string Timeline(const TempDir& dir, const std::string& name, const std::string& events) {
  WriteText(dir.path(), name, events);
  return (dir.path() / name).string();
}

SimRun RunSim(const std::string& args) {
  TempDir data;
  const FennecRun r = RunFennec("--data-dir " + data.path().string() + " sim " + args + " --every 1");
  // A failed run is recorded without stopping here, so whatever it printed is still parsed.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return {JsonLines(r.out)};
}

}  // namespace fennec::test
