// The dialogue's view of the calendar: one year, served month and day at a
// time, with the texts the dialogue writes. The year's facts come from the
// general calendar; what is kept here is the dialogue's own reckoning of
// entries that are no real date.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <shamsi/calendar.hpp>

namespace shamsi {

// The year the dialogue answers for when it is given none: 1402, from
// Tuesday 21 March 2023 to Tuesday 19 March 2024.
inline constexpr int dialogue_year = 1402;

inline constexpr std::string_view second_half_notice =
    "In the second half of the year,Months have 30 days!\n\n";
inline constexpr std::string_view esfand_29_notice = "esfand have 29 days!\n\n";
inline constexpr std::string_view esfand_30_notice = "esfand have 30 days!\n\n";

// The notices for a day that its month does not have, in the order they
// are written: day 31 after the sixth month, then a day past Esfand's end.
// An absent notice is an empty text. The entry is reckoned all the same.
[[nodiscard]] constexpr std::array<std::string_view, 2> calendar_notices(
    std::int32_t m, std::int32_t d, int year = dialogue_year) noexcept {
  const auto esfand = static_cast<std::int32_t>(month_length(year, 12));  // 29 or 30
  return {m > 6 && d == 31 ? second_half_notice : std::string_view{},
          m == 12 && d > esfand ? (esfand == 30 ? esfand_30_notice : esfand_29_notice)
                                : std::string_view{}};
}

// Ordinal day within the year, day 1 of month 1 being 1. Takes 0 <= m <= 12
// and 0 <= d <= 31; gives [0, 367]. The day is not held to its month's
// length: it reckons on into the next month (7/31 is 8/1), and day 0 is the
// last day of the month before. Month 0 is reckoned like month 1; a month
// beyond 12 is taken as 12. No year is needed: months 1 to 11 have the
// same length in every year.
[[nodiscard]] constexpr std::int32_t day_number(std::int32_t m, std::int32_t d) noexcept {
  const auto month = static_cast<unsigned>(m < 1 ? 1 : (m > 12 ? 12 : m));
  // The days before the month, [0, 336], as the calendar counts them.
  const std::chrono::sys_days year_start = year_month_day{dialogue_year, 1, 1};
  const std::chrono::sys_days month_start = year_month_day{dialogue_year, month, 1};
  return static_cast<std::int32_t>((month_start - year_start).count()) + d;
}

// The weekday line of day n of the year, or nothing for a day outside it.
// Indexed by std::chrono::weekday's C encoding, 0 for Sunday.
[[nodiscard]] constexpr std::optional<std::string_view> weekday_line(
    std::int32_t n, int year = dialogue_year) noexcept {
  constexpr std::array<std::string_view, 7> lines{
      "It's Sunday\n\n",   "It's Monday\n\n", "It's Tuesday\n\n",  "It's Wednesday\n\n",
      "It's Thursday\n\n", "It's Friday\n\n", "It's Saturday\n\n",
  };
  if (n < 1 || n > static_cast<std::int32_t>(year_length(year))) {
    return std::nullopt;
  }
  const std::chrono::sys_days first = year_month_day{year, 1, 1};
  const std::chrono::weekday weekday{first + std::chrono::days{n - 1}};
  return lines[weekday.c_encoding()];  // [0, 6]
}

static_assert(day_number(12, 29) == 365);
static_assert(weekday_line(1) == "It's Tuesday\n\n");  // 1/1/1402 is a Tuesday
static_assert(weekday_line(day_number(9, 12)) == "It's Sunday\n\n");
static_assert(!weekday_line(0) && !weekday_line(366) && weekday_line(366, 1403));

}  // namespace shamsi
