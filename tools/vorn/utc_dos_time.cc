#include "tools/vorn/utc_dos_time.h"

namespace brontel::vorn {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kFirst = 315532800;  // 1980-01-01 00:00:00 UTC
constexpr std::int64_t kLast = 4354819198;  // 2107-12-31 23:59:58 UTC

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

// The proleptic Gregorian date `days` after 1970-01-01, counted in 400-year eras that begin on
// 1 March, so that the leap day falls at the end of each counted year. No C library call: gmtime
// is not thread-safe and its safe forms differ between hosts.
CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;  // from 1970-01-01 to 0000-03-01
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 = March
  const auto day = static_cast<unsigned>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const auto month =
      static_cast<unsigned>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::uint32_t UtcDosDateTime(std::int64_t seconds) {
  if (seconds < kFirst) seconds = kFirst;
  if (seconds > kLast) seconds = kLast;
  const CivilDate date = CivilFromDays(seconds / kSecondsPerDay);
  const auto in_day = static_cast<std::uint32_t>(seconds % kSecondsPerDay);
  const std::uint32_t time = (in_day / 3600) << 11 | (in_day / 60 % 60) << 5 | (in_day % 60) / 2;
  const std::uint32_t day_part =
      static_cast<std::uint32_t>(date.year - 1980) << 9 | date.month << 5 | date.day;
  return day_part << 16 | time;
}

}  // namespace brontel::vorn
