/*
 * Formats printf-style messages and hands each one to the installed sink or, when there is none,
 * to standard error. Error, Warning and Info differ only in the level they pass to Write, and they
 * share one function-local state that holds the threshold, the sink and the error count.
 */
#include "platform/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace fennec::log {
namespace {

struct State {
  Level level = Level::Info;
  Sink sink;
  int errors = 0;
};

State& Get() {
  static State s;
  return s;
}

[[gnu::format(printf, 2, 0)]] void Write(Level level, const char* format, va_list args) {
  State& s = Get();
  if (level == Level::Error) ++s.errors;
  // Larger values are less severe: with the threshold at Warning (1), Info (2) is dropped, while
  // Error (0) passes at every setting.
  if (static_cast<int>(level) > static_cast<int>(s.level)) return;
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  if (s.sink) {
    s.sink(level, buffer);
    return;
  }
  const char* prefix = level == Level::Error ? "error" : level == Level::Warning ? "warning" : "info";
  std::fprintf(stderr, "%s: %s\n", prefix, buffer);
}

}  // namespace

void Error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Write(Level::Error, format, args);
  va_end(args);
}

void Warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Write(Level::Warning, format, args);
  va_end(args);
}

void Info(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Write(Level::Info, format, args);
  va_end(args);
}

void SetLevel(Level level) { Get().level = level; }

Sink SetSink(Sink sink) { return std::exchange(Get().sink, std::move(sink)); }

int errorCount() { return Get().errors; }

}  // namespace fennec::log
