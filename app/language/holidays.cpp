/*
 * Finds the days of the listed events in a span, counts the working days between two days and
 * joins the names of a day's events. holiday_days gathers Solar and then lunar events into one
 * vector, and sorts it and drops repeats last. working_days builds on that result and takes
 * Fridays off by arithmetic, so its cost grows with the years spanned, not the days.
 */
#include "language/holidays.hpp"

#include <algorithm>
#include <bit>

namespace shamsi {
namespace {

namespace chrono = std::chrono;

constexpr std::string_view separator = "; ";

// Fridays from a Friday, 1970-01-02, up to a day: floor((d - 1 + 6) / 7)
// of them lie in [1970-01-02, d) for d from 1970-01-02 on, and the same
// count, negative, before it.
[[nodiscard]] constexpr std::int64_t fridays_before(chrono::sys_days day) noexcept {
  // Flooring matters before 1970: for 1969-12-26 this is -7, and floor(-1 / 7) is -1, where
  // truncation would give 0 and lose that Friday.
  const std::int64_t from_friday = std::int64_t{day.time_since_epoch().count()} - 1;
  return hijri::detail::floor_div(from_friday + 6, 7);
}
static_assert(fridays_before(chrono::sys_days{chrono::year{1970} / 1 / 3}) -
                  fridays_before(chrono::sys_days{chrono::year{1970} / 1 / 2}) ==
              1);
static_assert(fridays_before(chrono::sys_days{chrono::year{2024} / 4 / 5}) -
                  fridays_before(chrono::sys_days{chrono::year{2024} / 3 / 29}) ==
              1);

// Adds the Solar events of the years first to last that fall in [from, end).
void add_solar(std::vector<chrono::sys_days>& days, chrono::sys_days from, chrono::sys_days end) {
  const int first = year_month_day{from}.year();
  // The span must not be empty. end itself is outside it and may be a day the calendar does not
  // serve, so the day before is converted.
  const int last = year_month_day{end - chrono::days{1}}.year();
  for (int year = first; year <= last; ++year) {
    for (const iran_holiday_data::event& e : iran_holiday_data::events) {
      if (e.lunar) {
        continue;
      }
      const chrono::sys_days day{year_month_day{year, e.month, e.day}};
      if (day >= from && day < end) {
        days.push_back(day);
      }
    }
  }
}

// Adds the lunar events of the lunar years the span touches, each month's
// first day worked out once.
void add_lunar(std::vector<chrono::sys_days>& days, chrono::sys_days from, chrono::sys_days end) {
  const int first = lunar_date(from).year();
  const int last = lunar_date(end - chrono::days{1}).year();
  for (int year = first; year <= last; ++year) {
    std::array<chrono::sys_days, 13> starts{};  // of months 1 to 12 and the next year's first
    std::array<bool, 13> known{};
    // Months with no event are never worked out; month 13 is there so that month 12 has an end.
    const auto start = [&](unsigned month) {  // [1, 13]
      if (!known.at(month - 1)) {
        starts.at(month - 1) = month == 13 ? lunar_day(year + 1, 1, 1) : lunar_day(year, month, 1);
        known.at(month - 1) = true;
      }
      return starts.at(month - 1);
    };
    for (const iran_holiday_data::event& e : iran_holiday_data::events) {
      if (!e.lunar) {
        continue;
      }
      // Day 0 is the day before the next month's first, so a month of 29 or 30 days needs no
      // length lookup: month 2, day 0 is start(3) less one day.
      const chrono::sys_days day = e.day == 0 ? start(e.month + 1U) - chrono::days{1}
                                              : start(e.month) + chrono::days{e.day - 1};
      if (day >= from && day < end) {
        days.push_back(day);
      }
    }
  }
}

}  // namespace

// noinline holds for the callers in this file as well.
[[gnu::noinline]] hijri::year_month_day lunar_date(chrono::sys_days day) noexcept {
  return hijri::year_month_day{day};
}

[[gnu::noinline]] chrono::sys_days lunar_day(int year, unsigned month, unsigned day) noexcept {
  return hijri::year_month_day{year, month, day};
}

[[gnu::noinline]] unsigned lunar_month_length(int year, unsigned month) noexcept {
  return hijri::month_length(year, month);
}

std::string holiday_names(holiday_set set, language lang) {
  std::string names;
  while (set != 0) {
    const auto i = static_cast<std::size_t>(std::countr_zero(set));
    // Clears the lowest set bit: 0b101 gives event 0, then 0b100 gives event 2.
    set &= set - 1;
    if (!names.empty()) {
      names += separator;
    }
    names += holiday_name_of(i, lang);
  }
  return names;
}

std::vector<chrono::sys_days> holiday_days(chrono::sys_days first, chrono::sys_days end) {
  std::vector<chrono::sys_days> days;
  if (first >= end) {
    return days;
  }
  add_solar(days, first, end);
  add_lunar(days, first, end);
  // unique drops only neighbours, so the sort must come first. Repeats do occur: two events share
  // lunar 3/17, and a Solar event can meet a lunar one.
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

std::int64_t working_days(chrono::sys_days a, chrono::sys_days b) {
  const bool back = b < a;
  const chrono::sys_days from = back ? b : a;
  const chrono::sys_days end = back ? a : b;
  std::int64_t count = (end - from).count() - (fridays_before(end) - fridays_before(from));
  for (const chrono::sys_days day : holiday_days(from, end)) {
    // Fridays are already off the count. Seven days with one holiday on a Tuesday and one on the
    // Friday give 7 - 1 - 1 = 5.
    if (chrono::weekday{day} != chrono::Friday) {
      --count;
    }
  }
  return back ? -count : count;
}

}  // namespace shamsi
