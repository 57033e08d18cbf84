// Iran's holidays and the lunar Hijri date on the command line: --holidays,
// --between --workdays, +FORMAT's L and %Q, and -H with lunar month names.
// 1446/1 began 2024-07-07, 1446/2 2024-08-06 and 1446/3 2024-09-05, so 17
// Rabi' al-awwal is day 30 + 30 + 17 = 77 of its year.
// The expected days are worked by hand from the Calendar Centre's list
// and the record of lunar months (/work/shared/data), not from the code.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <shamsi/calendar.hpp>

#include "in_process.hpp"
#include "language/holidays.hpp"
#include "notes.hpp"

namespace {

using in_process::run;
namespace chrono = std::chrono;

const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in{text};
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// 1403: 26 days. Farvardin holds Nowruz, 12 and 13 (Nature Day and
// 21 Ramadan 1445, one day of two names), and Eid al-Fitr on 22 and 23
// (1445/10 began 2024-04-10); Tasua and Ashura 1446 (1446/1 began
// 2024-07-07) and Arbaeen (1446/2 began 2024-08-06).
TEST(Holidays, OfAYear) {
  const in_process::outcome r = run({"--holidays", "1403"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 26U);
  const std::vector<std::string> farvardin{
      "1403/01/01 Wednesday 2024-03-20 Nowruz",
      "1403/01/02 Thursday 2024-03-21 Nowruz",
      "1403/01/03 Friday 2024-03-22 Nowruz",
      "1403/01/04 Saturday 2024-03-23 Nowruz",
      "1403/01/12 Sunday 2024-03-31 Islamic Republic Day",
      "1403/01/13 Monday 2024-04-01 Nature Day; Martyrdom of Imam Ali",
      "1403/01/22 Wednesday 2024-04-10 Eid al-Fitr",
      "1403/01/23 Thursday 2024-04-11 Eid al-Fitr holiday",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), farvardin);
  for (const std::string& line : {std::string{"1403/04/25 Monday 2024-07-15 Tasua"},
                                  std::string{"1403/04/26 Tuesday 2024-07-16 Ashura"},
                                  std::string{"1403/06/04 Sunday 2024-08-25 Arbaeen"}}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
}

// 1398 (2019-03-21 to 2020-03-19), worked by hand: the ten Solar days and
// seventeen lunar ones, Eid al-Fitr (1440/10 began 2019-06-05) on 15
// Khordad; Safar 1441 began 2019-09-30 and had 30 days (Rabi' al-awwal
// began 2019-10-30), so Imam Reza's day was its 30th, 2019-10-29.
TEST(Holidays, OfAYearWorkedByHand) {
  const in_process::outcome r = run({"--holidays", "1398"});
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> dates{
      "1398/01/01", "1398/01/02", "1398/01/03", "1398/01/04", "1398/01/12", "1398/01/13",
      "1398/01/14", "1398/02/01", "1398/03/06", "1398/03/14", "1398/03/15", "1398/03/16",
      "1398/04/08", "1398/05/21", "1398/05/29", "1398/06/18", "1398/06/19", "1398/07/27",
      "1398/08/05", "1398/08/07", "1398/08/15", "1398/08/24", "1398/11/09", "1398/11/22",
      "1398/12/18", "1398/12/29"};
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), dates.size());
  for (std::size_t i = 0; i < dates.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, 10), dates[i]);
  }
  EXPECT_EQ(lines[10], "1398/03/15 Wednesday 2019-06-05 15 Khordad Uprising; Eid al-Fitr");
  EXPECT_EQ(lines[19], "1398/08/07 Tuesday 2019-10-29 Martyrdom of Imam Reza");
}

TEST(Holidays, InPersianAndPastTheRecord) {
  const in_process::outcome fa =
      run({"--holidays", "1403"}, {}, {.getenv = [](const char* name) noexcept -> const char* {
            return std::string_view{name} == "LANG" ? "fa_IR.UTF-8" : nullptr;
          }});
  EXPECT_EQ(lines_of(fa.out).at(5),
            "1403/01/13 Monday 2024-04-01 روز طبیعت; شهادت حضرت امام علی (ع) (۴۰ "
            "ه‍.ق)");
  // 1410's lunar holidays are estimates: listed, with the note once.
  const in_process::outcome later = run({"--holidays", "1410", "1411"});
  EXPECT_EQ(later.status, 0);
  EXPECT_EQ(later.err, notes::lunar_estimates);
  EXPECT_GE(lines_of(later.out).size(), 50U);
}

TEST(Holidays, UsageErrors) {
  const auto cases = std::to_array<std::pair<std::vector<std::string>, std::string>>({
      {{"--holidays", "x"}, "invalid year 'x': not a number"},
      {{"--holidays", "1403", "99999"}, "invalid year '99999': years are 1 to 3177"},
      {{"--workdays", "1403/01/01", "1403/02/01"}, "--workdays goes with --between only"},
  });
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args.back());
    const in_process::outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string{"shamsi-weekday: "}.append(message).append("\n").append(try_help));
  }
}

// Farvardin 1403: 31 days, five Fridays (3, 10, 17, 24, 31), and seven
// holidays on other days (1, 2, 4, 12, 13, 22, 23).
TEST(Holidays, WorkingDays) {
  EXPECT_EQ(run({"--between", "--workdays", "1403/01/01", "1403/02/01"}).out, "19\n");
  EXPECT_EQ(run({"--between", "--workdays", "1403/02/01", "1403/01/01"}).out, "-19\n");
  EXPECT_EQ(run({"--between", "--workdays", "1403/01/05", "1403/01/05"}).out, "0\n");
  EXPECT_EQ(run({"--between", "--workdays", "-g", "2024-04-01", "2024-04-02"}).out, "0\n");
}

// Ashura 1446 (1403/04/26) is event 11 of the list; 17 Rabi' al-awwal
// 1446 (1403/06/31) holds events 15 and 16; the day before it none.
TEST(Holidays, OfADay) {
  EXPECT_EQ(shamsi::holidays_on(chrono::sys_days{shamsi::year_month_day{1403, 4, 26}}),
            shamsi::holiday_set{1} << 11);
  EXPECT_EQ(shamsi::holidays_on(chrono::sys_days{shamsi::year_month_day{1403, 6, 31}}),
            shamsi::holiday_set{3} << 15);
  EXPECT_EQ(shamsi::holidays_on(chrono::sys_days{shamsi::year_month_day{1403, 6, 30}}), 0U);
  // Mehr 1403 spans Rabi' al-awwal and Rabi' al-thani 1446.
  const shamsi::lunar_span mehr = shamsi::lunar_months_of_solar(1403, 7);
  EXPECT_EQ(mehr.first, (shamsi::hijri::year_month_day{1446, 3, 18}));
  EXPECT_EQ(mehr.last, (shamsi::hijri::year_month_day{1446, 4, 17}));
}

// The count in closed form against the days counted one by one.
TEST(Holidays, WorkingDaysAgreeWithTheDays) {
  const chrono::sys_days from{shamsi::year_month_day{1395, 6, 10}};
  const chrono::sys_days to{shamsi::year_month_day{1409, 2, 3}};
  std::int64_t counted = 0;
  std::size_t holidays = 0;
  for (chrono::sys_days d = from; d < to; d += chrono::days{1}) {
    const bool off = shamsi::holidays_on(d) != 0;
    holidays += off ? 1 : 0;
    counted += !off && chrono::weekday{d} != chrono::Friday ? 1 : 0;
  }
  EXPECT_EQ(shamsi::working_days(from, to), counted);
  EXPECT_EQ(shamsi::working_days(to, from), -counted);
  EXPECT_EQ(shamsi::holiday_days(from, to).size(), holidays);
}

TEST(LunarFormat, ConversionsAndHolidays) {
  const in_process::outcome r =
      run({"+%x %LY %Ly %Lm %Ld %Le %Lj %LB %Lb %LF %Lx %LOd [%Q]", "1403/04/26", "1403/06/31"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "1403/04/26 1446 46 01 10 10 010 Muharram Muharram 1446-01-10 1446/01/10 ۱۰ [Ashura]\n"
            "1403/06/31 1446 46 03 17 17 077 Rabi' al-awwal Rabi' al-awwal 1446-03-17 1446/03/17 "
            "۱۷ [Birth of the Prophet; Birth of Imam Sadiq]\n");
  // A day past the record: the note once, status 0.
  const in_process::outcome later = run({"+%LF", "1410/01/01", "1410/01/02"});
  EXPECT_EQ(later.status, 0);
  EXPECT_EQ(later.err, notes::lunar_estimates);
  // L goes with the date's conversions only, and not with E.
  for (const std::string format : {"+%LA", "+%LEY", "+%LH"}) {
    EXPECT_EQ(run({format, "1403/04/26"}).status, 2) << format;
  }
}

TEST(LunarDates, ReadWithHOrByName) {
  const std::string ashura = "1403/04/26 Tuesday 2024-07-16\n";
  const auto cases = std::to_array<std::pair<std::vector<std::string>, std::string>>({
      {{"-H", "1446/1/10"}, ashura},
      {{"--hijri", "1446-01-10"}, ashura},
      {{"-H", "46/1/10"}, ashura},
      {{"-H", "۱۴۴۶/۱/۱۰"}, ashura},
      {{"10 Muharram 1446"}, ashura},
      {{"10 Moharram 1446 AH"}, ashura},
      {{"Muharram 10, 1446"}, ashura},
      {{"۱۰ محرم ۱۴۴۶"}, ashura},
      {{"۱۰ محرم ۱۴۴۶ ه‍.ق"}, ashura},
      {{"۱۰ محرم ۱۴۴۶ ق"}, ashura},
      {{"-g", "10 Muharram 1446"}, ashura},
      {{"17 Rabi' al-awwal 1446"}, "1403/06/31 Saturday 2024-09-21\n"},
      {{"17 Rabiolaval 1446"}, "1403/06/31 Saturday 2024-09-21\n"},
      {{"17 ربیع الاول 1446"}, "1403/06/31 Saturday 2024-09-21\n"},
      {{"1 Shavval 1446"}, "1404/01/11 Monday 2025-03-31\n"},
      {{"-H", "1446/1/9..1446/1/10"}, "1403/04/25 Monday 2024-07-15\n" + ashura},
  });
  for (const auto& [args, out] : cases) {
    SCOPED_TRACE(args.back());
    const in_process::outcome r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, "");
  }
}

TEST(LunarDates, RefusalsAndEstimates) {
  const in_process::outcome r = run({"-H", "1446/1/31", "31 Muharram 1446"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "shamsi-weekday: 1446/1/31: no such date: Muharram 1446 has 30 days\n"
            "shamsi-weekday: '31 Muharram 1446': no such date: Muharram 1446 has 30 days\n");
  // Through standard input too, and a lunar date past the record noted once.
  const in_process::outcome lines = run({"-H", "-"}, {"1446/1/10\n1460/1/1\n1460/1/2\n"});
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(lines_of(lines.out).size(), 3U);
  EXPECT_EQ(lines.err, notes::lunar_estimates);
}

}  // namespace
