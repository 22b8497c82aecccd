#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fennec {

// Starts `argv[0]` (found on PATH) with exactly these arguments, directly and never
// through a shell, with standard input from /dev/null. Returns the child's process id,
// or -1 with `error` set.
pid_t SpawnProgram(const std::vector<std::string>& argv, std::string* error = nullptr);

// Waits for the child on a background thread, so that it does not linger as a zombie
// and the game does not wait for it.
void ReapInBackground(pid_t child);

}  // namespace fennec
