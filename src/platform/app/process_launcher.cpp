/*
 * Starts a program from an argument list with posix_spawnp, and collects its exit on a detached
 * thread.
 */
#include "platform/app/process_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace fennec {

pid_t SpawnProgram(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv.front().empty()) {
    if (error != nullptr) *error = "no program to start";
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow the strings of argv, which outlive the spawn call; the list must end in a
  // null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = -1;
  const int rc = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
  if (rc != 0) {
    if (error != nullptr) *error = "cannot start " + argv.front() + ": " + std::strerror(rc);
    return -1;
  }
  return child;
}

void ReapInBackground(pid_t child) {
  if (child <= 0) return;
  std::thread([child] {
    int status = 0;
    // A signal can interrupt the wait, which then starts again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace fennec
