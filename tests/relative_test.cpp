// Relative dates and spans: GNU date's relative items against GNU date
// itself, on each weekday as today; months and years added on Solar Hijri
// fields from worked dates (Mehr has 30 days, Esfand 29 in the common
// years 1402 and 1404 and 30 in the leap years 1399 and 1403); the Persian
// phrases; the refusals and their reasons; and --between's spans in years,
// months and days, counted by hand as Temporal's until() counts.
// 1405/10/01 is Tuesday 2026-12-22.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "child.hpp"
#include "gnu_date.hpp"
#include "in_process.hpp"
#include "reading/relative.hpp"

namespace {

namespace chrono = std::chrono;

using in_process::outcome;

// The today of a run, set by each test before it runs the program.
chrono::sys_days today_of_test = chrono::year{2026} / chrono::December / 22;
chrono::sys_days fixed_today() noexcept { return today_of_test; }

outcome run(std::vector<std::string> args, std::string input = {}) {
  shamsi::surroundings around;
  around.today = fixed_today;
  return in_process::run(std::move(args), {std::move(input)}, around);
}

// The third field of each answer line: its Gregorian date.
std::vector<std::string> gregorian_dates(const std::string& out) {
  std::vector<std::string> dates;
  for (const std::string& line : gnu_date::lines_of(out)) {
    dates.push_back(line.substr(line.rfind(' ') + 1));
  }
  return dates;
}

// GNU date's %F for each text, on the day given as today, under faketime.
std::vector<std::string> gnu_dates(const std::string& day, const std::vector<std::string>& texts) {
  const std::string path = ::testing::TempDir() + "relative_input_" + std::to_string(::getpid());
  {
    std::ofstream file{path};
    for (const std::string& text : texts) {
      file << text << '\n';
    }
  }
  const std::string command = "TZ=UTC LC_ALL=C faketime '" + day + " 12:00:00' date -f '" + path +
                              "' +%F 2>/dev/null; true";
  std::vector<std::string> lines = gnu_date::lines_of(child::shell_output(command).value_or(""));
  std::remove(path.c_str());
  return lines;
}

// The items whose meaning GNU date and this tool share: with -g, months
// and years too are counted on Gregorian fields (away from month ends,
// where GNU date runs on into the next month and this tool clamps).
const std::vector<std::string> gnu_phrases{
    "friday",
    "next friday",
    "last friday",
    "this friday",
    "tuesday",
    "next tuesday",
    "last tuesday",
    "this tuesday",
    "Sunday",
    "next SAT",
    "last mon",
    "wed",
    "Thurs",
    "tues",
    "fri.",
    "next week",
    "last week",
    "this week",
    "next month",
    "last month",
    "this month",
    "next year",
    "last year",
    "this year",
    "next day",
    "last day",
    "3 days ago",
    "+2 weeks",
    "-3 days",
    "1 week",
    "2 fortnights ago",
    "+1 fortnight",
    "2 months ago",
    "+1 year 2 months 3 days ago",
    "next friday +1 week",
    "last sunday 2 days ago",
    "-3 days ago",
    "10 DAYS",
};

// Each weekday as today, 2026-12-20 (a Sunday) to 2026-12-26, and the
// phrases alone: the days GNU date gives for them.
TEST(RelativeDates, MeanWhatGnuDateMeans) {
  if (!child::shell_output("command -v faketime >/dev/null && echo yes")) {
    GTEST_SKIP() << "faketime is not installed";
  }
  for (int day = 20; day <= 26; ++day) {
    const std::string iso = "2026-12-" + std::to_string(day);
    SCOPED_TRACE(iso);
    today_of_test = chrono::year{2026} / chrono::December / day;
    const std::vector<std::string> expected = gnu_dates(iso, gnu_phrases);
    ASSERT_EQ(expected.size(), gnu_phrases.size());
    std::vector<std::string> args{"-g", "--"};  // "-3 days" is no option
    // The same as operands and as lines of -, where "+2 weeks" is a date.
    std::string input;
    for (const std::string& phrase : gnu_phrases) {
      input += phrase + "\n";
    }
    const outcome lines = run({"-g", "-"}, input);
    EXPECT_EQ(gregorian_dates(lines.out), expected);
    EXPECT_EQ(lines.err, "");
    // As operands, a text that starts with '+' is a FORMAT: those stay out.
    std::vector<std::string> operand_expected;
    for (std::size_t i = 0; i < gnu_phrases.size(); ++i) {
      if (!gnu_phrases[i].starts_with('+')) {
        args.push_back(gnu_phrases[i]);
        operand_expected.push_back(expected[i]);
      }
    }
    const outcome operands = run(args);
    EXPECT_EQ(gregorian_dates(operands.out), operand_expected);
    EXPECT_EQ(operands.err, "");
    // After a date, days and weeks count from it as from today.
    std::string after_date = iso;
    after_date += " +2 weeks\n" + iso;
    after_date += " 3 days ago\n";
    const outcome after = run({"-g", "-"}, after_date);
    EXPECT_EQ(gregorian_dates(after.out), (std::vector<std::string>{expected[27], expected[26]}));
  }
  today_of_test = chrono::year{2026} / chrono::December / 22;
}

struct shift_case {
  std::vector<std::string> args;  // the options, then the operand
  std::string out;                // through +%x, or +%Ex with -g
};

// Months and years move the calendar's fields and clamp the day to the
// month's end, as Temporal adds them; days follow.
TEST(RelativeDates, MonthsAndYearsMoveTheCalendarsFields) {
  for (const shift_case& c : std::to_array<shift_case>({
           {{"1405/06/31 +1 month"}, "1405/07/30"},  // Mehr has 30 days
           {{"1405/01/31 +6 months"}, "1405/07/30"},
           {{"1405/06/31 +1 month 1 day ago"}, "1405/07/29"},  // clamped, then a day back
           {{"1403/12/30 +1 year"}, "1404/12/29"},             // 1404 is common
           {{"1403/12/30 1 year ago"}, "1402/12/29"},
           {{"1399/12/30 +4 years"}, "1403/12/30"},  // leap to leap
           {{"1405/10/01 +3 months"}, "1406/01/01"},
           {{"1405/10/01 -10 months"}, "1404/12/01"},
           {{"1405/10/01 next month"}, "1405/11/01"},
           {{"1405/10/01 last year"}, "1404/10/01"},
           {{"1405/10/01 this year"}, "1405/10/01"},
           {{"1405/10/01 1 year 2 months 3 days ago"}, "1406/11/28"},  // ago is of its item
           {{"1 Dey 1405 +2 weeks"}, "1405/10/15"},
           {{"today +1 month"}, "1405/11/01"},
           {{"1405/10/01+5 +1 month"}, "1405/11/06"},
           {{"-g", "2024-01-31 +1 month"}, "2024-02-29"},  // GNU date: 2024-03-02
           {{"-g", "2023-01-31 +1 month"}, "2023-02-28"},
           {{"-g", "2024-02-29 +1 year"}, "2025-02-28"},
           {{"-g", "2024-03-31 1 month ago"}, "2024-02-29"},
           {{"-g", "December 22, 2026 +1 year"}, "2027-12-22"},
       })) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    args.insert(args.end() - 1, args.front() == "-g" ? "+%Ex" : "+%x");
    const outcome r = run(args);
    EXPECT_EQ(r.out, c.out + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// The Persian phrases, from 1405/10/01 and from today, a Tuesday: Friday
// 1405/10/04 is the next Friday, 1405/09/27 the last.
TEST(RelativeDates, PersianPhrases) {
  for (const shift_case& c : std::to_array<shift_case>({
           {{"1405/10/01 ۳ روز پیش"}, "1405/09/28"},
           {{"1405/10/01 3 روز قبل"}, "1405/09/28"},
           {{"1405/10/01 ٣ روز بعد"}, "1405/10/04"},
           {{"۱۴۰۵/۱۰/۰۱ ۲ هفته دیگر"}, "1405/10/15"},
           {{"1405/10/01 ۱ ماه بعد"}, "1405/11/01"},
           {{"1405/06/31 ۱ ماه بعد"}, "1405/07/30"},
           {{"1403/12/30 ۱ سال بعد"}, "1404/12/29"},
           {{"1405/10/01 ۱ سال پیش"}, "1404/10/01"},
           {{"۳ روز پیش"}, "1405/09/28"},
           {{"هفته بعد"}, "1405/10/08"},
           {{"هفته\u200cی آینده"}, "1405/10/08"},
           {{"هفته\u0654 گذشته"}, "1405/09/24"},
           {{"ماه قبل"}, "1405/09/01"},
           {{"ماه آینده"}, "1405/11/01"},
           {{"سال آینده"}, "1406/10/01"},
           {{"پارسال"}, "1404/10/01"},
           {{"امسال"}, "1405/10/01"},
           {{"جمعه آینده"}, "1405/10/04"},
           {{"جمعه بعد"}, "1405/10/04"},
           {{"جمعه گذشته"}, "1405/09/27"},
           {{"جمعه قبل"}, "1405/09/27"},
           {{"جمعه"}, "1405/10/04"},
           {{"سه\u200cشنبه آینده"}, "1405/10/08"},  // today is Tuesday: a week on
           {{"سه شنبه"}, "1405/10/01"},             // today
           {{"سهشنبه قبل"}, "1405/09/24"},
           {{"یک شنبه"}, "1405/10/06"},
           {{"شنبه بعد"}, "1405/10/05"},
       })) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run({"+%x", c.args.back()});
    EXPECT_EQ(r.out, c.out + "\n");
    EXPECT_EQ(r.err, "");
  }
}

struct refusal_case {
  std::string text;
  std::string reason;
};

const std::string without_unit =
    "a count without a unit: give days, weeks, fortnights, months or years after it, such as "
    "+2 weeks, or DATE+N for days";
const std::string without_what =
    "next, last and this need a weekday, or day, week, fortnight, month or year, after them, "
    "such as next friday";
const std::string not_relative =
    "not a relative date: give N UNIT, N UNIT ago, next, last or this UNIT or a WEEKDAY, such as "
    "3 days ago";
const std::string beside =
    "a weekday beside a date: a weekday counts from today; give the date or the weekday";

// Nothing is dropped: what is left over is refused, with what is wrong,
// as an operand and as a line of -, and the run goes on.
TEST(RelativeDates, LeftoversAreRefusedWithTheirReason) {
  for (const refusal_case& c : std::to_array<refusal_case>({
           {"next", without_what},
           {"LAST", without_what},
           {"next 3", not_relative},
           {"1405/10/01 +2", without_unit},
           {"3 fortnights later", not_relative},
           {"1405/10/01 3 weeks later", not_relative},
           {"۳ روز", not_relative},
           {"1405/10/01 friday", beside},  // GNU date drops the weekday
           {"1405/10/01 next friday", beside},
           {"friday monday", beside},  // friday is a date
           {"3177/12/29 +1 day",
            "the day reached is outside the supported days 1/1/1 to 3177/12/29"},
           {"1405/10/01 +9999999999 days",
            "the day reached is outside the supported days 1/1/1 to 3177/12/29"},
           {"1404/12/30 +1 week", "no such date: Esfand 1404 has 29 days"},
       })) {
    SCOPED_TRACE(c.text);
    const std::string shown = "'" + c.text + "'";
    const std::string name = c.text.find(' ') == std::string::npos ? c.text : shown;
    const outcome operand = run({c.text, "1405/10/01"});
    EXPECT_EQ(operand.err, "shamsi-weekday: " + name + ": " + c.reason + "\n");
    EXPECT_EQ(operand.out, "1405/10/01 Tuesday 2026-12-22\n");
    EXPECT_EQ(operand.status, 1);
    const outcome line = run({"-"}, "1405/10/01 +2 days\n" + c.text + "\n1405/10/01 +2 days\n");
    EXPECT_EQ(line.err, "shamsi-weekday: line 2: " + name + ": " + c.reason + "\n");
    EXPECT_EQ(line.out, "1405/10/03 Thursday 2026-12-24\n1405/10/03 Thursday 2026-12-24\n");
  }
}

// Lines of -: the phrase kept from one line to the next, changed, after
// dates of each form and alone, and in ranges, read however the input
// comes.
TEST(RelativeDates, LinesOfStandardInput) {
  const std::string tuesday_week_on = "1405/10/08 Tuesday 2026-12-29\n";
  in_process::expect_lines(
      {"relative lines",
       {"-"},
       "1405/10/01 +1 week\n1405/10/01 +1 week\n  1405/10/01\t+1 week \r\n1405/10/25 +1 week\n"
       "+1 week\n1405-10-01 +1 week\n1405/06/31 +1 month\n1405/13/01 +1 week\n"
       "۱۴۰۵/۱۰/۰۱ +1 week\n1 Dey 1405 +1 week\nnext tuesday\n1405/10/01 +1 week\n"
       "1405/10/01..1405/10/01 +1 day\n",
       tuesday_week_on + tuesday_week_on + tuesday_week_on + "1405/11/02 Friday 2027-01-22\n" +
           tuesday_week_on + tuesday_week_on + "1405/07/30 Thursday 2026-10-22\n" +
           tuesday_week_on + tuesday_week_on + tuesday_week_on + tuesday_week_on +
           "1405/10/01 Tuesday 2026-12-22\n1405/10/02 Wednesday 2026-12-23\n",
       "shamsi-weekday: line 8: '1405/13/01 +1 week': no such month: 13; months are 1 to 12\n",
       1},
      [] {
        shamsi::surroundings around;
        around.today = fixed_today;
        return around;
      }());
}

struct span_case {
  std::vector<std::string> args;
  std::string out;
};

// Spans in years, months and days: whole years while the month and day
// are reached, then whole months while the day is, then days from that
// day clamped to its month's end. The worked cases: 1369/06/31 to
// 1405/06/31 is 36 years, three months more reach 1405/09/31, which
// Azar's 30 days clamp to 1405/09/30, a day before 1405/10/01; from
// 1403/12/30, a year on would be 1404/12/30, past 1404/12/29, and eleven
// months reach 1404/11/30, 29 days before; from 1405/01/31, six months
// would be 1405/07/31, past 1405/07/30, and five reach 1405/06/31.
TEST(Spans, YearsMonthsAndDays) {
  const std::string f = "+%Y %m %d";
  for (const span_case& c : std::to_array<span_case>({
           {{"1369/06/31", "1405/10/01", f}, "0036 03 01"},
           {{"1403/12/30", "1404/12/29", f}, "0000 11 29"},
           {{"1405/01/31", "1405/07/30", f}, "0000 05 30"},
           {{"1405/10/01", "1405/10/01", f}, "0000 00 00"},
           {{"1405/10/01", "1406/10/01", f}, "0001 00 00"},
           // Backwards each field is negative: a year back from 1405/10/01
           // is 1369/10/01 after 36, three months 1369/07/01, a day more.
           {{"1405/10/01", "1369/06/31", "+%-Y %-m %-d"}, "-36 -3 -1"},
           {{"1405/07/30", "1405/01/31", "+%-Y %-m %-d|%3d|%_4d"}, "0 -5 -30|-30| -30"},
           // With -g on Gregorian fields: from 2024-01-31 a month would be
           // 2024-02-31, past the 29th; 2020-02-29 eleven months on is
           // 2021-01-29, 30 days before 2021-02-28.
           {{"-g", "2024-01-31", "2024-02-29", f}, "0000 00 29"},
           {{"-g", "2020-02-29", "2021-02-28", f}, "0000 11 30"},
           {{"-g", "2019-01-31", "2019-03-01", f}, "0000 01 01"},
           {{"-g", "2026-12-22", "today", f}, "0000 00 00"},
           // Flags, widths and O; %n, %t and %% are as in any FORMAT.
           {{"1369/06/31", "1405/10/01", "+%-Y years, %-m months, %-d days"},
            "36 years, 3 months, 1 days"},
           {{"1369/06/31", "1405/10/01", "+[%_5Y|%_m|%-3d|%^d]"}, "[   36| 3|1|01]"},
           {{"1369/06/31", "1405/10/01", "+%OY %Om %-Od%%%t%n"}, "۰۰۳۶ ۰۳ ۱%\t\n"},
           {{"1405/10/01", "1369/06/31", "+%4Y"}, "-036"},
           {{"1405/10/01", "1405/10/01+40"}, "40"},  // without a FORMAT, days as before
           {{"1405/10/01 +2 weeks", "1405/10/01"}, "-14"},
       })) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run([&] {
      std::vector<std::string> args{"--between"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      return args;
    }());
    EXPECT_EQ(r.out, c.out + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// A span has years, months and days: any other conversion is a usage
// error that names it, before any date is read.
TEST(Spans, OtherConversionsAreUsageErrors) {
  const std::string has = " in the FORMAT of --between: a span has %Y, %m and %d";
  for (const span_case& c : std::to_array<span_case>({
           {{"+%A"}, "invalid conversion '%A'" + has},
           {{"+%EY"}, "invalid conversion '%EY'" + has},
           {{"+%e"}, "invalid conversion '%e'" + has},
           {{"+%100d"}, "invalid conversion '%100d'" + has},
           {{"+%"}, "invalid conversion '%'" + has},
           {{"+%-%"}, "invalid conversion '%-%'" + has},
           {{"+%Y", "+%d"}, "--between takes one +FORMAT at most"},
       })) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args{"--between", "1405/1/1", "1406/1/1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const outcome r = run(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "shamsi-weekday: " + c.out + "\nTry 'shamsi-weekday --help' for more information.\n");
    EXPECT_EQ(r.status, 2);
  }
}

}  // namespace

namespace {

// The line loop moves a Solar Hijri date on its own fields, stepping
// through the months' lengths; it must reach the day that the conversion
// to days and back reaches, across leap and common Esfands.
TEST(RelativeDates, SteppingTheFieldsAgreesWithTheConversion) {
  for (const int year : {1, 1399, 1403, 1404, 3176}) {
    for (unsigned month = 1; month <= 12; ++month) {
      for (const unsigned day : {1U, 15U, 29U, 30U, 31U}) {
        if (day > shamsi::month_length(year, month)) {
          continue;
        }
        const shamsi::year_month_day from{year, month, day};
        for (std::int64_t months = -14; months <= 14; months += 7) {
          for (std::int64_t days = -400; days <= 400; days += 57) {
            shamsi::relative_shift shift;
            shift.months = months;
            shift.days = days;
            shamsi::year_month_day stepped = from;
            const bool done = shamsi::shift_solar_fields(stepped, shift);
            const shamsi::date_reading converted =
                shamsi::shifted(from, shift, shamsi::date_kind::solar_hijri);
            ASSERT_EQ(done, converted.why == shamsi::refusal::none)
                << year << '/' << month << '/' << day << ' ' << months << ' ' << days;
            if (done) {
              ASSERT_EQ(chrono::sys_days{stepped}, converted.day)
                  << year << '/' << month << '/' << day << ' ' << months << ' ' << days;
            }
          }
        }
      }
    }
  }
}

}  // namespace
