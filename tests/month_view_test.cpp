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
#include "notes.hpp"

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
// block's width (20 columns for a month, 64 for a row of three), or not
// at all when wider. The lines given hold letters, digits, blanks and
// signs of a column each, and U+200C, U+200D, which take none.
std::string right_to_left(std::string_view text, std::size_t width) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end - at);
    if (!line.empty()) {
      std::size_t columns = 0;
      for (std::size_t i = 0; i < line.size(); ++i) {
        const bool joiner =
            line.substr(i).starts_with("\u200c") || line.substr(i).starts_with("\u200d");
        columns += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && !joiner ? 1U : 0U;
      }
      out += "\u200f";
      out += line;
      out += std::string(width - std::min(width, columns), ' ') + "\u200f";
    }
    out += '\n';
    at = end + 1;
  }
  return out;
}

// A right-to-left view without the isolates (U+2066 U+200E ... U+2069)
// that hold each cell of one digit or letter, which the bidi tests check:
// the text a terminal without bidi shows.
std::string without_isolates(std::string text) {
  for (const std::string_view mark : {"\u2066\u200e", "\u2069"}) {
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos;) {
      text.erase(at, mark.size());
    }
  }
  return text;
}

// The first n lines of a text.
std::string first_lines(const std::string& text, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < n; ++i) {
    end = text.find('\n', end);
    if (end == std::string::npos) {
      return text;
    }
    ++end;
  }
  return text.substr(0, end);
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
// Under it, the lunar months it spans and its holidays, all past Iran's
// record (which ends on 18 April 2026), so estimates and marked so: a
// month starts two days after its new moon, and the new moons of 9
// December 2026 and 7 January 2027 start Rajab 1448 on 11 December and
// Sha'ban on 9 January. 13 Rajab, the birth of Imam Ali, is then 23
// December, 2 Dey; 27 Rajab, the Mab'ath, 6 January, 16 Dey.
const std::string dey_1405_under =
    "Rajab \u2013 Sha'ban 1448 *\n 2 Birth of Imam Ali *\n16 Mab'ath *\n";
const std::string dey_1405 = "      Dey 1405\n" + english_heads + dey_1405_weeks + dey_1405_under;
// The same in Persian, the names as Iran's official calendar words them.
const std::string persian_dey_1405_under =
    "رجب \u2013 شعبان ۱۴۴۸ *\n"
    " ۲ ولادت حضرت امام علی (ع) (۲۳ سال قبل از هجرت) *\n"
    "۱۶ مبعث حضرت رسول اکرم (ص) (۱۳ سال قبل از هجرت) *\n";

struct month_case {
  std::string operand;
  std::string english_title;  // centred: floor((20 - characters) / 2) blanks before it
  std::string persian_title;
  std::string weeks;  // in ASCII digits
  // The lines under the grid, in English; empty where the lunar dates lie
  // far from any record, and only the estimate's mark is looked for.
  std::string under;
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
       "29 30 31\n",
       // Iran's record starts Shawwal 1447 on 21 March 2026, 1 Farvardin
       // (Eid al-Fitr, and its holiday on the 2nd); 25 Shawwal is 14 April,
       // 25 Farvardin. The record ends on 18 April: 31 Farvardin is an
       // estimate.
       "Shawwal \u2013 Dhu al-Qa'dah 1447 *\n"
       " 1 Nowruz; Eid al-Fitr\n"
       " 2 Nowruz; Eid al-Fitr holiday\n"
       " 3 Nowruz\n"
       " 4 Nowruz\n"
       "12 Islamic Republic Day\n"
       "13 Nature Day\n"
       "25 Martyrdom of Imam Sadiq\n"},
      // 1 Farvardin 1404 is Friday 21 March 2025: six week lines.
      {"1404/1", "   Farvardin 1404", "    فروردین ۱۴۰۴",
       "                   1\n"
       " 2  3  4  5  6  7  8\n"
       " 9 10 11 12 13 14 15\n"
       "16 17 18 19 20 21 22\n"
       "23 24 25 26 27 28 29\n"
       "30 31\n",
       // Ramadan 1446 started on 2 March 2025 and Shawwal on 31 March: 21
       // Ramadan is 22 March, 2 Farvardin; 1 Shawwal 11 Farvardin.
       "Ramadan \u2013 Shawwal 1446\n"
       " 1 Nowruz\n"
       " 2 Nowruz; Martyrdom of Imam Ali\n"
       " 3 Nowruz\n"
       " 4 Nowruz\n"
       "11 Eid al-Fitr\n"
       "12 Islamic Republic Day; Eid al-Fitr holiday\n"
       "13 Nature Day\n"},
      // Esfand of the leap year 1403: 1 Esfand is Wednesday 19 February
      // 2025, 30 Esfand Thursday 20 March 2025.
      {"1403/12", "    Esfand 1403", "     اسفند ۱۴۰۳",
       "             1  2  3\n"
       " 4  5  6  7  8  9 10\n"
       "11 12 13 14 15 16 17\n"
       "18 19 20 21 22 23 24\n"
       "25 26 27 28 29 30\n",
       // Sha'ban 1446 started on 31 January 2025, Ramadan on 2 March.
       "Sha'ban \u2013 Ramadan 1446\n"
       "29 Oil Nationalization Day\n"},
      // Esfand of the common year 1404: Friday 20 February 2026 to Friday
      // 20 March 2026, six lines for 29 days.
      {"1404/12", "    Esfand 1404", "     اسفند ۱۴۰۴",
       "                   1\n"
       " 2  3  4  5  6  7  8\n"
       " 9 10 11 12 13 14 15\n"
       "16 17 18 19 20 21 22\n"
       "23 24 25 26 27 28 29\n",
       // All of it in Ramadan 1447, 19 February to 20 March 2026: 21
       // Ramadan is 11 March, 20 Esfand.
       "Ramadan 1447\n"
       "20 Martyrdom of Imam Ali\n"
       "29 Oil Nationalization Day\n"},
      // The first month served: 1/1/1 is Friday 22 March 622.
      {"1/1", "    Farvardin 1", "     فروردین ۱",
       "                   1\n"
       " 2  3  4  5  6  7  8\n"
       " 9 10 11 12 13 14 15\n"
       "16 17 18 19 20 21 22\n"
       "23 24 25 26 27 28 29\n"
       "30 31\n",
       ""},
      // The last: 3177/12/29 is Tuesday 19 March 3799, so day 1, four
      // weeks before, is a Tuesday too.
      {"3177/12", "    Esfand 3177", "     اسفند ۳۱۷۷",
       "          1  2  3  4\n"
       " 5  6  7  8  9 10 11\n"
       "12 13 14 15 16 17 18\n"
       "19 20 21 22 23 24 25\n"
       "26 27 28 29\n",
       ""},
      {"1405/10", "      Dey 1405", "      دی ۱۴۰۵", dey_1405_weeks, dey_1405_under},
      // 1 Bahman 1405 is Thursday 21 January 2027, 30 days after 1 Dey.
      {"1405/11", "    Bahman 1405", "     بهمن ۱۴۰۵",
       "                1  2\n"
       " 3  4  5  6  7  8  9\n"
       "10 11 12 13 14 15 16\n"
       "17 18 19 20 21 22 23\n"
       "24 25 26 27 28 29 30\n",
       // Sha'ban 1448 by the estimate from 9 January 2027, Ramadan from 8
       // February (new moon of 6 February): 15 Sha'ban is 23 January.
       "Sha'ban \u2013 Ramadan 1448 *\n"
       " 3 Birth of the Mahdi *\n"
       "22 Revolution Day\n"},
  });
  for (const month_case& c : cases) {
    SCOPED_TRACE(c.operand);
    const outcome english = run({"-m", c.operand});
    const std::string grid = c.english_title + "\n" + english_heads + c.weeks;
    const std::size_t grid_lines = static_cast<std::size_t>(std::ranges::count(grid, '\n'));
    const bool estimated = c.under.empty() || c.under.find(" *\n") != std::string::npos;
    if (c.under.empty()) {
      EXPECT_EQ(first_lines(english.out, grid_lines), grid);
      const std::string under = english.out.substr(grid.size());
      EXPECT_EQ(under.substr(0, under.find('\n')).substr(under.find('\n') - 2), " *");
    } else {
      EXPECT_EQ(english.out, grid + c.under);
    }
    EXPECT_EQ(english.err, estimated ? notes::lunar_estimates : "");
    EXPECT_EQ(english.status, 0);
    // The grid in Persian; its lines under it are checked below.
    const outcome farsi = run({"--month", c.operand}, persian);
    EXPECT_EQ(first_lines(without_isolates(farsi.out), grid_lines),
              right_to_left(c.persian_title + "\n" + persian_heads + persian_digits(c.weeks), 20));
    EXPECT_EQ(farsi.err, english.err);
    EXPECT_EQ(farsi.status, 0);
  }
}

// The language as date(1) finds it: LC_ALL, then LC_TIME, then LANG, the
// first set and not empty; Persian only for fa, Dari (its own month names,
// all else as Persian) for fa_AF.
TEST(MonthView, PersianOnlyWhenTheLocaleIsFa) {
  const std::string farsi_dey = right_to_left(
      "      دی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks) + persian_dey_1405_under,
      20);
  EXPECT_EQ(without_isolates(run({"-m", "1405/10"}, {.lang = "fa"}).out), farsi_dey);
  EXPECT_EQ(without_isolates(run({"-m", "1405/10"}, {.lang = "fa_AF.UTF-8"}).out),
            right_to_left("      جدی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks) +
                              persian_dey_1405_under,
                          20));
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
    EXPECT_EQ(without_isolates(run({"-m", "1405/10"}, {.lang = lang}).out),
              right_to_left("    مرغومی ۱۴۰۵\n"
                            "او يو دو در څل پي جم\n" +
                                persian_digits(dey_1405_weeks) + persian_dey_1405_under,
                            20));
  }
  for (const char* lang : {"ckb_IR", "ckb_IQ.UTF-8", "ckb"}) {
    SCOPED_TRACE(lang);
    // The lunar months in Sorani's spelling, the days in its digits, the
    // holidays' names as Iran's calendar words them.
    EXPECT_EQ(without_isolates(run({"-m", "05/10"}, {.lang = lang}).out),
              right_to_left("   بەفرانبار ١٤٠٥\n"
                            " ش  ی  د  س  چ  پ  ھ\n" +
                                arabic_indic_digits(dey_1405_weeks) +
                                "ڕەجەب \u2013 شەعبان ١٤٤٨ *\n"
                                " ٢ ولادت حضرت امام علی (ع) (۲۳ سال قبل از هجرت) *\n"
                                "١٦ مبعث حضرت رسول اکرم (ص) (۱۳ سال قبل از هجرت) *\n",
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
  EXPECT_EQ(first_lines(without_isolates(run({"-m", "1405/1"}, dari).out), 7),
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

// A view of rows of months without the lines under each row, each of
// which names its month before a colon: the grids alone.
std::string without_lines_under_rows(const std::string& view) {
  std::string out;
  for (std::size_t at = 0; at < view.size();) {
    const std::size_t end = view.find('\n', at) + 1;
    const std::string_view line{view.data() + at, end - at};
    if (line.find(':') == std::string_view::npos) {
      out += line;
    }
    at = end;
  }
  return out;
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
  EXPECT_EQ(without_lines_under_rows(r.out), year_1405);
  EXPECT_EQ(r.err, notes::lunar_estimates);
  EXPECT_EQ(r.status, 0);
  // Under the first row, Farvardin's lines (worked out for -m 1405/1 above),
  // each led by the month's name, then Ordibehesht's.
  EXPECT_NE(r.out.find("                                            30 31\n"
                       "Farvardin: Shawwal \u2013 Dhu al-Qa'dah 1447 *\n"
                       " 1 Farvardin: Nowruz; Eid al-Fitr\n"
                       " 2 Farvardin: Nowruz; Eid al-Fitr holiday\n"
                       " 3 Farvardin: Nowruz\n"
                       " 4 Farvardin: Nowruz\n"
                       "12 Farvardin: Islamic Republic Day\n"
                       "13 Farvardin: Nature Day\n"
                       "25 Farvardin: Martyrdom of Imam Sadiq\n"
                       "Ordibehesht: Dhu al-Qa'dah "),
            std::string::npos)
      << r.out;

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
  EXPECT_EQ(without_lines_under_rows(without_isolates(farsi.out)), right_to_left(farsi_1405, 64));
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
    EXPECT_EQ(r.err, notes::lunar_estimates);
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
                                  "24 25 26 27 28 29 30\n"
                                  "Sha'ban \u2013 Ramadan 1448 *\n"
                                  " 3 Birth of the Mahdi *\n"
                                  "22 Revolution Day\n";
  // One note of the estimates for the run, after the first view that draws it.
  const outcome two = run({"-m", "1405/10", "1405/11"});
  EXPECT_EQ(two.out, dey_1405 + "\n" + bahman_1405);
  EXPECT_EQ(two.err, notes::lunar_estimates);
  EXPECT_EQ(two.status, 0);

  const outcome some_refused = run({"-m", "abc", "1405/10", "1405/13", "1405/11/30"});
  EXPECT_EQ(some_refused.out, dey_1405 + "\n" + bahman_1405);
  EXPECT_EQ(some_refused.err,
            "shamsi-weekday: abc: not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as "
            "1405/10\n" +
                notes::lunar_estimates +
                "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n");
  EXPECT_EQ(some_refused.status, 1);

  // -g, wherever it stands, is for every operand, as for dates.
  const outcome gregorian = run({"-m", "1405/10", "2026-12-22", "-g", "2027-01-21"});
  EXPECT_EQ(gregorian.out, dey_1405 + "\n" + bahman_1405);
  EXPECT_EQ(gregorian.err,
            "shamsi-weekday: 1405/10: not a date: give YEAR-MONTH-DAY, such as 2026-12-22\n" +
                notes::lunar_estimates);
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
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.err + "\n" + notes::lunar_estimates);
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

// Today, 1 Dey 1405 here, in reverse video, and Fridays and holidays (2
// and 16 Dey, above) in red, on a terminal that shows colour; today only
// in the month holding it. The lines under the grid have no colour.
TEST(MonthView, TodayInReverseVideoOnATerminal) {
  const std::string marked = "      Dey 1405\n" + english_heads +
                             "          \x1b[7m1\x1b[27m  \x1b[31m2\x1b[39m  3  \x1b[31m4\x1b[39m\n"
                             " 5  6  7  8  9 10 \x1b[31m11\x1b[39m\n"
                             "12 13 14 15 \x1b[31m16\x1b[39m 17 \x1b[31m18\x1b[39m\n"
                             "19 20 21 22 23 24 \x1b[31m25\x1b[39m\n"
                             "26 27 28 29 30\n" +
                             dey_1405_under;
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
  EXPECT_NE(year.find("      \x1b[7m1\x1b[27m  \x1b[31m2\x1b[39m  3  \x1b[31m4\x1b[39m"
                      "                  1  \x1b[31m2\x1b[39m   1  2  3  4  5  6  "
                      "\x1b[31m7\x1b[39m\n"),
            std::string::npos);
  // In Persian each day of one digit stands in its isolate with its blank,
  // the escapes inside.
  const auto isolated = [](const std::string& day) { return "\u2066\u200e " + day + "\u2069"; };
  const outcome farsi = run({"-m"}, {.lang = "fa", .term = "xterm", .terminal = true});
  EXPECT_NE(farsi.out.find("\u200f         " + isolated("\x1b[7m\u06f1\x1b[27m") + " " +
                           isolated("\x1b[31m\u06f2\x1b[39m") + " " + isolated("\u06f3") + " " +
                           isolated("\x1b[31m\u06f4\x1b[39m") + "\u200f\n"),
            std::string::npos)
      << farsi.out;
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
    EXPECT_EQ(r.err, notes::lunar_estimates);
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
  // Red holds a Friday's or a holiday's digits alone, the padding before
  // them: 1 Dey 1405 is a Tuesday, so 4 Dey is a Friday; 2 Dey is the
  // birth of Imam Ali. Today reversed inside.
  const outcome three = run({"--color=always", "-3", "1405/10/04"});
  EXPECT_NE(three.out.find("  \x1b[31m2\x1b[39m  3  \x1b[31m4\x1b[39m "), std::string::npos)
      << three.out;
}

// Tir 1403, 21 June to 22 July 2024 (1 Tir a Friday), as Iran's record of
// lunar months has it: Dhu al-Hijjah 1445 began on 8 June 2024 and
// Muharram 1446 on 7 July, so 18 Dhu al-Hijjah (Eid al-Ghadir) is 25 June,
// 5 Tir, and 9 and 10 Muharram (Tasua and Ashura) are 15 and 16 July, 25
// and 26 Tir.
const std::string tir_1403_grid = "      Tir 1403\n" + english_heads +
                                  "                   1\n"
                                  " 2  3  4  5  6  7  8\n"
                                  " 9 10 11 12 13 14 15\n"
                                  "16 17 18 19 20 21 22\n"
                                  "23 24 25 26 27 28 29\n"
                                  "30 31\n";
const std::string tir_1403_under =
    "Dhu al-Hijjah 1445 \u2013 Muharram 1446\n"
    " 5 Eid al-Ghadir\n"
    "25 Tasua\n"
    "26 Ashura\n";

// A day of one digit or a one-letter head in a right-to-left line: its
// blank and its character in a left-to-right isolate, with a mark.
std::string isolated(std::string_view cell) {
  return "\u2066\u200e " + std::string{cell} + "\u2069";
}

// Under each grid, the lunar line and one line for each holiday, as
// printed calendars list them; the holidays red in colour, as Fridays are.
TEST(MonthView, HolidaysAndLunarMonthsUnderTheGrid) {
  const outcome tir = run({"-m", "1403/4"});
  EXPECT_EQ(tir.out, tir_1403_grid + tir_1403_under);
  EXPECT_EQ(tir.err, "");  // all of it inside Iran's record: no note
  EXPECT_EQ(tir.status, 0);

  // Farvardin 1403, from Wednesday 20 March 2024: Ramadan 1445 began on
  // 12 March and Shawwal on 10 April, so 21 Ramadan is 1 April, 13
  // Farvardin, with Nature Day, and Eid al-Fitr and its holiday are 22 and
  // 23 Farvardin.
  EXPECT_EQ(run({"-m", "1403/1"}).out, "   Farvardin 1403\n" + english_heads +
                                           "             1  2  3\n"
                                           " 4  5  6  7  8  9 10\n"
                                           "11 12 13 14 15 16 17\n"
                                           "18 19 20 21 22 23 24\n"
                                           "25 26 27 28 29 30 31\n"
                                           "Ramadan \u2013 Shawwal 1445\n"
                                           " 1 Nowruz\n"
                                           " 2 Nowruz\n"
                                           " 3 Nowruz\n"
                                           " 4 Nowruz\n"
                                           "12 Islamic Republic Day\n"
                                           "13 Nature Day; Martyrdom of Imam Ali\n"
                                           "22 Eid al-Fitr\n"
                                           "23 Eid al-Fitr holiday\n");

  // In colour: Fridays (1, 8, 15, 22, 29 Tir) and holidays red alike, the
  // lines under the grid as without colour.
  const auto red = [](std::string_view day) { return "\x1b[31m" + std::string{day} + "\x1b[39m"; };
  EXPECT_EQ(run({"--color=always", "-m", "1403/4"}).out,
            "      Tir 1403\n" + english_heads + "                   " + red("1") + "\n" +
                " 2  3  4  " + red("5") + "  6  7  " + red("8") + "\n" + " 9 10 11 12 13 14 " +
                red("15") + "\n" + "16 17 18 19 20 21 " + red("22") + "\n" + "23 24 " + red("25") +
                " " + red("26") + " 27 28 " + red("29") + "\n" + "30 31\n" + tir_1403_under);

  // In Persian: names and lunar months as Iran's calendar words them, in
  // Persian digits, every line between its marks and padded to 20 columns
  // when narrower; one-character cells isolated.
  const std::string rtl = "\u200f";
  const std::string farsi_heads = isolated("ش") + " " + isolated("ی") + " " + isolated("د") + " " +
                                  isolated("س") + " " + isolated("چ") + " " + isolated("پ") + " " +
                                  isolated("ج");
  const std::string farsi_tir =
      rtl + "      تیر ۱۴۰۳      " + rtl + "\n" +                                        //
      rtl + farsi_heads + rtl + "\n" +                                                   //
      rtl + std::string(18, ' ') + isolated("۱") + rtl + "\n" +                          //
      rtl + isolated("۲") + " " + isolated("۳") + " " + isolated("۴") + " " +            //
      isolated("۵") + " " + isolated("۶") + " " + isolated("۷") + " " + isolated("۸") +  //
      rtl + "\n" +                                                                       //
      rtl + isolated("۹") + " ۱۰ ۱۱ ۱۲ ۱۳ ۱۴ ۱۵" + rtl + "\n" +                          //
      rtl + "۱۶ ۱۷ ۱۸ ۱۹ ۲۰ ۲۱ ۲۲" + rtl + "\n" +                                        //
      rtl + "۲۳ ۲۴ ۲۵ ۲۶ ۲۷ ۲۸ ۲۹" + rtl + "\n" +                                        //
      rtl + "۳۰ ۳۱" + std::string(15, ' ') + rtl + "\n" +                                //
      // 24 columns, wider than the block: not padded.
      rtl + "ذی\u200cالحجه ۱۴۴۵ \u2013 محرم ۱۴۴۶" + rtl + "\n" +  //
      rtl + isolated("۵") + " عید سعید غدیر خم (۱۰ ه\u200d.ق)" + rtl + "\n" + rtl +
      "۲۵ تاسوعای حسینی    " + rtl + "\n" +  //
      rtl + "۲۶ عاشورای حسینی    " + rtl + "\n";
  EXPECT_EQ(run({"-m", "1403/4"}, persian).out, farsi_tir);
  // Dari: the same lines under its own title.
  const auto under = [&](const std::string& view) {
    return view.substr(view.find("\n" + rtl + "ذی"));
  };
  EXPECT_EQ(under(run({"-m", "1403/4"}, {.lang = "fa_AF"}).out), under(farsi_tir));
  EXPECT_EQ(without_escapes(run({"--color=always", "-m", "1403/4"}, persian).out), farsi_tir);

  // -3 and the year view: under each row, the lines of each month in turn,
  // each led by its name. Safar 1446 began on 6 August 2024 and Rabi'
  // al-awwal on 5 September: Arbaeen (20 Safar) is 25 August, 4 Shahrivar;
  // 28 Safar 12 Shahrivar; Safar's last day, its 30th, 14 Shahrivar; 8 and
  // 17 Rabi' al-awwal 22 and 31 Shahrivar. Rabi' al-thani began on 5
  // October, 14 Mehr.
  const std::string under_1403_6 =
      "Mordad: Muharram \u2013 Safar 1446\n"
      "Shahrivar: Safar \u2013 Rabi' al-awwal 1446\n"
      " 4 Shahrivar: Arbaeen\n"
      "12 Shahrivar: Death of the Prophet and Martyrdom of Imam Hasan\n"
      "14 Shahrivar: Martyrdom of Imam Reza\n"
      "22 Shahrivar: Martyrdom of Imam Hasan al-Askari\n"
      "31 Shahrivar: Birth of the Prophet; Birth of Imam Sadiq\n"
      "Mehr: Rabi' al-awwal \u2013 Rabi' al-thani 1446\n";
  const outcome three = run({"-3", "1403/6"});
  EXPECT_TRUE(three.out.ends_with("                      31\n" + under_1403_6)) << three.out;
  EXPECT_EQ(three.err, "");
  const outcome year = run({"-m", "1403"});
  EXPECT_NE(year.out.find("Tir: Dhu al-Hijjah 1445 \u2013 Muharram 1446\n"
                          " 5 Tir: Eid al-Ghadir\n"
                          "25 Tir: Tasua\n"
                          "26 Tir: Ashura\n" +
                          under_1403_6.substr(0, under_1403_6.find("Mehr")) +
                          "\n"
                          "        Mehr                  Aban                  Azar\n"),
            std::string::npos)
      << year.out;
  EXPECT_EQ(year.err, "");
}

// The holidays under the rows of a year view are those --holidays lists
// for the year, which works out each event's date on its own, not day by
// day: in the record, past it, across the first days of lunar months the
// views look up rather than work out (the 1,200 months after the record,
// to about Solar 1503), and at the ends of the years served.
TEST(MonthView, YearViewHolidaysAreThoseListed) {
  const std::array<std::string, 12> months{"Farvardin", "Ordibehesht", "Khordad", "Tir",
                                           "Mordad",    "Shahrivar",   "Mehr",    "Aban",
                                           "Azar",      "Dey",         "Bahman",  "Esfand"};
  for (const int year :
       {1, 2, 1226, 1227, 1404, 1405, 1406, 1450, 1501, 1502, 1503, 1504, 1505, 2000, 3176, 3177}) {
    SCOPED_TRACE(year);
    const std::string y = std::to_string(year);
    // "1405/01/01 Saturday 2026-03-21 Nowruz; Eid al-Fitr": the date as
    // MM/DD, then the names.
    std::vector<std::string> listed;
    const std::string list = run({"--holidays", y}).out;
    for (std::size_t at = 0; at < list.size();) {
      const std::size_t end = list.find('\n', at);
      const std::string line = list.substr(at, end - at);
      const std::size_t slash = line.find('/');
      const std::size_t gregorian = line.find(' ', line.find(' ') + 1);  // before 2026-03-21
      listed.push_back(line.substr(slash + 1, 5) + " " +
                       line.substr(line.find(' ', gregorian + 1) + 1));
      at = end + 1;
    }
    // "25 Tir: Tasua *": the same as MM/DD and the names, the mark left off.
    std::vector<std::string> shown;
    const std::string view = run({"-m", y}).out;
    for (std::size_t at = 0; at < view.size();) {
      const std::size_t end = view.find('\n', at);
      std::string line = view.substr(at, end - at);
      at = end + 1;
      const std::size_t colon = line.find(": ");
      if (colon == std::string::npos || line[1] < '0' || line[1] > '9') {
        continue;  // a line of the grids, or a lunar line
      }
      if (line.ends_with(" *")) {
        line.resize(line.size() - 2);
      }
      const auto month = std::ranges::find(months, line.substr(3, colon - 3)) - months.begin();
      ASSERT_LT(month, 12) << line;
      const int day = std::stoi(line.substr(0, 2));
      shown.push_back((month < 9 ? "0" : "") + std::to_string(month + 1) + "/" +
                      (day < 10 ? "0" : "") + std::to_string(day) + " " + line.substr(colon + 2));
    }
    EXPECT_EQ(shown, listed);
    EXPECT_GE(shown.size(), 10U);  // the Solar ones at least
  }
}

// A lunar line of a month with a day past Iran's record, and a holiday
// dated by the estimate, end in " *", and the run writes one note however
// many views show estimates; a view inside the record draws none.
TEST(MonthView, EstimatesAreMarkedAndNotedOnce) {
  const outcome r = run({"-m", "1403/4", "1405/10", "1405/11", "1405"});
  EXPECT_EQ(r.out.substr(0, tir_1403_grid.size() + tir_1403_under.size() + 1),
            tir_1403_grid + tir_1403_under + "\n");
  EXPECT_NE(r.out.find("\n" + dey_1405_under + "\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nDey: " + dey_1405_under.substr(0, dey_1405_under.find('\n') + 1) +
                       " 2 Dey: Birth of Imam Ali *\n16 Dey: Mab'ath *\n"),
            std::string::npos);
  EXPECT_EQ(r.err, notes::lunar_estimates);
  // Farvardin 1405: its first days inside the record, its last ones past
  // it (the record ends on 18 April 2026, 29 Farvardin): marked.
  const outcome farvardin = run({"-m", "1405/1"});
  EXPECT_NE(farvardin.out.find("\nShawwal \u2013 Dhu al-Qa'dah 1447 *\n"), std::string::npos);
  EXPECT_EQ(farvardin.err, notes::lunar_estimates);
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
const std::string three_1405_1_grids =
    "    Esfand 1404          Farvardin 1405       Ordibehesht 1405\n"
    "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
    "                   1   1  2  3  4  5  6  7            1  2  3  4\n"
    " 2  3  4  5  6  7  8   8  9 10 11 12 13 14   5  6  7  8  9 10 11\n"
    " 9 10 11 12 13 14 15  15 16 17 18 19 20 21  12 13 14 15 16 17 18\n"
    "16 17 18 19 20 21 22  22 23 24 25 26 27 28  19 20 21 22 23 24 25\n"
    "23 24 25 26 27 28 29  29 30 31              26 27 28 29 30 31\n";
// Under the row, each month's lines led by its name: Esfand's and
// Farvardin's as worked out for -m above; Ordibehesht has no holiday,
// and Dhu al-Hijjah 1447 starts by the estimate on 18 May 2026, 28
// Ordibehesht, two days after its new moon.
const std::string three_1405_1 = three_1405_1_grids +
                                 "Esfand: Ramadan 1447\n"
                                 "20 Esfand: Martyrdom of Imam Ali\n"
                                 "29 Esfand: Oil Nationalization Day\n"
                                 "Farvardin: Shawwal \u2013 Dhu al-Qa'dah 1447 *\n"
                                 " 1 Farvardin: Nowruz; Eid al-Fitr\n"
                                 " 2 Farvardin: Nowruz; Eid al-Fitr holiday\n"
                                 " 3 Farvardin: Nowruz\n"
                                 " 4 Farvardin: Nowruz\n"
                                 "12 Farvardin: Islamic Republic Day\n"
                                 "13 Farvardin: Nature Day\n"
                                 "25 Farvardin: Martyrdom of Imam Sadiq\n"
                                 "Ordibehesht: Dhu al-Qa'dah \u2013 Dhu al-Hijjah 1447 *\n";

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
    EXPECT_EQ(r.err, notes::lunar_estimates);
    EXPECT_EQ(r.status, 0);
  }
  // Without an operand, this month: Azar, Dey, Bahman 1405. 1 Azar is
  // Sunday 22 November 2026, 1 Bahman Thursday 21 January 2027.
  EXPECT_EQ(without_lines_under_rows(run({"-3"}).out),
            "     Azar 1405              Dey 1405            Bahman 1405\n"
            "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
            "    1  2  3  4  5  6            1  2  3  4                  1  2\n"
            " 7  8  9 10 11 12 13   5  6  7  8  9 10 11   3  4  5  6  7  8  9\n"
            "14 15 16 17 18 19 20  12 13 14 15 16 17 18  10 11 12 13 14 15 16\n"
            "21 22 23 24 25 26 27  19 20 21 22 23 24 25  17 18 19 20 21 22 23\n"
            "28 29 30              26 27 28 29 30        24 25 26 27 28 29 30\n");
  // At the ends of the years served, the month beyond is left blank:
  // 1/1/1 is Friday 22 March 622; 3177/12/29 Tuesday 19 March 3799.
  EXPECT_EQ(without_lines_under_rows(run({"-3", "1/1"}).out),
            "                          Farvardin 1          Ordibehesht 1\n"
            "                      Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
            "                                         1         1  2  3  4  5\n"
            "                       2  3  4  5  6  7  8   6  7  8  9 10 11 12\n"
            "                       9 10 11 12 13 14 15  13 14 15 16 17 18 19\n"
            "                      16 17 18 19 20 21 22  20 21 22 23 24 25 26\n"
            "                      23 24 25 26 27 28 29  27 28 29 30 31\n"
            "                      30 31\n");
  EXPECT_EQ(without_lines_under_rows(run({"-3", "3177/12"}).out),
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
  EXPECT_EQ(several.err, notes::lunar_estimates +
                             "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n");
  EXPECT_EQ(several.status, 1);
  // In Persian, each line one right-to-left run of the row's 64 columns.
  EXPECT_EQ(without_lines_under_rows(without_isolates(run({"-3", "1405/1"}, persian).out)),
            right_to_left(
                "     اسفند ۱۴۰۴           فروردین ۱۴۰۵         اردیبهشت ۱۴۰۵\n" +
                    std::string{" ش  ی  د  س  چ  پ  ج   ش  ی  د  س  چ  پ  ج   ش  ی  "
                                "د  س  چ  پ  ج\n"} +
                    persian_digits(three_1405_1_grids.substr(three_1405_1_grids.find("\n ") + 1)),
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
  std::vector<unsigned> holidays;  // the days of the holiday lines, in order
  std::string lunar_year;          // of the lunar line, in ASCII digits
};

// A language as the bidi test reads its views: its heads, Saturday first,
// and the zero of its digits.
struct bidi_language {
  const char* lang;
  std::array<std::u16string, 7> heads;
  char16_t zero;
};

// Where each head's right column is on the line of heads, in each block
// from the left: shown reversed, as a bidi terminal shows a right-to-left
// word, or as written.
std::array<std::vector<std::size_t>, 7> head_columns(const std::u16string& line,
                                                     const bidi_language& l, bool reversed) {
  std::array<std::vector<std::size_t>, 7> at{};
  for (std::size_t w = 0; w < 7; ++w) {
    std::u16string head = l.heads.at(w);
    if (reversed) {
      std::ranges::reverse(head);
    }
    for (std::size_t i = 0; (i = line.find(head, i)) != std::u16string::npos; i += head.size()) {
      at.at(w).push_back(i + head.size() - 1);
    }
  }
  return at;
}

// Checks one view as shown, lines of code points: every head's right
// column holds the units of the days under it, each day once in its own
// month's block, Saturday on the right when reversed and on the left
// when not; under the grid, each holiday line has its day's units in its
// last column when reversed and in its second when not, and the lunar
// line holds the lunar year as written, left to right.
void check_shown(const std::vector<std::u16string>& lines, const bidi_view& v,
                 const bidi_language& l, bool reversed, const std::u16string& lunar_year) {
  const std::size_t blocks = v.months.size();
  const auto month_of_block = [&](std::size_t b) -> const bidi_month& {
    return v.months.at(reversed ? blocks - 1 - b : b);
  };
  unsigned weeks = 0;
  for (const bidi_month& m : v.months) {
    weeks = std::max(weeks, (m.first_column + m.length + 6) / 7);
  }
  ASSERT_GE(lines.size(), 2 + weeks + 1);
  const auto heads = head_columns(lines[1], l, reversed);
  for (const std::vector<std::size_t>& each : heads) {
    ASSERT_EQ(each.size(), blocks);
  }
  for (std::size_t b = 0; b < blocks; ++b) {
    EXPECT_EQ(heads[0][b] > heads[6][b], reversed);  // Saturday right of Friday, or left
  }
  const auto is_digit = [&](char16_t c) { return c >= l.zero && c <= l.zero + 9; };
  std::vector<std::vector<unsigned>> seen(blocks);
  for (std::size_t i = 2; i < 2 + weeks; ++i) {
    const std::u16string& line = lines[i];
    for (std::size_t at = 0; at < line.size(); ++at) {
      if (!is_digit(line[at])) {
        continue;
      }
      unsigned day = 0;
      for (; at < line.size() && is_digit(line[at]); ++at) {
        day = 10 * day + (line[at] - l.zero);
      }
      std::size_t under = blocks;
      for (std::size_t b = 0; b < blocks; ++b) {
        const bidi_month& m = month_of_block(b);
        under = heads[(m.first_column + day - 1) % 7][b] == at - 1 ? b : under;
      }
      ASSERT_LT(under, blocks) << "the units of day " << day << " under no head of its weekday";
      seen[under].push_back(day);
    }
  }
  for (std::size_t b = 0; b < blocks; ++b) {
    std::ranges::sort(seen[b]);
    std::vector<unsigned> every(month_of_block(b).length);
    std::iota(every.begin(), every.end(), 1U);
    EXPECT_EQ(seen[b], every) << "block " << b;
  }
  // Under the grid: lunar lines, and holiday lines led by their day.
  std::vector<unsigned> holidays;
  bool lunar_year_seen = false;
  for (std::size_t i = 2 + weeks; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    lunar_year_seen = lunar_year_seen || line.find(lunar_year) != std::u16string::npos;
    const std::size_t units = reversed ? line.find_last_not_of(u' ') : 1;
    if (units == std::u16string::npos || units >= line.size() || !is_digit(line[units])) {
      continue;  // a lunar line
    }
    if (reversed) {
      EXPECT_EQ(units + 1, line.size());  // nothing right of the day
    }
    const bool two = units > 0 && is_digit(line[units - 1]);
    EXPECT_TRUE(two || (units > 0 && line[units - 1] == u' '));
    holidays.push_back(static_cast<unsigned>(two ? 10 * (line[units - 1] - l.zero) : 0) +
                       (line[units] - l.zero));
  }
  EXPECT_TRUE(lunar_year_seen);
  EXPECT_EQ(holidays, v.holidays);
}

// The Persian, Dari, Pashto and Kurdish views as a terminal applying the
// Unicode bidi algorithm shows them, and as one without bidi: fribidi's
// program reorders each line for display, in a left-to-right, a
// right-to-left and a detected paragraph direction. In each, the units of
// every day, of one digit or two, must stand in the column of the head of
// its weekday (the head's right column) in its own month's block, the
// blocks of a row in right-to-left order, and Saturday lie right of
// Friday; the lines under the grid must show each holiday's day at the
// line's right end, its units in one column, and the lunar year as
// written. Without bidi, the same in the order written, Saturday left.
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
  // 22 November 2026, 1 Bahman 1405 Thursday 21 January 2027, 1 Tir 1403
  // Friday 21 June 2024. Holidays as worked out above; Tir 1403's from
  // Iran's record: Dhu al-Hijjah 1445 began on 8 June 2024, so its 18th
  // (Eid al-Ghadir) is 25 June, 5 Tir; Muharram 1446 on 7 July, so Tasua
  // and Ashura are 15 and 16 July, 25 and 26 Tir.
  const auto views = std::to_array<bidi_view>({
      {{"-m", "1405/10"}, {{3, 30}}, {2, 16}, "1448"},
      {{"-m", "1404/12"}, {{6, 29}}, {20, 29}, "1447"},
      {{"-m", "1405/1"}, {{0, 31}}, {1, 2, 3, 4, 12, 13, 25}, "1447"},
      {{"-m", "1403/4"}, {{6, 31}}, {5, 25, 26}, "1446"},
      {{"-3", "1405/10"}, {{1, 30}, {3, 30}, {5, 30}}, {2, 16, 3, 22}, "1448"},
  });
  const std::u16string fa_heads = u"\u0634\u06cc\u062f\u0633\u0686\u067e\u062c";  // ش ی د س چ پ ج
  const auto one_letter = [](std::u16string_view s) {
    std::array<std::u16string, 7> heads;
    for (std::size_t i = 0; i < 7; ++i) {
      heads.at(i) = s.substr(i, 1);
    }
    return heads;
  };
  std::array<std::u16string, 7> kurdish = one_letter(fa_heads);
  kurdish[6] = u"\u06be";  // ھ
  const auto languages = std::to_array<bidi_language>({
      {"fa_IR.UTF-8", one_letter(fa_heads), u'\u06f0'},
      {"fa_AF.UTF-8", one_letter(fa_heads), u'\u06f0'},
      // او يو دو در څل پي جم
      {"ps_AF.UTF-8",
       {u"\u0627\u0648", u"\u064a\u0648", u"\u062f\u0648", u"\u062f\u0631", u"\u0685\u0644",
        u"\u067e\u064a", u"\u062c\u0645"},
       u'\u06f0'},
      {"ckb_IQ.UTF-8", kurdish, u'\u0660'},
  });
  char name[] = "/tmp/shamsi-weekday-bidi-XXXXXX";  // NOLINT(*-avoid-c-arrays)
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const auto lines_of = [](const std::string& text) {
    std::vector<std::u16string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      lines.push_back(nfkc(text.substr(at, end - at)));
      at = end + 1;
    }
    return lines;
  };
  for (const bidi_language& l : languages) {
    for (const bidi_view& v : views) {
      const std::string written = run(v.args, {.lang = l.lang}).out;
      std::ofstream{name} << written;
      std::u16string lunar_year;  // in the language's digits
      for (const char c : v.lunar_year) {
        lunar_year += static_cast<char16_t>(l.zero + (c - '0'));
      }
      for (const std::string direction : {"--ltr", "--rtl", ""}) {
        SCOPED_TRACE(std::string{l.lang} + " " + v.args.back() + " " + direction);
        const std::string shown =
            child::shell_output("fribidi --nopad --nobreak --clean " + direction + " " + name)
                .value_or("");
        check_shown(lines_of(shown), v, l, true, lunar_year);
        if (HasFailure()) {
          ADD_FAILURE() << shown;
        }
      }
      // Without bidi: the text as written, its marks taking no column.
      SCOPED_TRACE(std::string{l.lang} + " " + v.args.back() + " without bidi");
      std::string plain = without_isolates(written);
      for (std::size_t at = 0; (at = plain.find("\u200f", at)) != std::string::npos;) {
        plain.erase(at, 3);
      }
      check_shown(lines_of(plain), v, l, false, lunar_year);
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
  EXPECT_EQ(both.text, dey_1405 + notes::lunar_estimates +
                           "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n\n" +
                           dey_1405);
}

TEST(MonthView, HelpNamesTheOption) {
  const outcome r = run({"--help"});
  EXPECT_NE(r.out.find(
                "  or:  shamsi-weekday -m|-3 [-g|-H] [-u] [--color[=WHEN]] [MONTH|YEAR|DATE]...\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  -m, --month "), std::string::npos);
  EXPECT_NE(r.out.find("  -3, --three "), std::string::npos);
  EXPECT_NE(r.out.find("      --color[=WHEN] "), std::string::npos);
  EXPECT_NE(r.out.find("        Dey 1405\n  Sa Su Mo Tu We Th Fr\n            1  2  3  4\n"),
            std::string::npos);
}

// The built program, with its own environment and terminal.

constexpr child::milliseconds patience{10000};

// The language comes from the process's environment.
TEST(MonthViewProgram, LanguageFromTheEnvironment) {
  const std::string farsi_dey = right_to_left(
      "      دی ۱۴۰۵\n" + persian_heads + persian_digits(dey_1405_weeks) + persian_dey_1405_under,
      20);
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
    EXPECT_EQ(without_isolates(r.out), c.out);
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
  const std::string both = dey_1405 + notes::lunar_estimates +
                           "shamsi-weekday: 1405/13: no such month: 13; months are 1 to 12\n\n" +
                           dey_1405;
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
