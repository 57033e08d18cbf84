#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "child.hpp"
#include "cli.hpp"
#include "in_process.hpp"
#include "memory_io.hpp"

namespace {

namespace chrono = std::chrono;

using in_process::outcome;

// What the run is told of its surroundings: LANG, TERM, whether standard
// output is a terminal, and today, 1 Dey 1405 (Tuesday 22 December 2026).
struct setting {
  const char* lang = nullptr;
  const char* term = nullptr;
  bool terminal = false;
};
setting current;  // read by the stand-ins below during a run

const char* test_getenv(const char* name) noexcept {
  const std::string_view n{name};
  return n == "LANG" ? current.lang : n == "TERM" ? current.term : nullptr;
}
bool test_terminal() noexcept { return current.terminal; }
chrono::sys_days dey_first() noexcept { return chrono::year{2026} / chrono::December / 22; }

outcome run(std::vector<std::string> args, const setting& how = {},
            std::size_t room = std::string::npos) {
  current = how;
  return in_process::run(std::move(args), {.room = room}, {test_getenv, test_terminal, dey_first});
}

constexpr setting persian{.lang = "fa_IR.UTF-8"};

// ASCII digits as Persian ones (U+06F0 to U+06F9), the rest as it is.
std::string persian_digits(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      out += "\xdb";
      out += static_cast<char>(0xb0 + (c - '0'));
    } else {
      out += c;
    }
  }
  return out;
}

const std::string english_heads = "Sa Su Mo Tu We Th Fr\n";
const std::string persian_heads = " ش  ی  د  س  چ  پ  ج\n";

// Dey 1405 as the layout shows it: 1 Dey is Tuesday 22 December 2026.
const std::string dey_1405_weeks =
    "          1  2  3  4\n"
    " 5  6  7  8  9 10 11\n"
    "12 13 14 15 16 17 18\n"
    "19 20 21 22 23 24 25\n"
    "26 27 28 29 30\n";
const std::string dey_1405 = "      Dey 1405\n" + english_heads + dey_1405_weeks;

struct month_case {
  std::string operand;
  std::string english_title;  // centred: floor((20 - characters) / 2) blanks before it
  std::string persian_title;
  std::string weeks;  // in ASCII digits
};

// Grids worked out from the weekday of day 1, which GNU date gives for its
// Gregorian date, and the month's length: 31 days in months 1 to 6, 30 in
// 7 to 11, Esfand 29, or 30 in a leap year. Columns are Saturday to Friday.
TEST(MonthView, MonthsToExactGrids) {
  const auto cases = std::to_array<month_case>({
      // 1 Farvardin 1405 is Saturday 21 March 2026: 31 days from the first column.
      {"1405/1", "   Farvardin 1405", "    فروردین ۱۴۰۵",
       " 1  2  3  4  5  6  7\n"
       " 8  9 10 11 12 13 14\n"
       "15 16 17 18 19 20 21\n"
       "22 23 24 25 26 27 28\n"
       "29 30 31\n"},
      // 1 Farvardin 1404 is Friday 21 March 2025: six week lines.
      {"1404/1", "   Farvardin 1404", "    فروردین ۱۴۰۴",
       "                   1\n"
       " 2  3  4  5  6  7  8\n"
       " 9 10 11 12 13 14 15\n"
       "16 17 18 19 20 21 22\n"
       "23 24 25 26 27 28 29\n"
       "30 31\n"},
      // Esfand of the leap year 1403: 1 Esfand is Wednesday 19 February
      // 2025, 30 Esfand Thursday 20 March 2025.
      {"1403/12", "    Esfand 1403", "     اسفند ۱۴۰۳",
       "             1  2  3\n"
       " 4  5  6  7  8  9 10\n"
       "11 12 13 14 15 16 17\n"
       "18 19 20 21 22 23 24\n"
       "25 26 27 28 29 30\n"},
      // Esfand of the common year 1404: Friday 20 February 2026 to Friday
      // 20 March 2026, six lines for 29 days.
      {"1404/12", "    Esfand 1404", "     اسفند ۱۴۰۴",
       "                   1\n"
       " 2  3  4  5  6  7  8\n"
       " 9 10 11 12 13 14 15\n"
       "16 17 18 19 20 21 22\n"
       "23 24 25 26 27 28 29\n"},
      // The first month served: 1/1/1 is Friday 22 March 622.
      {"1/1", "    Farvardin 1", "     فروردین ۱",
       "                   1\n"
       " 2  3  4  5  6  7  8\n"
       " 9 10 11 12 13 14 15\n"
       "16 17 18 19 20 21 22\n"
       "23 24 25 26 27 28 29\n"
       "30 31\n"},
      // The last: 3177/12/29 is Tuesday 19 March 3799, so day 1, four
      // weeks before, is a Tuesday too.
      {"3177/12", "    Esfand 3177", "     اسفند ۳۱۷۷",
       "          1  2  3  4\n"
       " 5  6  7  8  9 10 11\n"
       "12 13 14 15 16 17 18\n"
       "19 20 21 22 23 24 25\n"
       "26 27 28 29\n"},
      {"1405/10", "      Dey 1405", "      دی ۱۴۰۵", dey_1405_weeks},
      // 1 Bahman 1405 is Thursday 21 January 2027, 30 days after 1 Dey.
      {"1405/11", "    Bahman 1405", "     بهمن ۱۴۰۵",
       "                1  2\n"
       " 3  4  5  6  7  8  9\n"
       "10 11 12 13 14 15 16\n"
       "17 18 19 20 21 22 23\n"
       "24 25 26 27 28 29 30\n"},
  });
  for (const month_case& c : cases) {
    SCOPED_TRACE(c.operand);
    const outcome english = run({"-m", c.operand});
    EXPECT_EQ(english.out, c.english_title + "\n" + english_heads + c.weeks);
    EXPECT_EQ(english.err, "");
    EXPECT_EQ(english.status, 0);
    const outcome farsi = run({"--month", c.operand}, persian);
    EXPECT_EQ(farsi.out, c.persian_title + "\n" + persian_heads + persian_digits(c.weeks));
    EXPECT_EQ(farsi.err, "");
    EXPECT_EQ(farsi.status, 0);
  }
}

// The language as date(1) finds it: LC_ALL, then LC_TIME, then LANG, the
// first set and not empty; Persian only for fa.
TEST(MonthView, PersianOnlyWhenTheLocaleIsFa) {
  const std::string farsi_dey = "      دی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fa"}).out, farsi_dey);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fa_AF.UTF-8"}).out, farsi_dey);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fr_FR.UTF-8"}).out, dey_1405);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fake"}).out, dey_1405);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = ""}).out, dey_1405);
}

// The whole of 1405. First days: Farvardin is Saturday 21 March 2026; a
// 31-day month moves the next one's first day on by 3 weekdays, a 30-day
// one by 2, so the months start on Sa Tu Fr Mo Th Su We Fr Su Tu Th Sa.
TEST(MonthView, YearView) {
  const std::string year_1405 =
      "                              1405\n"
      "\n"
      "     Farvardin            Ordibehesht             Khordad\n"
      "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
      " 1  2  3  4  5  6  7            1  2  3  4                     1\n"
      " 8  9 10 11 12 13 14   5  6  7  8  9 10 11   2  3  4  5  6  7  8\n"
      "15 16 17 18 19 20 21  12 13 14 15 16 17 18   9 10 11 12 13 14 15\n"
      "22 23 24 25 26 27 28  19 20 21 22 23 24 25  16 17 18 19 20 21 22\n"
      "29 30 31              26 27 28 29 30 31     23 24 25 26 27 28 29\n"
      "                                            30 31\n"
      "\n"
      "        Tir                  Mordad              Shahrivar\n"
      "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
      "       1  2  3  4  5                  1  2      1  2  3  4  5  6\n"
      " 6  7  8  9 10 11 12   3  4  5  6  7  8  9   7  8  9 10 11 12 13\n"
      "13 14 15 16 17 18 19  10 11 12 13 14 15 16  14 15 16 17 18 19 20\n"
      "20 21 22 23 24 25 26  17 18 19 20 21 22 23  21 22 23 24 25 26 27\n"
      "27 28 29 30 31        24 25 26 27 28 29 30  28 29 30 31\n"
      "                      31\n"
      "\n"
      "        Mehr                  Aban                  Azar\n"
      "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
      "             1  2  3                     1      1  2  3  4  5  6\n"
      " 4  5  6  7  8  9 10   2  3  4  5  6  7  8   7  8  9 10 11 12 13\n"
      "11 12 13 14 15 16 17   9 10 11 12 13 14 15  14 15 16 17 18 19 20\n"
      "18 19 20 21 22 23 24  16 17 18 19 20 21 22  21 22 23 24 25 26 27\n"
      "25 26 27 28 29 30     23 24 25 26 27 28 29  28 29 30\n"
      "                      30\n"
      "\n"
      "        Dey                  Bahman                Esfand\n"
      "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
      "          1  2  3  4                  1  2   1  2  3  4  5  6  7\n"
      " 5  6  7  8  9 10 11   3  4  5  6  7  8  9   8  9 10 11 12 13 14\n"
      "12 13 14 15 16 17 18  10 11 12 13 14 15 16  15 16 17 18 19 20 21\n"
      "19 20 21 22 23 24 25  17 18 19 20 21 22 23  22 23 24 25 26 27 28\n"
      "26 27 28 29 30        24 25 26 27 28 29 30  29\n";
  const outcome r = run({"-m", "1405"});
  EXPECT_EQ(r.out, year_1405);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);

  // In Persian the blocks keep their columns: the names are centred by
  // characters, not bytes (آبان is 4 characters in 8 bytes), and the rest
  // is the same grid in Persian digits under Persian heads.
  const std::string s6(6, ' ');
  const std::array<std::string, 4> persian_titles{
      s6 + "فروردین" + std::string(15, ' ') + "اردیبهشت" + std::string(15, ' ') + "خرداد",
      std::string(8, ' ') + "تیر" + std::string(18, ' ') + "مرداد" + std::string(17, ' ') +
          "شهریور",
      std::string(8, ' ') + "مهر" + std::string(19, ' ') + "آبان" + std::string(18, ' ') + "آذر",
      std::string(9, ' ') + "دی" + std::string(19, ' ') + "بهمن" + std::string(17, ' ') + "اسفند",
  };
  const std::string three_heads =
      "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr";
  const std::string persian_three_heads =
      " ش  ی  د  س  چ  پ  ج   ش  ی  د  س  چ  پ  ج   ش  ی  د  س  چ  پ  ج";
  std::string farsi_1405;
  std::size_t row = 0;
  for (std::size_t at = 0, end = 0; at < year_1405.size(); at = end + 1) {
    end = year_1405.find('\n', at);
    const std::string line = year_1405.substr(at, end - at);
    if (line == three_heads) {
      farsi_1405 += persian_three_heads;
    } else if (line.find("Farvardin") != std::string::npos ||
               line.find("Tir") != std::string::npos || line.find("Mehr") != std::string::npos ||
               line.find("Dey") != std::string::npos) {
      farsi_1405 += persian_titles.at(row++);
    } else {
      farsi_1405 += persian_digits(line);
    }
    farsi_1405 += '\n';
  }
  ASSERT_EQ(row, 4U);
  const outcome farsi = run({"-m", "\u06f1\u06f4\u06f0\u06f5"}, persian);
  EXPECT_EQ(farsi.out, farsi_1405);
  EXPECT_EQ(farsi.status, 0);
}

// Every form of an operand that names Dey 1405, in every kind of digit.
TEST(MonthView, OperandForms) {
  const auto cases = std::to_array<std::vector<std::string>>({
      {"-m", "1405/10"},
      {"-m", "1405-10"},
      {"-m", "01405/010"},
      {"-m", "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0"},  // ۱۴۰۵/۱۰
      {"-m", "\u0661\u0664\u0660\u0665-\u0661\u0660"},  // ١٤٠٥-١٠
      {"-m", "1405/10/01"},
      {"-m", "1405-10-30"},
      {"-m", "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f1\u06f5"},
      {"-m", "today"},  // 1 Dey 1405 here
      {"-m"},           // this month, as for today
      {"1405/10", "--month"},
      // A day counted from another names the month it falls in: 30 days of
      // Azar after its first day, then ten more.
      {"-m", "1405/9/1+40"},
      {"-m", "today+29"},
      {"-m", "tomorrow"},
      {"-m", " 1405/10\u00a0"},  // blanks around, a no-break space among them
      // With -g a Gregorian full date, for the Solar Hijri month holding it:
      // 1 Dey is 22 December 2026, 30 Dey 20 January 2027.
      {"-m", "-g", "2026-12-22"},
      {"-mg", "2027/1/20"},
      {"-g", "-m", "\u06f2\u06f0\u06f2\u06f7-\u06f0\u06f1-\u06f0\u06f1"},
      {"-g", "-m", "today"},
      {"-g", "-m"},
      {"-g", "-m", "2026-12-21+1"},
  });
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.back());
    const outcome r = run(args);
    EXPECT_EQ(r.out, dey_1405);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// Views one after another, one empty line between them; a refused operand
// gets its message and the others are still shown.
TEST(MonthView, SeveralOperands) {
  const std::string bahman_1405 = "    Bahman 1405\n" + english_heads +
                                  "                1  2\n"
                                  " 3  4  5  6  7  8  9\n"
                                  "10 11 12 13 14 15 16\n"
                                  "17 18 19 20 21 22 23\n"
                                  "24 25 26 27 28 29 30\n";
  const outcome two = run({"-m", "1405/10", "1405/11"});
  EXPECT_EQ(two.out, dey_1405 + "\n" + bahman_1405);
  EXPECT_EQ(two.status, 0);

  const outcome some_refused = run({"-m", "abc", "1405/10", "1405/13", "1405/11/30"});
  EXPECT_EQ(some_refused.out, dey_1405 + "\n" + bahman_1405);
  EXPECT_EQ(some_refused.err,
            "shamsi-weekday: abc: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as "
            "1405/10\n"
            "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n");
  EXPECT_EQ(some_refused.status, 1);

  // -g, wherever it stands, is for every operand, as for dates.
  const outcome gregorian = run({"-m", "1405/10", "2026-12-22", "-g", "2027-01-21"});
  EXPECT_EQ(gregorian.out, dey_1405 + "\n" + bahman_1405);
  EXPECT_EQ(gregorian.err,
            "shamsi-weekday: 1405/10: not a date: give YEAR-MONTH-DAY, such as 2026-12-22\n");
  EXPECT_EQ(gregorian.status, 1);

  const outcome year_and_month = run({"-m", "1405/11", "1405"});
  EXPECT_EQ(year_and_month.out.substr(0, bahman_1405.size() + 1), bahman_1405 + "\n");
  EXPECT_EQ(year_and_month.out.substr(bahman_1405.size() + 1, 35), std::string(30, ' ') + "1405\n");
}

struct refused_case {
  std::vector<std::string> args;
  std::string err;
};

// One message line each, as for dates; status 1; the views that can be
// shown still are.
TEST(MonthView, RefusedOperands) {
  const auto cases = std::to_array<refused_case>({
      {{"1405/13"}, "1405/13: no such month: 13; months are 1 to 12"},
      {{"1405/0"}, "1405/0: no such month: 0; months are 1 to 12"},
      {{"3178"}, "3178: year 3178 is outside the supported years 1 to 3177"},
      {{"3178/1"}, "3178/1: year 3178 is outside the supported years 1 to 3177"},
      {{"0"}, "0: year 0 is outside the supported years 1 to 3177"},
      {{"0/1"}, "0/1: year 0 is outside the supported years 1 to 3177"},
      {{"99999999999"},
       "99999999999: the year has more than 9 digits: the supported years are 1 to 3177"},
      {{"1234567/1"}, "1234567/1: year 1234567 is outside the supported years 1 to 3177"},
      {{"1404/12/30"}, "1404/12/30: no such date: Esfand 1404 has 29 days"},
      {{"1405/1/0"}, "1405/1/0: no such date: days start at 1"},
      {{"3178/1/1"}, "3178/1/1: year 3178 is outside the supported years 1 to 3177"},
      {{"abc"}, "abc: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      {{""}, "'': not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      {{"1405/"}, "1405/: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      {{"/10"}, "/10: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      {{"1405/10-1"},
       "1405/10-1: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      {{"1405/10/"},
       "1405/10/: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      {{"14 05"}, "'14 05': not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      // A range has no one month.
      {{"1405/10/01..1405/10/02"}, "1405/10/01..1405/10/02: a range where one date is due"},
      {{"1405/10/01+"},
       "1405/10/01+: not a count of days: give DATE+N or DATE-N, such as 1405/10/01+40"},
      {{"Today"}, "Today: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      // A Gregorian month spans two Solar Hijri ones: with -g, full dates only.
      {{"-g", "2026-12"}, "2026-12: not a date: give YEAR-MONTH-DAY, such as 2026-12-22"},
      {{"-g", "2026"}, "2026: not a date: give YEAR-MONTH-DAY, such as 2026-12-22"},
      {{"-g", "2025-02-29"}, "2025-02-29: no such date: February 2025 has 28 days"},
      {{"-g", "3799-03-20"}, "3799-03-20: outside the supported days 0622-03-22 to 3799-03-19"},
  });
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args{"-m"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.emplace_back(args.size() == 3 ? "2026-12-22" : "1405/10");  // shown all the same
    const outcome r = run(args);
    EXPECT_EQ(r.out, dey_1405);
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err + "\n");
    EXPECT_EQ(r.status, 1);
  }
}

// Nothing is shown for a usage error, not even the views before it.
TEST(MonthView, UsageErrorsExitTwo) {
  const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";
  const auto cases = std::to_array<refused_case>({
      {{"-m", "-y", "1405"}, "--month takes no --year: give the year as an operand, such as 1405"},
      {{"-y", "1405", "-m", "1405/10"},
       "--month takes no --year: give the year as an operand, such as 1405"},
      {{"-m", "+%A"}, "--month takes no +FORMAT"},
      {{"-m", "1405/10", "+%Y"}, "--month takes no +FORMAT"},
      {{"-m", "1405/10", "-"}, "--month reads no standard input: give its months as operands"},
  });
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err + "\n" + try_help);
    EXPECT_EQ(r.status, 2);
  }
}

// Today, 1 Dey 1405 here, in reverse video only on a terminal that shows
// it, and only in the month holding it.
TEST(MonthView, TodayInReverseVideoOnATerminal) {
  const std::string marked = "      Dey 1405\n" + english_heads +
                             "          \x1b[7m1\x1b[27m  2  3  4\n"
                             " 5  6  7  8  9 10 11\n"
                             "12 13 14 15 16 17 18\n"
                             "19 20 21 22 23 24 25\n"
                             "26 27 28 29 30\n";
  const setting terminal{.term = "xterm-256color", .terminal = true};
  EXPECT_EQ(run({"-m"}, terminal).out, marked);
  EXPECT_EQ(run({"-m", "1405/10"}, terminal).out, marked);
  EXPECT_EQ(run({"-m", "1405/11"}, terminal).out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run({"-m", "1404/10"}, terminal).out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run({"-m"}, {.term = "dumb", .terminal = true}).out, dey_1405);
  EXPECT_EQ(run({"-m"}, {.term = "", .terminal = true}).out, dey_1405);
  EXPECT_EQ(run({"-m"}, {.terminal = true}).out, dey_1405);
  EXPECT_EQ(run({"-m"}, {.term = "xterm"}).out, dey_1405);  // a pipe or a file

  // In the year view, once; in Persian, with Persian digits.
  const std::string year = run({"-m", "1405"}, terminal).out;
  EXPECT_EQ(year.find("\x1b[7m"), year.rfind("\x1b[7m"));
  EXPECT_NE(
      year.find("      \x1b[7m1\x1b[27m  2  3  4                  1  2   1  2  3  4  5  6  7\n"),
      std::string::npos);
  const outcome farsi = run({"-m"}, {.lang = "fa", .term = "xterm", .terminal = true});
  EXPECT_NE(farsi.out.find("          \x1b[7m\u06f1\x1b[27m  \u06f2  \u06f3  \u06f4\n"),
            std::string::npos);
}

TEST(MonthView, FailedWriteExitsOne) {
  for (const std::string operand : {"1405/10", "1405"}) {
    const outcome r = run({"-m", operand}, {}, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "shamsi-weekday: write error: No space left on device\n");
  }
}

// Views past a block of output (64 KiB): once a write has failed, nothing
// more is written, and one line says so, whether the first block failed or
// a later one.
TEST(MonthView, NoWriteAfterTheFailedOne) {
  std::vector<std::string> years{"-m"};
  std::vector<std::string> months{"-m"};
  for (int i = 0; i < 100; ++i) {
    years.emplace_back("1405");  // some 2 KiB each
  }
  for (int i = 0; i < 1000; ++i) {
    months.insert(months.end(), {"1405/10", "1405/13"});  // refusals among them
  }
  struct failed_case {
    std::string_view what;
    const std::vector<std::string>& args;
    std::size_t room;  // bytes standard output takes before it fails
    int writes;        // write calls on standard output, the failed one last
  };
  const auto cases = std::to_array<failed_case>({
      {"years, the first block fails", years, 0, 1},
      {"years, the second block fails", years, 70000, 2},
      {"months, the first block fails", months, 0, 1},
  });
  for (const failed_case& c : cases) {
    SCOPED_TRACE(c.what);
    const outcome r = run(c.args, {}, c.room);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out_writes, c.writes);
    EXPECT_LE(r.out.size(), c.room);
    const std::string failed = "shamsi-weekday: write error: No space left on device\n";
    EXPECT_TRUE(r.err.ends_with(failed));
    EXPECT_EQ(r.err.find("write error"), r.err.size() - failed.size() + 16);
  }
}

// Standard output and error on one file, as after `2>&1`: the message of
// a refused operand stands between the views of the operands around it.
TEST(MonthView, MessagesStandBetweenTheViews) {
  std::vector<std::string> args{"shamsi-weekday", "-m", "1405/10", "1405/13", "1405/10"};
  std::vector<char*> argv = in_process::argv_of(args);
  memory::input in{""};
  memory::output both;
  EXPECT_EQ(shamsi::run(static_cast<int>(args.size()), argv.data(), in, both, both,
                        {test_getenv, test_terminal, dey_first}),
            1);
  EXPECT_EQ(
      both.text,
      dey_1405 + "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n\n" + dey_1405);
}

TEST(MonthView, HelpNamesTheOption) {
  const outcome r = run({"--help"});
  EXPECT_NE(r.out.find("  or:  shamsi-weekday -m [-g] [MONTH|YEAR|DATE]...\n"), std::string::npos);
  EXPECT_NE(r.out.find("  -m, --month "), std::string::npos);
  EXPECT_NE(r.out.find("        Dey 1405\n  Sa Su Mo Tu We Th Fr\n            1  2  3  4\n"),
            std::string::npos);
}

// The built program, with its own environment and terminal.

constexpr child::milliseconds patience{10000};

// The language comes from the process's environment.
TEST(MonthViewProgram, LanguageFromTheEnvironment) {
  const std::string farsi_dey = "      دی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks);
  struct language_case {
    std::vector<std::string> env;
    std::string out;
  };
  const auto cases = std::to_array<language_case>({
      {{"LC_ALL=fa_IR.UTF-8"}, farsi_dey},
      {{"LC_ALL=", "LC_TIME=fa_IR", "LANG=C"}, farsi_dey},
      {{"LC_ALL=C.UTF-8", "LANG=fa_IR.UTF-8"}, dey_1405},
      {{"LC_ALL=", "LC_TIME=", "LANG=en_US.UTF-8"}, dey_1405},
  });
  for (const language_case& c : cases) {
    SCOPED_TRACE(c.env.front());
    const child::run_result r = child::run({}, patience, {.args = {"-m", "1405/10"}, .env = c.env});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
  }
}

// Today is marked on a terminal whose TERM is not dumb, and nowhere else.
// The day is the one the answer to "today" names, in the same time zone.
TEST(MonthViewProgram, TodayMarkedOnATerminalOnly) {
  const std::vector<std::string> env{"TZ=Asia/Tehran", "LC_ALL=C", "TERM=xterm"};
  const auto today = [&] { return child::run({}, patience, {.args = {"today"}, .env = env}).out; };
  const auto on_terminal = [&](std::vector<std::string> extra) {
    extra.insert(extra.end(), env.begin(), env.end());
    child::process p = child::start_on_terminal({.args = {"-m"}, .env = extra});
    std::string seen = child::receive(p.out, std::string::npos, patience);
    EXPECT_EQ(child::exit_status(p, patience), 0);
    child::stop(p);
    return seen;
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string answer = today();  // "1405/10/01 Tuesday 2026-12-22\n"
    const std::string marked = on_terminal({});
    const std::string dumb = on_terminal({"TERM=dumb"});
    const child::run_result piped = child::run({}, patience, {.args = {"-m"}, .env = env});
    const child::run_result month = child::run({}, patience, {.args = {"-m", "today"}, .env = env});
    if (today() != answer) {
      continue;  // midnight passed meanwhile
    }
    ASSERT_GE(answer.size(), 10U);
    const std::string day = std::to_string(std::stoi(answer.substr(8, 2)));
    EXPECT_NE(marked.find((day.size() == 1 ? " " : "") + std::string{"\x1b[7m"} + day + "\x1b[27m"),
              std::string::npos)
        << marked;
    EXPECT_EQ(marked.find("\x1b[7m"), marked.rfind("\x1b[7m"));
    EXPECT_EQ(dumb.find('\x1b'), std::string::npos) << dumb;
    EXPECT_NE(dumb.find(english_heads.substr(0, 20)), std::string::npos) << dumb;
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(piped.out, month.out);
    EXPECT_NE(piped.out.find(english_heads), std::string::npos);
    return;
  }
  FAIL() << "the date kept changing";
}

}  // namespace

namespace {

// On a terminal and on one pipe (`2>&1`), the message of a refused
// operand comes between the views of the operands around it, as a reader
// of the two streams sees them. Dey 1405 is the month of 1405/10/01,
// Tuesday 2026-12-22.
TEST(MonthViewProgram, MessagesStandBetweenTheViewsOnOneFile) {
  const std::vector<std::string> args{"-m", "1405/10", "1405/13", "1405/10"};
  const std::vector<std::string> env{"LC_ALL=C", "TERM=dumb"};
  const std::string both =
      dey_1405 + "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n\n" + dey_1405;
  const child::run_result piped =
      child::run({}, patience, {.args = args, .env = env, .stderr_to_stdout = true});
  EXPECT_EQ(piped.out, both);
  EXPECT_EQ(piped.status, 1);

  child::process p = child::start_on_terminal({.args = args, .env = env});
  std::string screen = both;
  for (std::size_t at = screen.find('\n'); at != std::string::npos;
       at = screen.find('\n', at + 2)) {
    screen.replace(at, 1, "\r\n");
  }
  EXPECT_EQ(child::receive(p.out, screen.size(), patience), screen);
  EXPECT_EQ(child::exit_status(p, patience), 1);
  child::stop(p);
}

}  // namespace
