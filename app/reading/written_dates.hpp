// Dates as people write them in words: "Tuesday, 1 Dey 1405",
// "سه‌شنبه ۱ دی ۱۴۰۵", "December 22, 2026", "پس‌فردا +3". The reader gives
// the numbers as written; checking them as a date, and finding the day a
// word names, is the caller's.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "values/readings.hpp"

namespace shamsi {

// What a text was found to be.
enum class written_form {
  none,  // none of the forms below: the caller tries its own (1405/10/01)
  date,  // a date with a month name, or a refusal of one
  word   // a word for a day around today, or a refusal of one
};

// Why a text of one of the forms is refused. Each names what the writer can
// mend.
enum class written_refusal {
  none,
  unknown_month,         // a word where a month name is due, none of the known
                         // names or spellings: "1 Dye 1405"
  unknown_weekday,       // a word before D MONTH YEAR that names no weekday
  other_calendar_month,  // a Gregorian month without the Gregorian calendar
                         // asked for, or a Solar Hijri month with it
  missing_day,           // a month name with no day: "Dey 1405"
  missing_month,         // a weekday and a number, no month name: "Tuesday 1405/10/01"
  missing_year,          // "1 Dey", "December 22"
  missing_date,          // a weekday and nothing after it
  not_a_day_count,       // a sign after a word for a day, no number: "today+"
  extra_text             // more after a whole date or word: "1 Dey 1405 x"
};

struct written_date {
  written_form form = written_form::none;
  written_refusal why = written_refusal::none;
  // The calendar of the month name read: the one asked for, or the other
  // one for other_calendar_month.
  date_kind calendar = date_kind::solar_hijri;
  // The numbers as written, exact up to number_digits digits and
  // number_too_long beyond (leading zeros aside), 0 where none was read.
  // The year is not yet through the two-digit window: see year_as_meant.
  unsigned year = 0;
  unsigned month = 0;  // 1 to 12 when a month name was read
  unsigned day = 0;
  unsigned year_digits = 0;  // digits the year was written with, leading zeros counted
  std::optional<std::chrono::weekday> weekday;  // the weekday written in front, if any
  // For a word: the days from today it names with its count, "tomorrow -3"
  // is -2. Within +-(number_too_long + 2).
  std::int64_t days_from_today = 0;
};

// Reads a whole text, already without blanks, marks and a byte-order mark
// at its ends, as one of:
//   [WEEKDAY[,]] D MONTH[,] YEAR     1 Dey 1405, Tuesday, 22 December 2026
//   [WEEKDAY[,]] MONTH D[,] YEAR     December 22, 2026
//   WORD [+N | -N]                   today, فردا -2, پس فردا
// Blanks (space, tab, U+00A0, U+202F) and the marks U+200E, U+200F and
// U+061C stand between the parts in any number, the Persian comma U+060C
// for ','. Numbers are ASCII, Persian or Arabic-Indic digits, mixed or not.
// A name is read in any letter case, with the Arabic letters ي, ك and ة for
// the Persian ی, ک and ه, a U+200C anywhere in it, and a hamza above
// (U+0654) after it. MONTH is a month of the calendar asked for, in any
// language and spelling of the names table; a Persian month may be
// followed by ماه. WEEKDAY is English, full or abbreviated, or Persian.
// Pure: no output, no allocation.
[[nodiscard]] written_date read_written_date(std::string_view text, date_kind kind) noexcept;

// The Solar Hijri month a whole word names, 1 to 12, for a word that is
// one of the names table's months as it is written there but for its
// letter case: the month read_written_date reads from it, found without
// its search of spellings. 0 for any other word, which read_written_date
// may still read as a month.
[[nodiscard]] unsigned solar_month_named(std::string_view word) noexcept;

// The year a written year stands for. Two digits are read through a window,
// as people write a year of their century: Solar Hijri 00-49 is 1400-1449
// and 50-99 is 1350-1399; Gregorian 00-68 is 2000-2068 and 69-99 is
// 1969-1999, as POSIX reads %y; lunar Hijri 00-99 is 1400-1499. One digit, or three or more (005),
// is the year itself.
[[nodiscard]] constexpr unsigned year_as_meant(unsigned year, unsigned digits,
                                               date_kind kind) noexcept {
  if (digits != 2 || year > 99) {
    return year;
  }
  if (kind == date_kind::solar_hijri) {
    return year < 50 ? 1400 + year : 1300 + year;
  }
  if (kind == date_kind::lunar_hijri) {
    return 1400 + year;  // 1979 to 2077
  }
  return year < 69 ? 2000 + year : 1900 + year;
}

static_assert(year_as_meant(49, 2, date_kind::solar_hijri) == 1449);
static_assert(year_as_meant(50, 2, date_kind::solar_hijri) == 1350);
static_assert(year_as_meant(68, 2, date_kind::gregorian) == 2068);
static_assert(year_as_meant(69, 2, date_kind::gregorian) == 1969);
static_assert(year_as_meant(5, 3, date_kind::solar_hijri) == 5);

}  // namespace shamsi
