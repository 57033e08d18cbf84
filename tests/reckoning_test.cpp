#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "reckoning.hpp"
#include "texts.hpp"

namespace {

using shamsi::calendar_notices;
using shamsi::day_number;
using shamsi::weekday_line;

using texts::esfand;
using texts::esfand_30;
using texts::second_half;

std::string notices_of(std::int32_t m, std::int32_t d) {
  std::string all;
  for (const std::string_view text : calendar_notices(m, d)) {
    all += text;
  }
  return all;
}

std::string line_of(std::int32_t n) {
  const auto line = weekday_line(n);
  return line ? std::string{*line} : std::string{"(none)"};
}

// Walks the year a day at a time from 1/1, a Tuesday, with the month lengths
// of the calendar (six months of 31 days, five of 30, Esfand of 29): an
// oracle that shares no arithmetic with the reckoning it checks.
TEST(CalendarYear, EveryRealDateHasItsOrdinalAndWeekday) {
  constexpr std::array<int, 12> lengths{31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};
  constexpr std::array<std::string_view, 7> from_tuesday{
      "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Monday"};
  std::int32_t ordinal = 0;
  for (std::int32_t m = 1; m <= 12; ++m) {
    for (std::int32_t d = 1; d <= lengths[static_cast<std::size_t>(m - 1)]; ++d) {
      SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(d));
      const auto weekday = from_tuesday[static_cast<std::size_t>(ordinal % 7)];
      ++ordinal;
      EXPECT_EQ(day_number(m, d), ordinal);
      EXPECT_EQ(line_of(ordinal), "It's " + std::string{weekday} + "\n\n");
      EXPECT_EQ(notices_of(m, d), "");
    }
  }
  EXPECT_EQ(ordinal, 365);
}

struct reckoning {
  std::int32_t m;
  std::int32_t d;
  std::int32_t n;
  std::string notices;
  std::string_view line;  // "(none)" when the day is outside the year
};

// Worked dates at the edges of the year and its halves, and the entries
// that pass the dialogue's range check without being real dates.
const auto cases = std::to_array<reckoning>({
    {1, 1, 1, "", "It's Tuesday\n\n"},
    {1, 31, 31, "", "It's Thursday\n\n"},
    {2, 1, 32, "", "It's Friday\n\n"},
    {6, 31, 186, "", "It's Friday\n\n"},  // 31 days: no notice
    {7, 1, 187, "", "It's Saturday\n\n"},
    {9, 12, 258, "", "It's Sunday\n\n"},
    {7, 30, 216, "", "It's Sunday\n\n"},
    {12, 29, 365, "", "It's Tuesday\n\n"},
    // Days past the end of a month reckon on into the next one.
    {7, 31, 217, second_half, "It's Monday\n\n"},    // as 8/1
    {11, 31, 337, second_half, "It's Tuesday\n\n"},  // as 12/1
    {12, 30, 366, esfand, "(none)"},
    {12, 31, 367, second_half + esfand, "(none)"},
    // Day 0 is the last day of the month before; month 0 is month 1.
    {2, 0, 31, "", "It's Thursday\n\n"},
    {8, 0, 216, "", "It's Sunday\n\n"},   // as 7/30
    {12, 0, 336, "", "It's Monday\n\n"},  // as 11/30
    {1, 0, 0, "", "(none)"},
    {0, 0, 0, "", "(none)"},
    {0, 5, 5, "", "It's Saturday\n\n"},
});

TEST(CalendarYear, EdgesAndDatesTheYearDoesNotHave) {
  for (const reckoning& c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.d));
    EXPECT_EQ(notices_of(c.m, c.d), c.notices);
    EXPECT_EQ(day_number(c.m, c.d), c.n);
    EXPECT_EQ(line_of(c.n), c.line);
  }
}

struct other_year {
  int year;
  std::int32_t m;
  std::int32_t d;
  std::string notices;
  std::string_view line;
};

// Other years through the same reckoning: 1403 is a leap year, so 12/30 is
// real and only 12/31 lies past Esfand, which then has 30 days.
TEST(CalendarYear, OtherYearsHaveTheirOwnWeekdaysAndEsfand) {
  const auto years = std::to_array<other_year>({
      {1403, 1, 1, "", "It's Wednesday\n\n"},  // 20 March 2024
      {1403, 12, 29, "", "It's Wednesday\n\n"},
      {1403, 12, 30, "", "It's Thursday\n\n"},  // 20 March 2025
      {1403, 12, 31, second_half + esfand_30, "(none)"},
      {1404, 1, 1, "", "It's Friday\n\n"},  // 21 March 2025
      {1404, 12, 29, "", "It's Friday\n\n"},
      {1404, 12, 30, esfand, "(none)"},
      {1405, 10, 1, "", "It's Tuesday\n\n"},    // 22 December 2026
      {1, 1, 1, "", "It's Friday\n\n"},         // 22 March 622
      {3177, 12, 29, "", "It's Tuesday\n\n"},   // 19 March 3799
      {1354, 12, 30, "", "It's Saturday\n\n"},  // 20 March 1976
      {1354, 12, 31, second_half + esfand_30, "(none)"},
  });
  for (const other_year& c : years) {
    SCOPED_TRACE(std::to_string(c.year) + ": " + std::to_string(c.m) + "/" + std::to_string(c.d));
    std::string notices;
    for (const std::string_view text : calendar_notices(c.m, c.d, c.year)) {
      notices += text;
    }
    EXPECT_EQ(notices, c.notices);
    const auto line = weekday_line(day_number(c.m, c.d), c.year);
    EXPECT_EQ(line ? std::string{*line} : std::string{"(none)"}, c.line);
  }
}

TEST(CalendarYear, NoWeekdayOutsideTheYear) {
  for (const std::int32_t n : {-2147483647 - 1, -7, -1, 0, 366, 367, 372, 2147483647}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(weekday_line(n).has_value());
  }
}

}  // namespace
