#include "support/fennec_run.h"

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
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out).value_or(""),
          ReadFile(err).value_or("")};
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace fennec::test
