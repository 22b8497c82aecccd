/*
 * Turns the command line into one run of a command and its exit code. Engine options ahead of the
 * command word fill a config, and the words after it go to that command's own parser. Help
 * requests and usage errors travel as exceptions and end here as text and a code, after which
 * standard output is flushed and checked.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/usage.h"

namespace {

using namespace fennec::app;

int RunCommand(const std::vector<std::string>& words) {
  fennec::EngineConfig config;
  try {
    Arguments args(words);
    std::string command;
    while (!args.empty()) {
      const std::string w = args.Take();
      if (IsHelp(w)) throw HelpRequest{};
      // Has to come before the dash test, which refuses any option left over. In 'fennec --seed 7
      // sim --frames 10', 'sim' ends the loop and '--frames 10' stays for RunSim.
      if (TakeEngineOption(w, args, config)) continue;
      if (w.starts_with("-")) throw UsageError{"unknown option " + w};
      command = w;
      break;
    }
    std::vector<std::string> rest;
    while (!args.empty()) rest.push_back(args.Take());
    if (command == "sim") return RunSim(Arguments(rest), config);
    if (command == "play") return RunPlay(Arguments(rest), config);
    if (command == "save") return RunSave(Arguments(rest));
    if (command == "shot") return RunShot(Arguments(rest), config);
    if (command == "content") {
      if (!rest.empty() && IsHelp(rest.front())) throw HelpRequest{command};
      if (!rest.empty() && rest.front() == "types")
        return RunContentTypes(Arguments({rest.begin() + 1, rest.end()}));
      if (rest.empty() || rest.front() != "check")
        throw UsageError{"content: expected 'content check' or 'content types'"};
      rest.erase(rest.begin());
      return RunContentCheck(Arguments(rest), config);
    }
    if (command.empty()) throw UsageError{"no command given (try --help)"};
    throw UsageError{"unknown command '" + command + "' (try --help)"};
  } catch (const HelpRequest& h) {
    const std::string_view text = h.command.empty() ? Usage() : UsageOf(h.command);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "fennec: %s\n", e.message.c_str());
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int code = RunCommand(std::vector<std::string>(argv + 1, argv + argc));
  // What a command printed counts only if it arrived: a full disk or a closed pipe
  // under the output is a failure.
  errno = 0;
  // ferror also catches a write that failed earlier, when the flush itself has nothing left to
  // fail on.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "fennec: the output could not be written%s%s\n", errno != 0 ? ": " : "",
                 errno != 0 ? std::strerror(errno) : "");
    // A command's own failure code is kept: 0 becomes 1, but 2 stays 2.
    return code == 0 ? 1 : code;
  }
  return code;
}
