#pragma once

#include <string_view>

namespace fennec::app {

// What `fennec --help` prints: every command and the options they share.
std::string_view Usage();
// What `fennec COMMAND --help` prints; empty for a word that is no command.
std::string_view UsageOf(std::string_view command);

}  // namespace fennec::app
