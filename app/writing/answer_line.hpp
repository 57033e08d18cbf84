// The answer line for a day: "1405/10/01 Tuesday 2026-12-22\n".
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include <shamsi/calendar.hpp>

namespace shamsi {

// The longest answer line: "1405/10/01 Wednesday 2026-12-22\n".
inline constexpr std::size_t max_answer_size = 32;
// The room an answer is written into: its writer stores whole words, some
// bytes of which lie past the line's end.
inline constexpr std::size_t answer_room = 48;

// A day of the supported range in both calendars, and its weekday: all that
// its answer line tells.
struct dated_day {
  std::chrono::sys_days day;
  year_month_day solar;
  std::chrono::year_month_day gregorian;
  std::chrono::weekday weekday;
};

[[nodiscard]] constexpr dated_day date_of(std::chrono::sys_days day) noexcept {
  return {day, year_month_day{day}, std::chrono::year_month_day{day}, std::chrono::weekday{day}};
}

// Writes the answer line for a day of the supported range into out, which
// has room for answer_room bytes, and gives its length, at most
// max_answer_size. The line is the Solar Hijri date, its weekday in
// English and the Gregorian date in ISO 8601, one blank between them, and
// a line feed.
[[nodiscard]] std::size_t write_answer(std::chrono::sys_days day, char* out) noexcept;
// The same, for a day whose Solar Hijri date is known already.
[[nodiscard]] std::size_t write_answer(const year_month_day& solar, std::chrono::sys_days day,
                                       char* out) noexcept;
// The same answer line, for a day whose dates are known already.
[[nodiscard]] std::size_t write_answer(const dated_day& day, char* out) noexcept;
// The answer line after its Solar Hijri date: " Tuesday 2026-12-22\n".
// out has room for answer_room - 10 bytes.
[[nodiscard]] std::size_t write_answer_tail(std::chrono::sys_days day, char* out) noexcept;
[[nodiscard]] std::size_t write_answer_tail(const std::chrono::year_month_day& gregorian,
                                            std::chrono::weekday day_of_week, char* out) noexcept;

// The answer line of an instant: its local day's line with the local time
// and offset before the line feed, "1405/10/01 Tuesday 2026-12-22 14:00:00
// +03:30\n"; second_of_day is [0, 86'399] and offset, seconds east of UTC,
// any int32 (written whole, time/instant.hpp; -00:00 where unknown_offset);
// leap_second writes the :59 of second_of_day as :60.
// out has room for instant_answer_room bytes.
inline constexpr std::size_t instant_answer_room = answer_room + 16;
[[nodiscard]] std::size_t write_instant_answer(std::chrono::sys_days day,
                                               std::int32_t second_of_day, std::int32_t offset,
                                               char* out, bool unknown_offset = false,
                                               bool leap_second = false) noexcept;

}  // namespace shamsi
