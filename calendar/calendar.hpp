// The one Solar Hijri year this tool knows: twelve months of 31, 30 and
// 29 days, 365 days in all, starting on a Tuesday. Everything here is
// pure and constexpr, so the calendar's key facts are checked by the
// compiler below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace shamsi {

inline constexpr std::int32_t months_in_year = 12;
inline constexpr std::int32_t days_in_year = 365;  // no leap day

// Days in each month, indexed by month - 1 (months 1 to 12): six months
// of 31 days, five of 30, and Esfand with 29.
inline constexpr std::array<std::int32_t, months_in_year> month_length{
    31, 31, 31, 31, 31, 31,  // months 1 to 6
    30, 30, 30, 30, 30,      // months 7 to 11
    29,                      // month 12, Esfand
};

// Days before each month, indexed by month - 1 (months 1 to 12).
// 186 = 6 x 31 ends the first half; 336 = 186 + 5 x 30 starts Esfand.
inline constexpr std::array<std::int32_t, months_in_year> days_before{
    0,   31,  62,  93,  124, 155,  // (m - 1) x 31
    186, 216, 246, 276, 306,       // 186 + (m - 7) x 30
    336,                           // 186 + 5 x 30
};

inline constexpr std::string_view second_half_notice =
    "In the second half of the year,Months have 30 days!\n\n";
inline constexpr std::string_view esfand_notice = "esfand have 29 days!\n\n";

// The notices for a day that its month does not have, in the order they
// are written: day 31 after the sixth month, then day 30 or 31 of Esfand.
// An absent notice is an empty text. The entry is reckoned all the same.
[[nodiscard]] constexpr std::array<std::string_view, 2> calendar_notices(std::int32_t m,
                                                                         std::int32_t d) noexcept {
  return {m > 6 && d == 31 ? second_half_notice : std::string_view{},
          m == 12 && d > 29 ? esfand_notice : std::string_view{}};
}

// Ordinal day within the year, day 1 of month 1 being 1. Takes 0 <= m <= 12
// and 0 <= d <= 31; gives [0, 367]. The day is not held to its month's
// length: it reckons on into the next month (7/31 is 8/1), and day 0 is the
// last day of the month before. Month 0 is reckoned like month 1; a month
// beyond 12 is taken as 12, so the table index can never leave its range.
[[nodiscard]] constexpr std::int32_t day_number(std::int32_t m, std::int32_t d) noexcept {
  const std::int32_t month = m < 1 ? 1 : (m > months_in_year ? months_in_year : m);
  return days_before[static_cast<std::size_t>(month - 1)] + d;
}

// The weekday line of day n, or nothing for a day outside [1, 365].
// Indexed by n mod 7: day 1 is a Tuesday, so remainder 0 is a Monday.
[[nodiscard]] constexpr std::optional<std::string_view> weekday_line(std::int32_t n) noexcept {
  constexpr std::array<std::string_view, 7> lines{
      "It's Monday\n\n",     // 0: days 7, 14, ... 364
      "It's Tuesday\n\n",    // 1: day 1, the first of the year
      "It's Wednesday\n\n",  // 2
      "It's Thursday\n\n",   // 3
      "It's Friday\n\n",     // 4
      "It's Saturday\n\n",   // 5
      "It's Sunday\n\n",     // 6
  };
  if (n < 1 || n > days_in_year) {
    return std::nullopt;
  }
  return lines[static_cast<std::size_t>(n % 7)];  // n >= 1: [0, 6]
}

namespace detail {
[[nodiscard]] constexpr bool days_before_is_running_sum() noexcept {
  std::int32_t sum = 0;
  for (std::size_t i = 0; i < month_length.size(); ++i) {
    if (days_before[i] != sum) {
      return false;
    }
    sum += month_length[i];
  }
  return sum == days_in_year;
}
}  // namespace detail

static_assert(detail::days_before_is_running_sum());
static_assert(day_number(12, month_length[11]) == days_in_year);
static_assert(weekday_line(1) == "It's Tuesday\n\n");  // 1/1 is a Tuesday
static_assert(weekday_line(day_number(9, 12)) == "It's Sunday\n\n");
static_assert(!weekday_line(0) && !weekday_line(days_in_year + 1));

}  // namespace shamsi
