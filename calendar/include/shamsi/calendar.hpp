// The Solar Hijri (Iranian) calendar for the years 1 to 3177, in the idiom
// of C++20 <chrono>: a year_month_day value type that converts to and from
// std::chrono::sys_days, through which the Gregorian date and the weekday
// come. Header-only, constexpr and noexcept; it holds no text.
//
// A year starts on the day of the March equinox if that falls before noon
// in Tehran, else on the next day. The break-year rule below (K. Borkowski,
// "The Persian calendar for 3000 years", 1996) reproduces that for every
// supported year; the official leap-year table of 1206 to 1498 agrees.
#pragma once

#include <array>
#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace shamsi {

inline constexpr int min_year = 1;
inline constexpr int max_year = 3177;

namespace detail {

// Years in which the 33-year leap cycle restarts; the rule holds from the
// first break to the year before the last.
inline constexpr std::array<int, 20> breaks{-61,  9,    38,   199,  426,  686,  756,
                                            818,  1111, 1181, 1210, 1635, 2060, 2097,
                                            2192, 2262, 2324, 2394, 2456, 3178};

// The break-year rule for a year in [-61, 3177]: with b the break at or
// before the year and b' the next one, a year n = y - b into its run is a
// leap year when n mod 33 is a multiple of 4 below 32. The last five years
// of a run are counted as the first years of the cycle that b' starts.
[[nodiscard]] constexpr bool leap_by_rule(int year) noexcept {
  std::size_t i = 1;
  while (i + 1 < breaks.size() && breaks[i] <= year) {
    ++i;
  }
  const int jump = breaks[i] - breaks[i - 1];
  int n = year - breaks[i - 1];
  if (jump - n < 6) {
    n = n - jump + 33 * ((jump + 4) / 33);
  }
  const int in_cycle = n % 33;  // [0, 32]: n >= 0 for every year here
  return in_cycle % 4 == 0 && in_cycle != 32;
}

// 1 Farvardin 1402 was Tuesday 21 March 2023; every other year's first day
// follows from the year lengths.
inline constexpr int anchor_year = 1402;
inline constexpr auto anchor_day =
    std::chrono::sys_days{std::chrono::year{2023} / std::chrono::March / 21};

// The first day of each year as days since 1970-01-01, indexed by
// year - min_year for the years min_year to max_year + 1, the last entry
// being the day after the supported range.
inline constexpr auto year_starts = [] {
  std::array<std::int32_t, max_year - min_year + 2> starts{};
  constexpr std::size_t anchor = anchor_year - min_year;
  starts[anchor] = static_cast<std::int32_t>(anchor_day.time_since_epoch().count());
  for (std::size_t i = anchor; i + 1 < starts.size(); ++i) {
    starts[i + 1] = starts[i] + (leap_by_rule(static_cast<int>(i) + min_year) ? 366 : 365);
  }
  for (std::size_t i = anchor; i > 0; --i) {
    starts[i - 1] = starts[i] - (leap_by_rule(static_cast<int>(i) - 1 + min_year) ? 366 : 365);
  }
  return starts;
}();

// Days before each month: six months of 31 days, then 30-day months, so
// 186 = 6 x 31 days lie before month 7. Takes month in [1, 12]; gives
// [0, 336].
[[nodiscard]] constexpr unsigned days_before(unsigned month) noexcept {
  return month <= 7 ? 31 * (month - 1) : 186 + 30 * (month - 7);
}

// An estimate of the year index of a day, offset days after 1 Farvardin 1:
// 33 years hold 33 x 365 + 8 = 12053 days. It is never off by more than
// one year (checked below), so one step each way corrects it.
[[nodiscard]] constexpr std::int64_t year_index_estimate(std::int64_t offset) noexcept {
  return offset * 33 / 12053;
}

[[nodiscard]] constexpr bool year_estimate_within_one() noexcept {
  const std::int64_t first = year_starts.front();
  for (std::size_t i = 0; i + 1 < year_starts.size(); ++i) {
    const auto index = static_cast<std::int64_t>(i);
    for (const std::int64_t day :
         {std::int64_t{year_starts[i]}, year_starts[i + 1] - std::int64_t{1}}) {
      const std::int64_t estimate = year_index_estimate(day - first);
      if (estimate < index - 1 || estimate > index + 1) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace detail

// True for a leap year of the supported range, whose Esfand has 30 days;
// false for every other year, supported or not.
[[nodiscard]] constexpr bool is_leap(int year) noexcept {
  if (year < min_year || year > max_year) {
    return false;
  }
  const auto i = static_cast<std::size_t>(year - min_year);
  return detail::year_starts[i + 1] - detail::year_starts[i] == 366;
}

// Days in a year: 365, or 366 in a leap year.
[[nodiscard]] constexpr unsigned year_length(int year) noexcept {
  return is_leap(year) ? 366 : 365;
}

// Days in a month: 31 in months 1 to 6, 30 in months 7 to 11, and 29 in
// Esfand (month 12), 30 in a leap year; 0 for a month outside [1, 12].
[[nodiscard]] constexpr unsigned month_length(int year, unsigned month) noexcept {
  if (month < 1 || month > 12) {
    return 0;
  }
  if (month <= 6) {
    return 31;
  }
  return month < 12 || is_leap(year) ? 30 : 29;
}

// A Solar Hijri date: year, month (1 is Farvardin, 12 Esfand) and day.
// Like std::chrono::year_month_day it holds any values; ok() tells whether
// they name a real day of a supported year.
class year_month_day {
 public:
  constexpr year_month_day(int year, unsigned month, unsigned day) noexcept
      : year_{year}, month_{month}, day_{day} {}

  // The date of a day. A day outside the supported range gives a date
  // that is not ok(): year min_year - 1 before it, max_year + 1 after it.
  // NOLINTNEXTLINE(google-explicit-constructor): implicit, as in <chrono>
  constexpr year_month_day(std::chrono::sys_days day) noexcept : year_month_day{from_days(day)} {}

  // The date of a local day: as in <chrono>, local_days counts the same
  // days as sys_days, so both give the same date.
  constexpr explicit year_month_day(std::chrono::local_days day) noexcept
      : year_month_day{std::chrono::sys_days{day.time_since_epoch()}} {}

  [[nodiscard]] constexpr int year() const noexcept { return year_; }
  [[nodiscard]] constexpr unsigned month() const noexcept { return month_; }
  [[nodiscard]] constexpr unsigned day() const noexcept { return day_; }

  // A real day of a supported year.
  [[nodiscard]] constexpr bool ok() const noexcept {
    return year_ >= min_year && year_ <= max_year && day_ >= 1 &&
           day_ <= month_length(year_, month_);
  }

  // The day of this date. As <chrono> does, a day past its month's end
  // counts on from day 1 of the month, and day 0 is the day before it. A
  // year or month outside its range is taken as the nearest one in it, so
  // the result is defined, though meaningless, for every date.
  // NOLINTNEXTLINE(google-explicit-constructor): implicit, as in <chrono>
  constexpr operator std::chrono::sys_days() const noexcept {
    const int year = year_ < min_year ? min_year : (year_ > max_year ? max_year : year_);
    const unsigned month = month_ < 1 ? 1 : (month_ > 12 ? 12 : month_);
    const std::int64_t days =
        std::int64_t{detail::year_starts[static_cast<std::size_t>(year - min_year)]} +
        detail::days_before(month) + day_ - 1;
    return std::chrono::sys_days{std::chrono::days{days}};
  }

  // The local day of this date, the same count of days as its sys_days.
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
    const std::int64_t count = day.time_since_epoch().count();
    if (count < detail::year_starts.front()) {
      return {min_year - 1, 12, 29};
    }
    if (count >= detail::year_starts.back()) {
      return {max_year + 1, 1, 1};
    }
    std::int64_t index = detail::year_index_estimate(count - detail::year_starts.front());
    if (index >= static_cast<std::int64_t>(detail::year_starts.size()) - 1 ||
        detail::year_starts[static_cast<std::size_t>(index)] > count) {
      --index;
    } else if (detail::year_starts[static_cast<std::size_t>(index) + 1] <= count) {
      ++index;
    }
    // [0, 365]: 365 is 30 Esfand of a leap year.
    const auto day_of_year =
        static_cast<unsigned>(count - detail::year_starts[static_cast<std::size_t>(index)]);
    const unsigned month = day_of_year < 186 ? day_of_year / 31 + 1 : (day_of_year - 186) / 30 + 7;
    return {static_cast<int>(index) + min_year, month,
            day_of_year - detail::days_before(month) + 1};
  }

  int year_;
  unsigned month_;
  unsigned day_;
};

// The days served, both in: 1 Farvardin of min_year to the last day of
// max_year, 29 Esfand 3177 (3177 is no leap year). In the Gregorian
// calendar they are 622-03-22 and 3799-03-19.
inline constexpr std::chrono::sys_days first_day{std::chrono::days{detail::year_starts.front()}};
inline constexpr std::chrono::sys_days last_day{std::chrono::days{detail::year_starts.back() - 1}};

static_assert(detail::year_estimate_within_one());
static_assert(year_month_day{first_day} == year_month_day{min_year, 1, 1});
static_assert(year_month_day{last_day} == year_month_day{max_year, 12, 29});
static_assert(first_day == std::chrono::sys_days{std::chrono::year{622} / 3 / 22});
static_assert(last_day == std::chrono::sys_days{std::chrono::year{3799} / 3 / 19});
static_assert(detail::leap_by_rule(1403) && !detail::leap_by_rule(1404));
static_assert(std::chrono::sys_days{year_month_day{1402, 1, 1}} == detail::anchor_day);
static_assert(std::chrono::weekday{std::chrono::sys_days{year_month_day{1402, 9, 12}}} ==
              std::chrono::Sunday);
static_assert(year_month_day{std::chrono::sys_days{year_month_day{1403, 12, 30}}} ==
              year_month_day{1403, 12, 30});
// 1 Farvardin 1404 is 21 March 2025, as a local day too, and a local day
// is the same count of days as the sys_days of the date.
static_assert(std::chrono::local_days{year_month_day{1404, 1, 1}} ==
              std::chrono::local_days{std::chrono::year{2025} / 3 / 21});
static_assert(year_month_day{std::chrono::local_days{std::chrono::year{2025} / 3 / 21}} ==
              year_month_day{1404, 1, 1});
static_assert(std::chrono::local_days{year_month_day{1405, 10, 1}}.time_since_epoch() ==
              std::chrono::sys_days{year_month_day{1405, 10, 1}}.time_since_epoch());

}  // namespace shamsi
