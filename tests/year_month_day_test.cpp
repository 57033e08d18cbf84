#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <shamsi/calendar.hpp>

namespace {

namespace chrono = std::chrono;
using shamsi::year_month_day;

std::string text_of(const year_month_day& date) {
  return std::to_string(date.year()) + "/" + std::to_string(date.month()) + "/" +
         std::to_string(date.day());
}

// The leap years of the University of Tehran's calendar centre's table for
// 1206 to 1498, as published.
TEST(Calendar, LeapYearsAsTheOfficialTable) {
  const std::set<int> official{
      1210, 1214, 1218, 1222, 1226, 1230, 1234, 1238, 1243, 1247, 1251, 1255, 1259, 1263, 1267,
      1271, 1276, 1280, 1284, 1288, 1292, 1296, 1300, 1304, 1309, 1313, 1317, 1321, 1325, 1329,
      1333, 1337, 1342, 1346, 1350, 1354, 1358, 1362, 1366, 1370, 1375, 1379, 1383, 1387, 1391,
      1395, 1399, 1403, 1408, 1412, 1416, 1420, 1424, 1428, 1432, 1436, 1441, 1445, 1449, 1453,
      1457, 1461, 1465, 1469, 1474, 1478, 1482, 1486, 1490, 1494, 1498};
  for (int year = 1206; year <= 1498; ++year) {
    SCOPED_TRACE(year);
    const bool leap = official.contains(year);
    EXPECT_EQ(shamsi::is_leap(year), leap);
    EXPECT_EQ(shamsi::month_length(year, 12), leap ? 30U : 29U);
    EXPECT_EQ(shamsi::year_length(year), leap ? 366U : 365U);
  }
}

TEST(Calendar, NoLeapYearOutsideTheRange) {
  for (const int year : {-2147483647 - 1, -61, 0, 3178, 2147483647}) {
    SCOPED_TRACE(year);
    EXPECT_FALSE(shamsi::is_leap(year));
  }
}

struct known_day {
  year_month_day date;
  chrono::year_month_day gregorian;
  chrono::weekday weekday;
};

// Days documented independently: the first and last of the range, the
// first day of the calendar as law, Nowruz around the 1403 leap year that
// 2820-year-cycle software misses, and today's date when this was written.
TEST(Calendar, KnownDays) {
  using namespace std::chrono_literals;
  const auto cases = std::to_array<known_day>({
      {{1, 1, 1}, 622y / chrono::March / 22, chrono::Friday},
      {{1178, 1, 1}, 1799y / chrono::March / 21, chrono::Thursday},
      {{1304, 1, 1}, 1925y / chrono::March / 21, chrono::Saturday},
      {{1354, 12, 30}, 1976y / chrono::March / 20, chrono::Saturday},
      {{1402, 1, 1}, 2023y / chrono::March / 21, chrono::Tuesday},
      {{1402, 9, 12}, 2023y / chrono::December / 3, chrono::Sunday},
      {{1403, 12, 30}, 2025y / chrono::March / 20, chrono::Thursday},
      {{1404, 1, 1}, 2025y / chrono::March / 21, chrono::Friday},
      {{1404, 12, 29}, 2026y / chrono::March / 20, chrono::Friday},
      {{1405, 1, 1}, 2026y / chrono::March / 21, chrono::Saturday},
      {{1405, 10, 1}, 2026y / chrono::December / 22, chrono::Tuesday},
      {{1502, 12, 29}, 2124y / chrono::March / 19, chrono::Sunday},
      {{3177, 12, 29}, 3799y / chrono::March / 19, chrono::Tuesday},
  });
  for (const known_day& c : cases) {
    SCOPED_TRACE(text_of(c.date));
    EXPECT_TRUE(c.date.ok());
    const chrono::sys_days day = c.date;
    EXPECT_EQ(chrono::year_month_day{day}, c.gregorian);
    EXPECT_EQ(chrono::weekday{day}, c.weekday);
    EXPECT_EQ(year_month_day{chrono::sys_days{c.gregorian}}, c.date);
    // A local day is the same count of days, both ways.
    EXPECT_EQ(chrono::local_days{c.date}, chrono::local_days{c.gregorian});
    EXPECT_EQ(year_month_day{chrono::local_days{c.gregorian}}, c.date);
  }
}

// Nowruz (1 Farvardin) and whether the year is leap, by the break-year rule,
// for the years around every break from 1635 on and a spread of others:
// no day after 1502 is in the table above, and an off-by-one break year
// turns decades of answers.
TEST(Calendar, NowruzAfter1502) {
  using namespace std::chrono_literals;
  struct nowruz {
    int year;
    chrono::year_month_day gregorian;
    bool leap;
  };
  constexpr bool L = true;
  constexpr bool c = false;
  const auto cases = std::to_array<nowruz>({
      {1503, 2124y / 3 / 21, c}, {1600, 2221y / 3 / 21, c}, {1630, 2251y / 3 / 21, L},
      {1634, 2255y / 3 / 21, c}, {1635, 2256y / 3 / 20, L}, {1636, 2257y / 3 / 21, c},
      {1639, 2260y / 3 / 20, L}, {1700, 2321y / 3 / 21, c}, {1800, 2421y / 3 / 20, L},
      {2000, 2621y / 3 / 21, c}, {2055, 2676y / 3 / 20, L}, {2059, 2680y / 3 / 20, c},
      {2060, 2681y / 3 / 20, L}, {2061, 2682y / 3 / 21, c}, {2064, 2685y / 3 / 20, L},
      {2092, 2713y / 3 / 21, L}, {2096, 2717y / 3 / 21, c}, {2097, 2718y / 3 / 21, L},
      {2098, 2719y / 3 / 22, c}, {2101, 2722y / 3 / 21, L}, {2187, 2808y / 3 / 20, L},
      {2191, 2812y / 3 / 20, c}, {2192, 2813y / 3 / 20, L}, {2193, 2814y / 3 / 21, c},
      {2196, 2817y / 3 / 20, L}, {2257, 2878y / 3 / 20, L}, {2261, 2882y / 3 / 20, c},
      {2262, 2883y / 3 / 20, L}, {2263, 2884y / 3 / 20, c}, {2266, 2887y / 3 / 20, L},
      {2319, 2940y / 3 / 20, L}, {2323, 2944y / 3 / 20, c}, {2324, 2945y / 3 / 20, L},
      {2325, 2946y / 3 / 21, c}, {2328, 2949y / 3 / 20, L}, {2389, 3010y / 3 / 21, L},
      {2393, 3014y / 3 / 21, c}, {2394, 3015y / 3 / 21, L}, {2395, 3016y / 3 / 21, c},
      {2398, 3019y / 3 / 21, L}, {2451, 3072y / 3 / 20, L}, {2455, 3076y / 3 / 20, c},
      {2456, 3077y / 3 / 20, L}, {2457, 3078y / 3 / 21, c}, {2460, 3081y / 3 / 20, L},
      {2500, 3121y / 3 / 21, c}, {2800, 3421y / 3 / 21, c}, {3000, 3621y / 3 / 20, L},
      {3100, 3721y / 3 / 21, c}, {3176, 3797y / 3 / 20, c}, {3177, 3798y / 3 / 20, c},
  });
  for (const nowruz& n : cases) {
    SCOPED_TRACE(n.year);
    const year_month_day first{n.year, 1, 1};
    const chrono::sys_days day = first;
    EXPECT_EQ(chrono::year_month_day{day}, n.gregorian);
    // The weekday as <chrono> reckons it from the Gregorian date alone.
    EXPECT_EQ(chrono::weekday{day}, chrono::weekday{chrono::sys_days{n.gregorian}});
    EXPECT_EQ(shamsi::is_leap(n.year), n.leap);
    EXPECT_EQ(year_month_day{chrono::sys_days{n.gregorian}}, first);
  }
}

TEST(Calendar, DatesThatAreNotOk) {
  const auto cases = std::to_array<year_month_day>({
      {1404, 12, 30},  // 1404 is a common year
      {1402, 7, 31},   // the second half's months have 30 days
      {1402, 1, 32},
      {0, 12, 29},   // before the range
      {3178, 1, 1},  // after it
      {-2147483647 - 1, 1, 1},
      {1402, 0, 1},
      {1402, 13, 1},
      {1402, 1, 0},
      {1402, 4294967295U, 4294967295U},
  });
  for (const year_month_day& date : cases) {
    SCOPED_TRACE(text_of(date));
    EXPECT_FALSE(date.ok());
  }
}

// As <chrono> does, a day past its month's end counts on from day 1 of the
// month, and day 0 is the day before it.
TEST(Calendar, DaysPastTheMonthCountOn) {
  struct same_day {
    year_month_day given;
    year_month_day real;
  };
  const auto cases = std::to_array<same_day>({
      {{1402, 7, 31}, {1402, 8, 1}},
      {{1404, 12, 30}, {1405, 1, 1}},
      {{1403, 12, 31}, {1404, 1, 1}},
      {{1402, 2, 0}, {1402, 1, 31}},
      {{1405, 1, 0}, {1404, 12, 29}},
      {{1402, 1, 366}, {1403, 1, 1}},  // 1402 has 365 days
  });
  for (const same_day& c : cases) {
    SCOPED_TRACE(text_of(c.given));
    EXPECT_EQ(year_month_day{chrono::sys_days{c.given}}, c.real);
  }
}

// A year or month outside its range converts as the nearest one in it:
// month 0 as Farvardin, 13 as Esfand, year 0 as year 1 and 3178 as 3177.
TEST(Calendar, YearsAndMonthsOutsideTheirRangeConvertAsTheNearest) {
  using namespace std::chrono_literals;
  struct clamped_day {
    year_month_day given;
    chrono::year_month_day gregorian;
  };
  const auto cases = std::to_array<clamped_day>({
      {{1402, 0, 1}, 2023y / chrono::March / 21},      // 1402/1/1
      {{1402, 13, 1}, 2024y / chrono::February / 20},  // 1402/12/1
      {{0, 1, 1}, 622y / chrono::March / 22},          // 1/1/1
      {{3178, 1, 1}, 3798y / chrono::March / 20},      // 3177/1/1
  });
  for (const clamped_day& c : cases) {
    SCOPED_TRACE(text_of(c.given));
    EXPECT_EQ(chrono::year_month_day{chrono::sys_days{c.given}}, c.gregorian);
  }
}

TEST(Calendar, DaysOutsideTheRangeAreNotOk) {
  const chrono::sys_days first = year_month_day{1, 1, 1};
  const chrono::sys_days last = year_month_day{3177, 12, 29};
  for (const chrono::sys_days day :
       {first - chrono::days{1}, last + chrono::days{1},
        chrono::sys_days{chrono::days{-2147483647}}, chrono::sys_days{chrono::days{2147483647}}}) {
    SCOPED_TRACE(day.time_since_epoch().count());
    EXPECT_FALSE(year_month_day{day}.ok());
  }
}

// Outside the range a day gives the date the calendar promises, year 0's
// last day before 1/1/1 (622-03-22) and 1/1 of year 3178 after 3177/12/29
// (3799-03-19), so that no caller mistakes it for a real but wrong date:
// the day right after the range is not 30 Esfand 3177, a date that only
// fails ok() because 3177 is a common year.
TEST(Calendar, DaysOutsideTheRangeGiveTheYearBeyondIt) {
  using namespace std::chrono_literals;
  struct outside {
    chrono::sys_days day;
    year_month_day date;
  };
  const auto cases = std::to_array<outside>({
      {chrono::sys_days{622y / chrono::March / 21}, {0, 12, 29}},
      {chrono::sys_days{chrono::days{-2147483647}}, {0, 12, 29}},
      {chrono::sys_days{3799y / chrono::March / 20}, {3178, 1, 1}},
      {chrono::sys_days{3799y / chrono::March / 21}, {3178, 1, 1}},
      {chrono::sys_days{chrono::days{2147483647}}, {3178, 1, 1}},
  });
  for (const outside& c : cases) {
    SCOPED_TRACE(c.day.time_since_epoch().count());
    EXPECT_EQ(year_month_day{c.day}, c.date);
  }
}

TEST(Calendar, DatesOrderAsDays) {
  EXPECT_LT((year_month_day{1403, 12, 30}), (year_month_day{1404, 1, 1}));
  EXPECT_LT((year_month_day{1402, 6, 31}), (year_month_day{1402, 7, 1}));
  EXPECT_NE((year_month_day{1402, 7, 31}), (year_month_day{1402, 8, 1}));
}

// Every day of the range, one after another: each date is real, is the day
// after the one before, and comes back from its sys_days unchanged.
TEST(Calendar, WalkOfEveryDay) {
  year_month_day date{1, 1, 1};
  chrono::sys_days expected = date;
  long days = 0;
  for (;;) {
    ASSERT_TRUE(date.ok()) << text_of(date);
    const chrono::sys_days day = date;
    ASSERT_EQ(day, expected) << text_of(date);
    ASSERT_EQ(year_month_day{day}, date) << text_of(date);
    ++days;
    if (date == year_month_day{3177, 12, 29}) {
      break;
    }
    expected += chrono::days{1};
    if (date.day() < shamsi::month_length(date.year(), date.month())) {
      date = {date.year(), date.month(), date.day() + 1};
    } else if (date.month() < 12) {
      date = {date.year(), date.month() + 1, 1};
    } else {
      date = {date.year() + 1, 1, 1};
    }
  }
  // 622-03-22 to 3799-03-19, both included.
  EXPECT_EQ(days, (chrono::sys_days{chrono::year{3799} / 3 / 19} -
                   chrono::sys_days{chrono::year{622} / 3 / 22})
                          .count() +
                      1);
}

static_assert(year_month_day{1402, 9, 12}.ok());
static_assert(!year_month_day{1404, 12, 30}.ok());
// As in <chrono>, a local day converts only when asked to.
static_assert(!std::is_convertible_v<chrono::local_days, year_month_day>);
static_assert(!std::is_convertible_v<year_month_day, chrono::local_days>);

}  // namespace
