// The lunar Hijri calendar, in the idiom of <shamsi/calendar.hpp> and
// <chrono>: shamsi::hijri::year_month_day is the calendar as Iran keeps it,
// shamsi::hijri::civil::year_month_day the tabular (islamic-civil) one. Both
// convert to and from std::chrono::sys_days, so to and from the Solar Hijri
// and the Gregorian date. Header-only, constexpr and noexcept; no text.
//
// Iran's months begin as the crescent is seen. For 1265/1 AH (28 November
// 1848) to the 29th day of 1447/10 AH (18 April 2026) the calendar is the
// record of the first day of each month as Iran kept it (from 1423 AH the
// official calendar of the University of Tehran's Calendar Centre; built
// into <shamsi/iran_lunar_months.hpp> from calendar/data). Every other day
// is an estimate: a month begins two days after the date, in Tehran time
// (UT+3:30), of its astronomical new moon (J. Meeus, "Astronomical
// Algorithms", 2nd ed., ch. 49, without the planetary terms of under a
// minute; ΔT = -20 + 32 u² s, u = (year - 1820) / 100). Over 1411/1 to
// 1447/10 AH that gives the first day of 372 of the record's 442 months
// (84.2%; 1806 of 2194, 82.3%, over the whole record), and misses none by
// more than a day; the tabular calendar, by comparison, gives 276 of the
// 442 (62.4%). The estimate numbers the new moons on from the record's
// last month and back from its first, so the record and the estimates meet
// without a gap or an overlap (checked below). An estimated day costs two
// new moons, some 7,000 instructions; a day of the record some 150.
//
// Years are counted as the calendars do, the years before the Hijra as 0,
// -1 and so on; the range below holds every day of shamsi::min_year to
// shamsi::max_year.
#pragma once

#include <array>
#include <bit>
#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>

#include <shamsi/calendar.hpp>
#include <shamsi/iran_lunar_months.hpp>

namespace shamsi::hijri {

inline constexpr int min_year = 0;
inline constexpr int max_year = 3276;

namespace detail {

// Floor of a / b for b > 0.
[[nodiscard]] constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
  return a / b - (a % b < 0 ? 1 : 0);
}

[[nodiscard]] constexpr std::int64_t count_of(std::chrono::sys_days day) noexcept {
  return day.time_since_epoch().count();
}

[[nodiscard]] constexpr std::chrono::sys_days day_of(std::int64_t count) noexcept {
  return std::chrono::sys_days{std::chrono::days{count}};
}

}  // namespace detail

// The tabular lunar calendar: years of 354 or 355 days, months of 30 and 29
// days by turns, the leap day ending month 12.
namespace civil {

namespace detail {

using hijri::detail::floor_div;

// 1 Muharram 1 AH, Friday 16 July 622 of the Julian calendar, 19 July of
// the proleptic Gregorian.
inline constexpr std::int64_t epoch =
    hijri::detail::count_of(std::chrono::year{622} / std::chrono::July / 19);

// The first day of a year. In 30 years 11 are leap (2, 5, 7, 10, 13, 16,
// 18, 21, 24, 26 and 29 of the cycle): floor((3 + 11 y) / 30) leap days lie
// before year y, 30 years hold 30 x 354 + 11 = 10631 days.
[[nodiscard]] constexpr std::int64_t year_start(std::int64_t year) noexcept {
  return epoch + 354 * (year - 1) + floor_div(3 + 11 * year, 30);
}

// Days before a month in [1, 12]: ceil(29.5 (month - 1)), in [0, 325].
[[nodiscard]] constexpr unsigned days_before(unsigned month) noexcept {
  return (59 * (month - 1) + 1) / 2;
}

// The year of a day. From year_start, 30 (start(y) - epoch) lies in
// [10631 y - 10646, 10631 y - 10617], so for every day d of year y,
// 30 (d - epoch) + 10646 lies in [10631 y, 10631 y + 10630].
[[nodiscard]] constexpr std::int64_t year_of(std::int64_t count) noexcept {
  return floor_div(30 * (count - epoch) + 10646, 10631);
}

}  // namespace detail

// True for a year of 355 days, whose month 12 has 30 days.
[[nodiscard]] constexpr bool is_leap(int year) noexcept {
  return detail::year_start(std::int64_t{year} + 1) - detail::year_start(year) == 355;
}

// Days in a month: 30 in odd months, 29 in even ones, 30 in month 12 of a
// leap year; 0 for a month outside [1, 12].
[[nodiscard]] constexpr unsigned month_length(int year, unsigned month) noexcept {
  if (month < 1 || month > 12) {
    return 0;
  }
  return month % 2 == 1 || (month == 12 && is_leap(year)) ? 30 : 29;
}

// A date of the tabular calendar. Like std::chrono::year_month_day it holds
// any values; ok() tells a real day of the years min_year to max_year.
class year_month_day {
 public:
  constexpr year_month_day(int year, unsigned month, unsigned day) noexcept
      : year_{year}, month_{month}, day_{day} {}

  // The date of a day: before the range, a date of year min_year - 1, past
  // it one of max_year + 1, neither ok().
  // NOLINTNEXTLINE(google-explicit-constructor): implicit, as in <chrono>
  constexpr year_month_day(std::chrono::sys_days day) noexcept : year_month_day{from_days(day)} {}

  constexpr explicit year_month_day(std::chrono::local_days day) noexcept
      : year_month_day{std::chrono::sys_days{day.time_since_epoch()}} {}

  [[nodiscard]] constexpr int year() const noexcept { return year_; }
  [[nodiscard]] constexpr unsigned month() const noexcept { return month_; }
  [[nodiscard]] constexpr unsigned day() const noexcept { return day_; }

  [[nodiscard]] constexpr bool ok() const noexcept {
    return year_ >= min_year && year_ <= max_year && day_ >= 1 &&
           day_ <= month_length(year_, month_);
  }

  // The day of this date; as in <chrono> a day past its month's end counts
  // on. A year or month out of its range is taken as the nearest in it.
  // NOLINTNEXTLINE(google-explicit-constructor): implicit, as in <chrono>
  constexpr operator std::chrono::sys_days() const noexcept {
    const int year = year_ < min_year ? min_year : (year_ > max_year ? max_year : year_);
    const unsigned month = month_ < 1 ? 1 : (month_ > 12 ? 12 : month_);
    return hijri::detail::day_of(detail::year_start(year) + detail::days_before(month) + day_ - 1);
  }

  constexpr explicit operator std::chrono::local_days() const noexcept {
    return std::chrono::local_days{std::chrono::sys_days{*this}.time_since_epoch()};
  }

  friend constexpr bool operator==(const year_month_day&, const year_month_day&) noexcept = default;
  // clang-tidy 14 takes the 0 of a defaulted <=> for a null pointer.
  // NOLINTBEGIN(modernize-use-nullptr)
  friend constexpr auto operator<=>(const year_month_day&,
                                    const year_month_day&) noexcept = default;
  // NOLINTEND(modernize-use-nullptr)

 private:
  [[nodiscard]] static constexpr year_month_day from_days(std::chrono::sys_days day) noexcept {
    const std::int64_t count = hijri::detail::count_of(day);
    if (count < detail::year_start(min_year)) {
      return {min_year - 1, 12, 29};
    }
    if (count >= detail::year_start(std::int64_t{max_year} + 1)) {
      return {max_year + 1, 1, 1};
    }
    const std::int64_t year = detail::year_of(count);
    // [0, 354]
    const auto day_of_year = static_cast<unsigned>(count - detail::year_start(year));
    // Month m starts on day ceil(29.5 (m - 1)), so 2 d / 59 + 1 is the
    // month of day d; the leap day, 354, is 30 of month 12.
    const unsigned month = day_of_year == 354 ? 12 : 2 * day_of_year / 59 + 1;
    return {static_cast<int>(year), month, day_of_year - detail::days_before(month) + 1};
  }

  int year_;
  unsigned month_;
  unsigned day_;
};

}  // namespace civil

namespace detail {

// A month as the count of months from 1/table_first_year, negative before.
[[nodiscard]] constexpr std::int64_t month_index(std::int64_t year, unsigned month) noexcept {
  return (year - table_first_year) * 12 + month - 1;
}

// The first day of each year of the table, days since 1970-01-01.
inline constexpr auto table_year_starts = [] {
  std::array<std::int32_t, table_long_months.size()> starts{};
  starts[0] = table_first_day;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    starts[i + 1] = starts[i] + 12 * 29 + std::popcount(table_long_months[i]);
  }
  return starts;
}();

// The first day of a month of the table, index in [0, table_months - 1].
[[nodiscard]] constexpr std::int64_t table_month_start(std::int64_t index) noexcept {
  const auto year = static_cast<std::size_t>(index / 12);
  const auto before = static_cast<unsigned>(index % 12);  // [0, 11]
  const unsigned long_months = table_long_months[year] & ((1U << before) - 1U);
  return std::int64_t{table_year_starts[year]} + std::int64_t{29} * before +
         std::popcount(long_months);
}

inline constexpr double pi = 3.14159265358979323846;

// The floor of x, for |x| < 2^62.
[[nodiscard]] constexpr double floor_of(double x) noexcept {
  const auto whole = static_cast<double>(static_cast<std::int64_t>(x));
  return whole > x ? whole - 1 : whole;
}

// The sine of an angle in degrees: brought into [-90, 90], then summed to
// the x^17 term, whose successor is below (pi / 2)^19 / 19! < 1e-12.
[[nodiscard]] constexpr double sin_degrees(double degrees) noexcept {
  double angle = degrees - 360 * floor_of(degrees / 360);  // [0, 360)
  if (angle > 270) {
    angle -= 360;
  } else if (angle > 90) {
    angle = 180 - angle;
  }
  const double x = angle * pi / 180;
  double term = x;
  double sum = x;
  for (double n = 2; n < 18; n += 2) {
    term *= -x * x / (n * (n + 1));
    sum += term;
  }
  return sum;
}

// A periodic term of the new moon: amplitude in days, the power of the
// eccentricity factor E, and the multiples of the Sun's mean anomaly M, the
// Moon's M' and its argument of latitude F in the argument.
struct moon_term {
  double amplitude;
  int e_power;
  int m;
  int m_moon;
  int f;
};

inline constexpr auto moon_terms = std::to_array<moon_term>({
    {-0.40720, 0, 0, 1, 0},   {0.17241, 1, 1, 0, 0},   {0.01608, 0, 0, 2, 0},
    {0.01039, 0, 0, 0, 2},    {0.00739, 1, -1, 1, 0},  {-0.00514, 1, 1, 1, 0},
    {0.00208, 2, 2, 0, 0},    {-0.00111, 0, 0, 1, -2}, {-0.00057, 0, 0, 1, 2},
    {0.00056, 1, 1, 2, 0},    {-0.00042, 0, 0, 3, 0},  {0.00042, 1, 1, 0, 2},
    {0.00038, 1, 1, 0, -2},   {-0.00024, 1, -1, 2, 0}, {-0.00007, 0, 2, 1, 0},
    {0.00004, 0, 0, 2, -2},   {0.00004, 0, 3, 0, 0},   {0.00003, 0, 1, 1, -2},
    {0.00003, 0, 0, 2, 2},    {-0.00003, 0, 1, 1, 2},  {0.00003, 0, -1, 1, 2},
    {-0.00002, 0, -1, 1, -2}, {-0.00002, 0, 1, 3, 0},  {0.00002, 0, 0, 4, 0},
});

// The instant of new moon number k, counted by Meeus from that of
// 6 January 2000, as a Julian day of universal time.
[[nodiscard]] constexpr double new_moon(std::int64_t k) noexcept {
  const auto n = static_cast<double>(k);
  const double t = n / 1236.85;  // Julian centuries from 2000
  const double t2 = t * t;
  double jde = 2451550.09766 + 29.530588861 * n + 0.00015437 * t2 - 0.000000150 * t2 * t +
               0.00000000073 * t2 * t2;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double m = 2.5534 + 29.10535670 * n - 0.0000014 * t2 - 0.00000011 * t2 * t;
  const double m_moon =
      201.5643 + 385.81693528 * n + 0.0107582 * t2 + 0.00001238 * t2 * t - 0.000000058 * t2 * t2;
  const double f =
      160.7108 + 390.67050284 * n - 0.0016118 * t2 - 0.00000227 * t2 * t + 0.000000011 * t2 * t2;
  const double omega = 124.7746 - 1.56375588 * n + 0.0020672 * t2 + 0.00000215 * t2 * t;
  for (const moon_term& term : moon_terms) {
    const double factor = term.e_power == 0 ? 1 : (term.e_power == 1 ? e : e * e);
    jde += term.amplitude * factor * sin_degrees(term.m * m + term.m_moon * m_moon + term.f * f);
  }
  jde -= 0.00017 * sin_degrees(omega);
  // Dynamical time runs ahead of universal time by ΔT.
  const double u = t + 1.8;  // (year - 1820) / 100
  return jde - (-20 + 32 * u * u) / 86400;
}

// Meeus's number of the new moon before 1/table_first_year: 1848-11-25.
inline constexpr std::int64_t table_first_lunation = -1869;

// The estimated first day of month index, as days since 1970-01-01: two
// days after the Tehran date of its new moon. Julian day 2440587.5 is
// 1970-01-01 at 0h UT; Tehran keeps UT+3:30.
[[nodiscard]] constexpr std::int64_t estimated_month_start(std::int64_t index) noexcept {
  const double tehran = new_moon(table_first_lunation + index) - 2440587.5 + 3.5 / 24;
  return static_cast<std::int64_t>(floor_of(tehran)) + 2;
}

// The first day of any month: the table's, else the estimate.
[[nodiscard]] constexpr std::int64_t month_start(std::int64_t index) noexcept {
  return index >= 0 && index < table_months ? table_month_start(index)
                                            : estimated_month_start(index);
}

// A month by its index, and its first day.
struct month_and_start {
  std::int64_t index;
  std::int64_t start;
};

// The month of a day: the mean month of 29.530589 days gives a guess at
// most a month off in the range, put right by the starts on either side.
[[nodiscard]] constexpr month_and_start month_of(std::int64_t count) noexcept {
  std::int64_t index = floor_div((count - table_first_day) * 1000000, 29530589);
  std::int64_t start = month_start(index);
  while (start > count) {
    --index;
    start = month_start(index);
  }
  for (std::int64_t next = month_start(index + 1); next <= count; next = month_start(index + 1)) {
    ++index;
    start = next;
  }
  return {index, start};
}

// The first day of the range and the day after it.
inline constexpr std::int64_t range_first_day = month_start(month_index(min_year, 1));
inline constexpr std::int64_t range_end_day =
    month_start(month_index(std::int64_t{max_year} + 1, 1));

// The last day of the table: the 29th of its last month, whose 30th the
// table cannot tell.
inline constexpr std::int64_t last_official_day = table_month_start(table_months - 1) + 28;

}  // namespace detail

// Days in a month of Iran's calendar, 29 or 30, by the record or the
// estimate; 0 for a month outside [1, 12] or a year outside the range.
[[nodiscard]] constexpr unsigned month_length(int year, unsigned month) noexcept {
  if (year < min_year || year > max_year || month < 1 || month > 12) {
    return 0;
  }
  const std::int64_t index = detail::month_index(year, month);
  return static_cast<unsigned>(detail::month_start(index + 1) - detail::month_start(index));
}

// True for a day whose lunar date is Iran's record, 1848-11-28 to
// 2026-04-18; false for one whose date is an estimate.
[[nodiscard]] constexpr bool is_official(std::chrono::sys_days day) noexcept {
  const std::int64_t count = detail::count_of(day);
  return count >= detail::table_first_day && count <= detail::last_official_day;
}

// The first day of a month by the estimate alone, wherever it lies: inside
// the record, what the rule would have said. A year or month out of its
// range is taken as the nearest in it.
[[nodiscard]] constexpr std::chrono::sys_days estimated_first_day(int year,
                                                                  unsigned month) noexcept {
  const int in_range = year < min_year ? min_year : (year > max_year ? max_year : year);
  const unsigned month_in_range = month < 1 ? 1 : (month > 12 ? 12 : month);
  return detail::day_of(
      detail::estimated_month_start(detail::month_index(in_range, month_in_range)));
}

// A date of the lunar calendar as Iran keeps it. Like
// std::chrono::year_month_day it holds any values; ok() tells a real day of
// the years min_year to max_year.
class year_month_day {
 public:
  constexpr year_month_day(int year, unsigned month, unsigned day) noexcept
      : year_{year}, month_{month}, day_{day} {}

  // The date of a day: before the range, a date of year min_year - 1, past
  // it one of max_year + 1, neither ok().
  // NOLINTNEXTLINE(google-explicit-constructor): implicit, as in <chrono>
  constexpr year_month_day(std::chrono::sys_days day) noexcept : year_month_day{from_days(day)} {}

  constexpr explicit year_month_day(std::chrono::local_days day) noexcept
      : year_month_day{std::chrono::sys_days{day.time_since_epoch()}} {}

  [[nodiscard]] constexpr int year() const noexcept { return year_; }
  [[nodiscard]] constexpr unsigned month() const noexcept { return month_; }
  [[nodiscard]] constexpr unsigned day() const noexcept { return day_; }

  [[nodiscard]] constexpr bool ok() const noexcept {
    return year_ >= min_year && year_ <= max_year && day_ >= 1 &&
           day_ <= month_length(year_, month_);
  }

  // The day of this date; as in <chrono> a day past its month's end counts
  // on. A year or month out of its range is taken as the nearest in it.
  // NOLINTNEXTLINE(google-explicit-constructor): implicit, as in <chrono>
  constexpr operator std::chrono::sys_days() const noexcept {
    const int year = year_ < min_year ? min_year : (year_ > max_year ? max_year : year_);
    const unsigned month = month_ < 1 ? 1 : (month_ > 12 ? 12 : month_);
    return detail::day_of(detail::month_start(detail::month_index(year, month)) + day_ - 1);
  }

  constexpr explicit operator std::chrono::local_days() const noexcept {
    return std::chrono::local_days{std::chrono::sys_days{*this}.time_since_epoch()};
  }

  friend constexpr bool operator==(const year_month_day&, const year_month_day&) noexcept = default;
  // clang-tidy 14 takes the 0 of a defaulted <=> for a null pointer.
  // NOLINTBEGIN(modernize-use-nullptr)
  friend constexpr auto operator<=>(const year_month_day&,
                                    const year_month_day&) noexcept = default;
  // NOLINTEND(modernize-use-nullptr)

 private:
  [[nodiscard]] static constexpr year_month_day from_days(std::chrono::sys_days day) noexcept {
    const std::int64_t count = detail::count_of(day);
    if (count < detail::range_first_day) {
      return {min_year - 1, 12, 29};
    }
    if (count >= detail::range_end_day) {
      return {max_year + 1, 1, 1};
    }
    const auto [index, start] = detail::month_of(count);
    const std::int64_t years = detail::floor_div(index, 12);
    return {static_cast<int>(detail::table_first_year + years),
            static_cast<unsigned>(index - years * 12) + 1,  // [1, 12]
            static_cast<unsigned>(count - start) + 1};      // [1, 30]
  }

  int year_;
  unsigned month_;
  unsigned day_;
};

namespace detail {

// The estimate meets the table: the months either side of it have 29 or
// 30 days, and the new moon numbered for the table's first month is the
// one that month follows.
[[nodiscard]] constexpr bool seams_hold() noexcept {
  const std::int64_t before = table_first_day - estimated_month_start(-1);
  const std::int64_t after =
      estimated_month_start(table_months) - table_month_start(table_months - 1);
  const std::int64_t first = estimated_month_start(0) - table_first_day;
  return before >= 29 && before <= 30 && after >= 29 && after <= 30 && first >= -1 && first <= 1;
}

}  // namespace detail

static_assert(detail::seams_hold());
// Every day of the Solar Hijri calendar has a date here.
static_assert(
    year_month_day{std::chrono::sys_days{shamsi::year_month_day{shamsi::min_year, 1, 1}}}.ok());
static_assert(
    year_month_day{std::chrono::sys_days{shamsi::year_month_day{shamsi::max_year, 12, 29}}}.ok());
static_assert(civil::year_month_day{
    std::chrono::sys_days{shamsi::year_month_day{shamsi::min_year, 1, 1}}}
                  .ok());
static_assert(civil::year_month_day{
    std::chrono::sys_days{shamsi::year_month_day{shamsi::max_year, 12, 29}}}
                  .ok());
// Ashura, 10 Muharram 1446, was Tuesday 16 July 2024, 1403/04/26 (1446/1
// began on 7 July 2024); 1 Shawwal 1446 was 31 March 2025, 1404/01/11.
static_assert(std::chrono::sys_days{year_month_day{1446, 1, 10}} ==
              std::chrono::sys_days{shamsi::year_month_day{1403, 4, 26}});
static_assert(std::chrono::weekday{std::chrono::sys_days{year_month_day{1446, 1, 10}}} ==
              std::chrono::Tuesday);
static_assert(year_month_day{std::chrono::sys_days{std::chrono::year{2024} / 7 / 16}} ==
              year_month_day{1446, 1, 10});
static_assert(year_month_day{std::chrono::sys_days{shamsi::year_month_day{1404, 1, 11}}} ==
              year_month_day{1446, 10, 1});
static_assert(std::chrono::sys_days{year_month_day{1446, 10, 1}} ==
              std::chrono::sys_days{std::chrono::year{2025} / 3 / 31});
// The tabular calendar's first day, and its leap years.
static_assert(civil::year_month_day{std::chrono::sys_days{std::chrono::year{622} / 7 / 19}} ==
              civil::year_month_day{1, 1, 1});
static_assert(civil::is_leap(2) && civil::is_leap(29) && !civil::is_leap(30) && civil::is_leap(32));

}  // namespace shamsi::hijri
