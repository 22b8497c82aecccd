#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fennec {

// A local calendar date and time, counted as 100-nanosecond ticks from 0001-01-01
// 00:00 (the count the save files store).
struct DateTime {
  int64_t ticks = 0;

  static constexpr int64_t kTicksPerSecond = 10'000'000;

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
  // "2026-12-22", "2026-12-22T18:30", "2026-12-22T18:30:05" (a space may stand for T).
  static std::optional<DateTime> ParseIso(std::string_view text);

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

  // "yyyy-MM-dd" and "yyyy-MM-ddTHH:mm:ss".
  std::string Date() const;
  std::string Iso() const;

  DateTime AddSeconds(double s) const { return {ticks + static_cast<int64_t>(s * kTicksPerSecond)}; }
  bool operator==(const DateTime&) const = default;
  auto operator<=>(const DateTime&) const = default;
};

// Where the game reads "now": the machine's local time, or a set moment that then
// runs on with the engine's real clock (tests and `--now`).
class Clock {
 public:
  void Set(DateTime start, double atRealSeconds) {
    start_ = start;
    setAt_ = atRealSeconds;
  }
  bool isSet() const { return start_.has_value(); }
  DateTime Now(double realSeconds) const;

 private:
  std::optional<DateTime> start_;
  double setAt_ = 0;
};

}  // namespace fennec
