// The lunar Hijri calendars: Iran's against its record of month starts, read
// here from the data file itself, and the tabular one against ICU's
// islamic-civil calendar.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#endif

namespace {

namespace chrono = std::chrono;
namespace hijri = shamsi::hijri;

// A line of the record: a lunar month and the Gregorian date it began.
struct month_start {
  int year;
  unsigned month;
  chrono::sys_days first;
};

// The record as the file gives it, "[*]YEAR/MONTH YYYY-MM-DD # sources".
std::vector<month_start> read_record() {
  std::ifstream file{SHAMSI_WEEKDAY_LUNAR_MONTHS};
  std::vector<month_start> months;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in{line.starts_with('*') ? line.substr(1) : line};
    int year = 0;
    unsigned month = 0;
    int g_year = 0;
    unsigned g_month = 0;
    unsigned g_day = 0;
    char slash = 0;
    char dash = 0;
    char dash2 = 0;
    in >> year >> slash >> month >> g_year >> dash >> g_month >> dash2 >> g_day;
    const chrono::year_month_day first{chrono::year{g_year}, chrono::month{g_month},
                                       chrono::day{g_day}};
    EXPECT_TRUE(in && slash == '/' && dash == '-' && dash2 == '-' && first.ok()) << line;
    months.push_back({year, month, chrono::sys_days{first}});
  }
  return months;
}

const std::vector<month_start>& record() {
  static const std::vector<month_start> months = read_record();
  return months;
}

TEST(Hijri, TheRecordIsReadWhole) {
  ASSERT_EQ(record().size(), 2194U);  // 1265/1 to 1447/10: 182 x 12 + 10 months
  EXPECT_EQ(record().front().first, chrono::sys_days{chrono::year{1848} / 11 / 28});
  EXPECT_EQ(record().back().first, chrono::sys_days{chrono::year{2026} / 3 / 21});
}

// Every month of the record begins on its day, both ways, and is as long
// as the distance to the next month's first day.
TEST(Hijri, EveryMonthStartOfTheRecord) {
  const auto& months = record();
  for (std::size_t i = 0; i < months.size(); ++i) {
    const month_start& start = months[i];
    SCOPED_TRACE(std::to_string(start.year) + "/" + std::to_string(start.month));
    const hijri::year_month_day first{start.year, start.month, 1};
    EXPECT_TRUE(first.ok());
    EXPECT_EQ(chrono::sys_days{first}, start.first);
    EXPECT_EQ(hijri::year_month_day{start.first}, first);
    EXPECT_TRUE(hijri::is_official(start.first));
    if (i + 1 < months.size()) {
      const auto length = static_cast<unsigned>((months[i + 1].first - start.first).count());
      EXPECT_TRUE(length == 29 || length == 30) << length;
      EXPECT_EQ(hijri::month_length(start.year, start.month), length);
      const hijri::year_month_day last{months[i + 1].first - chrono::days{1}};
      EXPECT_EQ(last, (hijri::year_month_day{start.year, start.month, length}));
      EXPECT_TRUE(last.ok());
      EXPECT_FALSE((hijri::year_month_day{start.year, start.month, length + 1}.ok()));
    }
  }
}

// The record ends on the 29th of its last month: the 30th, if there is
// one, is not known. Before its first day and after that 29th the dates
// are estimates, and the months there still have 29 or 30 days.
TEST(Hijri, OfficialToTheRecordsEdges) {
  const chrono::sys_days first = record().front().first;
  const chrono::sys_days last = record().back().first + chrono::days{28};
  EXPECT_TRUE(hijri::is_official(first));
  EXPECT_FALSE(hijri::is_official(first - chrono::days{1}));
  EXPECT_TRUE(hijri::is_official(last));
  EXPECT_FALSE(hijri::is_official(last + chrono::days{1}));
  EXPECT_EQ(hijri::year_month_day{last}, (hijri::year_month_day{1447, 10, 29}));

  const hijri::year_month_day before{first - chrono::days{1}};
  EXPECT_EQ(before.year(), 1264);
  EXPECT_EQ(before.month(), 12U);
  EXPECT_TRUE(before.ok());
  EXPECT_EQ(before.day(), hijri::month_length(1264, 12));
  const hijri::year_month_day after{last + chrono::days{1}};
  EXPECT_TRUE(after == (hijri::year_month_day{1447, 10, 30}) ||
              after == (hijri::year_month_day{1447, 11, 1}));
  for (const auto& [year, month] : std::to_array<std::pair<int, unsigned>>(
           {{1264, 11}, {1264, 12}, {1447, 10}, {1447, 11}, {1447, 12}, {1448, 1}})) {
    SCOPED_TRACE(std::to_string(year) + "/" + std::to_string(month));
    const unsigned length = hijri::month_length(year, month);
    EXPECT_TRUE(length == 29 || length == 30) << length;
  }
}

// The figures the header and the README give for the estimate: over
// 1411/1 to 1447/10 it finds 372 of the 442 first days, over the whole
// record 1806 of 2194, and misses the others by a day; the tabular
// calendar finds 276 of the 442.
TEST(Hijri, TheEstimateAgainstTheRecord) {
  int months = 0;
  int right = 0;
  int right_since_1411 = 0;
  int civil_right_since_1411 = 0;
  for (const month_start& start : record()) {
    SCOPED_TRACE(std::to_string(start.year) + "/" + std::to_string(start.month));
    const auto off = (hijri::estimated_first_day(start.year, start.month) - start.first).count();
    EXPECT_LE(off < 0 ? -off : off, 1);
    const bool since_1411 = start.year >= 1411;
    const chrono::sys_days civil = hijri::civil::year_month_day{start.year, start.month, 1};
    ++months;
    right += off == 0 ? 1 : 0;
    right_since_1411 += since_1411 && off == 0 ? 1 : 0;
    civil_right_since_1411 += since_1411 && civil == start.first ? 1 : 0;
  }
  EXPECT_EQ(months, 2194);
  EXPECT_EQ(right, 1806);
  EXPECT_EQ(right_since_1411, 372);
  EXPECT_EQ(civil_right_since_1411, 276);
}

// Month by month across the whole range: 29 or 30 days, the first and the
// last day of each round trip, and the day after the last is the next
// month's first.
TEST(Hijri, EveryMonthOfTheRange) {
  for (int year = hijri::min_year; year <= hijri::max_year; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      const unsigned length = hijri::month_length(year, month);
      ASSERT_TRUE(length == 29 || length == 30) << year << "/" << month << ": " << length;
      const hijri::year_month_day first{year, month, 1};
      const hijri::year_month_day last{year, month, length};
      const chrono::sys_days first_day = first;
      const chrono::sys_days last_day = last;
      ASSERT_EQ(last_day - first_day, chrono::days{length - 1}) << year << "/" << month;
      ASSERT_EQ(hijri::year_month_day{first_day}, first);
      ASSERT_EQ(hijri::year_month_day{last_day}, last);
      const hijri::year_month_day next{last_day + chrono::days{1}};
      ASSERT_EQ(next, (month == 12 ? hijri::year_month_day{year + 1, 1, 1}
                                   : hijri::year_month_day{year, month + 1, 1}));
    }
  }
}

// Both calendars give every day of the Solar Hijri calendar a real date,
// and none to the days either side of their range.
TEST(Hijri, TheRangeHoldsTheSolarCalendar) {
  const chrono::sys_days solar_first = shamsi::year_month_day{shamsi::min_year, 1, 1};
  const chrono::sys_days solar_last = shamsi::year_month_day{shamsi::max_year, 12, 29};
  for (const chrono::sys_days day : {solar_first, solar_last}) {
    EXPECT_TRUE(hijri::year_month_day{day}.ok());
    EXPECT_TRUE(hijri::civil::year_month_day{day}.ok());
  }
  const chrono::sys_days iran_first = hijri::year_month_day{hijri::min_year, 1, 1};
  const chrono::sys_days iran_end =
      chrono::sys_days{
          hijri::year_month_day{hijri::max_year, 12, hijri::month_length(hijri::max_year, 12)}} +
      chrono::days{1};
  EXPECT_EQ(hijri::year_month_day{iran_first - chrono::days{1}}.year(), hijri::min_year - 1);
  EXPECT_FALSE(hijri::year_month_day{iran_first - chrono::days{1}}.ok());
  EXPECT_EQ(hijri::year_month_day{iran_end}.year(), hijri::max_year + 1);
  EXPECT_FALSE(hijri::year_month_day{iran_end}.ok());
  const chrono::sys_days civil_first = hijri::civil::year_month_day{hijri::min_year, 1, 1};
  const chrono::sys_days civil_end =
      chrono::sys_days{hijri::civil::year_month_day{
          hijri::max_year, 12, hijri::civil::month_length(hijri::max_year, 12)}} +
      chrono::days{1};
  EXPECT_TRUE(hijri::civil::year_month_day{civil_first}.ok());
  EXPECT_FALSE(hijri::civil::year_month_day{civil_first - chrono::days{1}}.ok());
  EXPECT_FALSE(hijri::civil::year_month_day{civil_end}.ok());
  EXPECT_TRUE(hijri::civil::year_month_day{civil_end - chrono::days{1}}.ok());
  EXPECT_FALSE(hijri::civil::year_month_day{chrono::sys_days{chrono::days{2147483647}}}.ok());
  EXPECT_FALSE(hijri::year_month_day{chrono::sys_days{chrono::days{-2147483647}}}.ok());
}

struct not_a_date {
  int year;
  unsigned month;
  unsigned day;
};

TEST(Hijri, DatesThatAreNotOk) {
  for (const not_a_date& date : std::to_array<not_a_date>({{1446, 0, 1},
                                                           {1446, 13, 1},
                                                           {1446, 1, 0},
                                                           {1446, 1, 31},
                                                           {hijri::min_year - 1, 1, 1},
                                                           {hijri::max_year + 1, 1, 1}})) {
    SCOPED_TRACE(std::to_string(date.year) + "/" + std::to_string(date.month) + "/" +
                 std::to_string(date.day));
    EXPECT_FALSE((hijri::year_month_day{date.year, date.month, date.day}.ok()));
    EXPECT_FALSE((hijri::civil::year_month_day{date.year, date.month, date.day}.ok()));
  }
  // No length for a month that is not one, nor for the years beyond the
  // range, where the new moons are not reckoned.
  for (const auto& [year, month] :
       std::to_array<std::pair<int, unsigned>>({{1446, 0},
                                                {1446, 13},
                                                {hijri::min_year - 1, 1},
                                                {hijri::max_year + 1, 1},
                                                {-2147483647 - 1, 1},
                                                {2147483647, 12}})) {
    EXPECT_EQ(hijri::month_length(year, month), 0U) << year << "/" << month;
  }
  // A day past its month's end counts on, as <chrono> does: 1446/1 had 30
  // days (1446/2 began 2024-08-06, 30 days after 2024-07-07).
  EXPECT_EQ(chrono::sys_days{(hijri::year_month_day{1446, 1, 31})},
            chrono::sys_days{chrono::year{2024} / 8 / 6});
}

// Days worked from the record and the Solar calendar: Ashura 1446, the
// first of Ramadan and Eid al-Fitr 1446, Ashura 1403 (1403/1 began on
// 1982-10-19); the Solar dates and weekdays as ICU's persian calendar gives
// them.
struct lunar_day {
  hijri::year_month_day lunar;
  shamsi::year_month_day solar;
  chrono::weekday weekday;
};

TEST(Hijri, KnownDays) {
  for (const lunar_day& known : std::to_array<lunar_day>({
           {{1446, 1, 10}, {1403, 4, 26}, chrono::Tuesday},
           {{1446, 9, 1}, {1403, 12, 12}, chrono::Sunday},
           {{1446, 10, 1}, {1404, 1, 11}, chrono::Monday},
           {{1403, 1, 10}, {1361, 8, 6}, chrono::Thursday},
       })) {
    SCOPED_TRACE(std::to_string(known.lunar.year()) + "/" + std::to_string(known.lunar.month()));
    const chrono::sys_days day = known.solar;
    EXPECT_EQ(hijri::year_month_day{day}, known.lunar);
    EXPECT_EQ(chrono::sys_days{known.lunar}, day);
    EXPECT_EQ(chrono::weekday{day}, known.weekday);
    const chrono::local_days local{day.time_since_epoch()};
    EXPECT_EQ(hijri::year_month_day{local}, known.lunar);
    EXPECT_EQ(chrono::local_days{known.lunar}, local);
  }
}

// Random days of the whole range go there and back in both calendars.
TEST(Hijri, RoundTripsOfRandomDays) {
  const chrono::sys_days first = shamsi::year_month_day{shamsi::min_year, 1, 1};
  const chrono::sys_days last = shamsi::year_month_day{shamsi::max_year, 12, 29};
  std::mt19937 random{1446};
  std::uniform_int_distribution<chrono::days::rep> pick{0, (last - first).count()};
  for (int i = 0; i < 20000; ++i) {
    const chrono::sys_days day = first + chrono::days{pick(random)};
    const hijri::year_month_day iran{day};
    const hijri::civil::year_month_day civil{day};
    ASSERT_TRUE(iran.ok() && civil.ok()) << day.time_since_epoch().count();
    ASSERT_EQ(chrono::sys_days{iran}, day);
    ASSERT_EQ(chrono::sys_days{civil}, day);
  }
}

#ifdef SHAMSI_WEEKDAY_HAVE_ICU

// ICU's islamic-civil calendar, in UTC, as an oracle.
class icu_civil {
 public:
  icu_civil() {
    UErrorCode status = U_ZERO_ERROR;
    calendar_.reset(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone("UTC"), icu::Locale{"en@calendar=islamic-civil"}, status));
    EXPECT_TRUE(U_SUCCESS(status) != 0) << u_errorName(status);
  }

  [[nodiscard]] const char* calendar_type() const { return calendar_->getType(); }

  // The date of a day at noon, and the length of its month; ICU counts
  // months from 0.
  std::pair<hijri::civil::year_month_day, unsigned> operator()(chrono::sys_days day) {
    UErrorCode status = U_ZERO_ERROR;
    constexpr double day_ms = 86400000.0;
    calendar_->setTime((static_cast<double>(day.time_since_epoch().count()) + 0.5) * day_ms,
                       status);
    const int32_t year = calendar_->get(UCAL_EXTENDED_YEAR, status);
    const int32_t month = calendar_->get(UCAL_MONTH, status);
    const int32_t date = calendar_->get(UCAL_DATE, status);
    const int32_t length = calendar_->getActualMaximum(UCAL_DATE, status);
    EXPECT_TRUE(U_SUCCESS(status) != 0) << u_errorName(status);
    return {{year, static_cast<unsigned>(month) + 1, static_cast<unsigned>(date)},
            static_cast<unsigned>(length)};
  }

 private:
  std::unique_ptr<icu::Calendar> calendar_;
};

TEST(HijriCivil, AsIcuOnRandomDaysOfTheRange) {
  icu_civil icu;
  ASSERT_STREQ(icu.calendar_type(), "islamic-civil");
  const chrono::sys_days first = shamsi::year_month_day{shamsi::min_year, 1, 1};
  const chrono::sys_days last = shamsi::year_month_day{shamsi::max_year, 12, 29};
  std::mt19937 random{622};
  std::uniform_int_distribution<chrono::days::rep> pick{0, (last - first).count()};
  std::vector<chrono::sys_days> days{first, last, chrono::sys_days{chrono::year{622} / 7 / 19}};
  for (int i = 0; i < 50000; ++i) {
    days.push_back(first + chrono::days{pick(random)});
  }
  for (const chrono::sys_days day : days) {
    const hijri::civil::year_month_day ours{day};
    const auto [theirs, length] = icu(day);
    ASSERT_EQ(ours, theirs) << day.time_since_epoch().count() << ": " << ours.year() << "/"
                            << ours.month() << "/" << ours.day() << ", ICU " << theirs.year() << "/"
                            << theirs.month() << "/" << theirs.day();
    ASSERT_EQ(chrono::sys_days{theirs}, day);
    ASSERT_EQ(hijri::civil::month_length(ours.year(), ours.month()), length);
  }
}

#endif

}  // namespace
