/*
 * Converts between calendar dates and a tick count from 0001-01-01, reads and writes ISO text, and
 * tells the current time. FromCivil turns a date into whole days plus the ticks of the time of
 * day; the getters split ticks the same way and feed the formatters. Now gives either a set start
 * moved on by real seconds or the system's local time.
 */
#include "platform/services/date_time.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace fennec {
namespace {

// Days from 0001-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm,
// shifted from 1970).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March, so that a leap day falls at the end; January and February belong to the
  // year before. 0001-01-01 becomes day 306 of year 0, which comes out as 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days before the month, from March: May 1 gives (153 * 2 + 2) / 5 = 61, March's 31 and April's
  // 30.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t fromEpoch = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return fromEpoch + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

struct Civil {
  int64_t y;
  unsigned m, d;
};

Civil CivilFromDays(int64_t days) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days so that dividing by 365 gives the year. The last term keeps the final
  // day, 146096, in year 399: it leaves 145999, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

constexpr int64_t kTicksPerDay = 86400 * DateTime::kTicksPerSecond;

bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character that is no digit, so "1x" fails for not reaching the
  // end.
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// Checks no ranges; ParseIso does so before it calls. Fractions of a tick are cut off.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second) {
  const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return {days * kTicksPerDay +
          (static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60) * kTicksPerSecond +
          static_cast<int64_t>(second * kTicksPerSecond)};
}

// Takes exactly 10, 16 or 19 characters: a date, then hours and minutes, then seconds, with no
// zone or fraction.
std::optional<DateTime> DateTime::ParseIso(std::string_view t) {
  int y, mo, d, h = 0, mi = 0, s = 0;
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  if (!ParseInt(t.substr(0, 4), y) || !ParseInt(t.substr(5, 2), mo) || !ParseInt(t.substr(8, 2), d))
    return std::nullopt;
  if (t.size() > 10) {
    if ((t[10] != 'T' && t[10] != ' ') || t.size() < 16 || t[13] != ':') return std::nullopt;
    if (!ParseInt(t.substr(11, 2), h) || !ParseInt(t.substr(14, 2), mi)) return std::nullopt;
    if (t.size() > 16) {
      if (t.size() != 19 || t[16] != ':' || !ParseInt(t.substr(17, 2), s)) return std::nullopt;
    }
  }
  // The month must be in range before it indexes kDays below.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

int DateTime::year() const { return static_cast<int>(CivilFromDays(ticks / kTicksPerDay).y); }
int DateTime::month() const { return static_cast<int>(CivilFromDays(ticks / kTicksPerDay).m); }
int DateTime::day() const { return static_cast<int>(CivilFromDays(ticks / kTicksPerDay).d); }
int DateTime::hour() const { return static_cast<int>(ticks % kTicksPerDay / kTicksPerSecond / 3600); }
// At 3725 seconds into the day, 3725 / 60 % 60 gives minute 2, beside hour 1 and second 5.
int DateTime::minute() const { return static_cast<int>(ticks % kTicksPerDay / kTicksPerSecond / 60 % 60); }
int DateTime::second() const { return static_cast<int>(ticks % kTicksPerDay / kTicksPerSecond % 60); }

std::string DateTime::Date() const {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", year(), month(), day());
  return b;
}

std::string DateTime::Iso() const {
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", year(), month(), day(), hour(), minute(),
                second());
  return b;
}

DateTime Clock::Now(double realSeconds) const {
  if (start_) return start_->AddSeconds(realSeconds - setAt_);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9);
}

}  // namespace fennec
