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
  not_a_date,       // not YEAR/MONTH/DAY, YEAR-MONTH-DAY or today
  no_such_month,    // month 0 or beyond 12
  no_day_zero,      // day 0
  past_month_end,   // a day its month does not have
  unsupported_year  // a Solar Hijri year outside 1 to 3177, or a Gregorian
                    // date outside the days of those years
};

struct date_reading {
  refusal why = refusal::none;
  std::chrono::sys_days day{};  // the day named, when why is none
  // The numbers as read, saturated at 999999, for the reason's text.
  unsigned year = 0;
  unsigned month = 0;
  unsigned day_of_month = 0;
};

// Gives today's date; asked only for the word "today".
using today_source = std::chrono::sys_days (*)() noexcept;

// Reads a whole text as a date of the given kind. Numbers are decimal, in
// ASCII, Persian (U+06F0 to U+06F9) or Arabic-Indic (U+0660 to U+0669)
// digits, UTF-8 encoded; both separators are '/' or both '-'. The word
// "today" stands for the day that today() gives.
[[nodiscard]] date_reading read_date(std::string_view text, date_kind kind,
                                     today_source today) noexcept;

// Checks the numbers of a reading as a date of the kind, setting why and,
// for a real date, day.
[[nodiscard]] date_reading check_date(date_reading reading, date_kind kind) noexcept;

// Reads a whole text as a number of the same digits, as for a year;
// gives false when it is none. Saturates at 999999.
[[nodiscard]] bool read_number(std::string_view text, unsigned& value) noexcept;

// What a person can act on, for a refused reading: "no such date: Esfand
// 1404 has 29 days".
[[nodiscard]] std::string explain(const date_reading& reading, date_kind kind);

// The longest answer line: "1405/10/01 Wednesday 2026-12-22\n".
inline constexpr std::size_t max_answer_size = 32;
// The room an answer is written into: its writer stores whole words, some
// bytes of which lie past the line's end.
inline constexpr std::size_t answer_room = 48;

// Writes the answer line for a day of the supported range into out, which
// has room for answer_room bytes, and gives its length, at most
// max_answer_size. The line is the Solar Hijri date, its weekday in
// English and the Gregorian date in ISO 8601, one blank between them, and
// a line feed.
[[nodiscard]] std::size_t write_answer(std::chrono::sys_days day, char* out) noexcept;
// The same, for a day whose Solar Hijri date is known already.
[[nodiscard]] std::size_t write_answer(const year_month_day& solar, std::chrono::sys_days day,
                                       char* out) noexcept;
// The answer line after its Solar Hijri date: " Tuesday 2026-12-22\n".
// out has room for answer_room - 10 bytes.
[[nodiscard]] std::size_t write_answer_tail(std::chrono::sys_days day, char* out) noexcept;

// Today in the local time zone, as the C library reads TZ.
[[nodiscard]] std::chrono::sys_days local_today() noexcept;

}  // namespace shamsi
