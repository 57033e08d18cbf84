// Iran's official holidays, as functions of a day: which of the listed
// events fall on it, the days off between two days, and the lunar months
// a Solar Hijri month spans, for the answers, +FORMAT and the month views.
// Fridays are the weekly day off and no event of the list. Lunar events
// are dated by Iran's lunar calendar (<shamsi/hijri.hpp>): by its record
// where it has one, else by the estimate, so a lunar holiday past the
// record is an estimate too (hijri::is_official tells).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#include "language/languages.hpp"

namespace shamsi {

// The events of a day, bit i for event i of iran_holiday_data::events (in
// the list's order: the Solar ones first); 0 on a day of none. A day with
// any bit set is one holiday, named by all of its events.
using holiday_set = std::uint32_t;
static_assert(iran_holiday_data::events.size() <= 32);

// Iran's lunar calendar through one copy each of its conversions: the
// estimate's new moons are much code, which each call of the header's
// inline functions would copy again.
[[nodiscard]] hijri::year_month_day lunar_date(std::chrono::sys_days day) noexcept;
[[nodiscard]] std::chrono::sys_days lunar_day(int year, unsigned month, unsigned day) noexcept;
[[nodiscard]] unsigned lunar_month_length(int year, unsigned month) noexcept;

namespace detail {

// The events of each date of a calendar, index 32 (month - 1) + day:
// [0, 383]; day 0 holds the events of a month's last day.
struct holiday_index {
  std::array<holiday_set, std::size_t{12} * 32> solar{};
  std::array<holiday_set, std::size_t{12} * 32> lunar{};
};

inline constexpr holiday_index holidays_by_date = [] {
  holiday_index index;
  for (std::size_t i = 0; i < iran_holiday_data::events.size(); ++i) {
    const iran_holiday_data::event& e = iran_holiday_data::events[i];
    auto& table = e.lunar ? index.lunar : index.solar;
    table.at((std::size_t{e.month} - 1) * 32 + e.day) |= holiday_set{1} << i;
  }
  return index;
}();

}  // namespace detail

// The events of a day whose Solar Hijri and lunar dates are given.
[[nodiscard]] inline holiday_set holidays_on(const year_month_day& solar,
                                             const hijri::year_month_day& lunar) noexcept {
  const std::size_t lunar_month = lunar.month() - 1;  // [0, 11]
  holiday_set set = detail::holidays_by_date.solar[(solar.month() - 1) * 32 + solar.day()] |
                    detail::holidays_by_date.lunar[lunar_month * 32 + lunar.day()];
  const holiday_set last = detail::holidays_by_date.lunar[lunar_month * 32];
  // The month's last day: the 30th, or a 29th with no 30th after it.
  if (last != 0 && lunar.day() >= 29 &&
      (lunar.day() == 30 || lunar_month_length(lunar.year(), lunar.month()) == 29)) {
    set |= last;
  }
  return set;
}

// The events of a day the calendar serves.
[[nodiscard]] inline holiday_set holidays_on(std::chrono::sys_days day) noexcept {
  return holidays_on(year_month_day{day}, lunar_date(day));
}

// The names of a day's events, joined by "; ", in a language; empty for
// none.
[[nodiscard]] std::string holiday_names(holiday_set set, language lang);

// The holidays from first up to, not including, end, each once, in date
// order, Fridays among them; first <= end, both days the calendar serves
// or end the day after the last. Worked out from each event's date in
// each year the span touches, not day by day.
[[nodiscard]] std::vector<std::chrono::sys_days> holiday_days(std::chrono::sys_days first,
                                                              std::chrono::sys_days end);

// The working days from a up to, not including, b: neither Fridays nor
// holidays; negative, of the days from b up to a, when b is earlier.
[[nodiscard]] std::int64_t working_days(std::chrono::sys_days a, std::chrono::sys_days b);

// The lunar dates of a Solar Hijri month's first and last days, which
// tell the lunar months it spans (two, or now and then three).
struct lunar_span {
  hijri::year_month_day first;
  hijri::year_month_day last;
};
[[nodiscard]] inline lunar_span lunar_months_of_solar(int year, unsigned month) noexcept {
  const std::chrono::sys_days first{year_month_day{year, month, 1}};
  return {lunar_date(first), lunar_date(first + std::chrono::days{month_length(year, month) - 1})};
}

}  // namespace shamsi
