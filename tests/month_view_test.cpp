#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "child.hpp"
#include "cli.hpp"
#include "fixtures.hpp"
#include "in_process.hpp"
#include "memory_io.hpp"

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#endif

namespace {

namespace chrono = std::chrono;

using in_process::outcome;

// What the run is told of its surroundings: LANG, TERM, whether standard
// output is a terminal, and today, 1 Dey 1405 (Tuesday 22 December 2026).
struct setting {
  const char* lang = nullptr;
  const char* term = nullptr;
  bool terminal = false;
  const char* no_color = nullptr;
};
setting current;  // read by the stand-ins below during a run

const char* test_getenv(const char* name) noexcept {
  const std::string_view n{name};
  return n == "LANG"       ? current.lang
         : n == "TERM"     ? current.term
         : n == "NO_COLOR" ? current.no_color
                           : nullptr;
}
bool test_terminal() noexcept { return current.terminal; }
outcome run(std::vector<std::string> args, const setting& how = {},
            std::size_t room = std::string::npos) {
  current = how;
  return in_process::run(std::move(args), {.room = room},
                         {test_getenv, test_terminal, fixtures::fixed_today});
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

// Persian lines as a bidi terminal needs them: each line but the empty
// ones between two U+200F RIGHT-TO-LEFT MARKs, padded with blanks to the
// block's width (20 columns for a month, 64 for a row of three). The
// lines given hold letters, digits and blanks only, a column each.
std::string right_to_left(std::string_view text, std::size_t width) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end - at);
    if (!line.empty()) {
      std::size_t columns = 0;
      for (const char c : line) {
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
      }
      out += "\u200f";
      out += line;
      out += std::string(width - columns, ' ') + "\u200f";
    }
    out += '\n';
    at = end + 1;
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
    EXPECT_EQ(farsi.out,
              right_to_left(c.persian_title + "\n" + persian_heads + persian_digits(c.weeks), 20));
    EXPECT_EQ(farsi.err, "");
    EXPECT_EQ(farsi.status, 0);
  }
}

// The language as date(1) finds it: LC_ALL, then LC_TIME, then LANG, the
// first set and not empty; Persian only for fa, Dari (its own month names,
// all else as Persian) for fa_AF.
TEST(MonthView, PersianOnlyWhenTheLocaleIsFa) {
  const std::string farsi_dey =
      right_to_left("      دی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks), 20);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fa"}).out, farsi_dey);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fa_AF.UTF-8"}).out,
            right_to_left("      جدی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks), 20));
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fr_FR.UTF-8"}).out, dey_1405);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = "fake"}).out, dey_1405);
  EXPECT_EQ(run({"-m", "1405/10"}, {.lang = ""}).out, dey_1405);
}

// ASCII digits as Arabic-Indic ones (U+0660 to U+0669), the rest as it is.
std::string arabic_indic_digits(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      out += "\xd9";
      out += static_cast<char>(0xa0 + (c - '0'));
    } else {
      out += c;
    }
  }
  return out;
}

// Pashto and Sorani Kurdish read right to left as Persian does, each with
// its own digits: Pashto Persian ones, Sorani Arabic-Indic ones (CLDR's
// numbering systems arabext and arab). Dey is CLDR's مرغومی and
// بەفرانبار; Pashto's heads are the first two letters of CLDR's weekday
// names (اونۍ, يونۍ, دونۍ, درېنۍ, څلرنۍ, پينځنۍ, جمعه), Sorani's CLDR's
// narrow weekdays. Titles are centred by columns: 11 and 14 of them.
TEST(MonthView, PashtoAndKurdishReadRightToLeft) {
  for (const char* lang : {"ps_AF.UTF-8", "ps", "ps_PK@x"}) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(run({"-m", "1405/10"}, {.lang = lang}).out,
              right_to_left("    مرغومی ۱۴۰۵\n"
                            "او يو دو در څل پي جم\n" +
                                persian_digits(dey_1405_weeks),
                            20));
  }
  for (const char* lang : {"ckb_IR", "ckb_IQ.UTF-8", "ckb"}) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(run({"-m", "05/10"}, {.lang = lang}).out,
              right_to_left("   بەفرانبار ١٤٠٥\n"
                            " ش  ی  د  س  چ  پ  ھ\n" +
                                arabic_indic_digits(dey_1405_weeks),
                            20));
  }
  // The same in colour: today reversed, Fridays red, in the language's
  // digits; the year view titled in Arabic-Indic digits.
  const std::string coloured = run({"--color=always", "-m", "1405/10"}, {.lang = "ckb_IR"}).out;
  EXPECT_NE(coloured.find("\x1b[7m\u0661\x1b[27m"), std::string::npos);
  EXPECT_NE(coloured.find("\x1b[31m\u0661\u0661\x1b[39m"), std::string::npos);
  const std::string year = run({"-m", "1405"}, {.lang = "ckb_IR"}).out;
  EXPECT_EQ(year.substr(0, year.find('\n') + 1),
            "\u200f" + std::string(30, ' ') + "١٤٠٥" + std::string(30, ' ') + "\u200f\n");
}

// Dari names the Solar Hijri months by the signs of the zodiac, as CLDR's
// fa_AF does: Farvardin is حمل, Shahrivar سنبلهٔ, Dey جدی. Titles are
// centred by columns, and the hamza above of سنبلهٔ (U+0654) takes none: the
// name is 5 columns in 12 bytes. Digits, heads and direction are Persian's.
TEST(MonthView, DariNamesTheMonthsByTheZodiac) {
  const setting dari{.lang = "fa_AF.UTF-8"};
  // 1 Farvardin 1405 is Saturday 21 March 2026.
  EXPECT_EQ(run({"-m", "1405/1"}, dari).out,
            right_to_left("      حمل ۱۴۰۵\n" + persian_heads +
                              persian_digits(" 1  2  3  4  5  6  7\n"
                                             " 8  9 10 11 12 13 14\n"
                                             "15 16 17 18 19 20 21\n"
                                             "22 23 24 25 26 27 28\n"
                                             "29 30 31\n"),
                          20));
  const std::string sonbole = "\u0633\u0646\u0628\u0644\u0647\u0654";  // سنبلهٔ
  const std::string rtl = "\u200f";
  const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
  // (20 - 10) / 2 = 5 blanks before "سنبلهٔ ۱۴۰۵", 5 after it to the 20th column.
  const std::string shahrivar = run({"-m", "1405/6"}, dari).out;
  EXPECT_EQ(shahrivar.substr(0, shahrivar.find('\n') + 1),
            rtl + blanks(5) + sonbole + " ۱۴۰۵" + blanks(5) + rtl + "\n");
  // Three months: each title of 8 columns centred in its block of 20, the
  // blocks 2 apart, the line padded to 64.
  const std::string three = run({"-3", "1405/10"}, dari).out;
  EXPECT_EQ(three.substr(0, three.find('\n') + 1), rtl + blanks(6) + "قوس ۱۴۰۵" + blanks(14) +
                                                       "جدی ۱۴۰۵" + blanks(14) + "دلو ۱۴۰۵" +
                                                       blanks(6) + rtl + "\n");
  // The year view: the four lines of titles, worked out as above.
  const std::string year = run({"-m", "1405"}, dari).out;
  for (const std::string& titles : {
           blanks(8) + "حمل" + blanks(19) + "ثور" + blanks(19) + "جوزا" + blanks(8),
           blanks(7) + "سرطان" + blanks(18) + "اسد" + blanks(18) + sonbole + blanks(8),
           blanks(7) + "میزان" + blanks(18) + "عقرب" + blanks(18) + "قوس" + blanks(9),
           blanks(8) + "جدی" + blanks(19) + "دلو" + blanks(19) + "حوت" + blanks(9),
       }) {
    const std::string line = std::string{"\n"}.append(rtl).append(titles).append(rtl) + "\n";
    EXPECT_NE(year.find(line), std::string::npos) << titles;
  }
  EXPECT_EQ(year.find("فروردین"), std::string::npos);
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
  EXPECT_EQ(farsi.out, right_to_left(farsi_1405, 64));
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
      // A year of two digits through one window, with or without a day:
      // 00-49 are 1400-1449.
      {"-m", "05/10"},
      {"-m", "05-10"},
      {"-m", "05/10/01"},
      {"-m", "\u06f0\u06f5/\u06f1\u06f0"},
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
      // A month and its year in words, and cal's MONTH YEAR as two operands.
      {"-m", "Dey 1405"},
      {"-m", "دی ۱۴۰۵"},  // دی ۱۴۰۵
      {"-m", "Dey 1st, 1405"},
      {"-m", "10", "1405"},
      {"-m", "۱۰", "۱۴۰۵"},  // ۱۰ ۱۴۰۵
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
      {{"Todai"}, "Todai: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10"},
      {{"Dey 3178"}, "'Dey 3178': year 3178 is outside the supported years 1 to 3177"},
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

// Today, 1 Dey 1405 here, in reverse video and Fridays in red, on a
// terminal that shows colour; today only in the month holding it.
TEST(MonthView, TodayInReverseVideoOnATerminal) {
  const std::string marked = "      Dey 1405\n" + english_heads +
                             "          \x1b[7m1\x1b[27m  2  3  \x1b[31m4\x1b[39m\n"
                             " 5  6  7  8  9 10 \x1b[31m11\x1b[39m\n"
                             "12 13 14 15 16 17 \x1b[31m18\x1b[39m\n"
                             "19 20 21 22 23 24 \x1b[31m25\x1b[39m\n"
                             "26 27 28 29 30\n";
  const setting terminal{.term = "xterm-256color", .terminal = true};
  EXPECT_EQ(run({"-m"}, terminal).out, marked);
  EXPECT_EQ(run({"-m", "1405/10"}, terminal).out, marked);
  EXPECT_EQ(run({"-m", "1405/11"}, terminal).out.find("\x1b[7m"), std::string::npos);
  EXPECT_EQ(run({"-m", "1404/10"}, terminal).out.find("\x1b[7m"), std::string::npos);
  EXPECT_EQ(run({"-m"}, {.term = "dumb", .terminal = true}).out, dey_1405);
  EXPECT_EQ(run({"-m"}, {.term = "", .terminal = true}).out, dey_1405);
  EXPECT_EQ(run({"-m"}, {.terminal = true}).out, dey_1405);
  EXPECT_EQ(run({"-m"}, {.term = "xterm"}).out, dey_1405);  // a pipe or a file

  // In the year view, once; in Persian, with Persian digits, inside the
  // marks. 2 Bahman and 7 Esfand 1405 are Fridays too.
  const std::string year = run({"-m", "1405"}, terminal).out;
  EXPECT_EQ(year.find("\x1b[7m"), year.rfind("\x1b[7m"));
  EXPECT_NE(year.find("      \x1b[7m1\x1b[27m  2  3  \x1b[31m4\x1b[39m                  1  "
                      "\x1b[31m2\x1b[39m   1  2  3  4  5  6  \x1b[31m7\x1b[39m\n"),
            std::string::npos);
  const outcome farsi = run({"-m"}, {.lang = "fa", .term = "xterm", .terminal = true});
  EXPECT_NE(farsi.out.find("\u200f          \x1b[7m\u06f1\x1b[27m  \u06f2  \u06f3  "
                           "\x1b[31m\u06f4\x1b[39m\u200f\n"),
            std::string::npos);
}

// Text with its escape sequences (ESC [ ... m) taken out.
std::string without_escapes(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\x1b') {
      at = text.find('m', at);
      if (at == std::string_view::npos) {
        break;
      }
      continue;
    }
    out += text[at];
  }
  return out;
}

struct colour_case {
  std::vector<std::string> options;
  setting how;
  bool coloured;
};

// --color=WHEN: always, never, or auto, the default, which colours only on
// a terminal whose TERM is set and not dumb, with NO_COLOR unset or empty.
TEST(MonthView, ColorWhen) {
  const setting terminal{.term = "xterm", .terminal = true};
  const setting pipe{.term = "xterm"};
  const auto cases = std::to_array<colour_case>({
      {{}, terminal, true},
      {{"--color=auto"}, terminal, true},
      {{}, pipe, false},
      {{"--color=auto"}, pipe, false},
      {{}, {.term = "xterm", .terminal = true, .no_color = "1"}, false},
      {{}, {.term = "xterm", .terminal = true, .no_color = ""}, true},
      {{}, {.term = "dumb", .terminal = true}, false},
      {{"--color=always"}, pipe, true},
      {{"--color"}, pipe, true},  // alone it means always, as for ls
      {{"--color=always"}, {.term = "dumb", .no_color = "1"}, true},
      {{"--color=never"}, terminal, false},
      {{"--color=always", "--color=never"}, pipe, false},  // the last one counts
      {{"--color=never", "--colo=always"}, pipe, true},    // an abbreviation
  });
  for (const colour_case& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-m", "1405/10"});
    SCOPED_TRACE(testing::PrintToString(args));
    const outcome r = run(args, c.how);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Fridays 4, 11, 18 and 25 Dey red; 1 Dey, today here, reversed.
    EXPECT_EQ(r.out.find("\x1b[31m11\x1b[39m\n") != std::string::npos, c.coloured);
    EXPECT_EQ(r.out.find("\x1b[7m1\x1b[27m") != std::string::npos, c.coloured);
    EXPECT_EQ(without_escapes(r.out), dey_1405);
  }
  // The other modes take the option and write as they did.
  const outcome answer = run({"--color=always", "1405/10/01"}, terminal);
  EXPECT_EQ(answer.out, "1405/10/01 Tuesday 2026-12-22\n");
  EXPECT_EQ(answer.status, 0);
}

// Colour adds escapes and nothing else: without them each view is the
// one written without colour, in English and in Persian, marked or not.
TEST(MonthView, ColourOnlyAddsEscapes) {
  const auto views = std::to_array<std::vector<std::string>>({
      {"-m", "1405/10"},
      {"-m", "1405"},
      {"-m", "1404/12", "1403"},
      {"-3", "1405/10"},
      {"-3", "1405/1"},
      {"-3", "1/1"},
  });
  for (const setting& lang : {setting{}, persian}) {
    for (const std::vector<std::string>& args : views) {
      SCOPED_TRACE(testing::PrintToString(args) + (lang.lang != nullptr ? " fa" : ""));
      std::vector<std::string> always{"--color=always"};
      always.insert(always.end(), args.begin(), args.end());
      const outcome coloured = run(always, lang);
      EXPECT_NE(coloured.out.find("\x1b[31m"), std::string::npos);
      EXPECT_EQ(coloured.status, 0);
      EXPECT_EQ(without_escapes(coloured.out), run(args, lang).out);
    }
  }
  // Red holds a Friday's digits alone, the padding before them: 1 Dey
  // 1405 is a Tuesday, so 4 Dey is a Friday. Today reversed inside.
  const outcome three = run({"--color=always", "-3", "1405/10/04"});
  EXPECT_NE(three.out.find("  2  3  \x1b[31m4\x1b[39m "), std::string::npos) << three.out;
}

TEST(MonthView, ColorValueRefused) {
  const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";
  const auto cases = std::to_array<refused_case>({
      {{"--color=yes", "-m"}, "invalid --color 'yes': WHEN is always, never or auto"},
      {{"--color=", "-m"}, "invalid --color '': WHEN is always, never or auto"},
      {{"-m", "--color=Always"}, "invalid --color 'Always': WHEN is always, never or auto"},
      {{"--color=a\nb", "-m"}, "invalid --color $'a\\nb': WHEN is always, never or auto"},
      {{"--colour", "-m"}, "unrecognized option '--colour'"},
      {{"-3=1"}, "invalid option -- '='"},
      {{"--three=1405/10"}, "option '--three' doesn't allow an argument"},
  });
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err + "\n" + try_help);
    EXPECT_EQ(r.status, 2);
  }
}

// The month before and after beside each: Esfand 1404 starts on Friday
// 20 February 2026 and has 29 days (1404 is common), Farvardin 1405 on
// Saturday 21 March 2026, Ordibehesht 31 days later on a Tuesday.
const std::string three_1405_1 =
    "    Esfand 1404          Farvardin 1405       Ordibehesht 1405\n"
    "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
    "                   1   1  2  3  4  5  6  7            1  2  3  4\n"
    " 2  3  4  5  6  7  8   8  9 10 11 12 13 14   5  6  7  8  9 10 11\n"
    " 9 10 11 12 13 14 15  15 16 17 18 19 20 21  12 13 14 15 16 17 18\n"
    "16 17 18 19 20 21 22  22 23 24 25 26 27 28  19 20 21 22 23 24 25\n"
    "23 24 25 26 27 28 29  29 30 31              26 27 28 29 30 31\n";

TEST(MonthView, ThreeMonths) {
  const auto forms = std::to_array<std::vector<std::string>>({
      {"-3", "1405/1"},
      {"--three", "1405-01"},
      {"-3", "1405/1/31"},
      {"-3", "\u06f1\u06f4\u06f0\u06f5/\u06f1"},
      {"-m", "-3", "1405/1"},
      {"-3g", "2026-04-20"},  // 31 Farvardin 1405
      {"-3", "1404/12/29+1"},
      {"-3", "05/1"},  // read once, through the two-digit window as 05/1/1 is
      {"-3", "05/1/1"},
  });
  for (const std::vector<std::string>& args : forms) {
    SCOPED_TRACE(args.back());
    const outcome r = run(args);
    EXPECT_EQ(r.out, three_1405_1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  // Without an operand, this month: Azar, Dey, Bahman 1405. 1 Azar is
  // Sunday 22 November 2026, 1 Bahman Thursday 21 January 2027.
  EXPECT_EQ(run({"-3"}).out,
            "     Azar 1405              Dey 1405            Bahman 1405\n"
            "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
            "    1  2  3  4  5  6            1  2  3  4                  1  2\n"
            " 7  8  9 10 11 12 13   5  6  7  8  9 10 11   3  4  5  6  7  8  9\n"
            "14 15 16 17 18 19 20  12 13 14 15 16 17 18  10 11 12 13 14 15 16\n"
            "21 22 23 24 25 26 27  19 20 21 22 23 24 25  17 18 19 20 21 22 23\n"
            "28 29 30              26 27 28 29 30        24 25 26 27 28 29 30\n");
  // At the ends of the years served, the month beyond is left blank:
  // 1/1/1 is Friday 22 March 622; 3177/12/29 Tuesday 19 March 3799.
  EXPECT_EQ(run({"-3", "1/1"}).out,
            "                          Farvardin 1          Ordibehesht 1\n"
            "                      Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
            "                                         1         1  2  3  4  5\n"
            "                       2  3  4  5  6  7  8   6  7  8  9 10 11 12\n"
            "                       9 10 11 12 13 14 15  13 14 15 16 17 18 19\n"
            "                      16 17 18 19 20 21 22  20 21 22 23 24 25 26\n"
            "                      23 24 25 26 27 28 29  27 28 29 30 31\n"
            "                      30 31\n");
  EXPECT_EQ(run({"-3", "3177/12"}).out,
            "    Bahman 3177           Esfand 3177\n"
            "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
            "    1  2  3  4  5  6            1  2  3  4\n"
            " 7  8  9 10 11 12 13   5  6  7  8  9 10 11\n"
            "14 15 16 17 18 19 20  12 13 14 15 16 17 18\n"
            "21 22 23 24 25 26 27  19 20 21 22 23 24 25\n"
            "28 29 30              26 27 28 29\n");
  // Several, one empty line between; a refused one is told and skipped.
  const outcome several = run({"-3", "1405/1", "1405/13", "1405/1"});
  EXPECT_EQ(several.out, three_1405_1 + "\n" + three_1405_1);
  EXPECT_EQ(several.err, "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n");
  EXPECT_EQ(several.status, 1);
  // In Persian, each line one right-to-left run of the row's 64 columns.
  EXPECT_EQ(run({"-3", "1405/1"}, persian).out,
            right_to_left("     اسفند ۱۴۰۴           فروردین ۱۴۰۵         اردیبهشت ۱۴۰۵\n" +
                              std::string{" ش  ی  د  س  چ  پ  ج   ش  ی  د  س  چ  پ  ج   ش  ی  "
                                          "د  س  چ  پ  ج\n"} +
                              persian_digits(three_1405_1.substr(three_1405_1.find("\n ") + 1)),
                          64));
}

// A whole YEAR is for -m: with -3 it is a usage error, before anything is
// shown; and -3 is refused with what -m is refused with.
TEST(MonthView, ThreeMonthsUsageErrors) {
  const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";
  const auto cases = std::to_array<refused_case>({
      {{"-3", "1405"},
       "--three shows months, not the whole year '1405': give YEAR/MONTH, such as 1405/10"},
      {{"-3", "1405/10", "\u06f1\u06f4\u06f0\u06f5"},
       "--three shows months, not the whole year '\u06f1\u06f4\u06f0\u06f5': give YEAR/MONTH, "
       "such as 1405/10"},
      {{"-m", "1405/1", "-3", "1"},
       "--three shows months, not the whole year '1': give YEAR/MONTH, such as 1405/10"},
      {{"-3", "-y", "1405"}, "--three takes no --year: give the year as an operand, such as 1405"},
      {{"-3", "+%A"}, "--three takes no +FORMAT"},
      {{"-3", "-"}, "--three reads no standard input: give its months as operands"},
      {{"-3", "--between", "today", "today"}, "--between and --three do not go together"},
  });
  for (const refused_case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const outcome r = run(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err + "\n" + try_help);
    EXPECT_EQ(r.status, 2);
  }
}

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
// A line as code points after NFKC, which folds the presentation forms
// fribidi's shaping writes back into letters (U+FEB5 to U+0634, ش).
std::u16string nfkc(const std::string& line) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
  const icu::UnicodeString folded =
      normalizer->normalize(icu::UnicodeString::fromUTF8(line), status);
  EXPECT_TRUE(U_SUCCESS(status));
  return {folded.getBuffer(), static_cast<std::size_t>(folded.length())};
}
#endif

// A month of a view as the bidi test reads it.
struct bidi_month {
  unsigned first_column;  // of day 1, from Saturday's 0
  unsigned length;
};

struct bidi_view {
  std::vector<std::string> args;
  std::vector<bidi_month> months;  // in the order written, left to right
};

// The Persian views as a terminal applying the Unicode bidi algorithm
// shows them: fribidi's program reorders each line for display, in a
// left-to-right, a right-to-left and a detected paragraph direction. In
// each, every day must stand under the head of its weekday in its own
// month's block, the blocks of a row in right-to-left order, and Saturday
// (ش) lie right of Friday (ج).
TEST(MonthView, PersianViewsUnderTheBidiAlgorithm) {
#ifndef SHAMSI_WEEKDAY_HAVE_ICU
  GTEST_SKIP() << "needs ICU";
#else
  if (!child::shell_output("command -v fribidi >/dev/null && echo yes")
           .value_or("")
           .starts_with("yes")) {
    GTEST_SKIP() << "needs fribidi (libfribidi-bin)";
  }
  // First days from GNU date: 1 Dey 1405 is Tuesday 22 December 2026, 1
  // Esfand 1404 Friday 20 February 2026, 1 Farvardin 1405 Saturday 21
  // March 2026, 1 Mehr 1403 Sunday 22 September 2024, 1 Azar 1405 Sunday
  // 22 November 2026, 1 Bahman 1405 Thursday 21 January 2027.
  const auto views = std::to_array<bidi_view>({
      {{"-m", "1405/10"}, {{3, 30}}},
      {{"-m", "1404/12"}, {{6, 29}}},
      {{"-m", "1405/1"}, {{0, 31}}},
      {{"-m", "1403/7"}, {{1, 30}}},
      {{"-3", "1405/10"}, {{1, 30}, {3, 30}, {5, 30}}},
  });
  // The heads, Saturday first, as code points.
  const std::u16string heads = u"\u0634\u06cc\u062f\u0633\u0686\u067e\u062c";  // ش ی د س چ پ ج
  char name[] = "/tmp/shamsi-weekday-bidi-XXXXXX";  // NOLINT(*-avoid-c-arrays)
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  for (const bidi_view& v : views) {
    std::ofstream{name} << run(v.args, persian).out;
    const std::size_t blocks = v.months.size();
    for (const std::string direction : {"--ltr", "--rtl", ""}) {
      SCOPED_TRACE(v.args.back() + " " + direction);
      const std::string shown =
          child::shell_output("fribidi --nopad --clean " + direction + " " + name).value_or("");
      std::vector<std::u16string> lines;
      for (std::size_t at = 0; at < shown.size();) {
        const std::size_t end = std::min(shown.find('\n', at), shown.size());
        lines.push_back(nfkc(shown.substr(at, end - at)));
        at = end + 1;
      }
      ASSERT_GE(lines.size(), 7U) << shown;
      // The columns of each head on the line of heads, Saturday's first,
      // in each block from the left.
      std::array<std::vector<std::size_t>, 7> head_at{};
      for (std::size_t w = 0; w < 7; ++w) {
        for (std::size_t at = 0; (at = lines[1].find(heads[w], at)) != std::u16string::npos; ++at) {
          head_at[w].push_back(at);
        }
        ASSERT_EQ(head_at[w].size(), blocks) << shown;
      }
      for (std::size_t b = 0; b < blocks; ++b) {
        EXPECT_GT(head_at[0][b], head_at[6][b]) << shown;  // ش right of ج
      }
      // Each number on the week lines, in the block (from the left) whose
      // head of its weekday it stands under; the leftmost block is the
      // last month written.
      std::vector<std::vector<unsigned>> seen(blocks);
      for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        for (std::size_t at = 0; at < line.size(); ++at) {
          if (line[at] < u'\u06f0' || line[at] > u'\u06f9') {
            continue;
          }
          const std::size_t start = at;
          unsigned day = 0;
          for (; at < line.size() && line[at] >= u'\u06f0' && line[at] <= u'\u06f9'; ++at) {
            day = 10 * day + (line[at] - u'\u06f0');
          }
          std::size_t under = blocks;
          for (std::size_t b = 0; b < blocks; ++b) {
            const bidi_month& m = v.months[blocks - 1 - b];
            const std::size_t head = head_at[(m.first_column + day - 1) % 7][b];
            under = head >= start && head < at ? b : under;
          }
          ASSERT_LT(under, blocks) << "day " << day << " under no head of its weekday\n" << shown;
          seen[under].push_back(day);
        }
      }
      for (std::size_t b = 0; b < blocks; ++b) {
        std::ranges::sort(seen[b]);
        std::vector<unsigned> every(v.months[blocks - 1 - b].length);
        std::iota(every.begin(), every.end(), 1U);
        EXPECT_EQ(seen[b], every) << "block " << b << "\n" << shown;
      }
    }
  }
  std::remove(name);
#endif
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
                        {test_getenv, test_terminal, fixtures::fixed_today}),
            1);
  EXPECT_EQ(
      both.text,
      dey_1405 + "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n\n" + dey_1405);
}

TEST(MonthView, HelpNamesTheOption) {
  const outcome r = run({"--help"});
  EXPECT_NE(r.out.find("  or:  shamsi-weekday -m [-g] [--color[=WHEN]] [MONTH|YEAR|DATE]...\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  -m, --month "), std::string::npos);
  EXPECT_NE(r.out.find("  or:  shamsi-weekday -3 [-g] [--color[=WHEN]] [MONTH|DATE]...\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  -3, --three "), std::string::npos);
  EXPECT_NE(r.out.find("      --color[=WHEN] "), std::string::npos);
  EXPECT_NE(r.out.find("        Dey 1405\n  Sa Su Mo Tu We Th Fr\n            1  2  3  4\n"),
            std::string::npos);
}

// The built program, with its own environment and terminal.

constexpr child::milliseconds patience{10000};

// The language comes from the process's environment.
TEST(MonthViewProgram, LanguageFromTheEnvironment) {
  const std::string farsi_dey =
      right_to_left("      دی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks), 20);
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
    std::string marked = on_terminal({});
    // Today may be a Friday: its red is not what is looked for here.
    for (const std::string_view red : {"\x1b[31m", "\x1b[39m"}) {
      for (std::size_t at = 0; (at = marked.find(red, at)) != std::string::npos;) {
        marked.erase(at, red.size());
      }
    }
    const std::string dumb = on_terminal({"TERM=dumb"});
    const child::run_result piped = child::run({}, patience, {.args = {"-m"}, .env = env});
    const child::run_result month = child::run({}, patience, {.args = {"-m", "today"}, .env = env});
    if (today() != answer) {
      continue;  // midnight passed meanwhile
    }
    ASSERT_GE(answer.size(), 10U);
    const std::string day = std::to_string(std::stoi(answer.substr(8, 2)));
    // The day in reverse video, right-aligned in its two columns; built by
    // appending, as an insert at the front draws a false -Wrestrict from GCC 12.
    const std::string reversed = std::string(2 - day.size(), ' ') + "\x1b[7m" + day + "\x1b[27m";
    EXPECT_NE(marked.find(reversed), std::string::npos) << marked;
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
  const std::string screen = child::as_on_terminal(both);
  EXPECT_EQ(child::receive(p.out, screen.size(), patience), screen);
  EXPECT_EQ(child::exit_status(p, patience), 1);
  child::stop(p);
}

}  // namespace
