// What the readers make of a text and the messages word: the day, days,
// instant or view operand it names, or why it names none, with the numbers
// as read for the reason's text. Below both the readers that make these
// values and the messages that word them.
#pragma once

#include <chrono>

#include <shamsi/calendar.hpp>

#include "text/digits.hpp"  // number_too_long, as a reading holds it
#include "time/zone.hpp"

namespace shamsi {

// lunar_hijri: Iran's lunar Hijri calendar (<shamsi/hijri.hpp>), by -H or
// a lunar month's name.
enum class date_kind { solar_hijri, gregorian, lunar_hijri };

// Why a text names no day the calendar serves.
enum class refusal {
  none,
  not_a_date,         // not YEAR/MONTH/DAY, YEAR-MONTH-DAY or a word for a day
  no_such_month,      // month 0 or beyond 12
  no_day_zero,        // day 0
  past_month_end,     // a day its month does not have
  unsupported_year,   // a Solar Hijri year outside min_year to max_year, or a Gregorian
                      // date outside the days of those years
  outside_days,       // a count of days that leads outside the supported days
  not_a_day_count,    // a sign not followed by a whole number: 1405/10/01+
  not_a_range,        // ".." without a day on each side
  range_not_allowed,  // a range where one day is due
  // A date in numbers written day first, 10/01/1405: one or two digits
  // before the first separator and three or more after the last.
  day_first,
  // Dates in words (see written_dates.hpp), each what the writer can mend:
  unknown_month,         // a word where a month name is due, "1 Dye 1405"
  unknown_weekday,       // a word before D MONTH YEAR that names no weekday
  other_calendar_month,  // a Gregorian month without -g, or a Solar Hijri one with it
  missing_day,           // "Dey 1405"
  missing_month,         // "Tuesday 1405/10/01"
  missing_year,          // "1 Dey"
  missing_date,          // a weekday and nothing after it
  extra_text,            // more after a whole date in words: "1 Dey 1405 x"
  wrong_weekday,         // a weekday written that is not the date's: day is the date's
  // Relative dates (see relative.hpp):
  relative_without_unit,  // a count and no unit: "1405/10/01 +2"
  relative_without_what,  // next, last or this and nothing it counts: "next"
  relative_extra_text,    // a word no item of a phrase takes: "3 fortnights later"
  weekday_beside_date,    // a weekday after a DATE: "1405/10/01 friday"
  // An answer line's Gregorian date that is not its Solar Hijri date's:
  // day is the Solar Hijri date's.
  wrong_gregorian_date
};

// A Solar Hijri year of 1800 to 2199 looks like a Gregorian year: read
// without -g, it draws a note that it was read as Solar Hijri. Years past
// them, as the last served year, look like no Gregorian year of today's.
inline constexpr unsigned gregorian_looking_year = 1800;
inline constexpr unsigned gregorian_looking_years = 400;  // 1800 to 2199
[[nodiscard]] constexpr bool looks_gregorian(unsigned year) noexcept {
  return year - gregorian_looking_year < gregorian_looking_years;
}
static_assert(looks_gregorian(1800) && looks_gregorian(2199) && !looks_gregorian(1799) &&
              !looks_gregorian(2200));

// The year of a T timestamp, always Gregorian, that looks like a Solar
// Hijri year, 1200 to 1599: it draws a note that it was read as Gregorian.
[[nodiscard]] constexpr bool looks_solar_hijri(int year) noexcept {
  return year >= 1200 && year <= 1599;
}

struct date_reading {
  refusal why = refusal::none;
  std::chrono::sys_days day{};  // the day named, when why is none
  // The numbers as read, exact up to number_digits digits and
  // number_too_long beyond, for the reason's text.
  unsigned year = 0;
  unsigned month = 0;
  unsigned day_of_month = 0;
  bool lunar = false;  // the numbers are of a lunar Hijri date
};

// Gives today's date; asked only for the words today, yesterday and tomorrow.
using today_source = std::chrono::sys_days (*)() noexcept;

// The days a text names: one day, or a range of days from first to last.
struct days_reading {
  refusal why = refusal::none;
  std::chrono::sys_days first{};  // the day named, or the range's first end
  std::chrono::sys_days last{};   // == first for one day; before it for a range counting down
  bool range = false;             // written A..B, even when A and B are one day
  date_reading date{};            // the date a refusal is about, with its numbers as read
  // A Solar Hijri year of gregorian_looking_year or more that was read,
  // for its note; 0 for none.
  unsigned gregorian_looking = 0;
  // A lunar Hijri date was read whose day lies outside Iran's record, an
  // estimate (hijri::is_official): for its note.
  bool estimated = false;
};

// Why a text names no instant or time of day.
enum class time_refusal {
  none,
  not_a_time,                // not one of the forms read
  no_epoch_digits,           // "@" or "@-" with no digits, or "@N." with none after the point
  epoch_too_large,           // @N beyond the instants served (more than 18 digits)
  hour_too_large,            // an hour of 24 or more
  minute_too_large,          // a minute of 60 or more
  second_too_large,          // a second of 60 or more; :60 is refused, as GNU date does
  too_many_fraction_digits,  // more than 9 digits after the seconds' point
  offset_too_large,          // an offset beyond ±24:00, or its minutes 60 or more
  malformed_offset,          // a sign after the time not followed by HH, HH:MM or HHMM alone
  not_a_gregorian_day        // the date of a timestamp is not a real Gregorian date
};

// Why a text names neither an instant nor days.
enum class moment_refusal {
  none,
  days,             // as days.why says
  time,             // as time_why says
  instant_for_day,  // an instant where a day is due: now+3, now..1405/1/1
  outside_days,     // an instant whose local day is outside the days served
  day_skipped       // a time asked of a day the zone's clocks skipped whole (days.first)
};

struct moment_reading {
  moment_refusal why = moment_refusal::none;
  bool is_instant = false;  // when why is none: an instant, else days
  days_reading days{};      // the days, or why == days: the refusal
  time_refusal time_why = time_refusal::none;
  moment at{};  // the instant and its local time, when is_instant
  // A T timestamp's year that looks Solar Hijri, for its note; 0 for none.
  int solar_looking = 0;
};

// What an operand of --month names: a month, or a whole year.
struct view_operand {
  days_reading reading;  // why it was refused, and the numbers read
  int year = 0;          // [min_year, max_year] when shown
  unsigned month = 0;    // [1, 12], or 0 for the whole year
};

}  // namespace shamsi
