#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "cli.hpp"
#include "memory_io.hpp"

namespace {

namespace chrono = std::chrono;

struct outcome {
  int status = -1;
  std::string out;
  std::string err;
};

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
  args.insert(args.begin(), "shamsi-weekday");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  memory::input in{""};
  memory::output out{room};
  memory::output err;
  const int status = shamsi::run(static_cast<int>(args.size()), argv.data(), in, out, err,
                                 {test_getenv, test_terminal, dey_first});
  return {status, out.text, err.text};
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

}  // namespace
