// Counting days: DATE+N and DATE-N, yesterday and tomorrow, ranges A..B
// and --between, as operands and as lines of standard input; and dates as
// they arrive from Persian text, with marks, a byte-order mark and
// no-break spaces. Weekdays and Gregorian dates are GNU date's; Solar Hijri
// dates are counted by hand from a year's first day (1403/1/1 was
// 2024-03-20, 1404/1/1 2025-03-21, 1405/1/1 2026-03-21; 1403 is a leap
// year in the official table, 1404 and 1405 are common).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "child.hpp"
#include "cli.hpp"
#include "fixtures.hpp"
#include "in_process.hpp"
#include "memory_io.hpp"
#include "notes.hpp"
#include "reading/dates.hpp"

namespace {

namespace chrono = std::chrono;

using in_process::lines_case;
using in_process::outcome;

using fixtures::run;

struct form_case {
  std::vector<std::string> args;
  std::string out;
  std::string err{};  // the note of a Solar Hijri year from 1800 up
};

// 1405/10/01 is Tuesday 2026-12-22; Dey has 30 days, so its fortieth day
// after is 1405/11/11, and Azar's 30 days put 1405/10/01-7 on 1405/09/24.
const std::string tuesday = "1405/10/01 Tuesday 2026-12-22\n";
const std::string fortieth = "1405/11/11 Sunday 2027-01-31\n";

TEST(DayCounts, FormsGiveTheirDays) {
  const auto cases = std::to_array<form_case>({
      {{"1405/10/01+40"}, fortieth},
      {{"1405/10/01+0"}, tuesday},
      {{"1405/10/01-0"}, tuesday},
      {{"1405/11/11-40"}, tuesday},
      {{"\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1+\u06f4\u06f0"}, fortieth},  // Persian
      {{"\u0661\u0664\u0660\u0665/\u0661\u0660/\u0660\u0661+\u0664\u0660"}, fortieth},  // Arabic
      {{"1405/10/01+040"}, fortieth},
      // Y-M-D has two separators: a third '-' is the sign.
      {{"1405-10-01-7"}, "1405/09/24 Tuesday 2026-12-15\n"},
      {{"1405-10-01+40"}, fortieth},
      // Month and year ends; 1403 is a leap year, 1404 a common one.
      {{"1405/6/31+1"}, "1405/07/01 Wednesday 2026-09-23\n"},
      {{"1405/7/1-1"}, "1405/06/31 Tuesday 2026-09-22\n"},
      {{"1403/12/29+1"}, "1403/12/30 Thursday 2025-03-20\n"},
      {{"1403/12/30+1"}, "1404/01/01 Friday 2025-03-21\n"},
      {{"1404/1/1-1"}, "1403/12/30 Thursday 2025-03-20\n"},
      {{"1404/12/29+1"}, "1405/01/01 Saturday 2026-03-21\n"},
      {{"1405/1/1-1"}, "1404/12/29 Friday 2026-03-20\n"},
      {{"1404/1/1+365"}, "1405/01/01 Saturday 2026-03-21\n"},
      {{"1403/1/1+366"}, "1404/01/01 Friday 2025-03-21\n"},
      // Gregorian, with its own month and year ends.
      {{"-g", "2026-12-22+100"}, "1406/01/12 Thursday 2027-04-01\n"},
      {{"-g", "2026-12-22-0"}, tuesday},
      {{"-g", "2024-02-28+1"}, "1402/12/10 Thursday 2024-02-29\n"},
      {{"-g", "2024-03-01-1"}, "1402/12/10 Thursday 2024-02-29\n"},
      {{"-g", "2023-12-31+1"}, "1402/10/11 Monday 2024-01-01\n"},
      {{"-g", "2024/01/01-1"}, "1402/10/10 Sunday 2023-12-31\n"},
      // The ends of the supported days.
      {{"1/1/2-1"}, "0001/01/01 Friday 0622-03-22\n"},
      {{"3177/12/28+1"}, "3177/12/29 Tuesday 3799-03-19\n", ""},
  });
  for (const form_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 0);
  }
}

TEST(DayCounts, RangesGoEitherWayAndAreOneDayAtLeast) {
  const std::string week = tuesday +
                           "1405/10/02 Wednesday 2026-12-23\n1405/10/03 Thursday 2026-12-24\n"
                           "1405/10/04 Friday 2026-12-25\n1405/10/05 Saturday 2026-12-26\n"
                           "1405/10/06 Sunday 2026-12-27\n1405/10/07 Monday 2026-12-28\n";
  const std::string nowruz_1404 =
      "1403/12/29 Wednesday 2025-03-19\n1403/12/30 Thursday 2025-03-20\n"
      "1404/01/01 Friday 2025-03-21\n1404/01/02 Saturday 2025-03-22\n";
  const std::string new_year_2024 =
      "1402/10/09 Saturday 2023-12-30\n1402/10/10 Sunday 2023-12-31\n"
      "1402/10/11 Monday 2024-01-01\n";
  const auto cases = std::to_array<form_case>({
      {{"1405/10/01..1405/10/07"}, week},
      {{"1405/10/01..1405/10/01+6"}, week},
      {{"1405/10/08-7..1405/10/01+6"}, week},
      {{"1405/10/03..1405/10/01"},
       "1405/10/03 Thursday 2026-12-24\n1405/10/02 Wednesday 2026-12-23\n" + tuesday},
      {{"1405/10/01..1405/10/01"}, tuesday},
      {{"1405/10/01..1405/10/02-1"}, tuesday},
      {{"1403/12/29..1404/1/2"}, nowruz_1404},
      {{"1404/1/2..1403/12/29"},
       "1404/01/02 Saturday 2025-03-22\n1404/01/01 Friday 2025-03-21\n"
       "1403/12/30 Thursday 2025-03-20\n1403/12/29 Wednesday 2025-03-19\n"},
      {{"-g", "2023-12-30..2024-01-01"}, new_year_2024},
      {{"-g", "2023/12/30..2023/12/30+2"}, new_year_2024},
      {{"\u06f1\u06f4\u06f0\u06f3/\u06f1\u06f2/\u06f2\u06f9..\u06f1\u06f4\u06f0\u06f4/\u06f1/"
        "\u06f2"},
       nowruz_1404},
      // Operands and ranges in order.
      {{"1405/10/01+40", "1405/10/01..1405/10/01", "1405/10/01+40"}, fortieth + tuesday + fortieth},
  });
  for (const form_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// Every day of the supported range, both ways, from one operand: each line
// is what the same day's Solar Hijri date answers as an operand of its own.
TEST(DayCounts, TheWholeRangeEitherWayAnswersEachDay) {
  const outcome up = run({"1/1/1..3177/12/29"});
  ASSERT_EQ(up.status, 0);
  EXPECT_EQ(up.err, "");  // 3177 looks like no Gregorian year of today's
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < up.out.size();) {
    const std::size_t end = up.out.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(std::string_view{up.out}.substr(at, end + 1 - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 1160374U);  // the days of 1 to 3177
  // The answers through - mode, whose reader converts each line alone.
  std::string dates;
  for (const std::string_view line : lines) {
    dates.append(line.substr(0, 10)).append("\n");
  }
  EXPECT_TRUE(run({"-"}, dates).out == up.out) << "a range's day differs from its date's answer";

  const outcome down = run({"3177/12/29..1/1/1"});
  ASSERT_EQ(down.status, 0);
  std::string reversed;
  reversed.reserve(up.out.size());
  for (std::size_t i = lines.size(); i > 0; --i) {
    reversed.append(lines[i - 1]);
  }
  EXPECT_TRUE(down.out == reversed) << "counting down is not counting up reversed";
}

struct refusal_case {
  std::vector<std::string> args;
  std::string err;
};

TEST(DayCounts, RefusalsNameTheOperandAndTheRestAnswer) {
  const std::string outside =
      ": the day reached is outside the supported days 1/1/1 to 3177/12/29\n";
  const std::string count = ": not a count of days: give DATE+N or DATE-N, such as 1405/10/01+40\n";
  const std::string range = ": not a range: give FIRST..LAST, such as 1405/10/01..1405/10/07\n";
  const std::string form = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  const auto cases = std::to_array<refusal_case>({
      {{"3177/12/29+1"}, "3177/12/29+1" + outside},
      {{"1/1/1-1"}, "1/1/1-1" + outside},
      {{"1405/10/01+99999999"}, "1405/10/01+99999999" + outside},
      {{"1405/10/01+99999999999999999999"}, "1405/10/01+99999999999999999999" + outside},
      {{"1405/10/01..3177/12/29+1"}, "1405/10/01..3177/12/29+1" + outside},
      {{"1/1/1-1..1405/10/01"}, "1/1/1-1..1405/10/01" + outside},
      {{"1405/10/01..3178/1/1"},
       "1405/10/01..3178/1/1: year 3178 is outside the supported years 1 to 3177\n"},
      {{"-g", "3799-03-19+1"},
       "3799-03-19+1: the day reached is outside the supported days 0622-03-22 to 3799-03-19\n"},
      {{"1405/10/01+"}, "1405/10/01+" + count},
      {{"1405/10/01-"}, "1405/10/01-" + count},
      {{"1405/10/01++1"}, "1405/10/01++1" + count},
      {{"1405/10/01+-1"}, "1405/10/01+-1" + count},
      {{"1405/10/01+1x"}, "1405/10/01+1x" + count},
      {{"1405/10/01+1+1"}, "1405/10/01+1+1" + count},
      {{"1405-10-01--7"}, "1405-10-01--7" + count},
      {{"-g", "2026-12-22+"},
       "2026-12-22+: not a count of days: give DATE+N or DATE-N, such as 2026-12-22+40\n"},
      {{"1405/10/01.."}, "1405/10/01.." + range},
      {{"..1405/10/01"}, "..1405/10/01" + range},
      {{".."}, ".." + range},
      {{"1405/10/01..1405/10/02..1405/10/03"}, "1405/10/01..1405/10/02..1405/10/03" + range},
      {{"1405/10/01...1405/10/02"}, "1405/10/01...1405/10/02" + form},
      {{"1405/10/01+ 1"}, "'1405/10/01+ 1'" + count},
      // A blank before the sign makes it a relative date's count, which needs its unit.
      {{"1405/10/01 +1"},
       "'1405/10/01 +1': a count without a unit: give days, weeks, fortnights, months or years "
       "after it, such as +2 weeks, or DATE+N for days\n"},
      {{"1405/10+1"}, "1405/10+1" + form},
      {{"today+"}, "today+: not a count of days: give DATE+N or DATE-N, such as 1405/10/01+40\n"},
      {{"todaytomorrow"}, "todaytomorrow" + form},
      // Within a word only the marks are passed over.
      {{"to\u00a0day"}, "to\u00a0day" + form},
      {{"to\ufeffday"}, "to\ufeffday" + form},
      {{"tom\u200eorow"}, "tom\u200eorow" + form},
      {{"Tomorow"}, "Tomorow" + form},
      // The base of a count must be a real date, whatever the count.
      {{"1404/12/30+1"}, "1404/12/30+1: no such date: Esfand 1404 has 29 days\n"},
      {{"1404/12/30-0"}, "1404/12/30-0: no such date: Esfand 1404 has 29 days\n"},
      {{"1402/7/31-1"}, "1402/7/31-1: no such date: Mehr 1402 has 30 days\n"},
      {{"1405/10/0+1"}, "1405/10/0+1: no such date: days start at 1\n"},
      {{"1404/12/30..1405/1/1"}, "1404/12/30..1405/1/1: no such date: Esfand 1404 has 29 days\n"},
      {{"-g", "2023-02-29+1"}, "2023-02-29+1: no such date: February 2023 has 28 days\n"},
  });
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    // Between two answers, which still come.
    std::vector<std::string> args = c.args;
    const bool gregorian = args.front() == "-g";
    args.insert(args.begin() + (gregorian ? 1 : 0), gregorian ? "2026-12-22" : "1405/10/01");
    args.emplace_back(gregorian ? "2026-12-22" : "1405/10/01");
    const outcome r = run(args);
    EXPECT_EQ(r.out, tuesday + tuesday);
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err);
    EXPECT_EQ(r.status, 1);
  }
}

// A range stops when its output cannot be written: the write error is the
// one message, and no more writes are tried.
TEST(DayCounts, ARangeStopsAtAFailedWrite) {
  const outcome r =
      in_process::run({"1/1/1..3177/12/29", "1405/10/01"}, {.room = 100}, fixtures::fixed);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "shamsi-weekday: write error: No space left on device\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.out_writes, 1);
}

TEST(DayCounts, LinesOfStandardInputTakeTheSameForms) {
  const auto cases = std::to_array<lines_case>({
      {"counts and ranges",
       {"-"},
       "1405/10/01+40\n1405-10-01-7\r\n  1405/10/02..1405/10/01 \n1405/10/01..1405/10/01\n",
       fortieth + "1405/09/24 Tuesday 2026-12-15\n" + "1405/10/02 Wednesday 2026-12-23\n" +
           tuesday + tuesday,
       "",
       0},
      {"Persian digits",
       {"-"},
       "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1+\u06f4\u06f0\n",
       fortieth,
       "",
       0},
      {"Gregorian",
       {"-g", "-"},
       "2026-12-22+40\n2023-12-31+1\n",
       fortieth + "1402/10/11 Monday 2024-01-01\n",
       "",
       0},
      {"refusals by line",
       {"-"},
       "1404/12/30+1\n1405/10/01+40\n1405/10/01..\n3177/12/29+1\n+40\n",
       fortieth,
       "shamsi-weekday: line 1: 1404/12/30+1: no such date: Esfand 1404 has 29 days\n"
       "shamsi-weekday: line 3: 1405/10/01..: not a range: give FIRST..LAST, such as "
       "1405/10/01..1405/10/07\n"
       "shamsi-weekday: line 4: 3177/12/29+1: the day reached is outside the supported days 1/1/1 "
       "to "
       "3177/12/29\n"
       // A count with no date, read as a relative date's; as an operand, +40 is a FORMAT.
       "shamsi-weekday: line 5: +40: a count without a unit: give days, weeks, fortnights, "
       "months or years after it, such as +2 weeks, or DATE+N for days\n",
       1},
      {"a mark before each part",
       {"-"},
       "\u200f\u06f1\u06f4\u06f0\u06f5/\u200f\u06f1\u06f0/\u200f\u06f0\u06f1\n",
       tuesday,
       "",
       0},
      {"no-break spaces around a date",
       {"-"},
       "\u00a01405/10/01\u202f\n\u202f\u00a0 1405/10/01+40\u00a0\r\n",
       tuesday + fortieth,
       "",
       0},
  });
  for (const lines_case& c : cases) {
    in_process::expect_lines(c);
  }
}

struct word_case {
  std::string_view text;
  chrono::sys_days first;
  chrono::sys_days last;
  bool range;
};

// The words, against the fixed today: 1405/10/01, Tuesday 2026-12-22.
TEST(DayCounts, WordsCountFromToday) {
  using chrono::December;
  using chrono::year;
  const auto cases = std::to_array<word_case>({
      {"today", year{2026} / December / 22, year{2026} / December / 22, false},
      {"yesterday", year{2026} / December / 21, year{2026} / December / 21, false},
      {"tomorrow", year{2026} / December / 23, year{2026} / December / 23, false},
      {"today-1", year{2026} / December / 21, year{2026} / December / 21, false},
      {"tomorrow+9", year{2027} / chrono::January / 1, year{2027} / chrono::January / 1, false},
      {"yesterday..tomorrow", year{2026} / December / 21, year{2026} / December / 23, true},
      {"today..today", year{2026} / December / 22, year{2026} / December / 22, true},
      {"today..1405/10/01+2", year{2026} / December / 22, year{2026} / December / 24, true},
      {" \u200ftomorrow\u200e ", year{2026} / December / 23, year{2026} / December / 23, false},
      // Marks within a word, as within a number.
      {"tom\u200eorrow", year{2026} / December / 23, year{2026} / December / 23, false},
      {"\u200ft\u200fo\u200fd\u200fa\u200fy", year{2026} / December / 22,
       year{2026} / December / 22, false},
      {"yester\u061cday+\u061c2", year{2026} / December / 23, year{2026} / December / 23, false},
      {"today.\u200f.tomor\u200erow", year{2026} / December / 22, year{2026} / December / 23, true},
  });
  for (const word_case& c : cases) {
    SCOPED_TRACE(c.text);
    const shamsi::days_reading r =
        shamsi::read_days(c.text, shamsi::date_kind::solar_hijri, fixtures::fixed_today);
    EXPECT_EQ(r.why, shamsi::refusal::none);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
    EXPECT_EQ(r.range, c.range);
  }
}

// What the system's date(1) gives for a date text in a time zone.
std::string system_date(const std::string& tz, const std::string& when) {
  return child::shell_output("TZ=" + tz + " date -d " + when + " +%F").value_or("");
}

// yesterday, today and tomorrow are the days date -d gives for them in the
// time zone in force; zones 26 hours apart disagree for most of each day.
TEST(DayCounts, WordsAreTheDaysOfDateInTheLocalTimeZone) {
  constexpr child::milliseconds patience{10000};
  for (const std::string tz : {"UTC", "Asia/Tehran", "Pacific/Kiritimati", "Etc/GMT+12"}) {
    for (const std::string word : {"yesterday", "today", "tomorrow"}) {
      SCOPED_TRACE(std::string{tz}.append(" ").append(word));
      const std::string before = system_date(tz, word);
      const child::run_result r = child::run({}, patience, {.args = {word}, .env = {"TZ=" + tz}});
      if (system_date(tz, word) != before) {
        continue;  // midnight passed meanwhile
      }
      ASSERT_EQ(before.size(), 11U);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      ASSERT_GE(r.out.size(), 11U);
      EXPECT_EQ(r.out.substr(r.out.size() - 11), before);
    }
  }
}

// The whole supported range through a pipe runs in the memory of one day.
TEST(DayCounts, TheWholeRangeStreamsInFlatMemory) {
  const child::run_result one = child::run({}, child::milliseconds{10000}, {.args = {"1/1/1"}});
  ASSERT_EQ(one.status, 0);
  const child::run_result all =
      child::run({}, child::milliseconds{120000}, {.args = {"1/1/1..3177/12/29"}});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.err, "");
  // Each line is 10 + 1 + weekday + 1 + 10 + 1 bytes; the range starts on
  // a Friday, 0622-03-22, and its days are 165,767 weeks and 5 days.
  constexpr std::array<std::size_t, 7> weekday_sizes{6, 6, 7, 9, 8, 6, 8};  // Sunday first
  std::size_t size = 0;
  for (std::size_t i = 0; i < 1160374; ++i) {
    size += 23 + weekday_sizes[(5 + i) % 7];
  }
  EXPECT_EQ(all.out_size, size);
  EXPECT_EQ(all.out.substr(0, 29), "0001/01/01 Friday 0622-03-22\n");
  EXPECT_LE(all.peak_kib, one.peak_kib + 1024) << "one day: " << one.peak_kib << " KiB";
}

struct between_case {
  std::vector<std::string> args;
  std::string out;
  std::string err{};  // the note of a Solar Hijri year from 1800 up
};

// Spans from year lengths: 1403 is a leap year of 366 days, 1404 and 1405
// common years; Gregorian spans are GNU date's and std::chrono's.
TEST(DaysBetween, SignedDayCounts) {
  const auto g_days = [](chrono::sys_days a, chrono::sys_days b) {
    return std::to_string((b - a).count()) + "\n";
  };
  const auto cases = std::to_array<between_case>({
      {{"--between", "1405/1/1", "1406/1/1"}, "365\n"},
      {{"--between", "1406/1/1", "1405/1/1"}, "-365\n"},
      {{"--between", "1403/1/1", "1404/1/1"}, "366\n"},
      {{"--between", "1404/1/1", "1403/1/1"}, "-366\n"},
      {{"--between", "1403/1/1", "1405/1/1"}, "731\n"},
      {{"--between", "1405/10/01", "1405/10/01"}, "0\n"},
      {{"--between", "1405/10/01", "1405/10/01+40"}, "40\n"},
      {{"1405/10/01-7", "--between", "1405-10-01"}, "7\n"},
      {{"--between", "today", "tomorrow"}, "1\n"},
      {{"--between", "tomorrow", "yesterday"}, "-2\n"},
      {{"--between", "\u06f1\u06f4\u06f0\u06f3/\u06f1/\u06f1",
        "\u06f1\u06f4\u06f0\u06f4/\u06f1/\u06f1"},
       "366\n"},
      {{"--between", "1/1/1", "3177/12/29"}, "1160373\n", ""},
      {{"-g", "--between", "2024-01-01", "2025-01-01"}, "366\n"},
      {{"-g", "--between", "0622-03-22", "3799-03-19"},
       g_days(chrono::year{622} / chrono::March / 22, chrono::year{3799} / chrono::March / 19)},
      {{"-g", "--between", "2026-12-22", "1970-01-01"},
       g_days(chrono::year{2026} / chrono::December / 22, chrono::sys_days{})},
  });
  for (const between_case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 0);
  }
}

TEST(DaysBetween, TwoDatesOrAUsageError) {
  const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";
  const auto usage = std::to_array<refusal_case>({
      {{"--between"}, "--between takes two DATEs\n"},
      {{"--between", "1405/1/1"}, "--between takes two DATEs\n"},
      {{"--between", "1405/1/1", "1406/1/1", "1407/1/1"}, "--between takes two DATEs\n"},
      {{"--between", "-", "1406/1/1"}, "--between takes two DATEs, not -\n"},
      {{"--between", "1405/1/1", "-"}, "--between takes two DATEs, not -\n"},
      {{"--between", "1404/12/30", "-"}, "--between takes two DATEs, not -\n"},
      {{"-y", "1403", "--between", "1405/1/1", "1406/1/1"},
       "--year is for the dialogue, not --between\n"},
  });
  for (const refusal_case& c : usage) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args, "1405/1/1\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err + try_help);
    EXPECT_EQ(r.status, 2);
  }

  const auto refused = std::to_array<refusal_case>({
      {{"--between", "1404/12/30", "1405/1/1"},
       "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n"},
      {{"--between", "1405/1/1", "x"},
       "shamsi-weekday: x: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n"},
      {{"--between", "3177/12/29+1", "1404/13/1"},
       "shamsi-weekday: 3177/12/29+1: the day reached is outside the supported days 1/1/1 to "
       "3177/12/29\n"
       "shamsi-weekday: 1404/13/1: no such month: 13; months are 1 to 12\n"},
  });
  for (const refusal_case& c : refused) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 1);
  }

  // A range where one date is due is a usage error, said as a refusal is.
  const auto ranges = std::to_array<refusal_case>({
      {{"--between", "1405/1/1..1405/1/2", "1405/1/1"},
       "shamsi-weekday: 1405/1/1..1405/1/2: a range where one date is due\n"},
      {{"--between", "1405/1/1", "1405/1/1..1405/1/1"},
       "shamsi-weekday: 1405/1/1..1405/1/1: a range where one date is due\n"},
      {{"-g", "--between", "2026-12-22..2026-12-20", "x"},
       "shamsi-weekday: 2026-12-22..2026-12-20: a range where one date is due\n"
       "shamsi-weekday: x: not a date: give YEAR-MONTH-DAY, such as 2026-12-22\n"},
  });
  for (const refusal_case& c : ranges) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 2);
  }
}

// Numbers are quoted as typed, whatever their length up to nine digits
// (leading zeros aside), and the field is named without them beyond.
TEST(TypedText, ReasonsQuoteTheNumbersAsTyped) {
  const auto cases = std::to_array<refusal_case>({
      {{"1234567/1/1"}, "1234567/1/1: year 1234567 is outside the supported years 1 to 3177\n"},
      {{"999999999/1/1"},
       "999999999/1/1: year 999999999 is outside the supported years 1 to 3177\n"},
      {{"000001234567/1/1"},
       "000001234567/1/1: year 1234567 is outside the supported years 1 to 3177\n"},
      {{"\u06f1\u06f2\u06f3\u06f4\u06f5\u06f6\u06f7/1/1"},
       "\u06f1\u06f2\u06f3\u06f4\u06f5\u06f6\u06f7/1/1: year 1234567 is outside the supported "
       "years 1 to 3177\n"},
      {{"1000000000/1/1"},
       "1000000000/1/1: the year has more than 9 digits: the supported years are 1 to 3177\n"},
      {{"1404/1234567/1"}, "1404/1234567/1: no such month: 1234567; months are 1 to 12\n"},
      {{"1404/999999999/1"}, "1404/999999999/1: no such month: 999999999; months are 1 to 12\n"},
      {{"1404/1000000000/1"},
       "1404/1000000000/1: no such month: the month has more than 9 digits; months are 1 to 12\n"},
      {{"1404/1/1234567"}, "1404/1/1234567: no such date: Farvardin 1404 has 31 days\n"},
      {{"1404/1/99999999999"}, "1404/1/99999999999: no such date: Farvardin 1404 has 31 days\n"},
      {{"-g", "2024-1234567-1"}, "2024-1234567-1: no such month: 1234567; months are 1 to 12\n"},
  });
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err);
    EXPECT_EQ(r.status, 1);
  }
}

// Text copied from Persian pages and editors: marks that set the direction
// of text (U+200E, U+200F, U+061C) anywhere, a byte-order mark (U+FEFF) at
// the start, no-break spaces (U+00A0, U+202F) and blanks around.
TEST(TypedText, DatesAsPersianTextCarriesThem) {
  const std::string rlm = "\u200f";
  const std::string lrm = "\u200e";
  const std::string alm = "\u061c";
  const std::string persian = "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1";  // ۱۴۰۵/۱۰/۰۱
  const auto cases = std::to_array<form_case>({
      {{rlm + "\u06f1\u06f4\u06f0\u06f5/" + rlm + "\u06f1\u06f0/" + rlm + "\u06f0\u06f1"}, tuesday},
      {{lrm + persian + lrm}, tuesday},
      {{"1405" + rlm + "/" + rlm + "10" + alm + "/" + alm + "01"}, tuesday},
      {{"14" + lrm + "05/1" + rlm + "0/0" + alm + "1"}, tuesday},  // within the numbers
      {{"1405/10/01" + rlm + "+" + rlm + "40"}, fortieth},
      {{"1405/10/01" + rlm + ".." + rlm + "1405/10/01"}, tuesday},
      {{"\ufeff1405/10/01"}, tuesday},
      {{"\ufeff" + persian}, tuesday},
      {{"\ufeff" + rlm + persian}, tuesday},
      {{" 1405/10/01 "}, tuesday},
      {{"\t1405/10/01+40\t"}, fortieth},
      {{"\u00a01405/10/01\u00a0"}, tuesday},
      {{"\u202f1405/10/01\u202f"}, tuesday},
      {{"\ufeff \u00a0" + rlm + persian + rlm + "\u202f "}, tuesday},
      {{"-g", lrm + "2026-12-22" + lrm}, tuesday},
  });
  for (const form_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }

  // Still no date: blanks within it, a byte-order mark after its start, a
  // no-break space within it.
  for (const std::string& text :
       std::to_array<std::string>({"1405/ 10/01", "1405/10/01\ufeff", "1405/\u00a010/01",
                                   "\ufeff\ufeff1405/10/01", "\u200f"})) {
    SCOPED_TRACE(text);
    const outcome r = run({text});
    EXPECT_EQ(r.out, "");
    const std::string shown = text.find(' ') == std::string::npos ? text : "'" + text + "'";
    EXPECT_EQ(r.err, "shamsi-weekday: " + shown +
                         ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n");
    EXPECT_EQ(r.status, 1);
  }
}

// -y takes its year as a DATE's year is read. 1403 began on a Wednesday.
TEST(TypedText, TheYearOfTheDialogueToo) {
  for (const std::string& year : std::to_array<std::string>(
           {"\u200f\u06f1\u06f4\u06f0\u06f3", "\ufeff1403", " 1403\u00a0", "1\u200e403"})) {
    SCOPED_TRACE(year);
    const outcome r = run({"-y", year}, "1/1\n1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("It's Wednesday\n"), std::string::npos) << r.out;
  }
}

}  // namespace
