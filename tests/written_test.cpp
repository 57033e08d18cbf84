// Dates as people write them, through the program: in words, with a
// weekday, in two-digit years, day first, and years that look Gregorian.
// The days are known ones: 1 Dey 1405 is Tuesday 22 December 2026, 1
// Farvardin 1404 Friday 21 March 2025, 1 Farvardin 1402 Tuesday 21 March
// 2023, and 1403 a leap year whose Esfand 30 is Thursday 20 March 2025.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli.hpp"
#include "fixtures.hpp"
#include "in_process.hpp"
#include "language/languages.hpp"
#include "language_variables.hpp"
#include "notes.hpp"

namespace {

namespace chrono = std::chrono;

using in_process::outcome;

const std::string dey_1 = "1405/10/01 Tuesday 2026-12-22\n";
const std::string farvardin_1_1404 = "1404/01/01 Friday 2025-03-21\n";
const std::string farvardin_1_1402 = "1402/01/01 Tuesday 2023-03-21\n";
const std::string esfand_30_1403 = "1403/12/30 Thursday 2025-03-20\n";

// This process's own variables, which the fixture sets for the language,
// and the fixed today, 1 Dey 1405.
constexpr fixtures::runner run{fixtures::own_language};

struct form_case {
  std::vector<std::string> options;  // before the date: -g or none
  std::string text;
  std::string out;
};

// Each form as an operand and as a line of standard input.
void expect_read(const form_case& c) {
  SCOPED_TRACE(c.text);
  std::vector<std::string> args = c.options;
  args.push_back(c.text);
  const outcome operand = run(args);
  EXPECT_EQ(operand.out, c.out);
  EXPECT_EQ(operand.err, "");
  EXPECT_EQ(operand.status, 0);
  args.back() = "-";
  const outcome line = run(args, c.text + "\n");
  EXPECT_EQ(line.out, c.out);
  EXPECT_EQ(line.err, "");
  EXPECT_EQ(line.status, 0);
}

TEST(WrittenForms, SolarHijriDatesInWords) {
  for (const form_case& c : std::to_array<form_case>({
           {{}, "1 Dey 1405", dey_1},
           {{}, "Tuesday 1 Dey 1405", dey_1},
           {{}, "Tuesday, 1 Dey 1405", dey_1},
           {{}, "tuesday,   1   DEY   1405", dey_1},
           {{}, "Tue 1 Dey 1405", dey_1},
           {{}, "01 Dei 1405", dey_1},
           {{}, "1 Farvardin 1404", farvardin_1_1404},
           {{}, "1 farvardin 1402", farvardin_1_1402},
           {{}, "30 Esphand 1403", esfand_30_1403},
           {{}, "30 Esfand 1403", esfand_30_1403},
           // Persian, as people and libraries write it.
           {{}, "\u06f1 \u062f\u06cc \u06f1\u06f4\u06f0\u06f5", dey_1},
           {{},
            "\u0633\u0647\u200c\u0634\u0646\u0628\u0647 \u06f1 \u062f\u06cc "
            "\u06f1\u06f4\u06f0\u06f5",
            dey_1},
           {{},
            "\u0633\u0647\u200c\u0634\u0646\u0628\u0647\u060c \u06f1 \u062f\u06cc "
            "\u06f1\u06f4\u06f0\u06f5",
            dey_1},
           {{}, "\u0633\u0647 \u0634\u0646\u0628\u0647 1 \u062f\u06cc 1405", dey_1},
           {{}, "\u0633\u0647\u0634\u0646\u0628\u0647 1 \u062f\u06cc 1405", dey_1},
           {{}, "\u0633\u0647\u200c\u0634\u0646\u0628\u0647 1 \u062f\u06cc 1405", dey_1},
           {{}, "1 \u062f\u06cc \u0645\u0627\u0647 1405", dey_1},
           {{}, "1 \u062f\u06cc\u200c\u0645\u0627\u0647 1405", dey_1},
           // Arabic yeh for the Persian one, as an Arabic keyboard types it.
           {{}, "1 \u062f\u064a 1405", dey_1},
           // Dari: Jadi is Dey.
           {{}, "\u06f1 \u062c\u062f\u06cc \u06f1\u06f4\u06f0\u06f5", dey_1},
           // Marks and a no-break space around it, as copied from a page.
           {{}, "\u200f1 Dey 1405\u200e\u00a0", dey_1},
           // Two digits of year go through the window.
           {{}, "1 Dey 05", dey_1},
       })) {
    expect_read(c);
  }
}

// Dates in words as other software and people write them beyond CLDR's
// forms, each read as the date in numbers beside it: ordinals, abbreviations
// (jalali-moment's English three letters, date-fns-jalali's Persian ones),
// ICU's year-first and full styles and its English era, rarer spellings,
// Dari's months in Latin letters, and weekdays typed with a digit. Solar
// 1405/10/12 is Saturday 2 January 2027.
TEST(WrittenForms, FormsOtherSoftwareWrites) {
  struct same_as {
    std::vector<std::string> options;
    std::string text;
    std::string numeric;  // the same day in numbers
  };
  const auto cases = std::to_array<same_as>({
      {{}, "1st Dey 1405", "1405/10/01"},
      {{}, "Dey 1st, 1405", "1405/10/01"},
      {{}, "Tuesday, 1st Dey 1405", "1405/10/01"},
      {{}, "2nd Dey 1405", "1405/10/02"},
      {{}, "3RD Dey 1405", "1405/10/03"},
      {{}, "11th Dey 1405", "1405/10/11"},
      {{}, "21st Dey 1405", "1405/10/21"},
      {{}, "۱-ام دی ۱۴۰۵", "1405/10/01"},  // ۱-ام دی ۱۴۰۵
      {{}, "۱ام دی ۱۴۰۵", "1405/10/01"},   // ۱ام دی ۱۴۰۵
      {{}, "یکم دی ۱۴۰۵", "1405/10/01"},   // یکم دی ۱۴۰۵
      {{}, "اول دی ۱۴۰۵", "1405/10/01"},   // اول دی ۱۴۰۵
      // YEAR MONTH D: ۱۴۰۵ دی ۱۲ is Dey 12, not Dey 1412.
      {{}, "۱۴۰۵ دی ۱۲", "1405/10/12"},
      {{}, "1405 Dey 1", "1405/10/01"},
      {{"-g"}, "2026 December 22", "2026-12-22"},
      {{"-g"}, "2027 Jan 2", "2027-01-02"},
      // ICU's full style, the weekday last after a comma, Latin or Arabic.
      {{}, "۱۴۰۵ دی ۱, سه‌شنبه", "1405/10/01"},
      {{}, "۱۴۰۵ دی ۱۲، شنبه", "1405/10/12"},
      {{}, "1 Dey 1405, Tuesday", "1405/10/01"},
      {{}, "Dey 1, 1405 AP", "1405/10/01"},
      {{}, "Dey 12, 1405 ap", "1405/10/12"},
      // Abbreviations: the first letters of one month's name only.
      {{}, "1 Far 1405", "1405/01/01"},
      {{}, "1 Ord 1405", "1405/02/01"},
      {{}, "1 Kho 1405", "1405/03/01"},
      {{}, "1 Amo 1405", "1405/05/01"},
      {{}, "1 Sha 1405", "1405/06/01"},
      {{}, "1 Meh 1405", "1405/07/01"},
      {{}, "1 Aba 1405", "1405/08/01"},
      {{}, "1 Aza 1405", "1405/09/01"},
      {{}, "1 Bah 1405", "1405/11/01"},
      {{}, "1 Esf. 1405", "1405/12/01"},
      {{}, "Dey. 12, 1405", "1405/10/12"},
      {{}, "۱ فرو ۱۴۰۵", "1405/01/01"},  // ۱ فرو ۱۴۰۵
      {{}, "۱ ارد ۱۴۰۵", "1405/02/01"},  // ارد
      {{}, "۱ خرد ۱۴۰۵", "1405/03/01"},  // خرد
      {{}, "۱ مرد ۱۴۰۵", "1405/05/01"},  // مرد
      {{}, "۱ شهر ۱۴۰۵", "1405/06/01"},  // شهر
      {{}, "۱ آبا ۱۴۰۵", "1405/08/01"},  // آبا
      {{}, "۱ بهم ۱۴۰۵", "1405/11/01"},  // بهم
      {{}, "۱ اسف ۱۴۰۵", "1405/12/01"},  // اسف
      {{}, "Thur 2 Mehr 1405", "1405/07/02"},
      {{"-g"}, "22 Dec. 2026", "2026-12-22"},
      {{"-g"}, "Sept 22, 2026", "2026-09-22"},
      // Rarer spellings, Dari's months in Latin letters, دیماه and جوزاء.
      {{}, "1 Day 1405", "1405/10/01"},
      {{}, "1 Sharivar 1405", "1405/06/01"},
      {{}, "1 دیماه 1405", "1405/10/01"},  // دیماه
      {{}, "1 جوزاء 1405", "1405/03/01"},  // جوزاء
      {{}, "1 Hamal 1405", "1405/01/01"},
      {{}, "1 Sawr 1405", "1405/02/01"},
      {{}, "1 Jawza 1405", "1405/03/01"},
      {{}, "1 Saratan 1405", "1405/04/01"},
      {{}, "1 Asad 1405", "1405/05/01"},
      {{}, "1 Sonbola 1405", "1405/06/01"},
      {{}, "1 Sunbula 1405", "1405/06/01"},
      {{}, "1 Mizan 1405", "1405/07/01"},
      {{}, "1 Aqrab 1405", "1405/08/01"},
      {{}, "1 Qaws 1405", "1405/09/01"},
      {{}, "1 Jadi 1405", "1405/10/01"},
      {{}, "1 Dalw 1405", "1405/11/01"},
      {{}, "1 Hut 1405", "1405/12/01"},
      {{}, "1 HOOT 1405", "1405/12/01"},
      // Weekdays typed with a digit: ۳شنبه is سه‌شنبه, ۱شنبه یکشنبه.
      {{}, "۳شنبه ۱ دی ۱۴۰۵", "1405/10/01"},
      {{}, "۴شنبه ۲ دی ۱۴۰۵", "1405/10/02"},
      {{}, "۵شنبه ۳ دی ۱۴۰۵", "1405/10/03"},
      {{}, "۱شنبه ۶ دی ۱۴۰۵", "1405/10/06"},
      {{}, "۲شنبه ۷ دی ۱۴۰۵", "1405/10/07"},
  });
  for (const same_as& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(c.numeric);
    const outcome numeric = run(args);
    ASSERT_EQ(numeric.status, 0) << c.numeric;
    expect_read({c.options, c.text, numeric.out});
  }
  // The worked dates themselves, known apart from the program.
  EXPECT_EQ(run({"1st Dey 1405"}).out, dey_1);
  EXPECT_EQ(run({"۱۴۰۵ دی ۱۲"}).out, "1405/10/12 Saturday 2027-01-02\n");
}

// What the new forms refuse, and why: a wrong ordinal's ending is an
// unknown word, an abbreviation that begins two months' names is none, a
// weekday last must be the date's, and AP follows a Solar Hijri year only.
TEST(WrittenForms, FormsOtherSoftwareWriteRefused) {
  const std::string unknown_month =
      "unknown month name: months are Farvardin to Esfand, or in Persian";
  for (const auto& [options, text, why] :
       std::to_array<std::tuple<std::vector<std::string>, std::string, std::string>>({
           {{}, "1th Dey 1405", unknown_month},
           {{}, "2st Dey 1405", unknown_month},
           {{}, "1 Ma 1405", unknown_month},  // two letters: Mehr or Mordad
           {{"-g"},
            "1 ژوئ 2026",  // ژوئ: ژوئن or ژوئیه
            "unknown month name: months are January to December, or in Persian"},
           {{}, "1405 Dey 1, Wednesday", "not that weekday: 1405/10/01 is a Tuesday"},
           {{}, "۲شنبه ۱ دی ۱۴۰۵", "not that weekday: 1405/10/01 is a Tuesday"},
           {{"-g"},
            "Dec 22, 2026 AP",
            "more after the date: give D MONTH YEAR, such as 22 December 2026"},
           {{},
            "1 Dey 1405, Tuesday x",
            "more after the date: give D MONTH YEAR, such as 1 Dey 1405"},
       })) {
    SCOPED_TRACE(text);
    std::vector<std::string> args = options;
    args.push_back(text);
    const outcome r = run(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              std::string{"shamsi-weekday: '"}.append(text).append("': ").append(why).append("\n"));
    EXPECT_EQ(r.status, 1);
  }
}

TEST(WrittenForms, GregorianDatesInWordsWithG) {
  for (const form_case& c : std::to_array<form_case>({
           {{"-g"}, "22 December 2026", dey_1},
           {{"-g"}, "December 22, 2026", dey_1},
           {{"-g"}, "Tuesday, December 22, 2026", dey_1},
           {{"-g"}, "Tuesday 22 December 2026", dey_1},
           {{"-g"}, "dec 22 2026", dey_1},
           {{"-g"}, "21 MARCH 2025", farvardin_1_1404},
           {{"-g"}, "22 December 26", dey_1},
           // Persian: دسامبر is December.
           {{"-g"},
            "\u06f2\u06f2 \u062f\u0633\u0627\u0645\u0628\u0631 \u06f2\u06f0\u06f2\u06f6",
            dey_1},
       })) {
    expect_read(c);
  }
}

// Words for days, against today 2026-12-22; Azar has 30 days, so two days
// before 1 Dey is 29 Azar, Sunday 20 December.
TEST(WrittenForms, WordsForDaysInAnyCaseAndInPersian) {
  const std::string azar_29 = "1405/09/29 Sunday 2026-12-20\n";
  const std::string dey_2 = "1405/10/02 Wednesday 2026-12-23\n";
  const std::string dey_3 = "1405/10/03 Thursday 2026-12-24\n";
  for (const form_case& c : std::to_array<form_case>({
           {{}, "Today", dey_1},
           {{}, "TOMORROW", dey_2},
           {{}, "today +2", dey_3},
           {{}, "\u0627\u0645\u0631\u0648\u0632", dey_1},
           {{}, "\u0641\u0631\u062f\u0627", dey_2},
           {{}, "\u067e\u0633\u200c\u0641\u0631\u062f\u0627", dey_3},
           {{}, "\u067e\u0633 \u0641\u0631\u062f\u0627", dey_3},
           {{}, "\u067e\u0631\u06cc\u0631\u0648\u0632", azar_29},
           {{}, "\u062f\u06cc\u0631\u0648\u0632 +2", dey_2},
           {{}, "\u0641\u0631\u062f\u0627 -\u06f3", azar_29},
       })) {
    expect_read(c);
  }
}

// Ranges and --between take dates in words at either end.
TEST(WrittenForms, RangesAndDaysBetween) {
  const std::string dey_2 = "1405/10/02 Wednesday 2026-12-23\n";
  EXPECT_EQ(run({"1 Dey 1405..1405/10/02"}).out, dey_1 + dey_2);
  EXPECT_EQ(run({"1405/10/02 .. 1 Dey 1405"}).out, dey_2 + dey_1);
  EXPECT_EQ(run({"-"}, "1 Dey 1405..2 Dey 1405\n").out, dey_1 + dey_2);
  // 21 March 2025 to 22 December 2026: 641 days, as GNU date counts them.
  const outcome between = run({"--between", "1 Farvardin 1404", "Tuesday, 1 Dey 1405"});
  EXPECT_EQ(between.out, "641\n");
  EXPECT_EQ(between.status, 0);
}

struct refusal_case {
  std::vector<std::string> options;
  std::string text;
  std::string shown;   // the text as a message shows it
  std::string reason;  // after "TEXT: "
};

// Each refusal as an operand and as line 2 of standard input, the run
// going on to the next date.
TEST(WrittenForms, RefusalsSayWhatToMend) {
  for (const refusal_case& c : std::to_array<refusal_case>({
           {{},
            "1 Dye 1405",
            "'1 Dye 1405'",
            "unknown month name: months are Farvardin to Esfand, or in Persian"},
           {{}, "1 Dey", "'1 Dey'", "no year: give D MONTH YEAR, such as 1 Dey 1405"},
           {{}, "Dey 1405", "'Dey 1405'", "no day: give D MONTH YEAR, such as 1 Dey 1405"},
           // A number of three digits is a year (the year 405), never a day.
           {{}, "Dey 405", "'Dey 405'", "no day: give D MONTH YEAR, such as 1 Dey 1405"},
           // Tuesday alone is a relative date, the next Tuesday or today.
           {{},
            "Tuesday,",
            "Tuesday,",
            "a weekday and no date: give WEEKDAY D MONTH YEAR, such as Tuesday 1 Dey 1405"},
           {{},
            "22 December 2026",
            "'22 December 2026'",
            "a Gregorian month: give -g for a Gregorian date"},
           {{"-g"},
            "1 Dey 1405",
            "'1 Dey 1405'",
            "a Solar Hijri month: -g asks for Gregorian dates"},
           // A weekday that is not the date's: the message names the right one.
           {{},
            "Monday 1 Dey 1405",
            "'Monday 1 Dey 1405'",
            "not that weekday: 1405/10/01 is a Tuesday"},
           {{},
            "\u062f\u0648\u0634\u0646\u0628\u0647 \u06f1 \u062f\u06cc \u06f1\u06f4\u06f0\u06f5",
            "'\u062f\u0648\u0634\u0646\u0628\u0647 \u06f1 \u062f\u06cc \u06f1\u06f4\u06f0\u06f5'",
            "not that weekday: 1405/10/01 is a Tuesday"},
           {{"-g"},
            "Monday, December 22, 2026",
            "'Monday, December 22, 2026'",
            "not that weekday: 2026-12-22 is a Tuesday"},
           // 1404 is a common year: its Esfand has 29 days.
           {{}, "30 Esfand 1404", "'30 Esfand 1404'", "no such date: Esfand 1404 has 29 days"},
           {{},
            "1 Dey 1405 x",
            "'1 Dey 1405 x'",
            "more after the date: give D MONTH YEAR, such as 1 Dey 1405"},
       })) {
    SCOPED_TRACE(c.text);
    // The same day after it, written for the calendar asked for.
    const std::string next = c.options.empty() ? "1405/10/01" : "2026-12-22";
    std::vector<std::string> args = c.options;
    args.push_back(c.text);
    args.push_back(next);
    const outcome operand = run(args);
    EXPECT_EQ(operand.err, "shamsi-weekday: " + c.shown + ": " + c.reason + "\n");
    EXPECT_EQ(operand.out, dey_1);
    EXPECT_EQ(operand.status, 1);
    args.resize(c.options.size());
    args.emplace_back("-");
    std::string input = next;
    input.append("\n").append(c.text).append("\n").append(next).append("\n");
    const outcome line = run(args, input);
    EXPECT_EQ(line.err, "shamsi-weekday: line 2: " + c.shown + ": " + c.reason + "\n");
    EXPECT_EQ(line.out, dey_1 + dey_1);
    EXPECT_EQ(line.status, 1);
  }
}

// A year of exactly two digits through its window, compared with the year
// written whole; one digit or three are the year itself.
TEST(TwoDigitYears, WindowEdgesAsTheYearWrittenWhole) {
  struct window_case {
    std::vector<std::string> options;
    std::string two_digits;
    std::string whole;
  };
  for (const window_case& c : std::to_array<window_case>({
           {{}, "05/10/01", "1405/10/01"},
           {{}, "00/1/1", "1400/1/1"},
           {{}, "49/12/29", "1449/12/29"},
           {{}, "50/1/1", "1350/1/1"},
           {{}, "99/12/29", "1399/12/29"},
           {{}, "\u06f4\u06f9/\u06f1/\u06f1", "1449/1/1"},
           {{}, "1 Dey 50", "1350/10/1"},
           {{"-g"}, "00-01-01", "2000-01-01"},
           {{"-g"}, "68-12-31", "2068-12-31"},
           {{"-g"}, "69-01-01", "1969-01-01"},
           {{"-g"}, "99-12-31", "1999-12-31"},
           {{"-g"}, "1 January 69", "1969-01-01"},
       })) {
    SCOPED_TRACE(c.two_digits);
    std::vector<std::string> args = c.options;
    args.push_back(c.whole);
    const outcome whole = run(args);
    ASSERT_EQ(whole.status, 0);
    args.back() = c.two_digits;
    const outcome windowed = run(args);
    EXPECT_EQ(windowed.out, whole.out);
    EXPECT_EQ(windowed.status, 0);
  }
  // 1 Farvardin 5 and 1 Farvardin 100: in the first Solar Hijri century,
  // written with one digit or three.
  EXPECT_EQ(run({"5/1/1"}).out, run({"0005/1/1"}).out);
  EXPECT_EQ(run({"005/10/01"}).out.substr(0, 11), "0005/10/01 ");
  EXPECT_EQ(run({"5/10/1"}).out.substr(0, 11), "0005/10/01 ");
}

// A day first and a year last is refused, never read through the window.
TEST(TwoDigitYears, DayFirstDatesAreRefused) {
  const std::string solar = ": the day comes first: write YEAR/MONTH/DAY, such as 1405/10/01\n";
  const std::string gregorian = ": the day comes first: write YEAR-MONTH-DAY, such as 2026-12-22\n";
  for (const refusal_case& c : std::to_array<refusal_case>({
           {{}, "10/01/1405", "10/01/1405", solar},
           {{}, "1/10/1405", "1/10/1405", solar},
           {{}, "01-10-1405", "01-10-1405", solar},
           {{}, "10/01/140", "10/01/140", solar},  // three digits after: a year, last
           {{}, "1/1/100", "1/1/100", solar},
           {{},
            "\u06f1\u06f0/\u06f0\u06f1/\u06f1\u06f4\u06f0\u06f5",
            "\u06f1\u06f0/\u06f0\u06f1/\u06f1\u06f4\u06f0\u06f5",
            solar},
           {{"-g"}, "22/12/2026", "22/12/2026", gregorian},
           {{"-g"}, "22-12-2026", "22-12-2026", gregorian},
           {{"-g"}, "22/12/202", "22/12/202", gregorian},
       })) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> args = c.options;
    args.push_back(c.text);
    const outcome operand = run(args);
    EXPECT_EQ(operand.err, "shamsi-weekday: " + c.shown + c.reason);
    EXPECT_EQ(operand.out, "");
    EXPECT_EQ(operand.status, 1);
    args.back() = "-";
    const outcome line = run(args, c.text + "\n");
    EXPECT_EQ(line.err, "shamsi-weekday: line 1: " + c.shown + c.reason);
    EXPECT_EQ(line.status, 1);
  }
}

// A Solar Hijri year from 1800 up is answered, with one note for the run
// however many dates draw it; status 0. Below 1800, and with -g, none.
TEST(GregorianLookingYears, OneNotePerRun) {
  const outcome one = run({"2026-12-22"});
  EXPECT_EQ(one.out, "2026/12/22 Sunday 2648-03-12\n");
  EXPECT_EQ(one.err, notes::solar_year(2026));
  EXPECT_EQ(one.status, 0);

  const outcome many =
      run({"2026-12-22", "1800/1/1", "-", "2026/12/22"}, "1999-01-01\n2026-12-22\n");
  EXPECT_EQ(many.err, notes::solar_year(2026));
  EXPECT_EQ(many.status, 0);
  const outcome lines = run({"-"}, "1405/10/01\n2026-12-22\n1900/1/1\n");
  EXPECT_EQ(lines.err, notes::solar_year(2026));
  EXPECT_EQ(lines.out.substr(0, dey_1.size()), dey_1);
  const outcome in_words = run({"1 Dey 2026"});
  EXPECT_EQ(in_words.err, notes::solar_year(2026));

  for (const std::vector<std::string>& args : std::to_array<std::vector<std::string>>({
           {"1799/12/29"},
           {"-", "1799/1/1"},
           {"-g", "2026-12-22"},
           {"99/1/1"},  // 1399, through the window
       })) {
    SCOPED_TRACE(args.back());
    const outcome r = run(args, "1799/12/29\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  // A refused date draws no note.
  EXPECT_EQ(run({"2026/13/1"}).err,
            "shamsi-weekday: 2026/13/1: no such month: 13; months are 1 to 12\n");
}

// Numeric lines in every kind of digit, padded or not, with blanks around:
// 17 Mehr 1361 is Saturday 9 October 1982, as GNU date gives the weekday.
TEST(NumericLines, EveryDigitPaddingAndBlanks) {
  const std::string mehr = "1361/07/17 Saturday 1982-10-09\n";
  const std::string persian = "\u06f1\u06f3\u06f6\u06f1/\u06f0\u06f7/\u06f1\u06f7";
  const std::string arabic_indic = "\u0661\u0663\u0666\u0661/\u0667/\u0661\u0667";
  const std::string mixed = "\u06f1\u06f3\u06f6\u06f1/7/\u0661\u0667";
  // Ten bytes, as 1404/01/01 has, of mixed digits: the text is no copy.
  in_process::expect_lines({"ten bytes of mixed digits",
                            {"-"},
                            "\u06f1"
                            "404/1/01\n1404/\u06f1/01\n",
                            "1404/01/01 Friday 2025-03-21\n1404/01/01 Friday 2025-03-21\n",
                            "",
                            0},
                           fixtures::own_language);
  in_process::expect_lines({"digits, padding, blanks",
                            {"-"},
                            "1361/7/17\n" + persian + "\n" + arabic_indic + "\n" + mixed +
                                "\n  1361/07/17\n\t" + persian + " \t\r\n1361-7-17 \n",
                            mehr + mehr + mehr + mehr + mehr + mehr + mehr,
                            "",
                            0},
                           fixtures::own_language);
  // A Persian year and a refused month: the line is shown as it came.
  in_process::expect_lines({"a refused line in Persian digits",
                            {"-"},
                            "  " + persian.substr(0, 9) + "\u06f1\u06f3/\u06f1\n",
                            "",
                            "shamsi-weekday: line 1: " + persian.substr(0, 9) +
                                "\u06f1\u06f3/\u06f1: no such month: 13; months are 1 to 12\n",
                            1},
                           fixtures::own_language);
}

// Unpadded ASCII lines of each shape, short month, short day or both, are
// answered padded, with the year as it came: 1 Dey 1405 is Tuesday
// 2026-12-22, 1 Farvardin 1404 Friday 2025-03-21, 1 Farvardin 1402 Tuesday
// 2023-03-21.
TEST(NumericLines, UnpaddedShapesAnsweredPadded) {
  in_process::expect_lines({"unpadded shapes",
                            {"-"},
                            "1405/10/1\n1404/1/1\n1402-1-01\n 1404-01-1\r\n",
                            "1405/10/01 Tuesday 2026-12-22\n1404/01/01 Friday 2025-03-21\n"
                            "1402/01/01 Tuesday 2023-03-21\n1404/01/01 Friday 2025-03-21\n",
                            "",
                            0},
                           fixtures::own_language);
}

// Padded lines in Persian or Arabic-Indic digits: all of one kind, or
// with a part of the other kind, which still reads; a digit past nine
// (U+06FA) or separators that differ are refused. 1 Dey 1405 is Tuesday
// 2026-12-22, 1 Farvardin 1404 Friday 2025-03-21 and 30 Esfand 1403, of a
// leap year, Thursday 2025-03-20.
TEST(NumericLines, PaddedWideDigits) {
  const std::string arabic_indic_dey = "\u0661\u0664\u0660\u0665/\u0661\u0660/\u0660\u0661";
  const std::string mixed_kinds = "\u06f1\u06f4\u06f0\u06f4/\u0660\u0661/\u06f0\u06f1";
  const std::string esfand_30 = "\u06f1\u06f4\u06f0\u06f3/\u06f1\u06f2/\u06f3\u06f0";
  const std::string separators_differ = "\u06f1\u06f4\u06f0\u06f4/\u06f0\u06f1-\u06f0\u06f1";
  const std::string past_nine = "\u06f1\u06f4\u06f0\u06f4/\u06f0\u06fa/\u06f0\u06f1";
  const std::string not_a_date = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  in_process::expect_lines({"padded wide digits",
                            {"-"},
                            arabic_indic_dey + "\n" + mixed_kinds + "\n" + esfand_30 + "\n" +
                                separators_differ + "\n" + past_nine + "\n",
                            "1405/10/01 Tuesday 2026-12-22\n1404/01/01 Friday 2025-03-21\n"
                            "1403/12/30 Thursday 2025-03-20\n",
                            "shamsi-weekday: line 4: " + separators_differ + not_a_date +
                                "shamsi-weekday: line 5: " + past_nine + not_a_date,
                            1},
                           fixtures::own_language);
}

// The first day of each month of 1405 in words, as a line of standard
// input and as an operand, under every name the program knows for it as
// its table writes it, in any letter case and with Persian digits. 1
// Farvardin 1405 is 2026-03-21, 365 days after 1 Farvardin 1404; the first
// six months have 31 days, the next five 30.
TEST(WrittenLines, EveryMonthNameAsLineAndOperand) {
  constexpr std::array<std::string_view, 7> weekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
  const chrono::sys_days farvardin_1 = chrono::year{2026} / chrono::March / 21;
  for (unsigned month = 1; month <= 12; ++month) {
    const chrono::sys_days day =
        farvardin_1 + chrono::days{month <= 7 ? 31 * (month - 1) : 186 + 30 * (month - 7)};
    const chrono::year_month_day gregorian{day};
    std::array<char, 64> expected{};
    std::snprintf(expected.data(), expected.size(), "1405/%02u/01 %s %04d-%02u-%02u\n", month,
                  weekdays.at(chrono::weekday{day}.c_encoding()).data(),
                  static_cast<int>(gregorian.year()), static_cast<unsigned>(gregorian.month()),
                  static_cast<unsigned>(gregorian.day()));
    std::vector<std::string> names{std::string{shamsi::persian_names.solar_months.at(month - 1)},
                                   std::string{shamsi::dari_names.solar_months.at(month - 1)}};
    for (const std::string_view spelling : shamsi::solar_month_spellings.at(month - 1)) {
      if (!spelling.empty()) {
        std::string upper{spelling};
        for (char& c : upper) {
          c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        names.emplace_back(spelling);
        names.push_back(upper);
      }
    }
    for (const std::string& name : names) {
      for (const std::string& text :
           {"1 " + name + " 1405", "\u06f1 " + name + " \u06f1\u06f4\u06f0\u06f5",
            "01 " + name + " \u0661\u0664\u0660\u0665"}) {
        expect_read({{}, text, expected.data()});
      }
    }
  }
}

// Lines of the common form in words that are refused, draw a note or name
// no month of the calendar asked for, among lines answered: each is told
// as the words reader tells it, with its own line number.
TEST(WrittenLines, RefusedAndNotedAmongAnswered) {
  const std::string persian_dey_1 = "\u06f1 \u062f\u06cc \u06f1\u06f4\u06f0\u06f5";
  in_process::expect_lines(
      {"Solar Hijri",
       {"-"},
       "1 Dey 1405\n30 Esfand 1404\n1 Dey 2026\n 1 DEY 1405 \r\n" + persian_dey_1 +
           "\n1 Dey 1405 x\n30 Esfand 1403\n1 Dye 1405\n1 Dey 1405\n",
       dey_1 + "2026/10/01 Wednesday 2647-12-22\n" + dey_1 + dey_1 + esfand_30_1403 + dey_1,
       "shamsi-weekday: line 2: '30 Esfand 1404': no such date: Esfand 1404 has 29 days\n"
       "shamsi-weekday: note: year 2026 was read as a Solar Hijri year; give -g for a "
       "Gregorian date\n"
       "shamsi-weekday: line 6: '1 Dey 1405 x': more after the date: give D MONTH YEAR, such "
       "as 1 Dey 1405\n"
       "shamsi-weekday: line 8: '1 Dye 1405': unknown month name: months are Farvardin to "
       "Esfand, or in Persian\n",
       1},
      fixtures::own_language);
  in_process::expect_lines(
      {"Gregorian",
       {"-g", "-"},
       "1 Dey 1405\n22 December 2026\n",
       "1405/10/01 Tuesday 2026-12-22\n",
       "shamsi-weekday: line 1: '1 Dey 1405': a Solar Hijri month: -g asks for Gregorian dates\n",
       1},
      fixtures::own_language);
}

// The bidirectional controls reorder what a terminal shows of the rest of
// a line: a message escapes them as it does other controls.
TEST(WrittenForms, BidiControlsAreEscapedInMessages) {
  for (const std::string_view control :
       {"\u202a", "\u202b", "\u202c", "\u202d", "\u202e", "\u2066", "\u2067", "\u2068", "\u2069"}) {
    std::string octal;
    for (const char byte : control) {
      const auto b = static_cast<unsigned char>(byte);
      octal += '\\';
      octal += static_cast<char>('0' + (b >> 6U));
      octal += static_cast<char>('0' + ((b >> 3U) & 7U));
      octal += static_cast<char>('0' + (b & 7U));
    }
    SCOPED_TRACE(octal);
    const std::string text = "1405" + std::string{control} + "/10/01";
    const std::string reason = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
    // The text shown, then the reason.
    std::string rest = "$'1405";
    rest.append(octal).append("/10/01'").append(reason);
    EXPECT_EQ(run({text}).err, "shamsi-weekday: " + rest);
    EXPECT_EQ(run({"-"}, text + "\n").err, "shamsi-weekday: line 1: " + rest);
  }
}

// What the program writes in words it reads back as the same day, in each
// language it speaks.
class RoundTrip : public language_variables {};

TEST_F(RoundTrip, WhatTheProgramWritesInWordsReadsBack) {
  // A day of each month of a leap year and a common one, both ends of the
  // range, and a day of each weekday.
  std::vector<std::string> dates{"1/1/1", "3177/12/29", "1403/12/30", "1404/12/29"};
  for (unsigned month = 1; month <= 12; ++month) {
    dates.push_back("1405/" + std::to_string(month) + "/" + std::to_string(month + 3));
  }
  for (const char* language : {"C", "fa_IR.UTF-8", "fa_AF.UTF-8"}) {
    speak(language);
    for (const char* format : {"+%A %-d %B %Y", "+%-d %B %Y", "+%A %e %B %OY"}) {
      for (const std::string& date : dates) {
        SCOPED_TRACE(std::string{language} + " " + format + " " + date);
        const outcome written = run({format, date});
        ASSERT_EQ(written.status, 0);
        ASSERT_TRUE(written.out.ends_with('\n'));
        const std::string text = written.out.substr(0, written.out.size() - 1);
        const std::string answer = run({date}).out;
        EXPECT_EQ(run({text}).out, answer) << text;
        EXPECT_EQ(run({"-"}, written.out).out, answer) << text;
      }
    }
  }
}

}  // namespace
