#pragma once

#include <functional>
#include <string_view>

namespace fennec::log {

enum class Level { Error, Warning, Info };

// printf-style; lines go to standard error as "error: ...", "warning: ...", "info: ...".
[[gnu::format(printf, 1, 2)]] void Error(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void Warning(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void Info(const char* format, ...);

// Lines below `level` are dropped (default: Info shows everything).
void SetLevel(Level level);

// Replaces standard error as the destination (tests capture lines this way); an empty
// function restores it. Returns the previous sink.
using Sink = std::function<void(Level, std::string_view)>;
Sink SetSink(Sink sink);

// Every error line since start, for tools that report whether anything failed.
int errorCount();

}  // namespace fennec::log
