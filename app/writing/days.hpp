// The answers for the days a text names: one line a day, whether it names
// one day or a range of them.
#pragma once

#include <chrono>

#include <shamsi/calendar.hpp>

#include "output/io.hpp"
#include "time/zone.hpp"
#include "values/readings.hpp"
#include "writing/answer_line.hpp"
#include "writing/format.hpp"

namespace shamsi {

// The day after a day of the supported range, and the day before it, with
// their dates stepped from its own rather than worked out anew. Stepping
// past either end of the range gives a Solar Hijri date that is not ok():
// max_year + 1/1/1 after the last day, 0/12/29 before 1/1/1.
[[nodiscard]] constexpr dated_day next_day(const dated_day& d) noexcept {
  namespace chrono = std::chrono;
  const year_month_day& s = d.solar;
  const chrono::year_month_day& g = d.gregorian;
  // Every month, in either calendar, has at least 29 days.
  const auto solar_day = s.day();
  const year_month_day solar = solar_day < 29 || solar_day < month_length(s.year(), s.month())
                                   ? year_month_day{s.year(), s.month(), solar_day + 1}
                               : s.month() < 12 ? year_month_day{s.year(), s.month() + 1, 1}
                                                : year_month_day{s.year() + 1, 1, 1};
  const chrono::year_month_day gregorian =
      g.day() < chrono::day{28} || g.day() < (g.year() / g.month() / chrono::last).day()
          ? chrono::year_month_day{g.year(), g.month(), g.day() + chrono::days{1}}
      : g.month() < chrono::December
          ? chrono::year_month_day{g.year(), g.month() + chrono::months{1}, chrono::day{1}}
          : chrono::year_month_day{g.year() + chrono::years{1}, chrono::January, chrono::day{1}};
  return {d.day + chrono::days{1}, solar, gregorian, d.weekday + chrono::days{1}};
}

[[nodiscard]] constexpr dated_day previous_day(const dated_day& d) noexcept {
  namespace chrono = std::chrono;
  const year_month_day& s = d.solar;
  const chrono::year_month_day& g = d.gregorian;
  // Esfand before the year 1 is taken to have 29 days, as in a common year.
  const year_month_day solar =
      s.day() > 1 ? year_month_day{s.year(), s.month(), s.day() - 1}
      : s.month() > 1
          ? year_month_day{s.year(), s.month() - 1, month_length(s.year(), s.month() - 1)}
          : year_month_day{s.year() - 1, 12,
                           s.year() - 1 < min_year ? 29 : month_length(s.year() - 1, 12)};
  const chrono::year_month_day gregorian =
      g.day() > chrono::day{1}
          ? chrono::year_month_day{g.year(), g.month(), g.day() - chrono::days{1}}
      : g.month() > chrono::January
          ? chrono::year_month_day{g.year() / (g.month() - chrono::months{1}) / chrono::last}
          : chrono::year_month_day{(g.year() - chrono::years{1}) / chrono::December / chrono::last};
  return {d.day - chrono::days{1}, solar, gregorian, d.weekday - chrono::days{1}};
}

// Month and year ends in both calendars, the leap Esfand of 1403 and the
// common one of 1404, and a Gregorian 29 February, against date_of.
[[nodiscard]] constexpr bool steps_agree(std::chrono::sys_days day) noexcept {
  const dated_day d = date_of(day);
  const dated_day after = date_of(day + std::chrono::days{1});
  const auto same = [](const dated_day& a, const dated_day& b) {
    return a.day == b.day && a.solar == b.solar && a.gregorian == b.gregorian &&
           a.weekday == b.weekday;
  };
  return same(next_day(d), after) && same(previous_day(after), d);
}
static_assert(steps_agree(year_month_day{1405, 6, 31}));
static_assert(steps_agree(year_month_day{1403, 12, 29}));
static_assert(steps_agree(year_month_day{1403, 12, 30}));
static_assert(steps_agree(year_month_day{1404, 12, 29}));
static_assert(steps_agree(year_month_day{1402, 10, 10}));  // 2023-12-31
static_assert(steps_agree(year_month_day{1402, 12, 9}));   // 2024-02-28
static_assert(steps_agree(year_month_day{1402, 12, 10}));  // 2024-02-29

// Answers every day from first to last, both included, counting down when
// last is before first. Holds nothing but the day at hand, so a range of
// any length runs in the memory of one day, and reads no date per day: the
// dates step along with the day. Stops once a write has failed.
void answer_days(output_buffer& out, answer_style style, std::chrono::sys_days first,
                 std::chrono::sys_days last) noexcept;

// Answers the days of a reading that names days.
inline void answer_days(output_buffer& out, answer_style style,
                        const days_reading& reading) noexcept {
  answer_days(out, style, reading.first, reading.last);
}

// Answers an instant: the answer line with its local time and offset, or
// the FORMAT for its local day and time.
void answer_moment(output_buffer& out, answer_style style, const moment& at) noexcept;

}  // namespace shamsi
