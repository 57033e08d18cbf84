// Dates as people and scripts write them, and the answer line for a day.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include <shamsi/calendar.hpp>

#include "values/readings.hpp"

namespace shamsi {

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
// for a real date, day: check_date for any kind, check_other_date for the
// lunar Hijri and Gregorian ones.
[[nodiscard]] date_reading check_other_date(date_reading reading, date_kind kind) noexcept;
// A Solar Hijri date's numbers, checked inline: the line loop's refusals
// take this way.
[[nodiscard]] constexpr date_reading check_solar_hijri(date_reading r) noexcept {
  if (r.year < unsigned{min_year} || r.year > unsigned{max_year}) {
    r.why = refusal::unsupported_year;
  } else if (r.month < 1 || r.month > 12) {
    r.why = refusal::no_such_month;
  } else if (r.day_of_month == 0) {
    r.why = refusal::no_day_zero;
  } else if (r.day_of_month > month_length(static_cast<int>(r.year), r.month)) {
    r.why = refusal::past_month_end;
  } else {
    r.day = year_month_day{static_cast<int>(r.year), r.month, r.day_of_month};
  }
  return r;
}
[[nodiscard]] inline date_reading check_date(date_reading reading, date_kind kind) noexcept {
  return kind == date_kind::solar_hijri ? check_solar_hijri(reading)
                                        : check_other_date(reading, kind);
}

// Reads a whole text as a number of the same digits, as for a year, with
// the same marks and blanks allowed; gives false when it is none. Gives
// number_too_long for more than number_digits digits.
[[nodiscard]] bool read_number(std::string_view text, unsigned& value) noexcept;

// Today in the local time zone, as the C library reads TZ.
[[nodiscard]] std::chrono::sys_days local_today() noexcept;

}  // namespace shamsi
