// Dates as people and scripts write them, and the answer line for a day.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include <shamsi/calendar.hpp>

namespace shamsi {

enum class date_kind { solar_hijri, gregorian };

// Why a text names no day the calendar serves.
enum class refusal {
  none,
  not_a_date,         // not YEAR/MONTH/DAY, YEAR-MONTH-DAY or a word for a day
  no_such_month,      // month 0 or beyond 12
  no_day_zero,        // day 0
  past_month_end,     // a day its month does not have
  unsupported_year,   // a Solar Hijri year outside 1 to 3177, or a Gregorian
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
  wrong_weekday          // a weekday written that is not the date's: day is the date's
};

// A Solar Hijri year from this one up looks like a Gregorian year: read
// without -g, it draws a note that it was read as Solar Hijri.
inline constexpr unsigned gregorian_looking_year = 1800;

// A number of more than number_digits digits, leading zeros aside, is read
// as number_too_long: too long for a reason to show, and beyond every limit.
// Nine digits are enough for any number a date may hold, and for a reason
// to quote what was typed, as "year 1234567".
inline constexpr unsigned number_digits = 9;
inline constexpr unsigned number_too_long = 4'294'967'295U;
static_assert(number_too_long > 999'999'999U);

struct date_reading {
  refusal why = refusal::none;
  std::chrono::sys_days day{};  // the day named, when why is none
  // The numbers as read, exact up to number_digits digits and
  // number_too_long beyond, for the reason's text.
  unsigned year = 0;
  unsigned month = 0;
  unsigned day_of_month = 0;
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
};

// Reads a whole text as the days it names. A DATE of the given kind is
// YEAR/MONTH/DAY or YEAR-MONTH-DAY, both separators the same, its numbers
// decimal in ASCII, Persian (U+06F0 to U+06F9) or Arabic-Indic (U+0660 to
// U+0669) digits, UTF-8 encoded; or the word "today" for the day that today() gives, "yesterday"
// and "tomorrow" for the days around it. A year of exactly two digits is
// read through the window of year_as_meant (written_dates.hpp); a date
// with a year-sized last number is refused as day_first, never windowed.
// A text of none of these forms is read as a date in words, as
// read_written_date takes them, for a DATE or for either end of a range;
// a weekday written in front must be the date's.
//
// Text copied from Persian pages is read as it comes: a byte-order mark
// (U+FEFF) may open the text, blanks (space, tab, the no-break spaces
// U+00A0 and U+202F) may stand around it, and the bidirectional marks
// U+200E, U+200F and U+061C anywhere in it. Beyond one DATE:
//   DATE+N, DATE-N  N days after or before DATE, N in the same digits; a
//                   Y-M-D date has two separators, so a third '-' is a sign
//   A..B            every day from A to B, each end a DATE, DATE+N or DATE-N
// A DATE must be a real date even when a count follows it, and every day
// named must be a supported one.
[[nodiscard]] days_reading read_days(std::string_view text, date_kind kind,
                                     today_source today) noexcept;

// The same where one day is due: a range is refused as range_not_allowed.
[[nodiscard]] days_reading read_one_day(std::string_view text, date_kind kind,
                                        today_source today) noexcept;

// Checks the numbers of a reading as a date of the kind, setting why and,
// for a real date, day.
[[nodiscard]] date_reading check_date(date_reading reading, date_kind kind) noexcept;

// Reads a whole text as a number of the same digits, as for a year, with
// the same marks and blanks allowed; gives false when it is none. Gives
// number_too_long for more than number_digits digits.
[[nodiscard]] bool read_number(std::string_view text, unsigned& value) noexcept;

// Today in the local time zone, as the C library reads TZ.
[[nodiscard]] std::chrono::sys_days local_today() noexcept;

}  // namespace shamsi
