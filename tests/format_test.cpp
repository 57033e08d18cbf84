// +FORMAT: the conversions for dates of known weekday in both languages,
// the flags and widths as GNU date writes them, the usage errors, and the
// answer line, which no locale changes.
//
// Dates and weekdays are from the calendar's published days: 1405/10/01 is
// Tuesday 2026-12-22, 1/1/1 Friday 0622-03-22, 3177/12/29 Tuesday
// 3799-03-19 and 1403/12/30, a leap year's Esfand 30, Thursday 2025-03-20.
// Gregorian days of the year, and every flag and width, are as GNU date 9.1
// writes them for those Gregorian dates: `date -d 2026-12-22 +%_5d` gives
// "   22", +%010A "000Tuesday", +%-10B "December", +%^a "TUE", +%05Y
// "02026", +%3m "012", +%j "356", `date -d 0001-01-09 +%12F`
// "000001-01-09", +%_12F "     1-01-09", +%-F and +%5F "1-01-09", +%12x
// "    01/09/01" and +%012x "000001/09/01"; the Solar Hijri fields take
// the same padding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "child.hpp"
#include "cli.hpp"
#include "fixtures.hpp"
#include "gnu_date.hpp"
#include "in_process.hpp"
#include "language_variables.hpp"
#include "memory_io.hpp"
#include "notes.hpp"
#include "texts.hpp"
#include "writing/format.hpp"

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#endif

namespace {

namespace chrono = std::chrono;

using in_process::lines_case;
using in_process::outcome;

// This process's own variables, which the fixture sets for the language,
// and the fixed today, 1 Dey 1405.
constexpr fixtures::runner run{fixtures::own_language};

// Every test of FORMAT starts in English, LANG=C.
class Format : public language_variables {
 protected:
  void SetUp() override {
    language_variables::SetUp();
    speak("C");
  }
};

constexpr const char* persian = "fa_IR.UTF-8";

struct format_case {
  std::vector<std::string> args;
  std::string english;  // all of standard output
  std::string persian;
  std::string err{};  // the note of a Solar Hijri year from 1800 up
};

TEST_F(Format, ConversionsForDatesInBothLanguages) {
  const std::string d1 = "1405/10/01";
  const auto cases = std::to_array<format_case>({
      {{"+%A %d %B %Y", d1}, "Tuesday 01 Dey 1405\n", "سه‌شنبه 01 دی 1405\n"},
      // %Oe pads with a blank as %e does.
      {{"+%A %Oe %B %OY", d1}, "Tuesday  ۱ Dey ۱۴۰۵\n", "سه‌شنبه  ۱ دی ۱۴۰۵\n"},
      {{"+%Y|%y|%m|%d|%e|%j|%u|%w|%F|%x", d1},
       "1405|05|10|01| 1|277|2|2|1405-10-01|1405/10/01\n",
       "1405|05|10|01| 1|277|2|2|1405-10-01|1405/10/01\n"},
      {{"+%B|%b|%h|%A|%a", d1},
       "Dey|Dey|Dey|Tuesday|Tue\n",
       "دی|دی|دی|سه‌شنبه|سه‌شنبه\n"},
      {{"+%EY|%Ey|%Em|%Ed|%Ee|%Ej|%EF|%Ex", d1},
       "2026|26|12|22|22|356|2026-12-22|2026-12-22\n",
       "2026|26|12|22|22|356|2026-12-22|2026-12-22\n"},
      {{"+%EB|%Eb|%Eh", d1}, "December|Dec|Dec\n", "دسامبر|دسامبر|دسامبر\n"},
      {{"+%Od|%OY|%EOd|%OEd|%Oe|%-Od|%Om|%Oy|%Oj|%Ou|%Ow|%OEY|%EOj|%OEm|%OEe", d1},
       "۰۱|۱۴۰۵|۲۲|۲۲| ۱|۱|۱۰|۰۵|۲۷۷|۲|۲|۲۰۲۶|۳۵۶|۱۲|۲۲\n",
       "۰۱|۱۴۰۵|۲۲|۲۲| ۱|۱|۱۰|۰۵|۲۷۷|۲|۲|۲۰۲۶|۳۵۶|۱۲|۲۲\n"},
      // The first day served, and the last.
      {{"+%Y %y %m %d %j %A %a %B %u %w %F %x %OY %Oj", "1/1/1"},
       "0001 01 01 01 001 Friday Fri Farvardin 5 5 0001-01-01 0001/01/01 ۰۰۰۱ ۰۰۱\n",
       "0001 01 01 01 001 جمعه جمعه فروردین 5 5 0001-01-01 0001/01/01 ۰۰۰۱ ۰۰۱\n"},
      {{"+%EY %Ey %EB %Eb %Ej %EF %Ex %-EY %OEY", "1/1/1"},
       "0622 22 March Mar 081 0622-03-22 0622-03-22 622 ۰۶۲۲\n",
       "0622 22 مارس مارس 081 0622-03-22 0622-03-22 622 ۰۶۲۲\n"},
      {{"+%x %j %A %B %EF %Ej %u %w %Oy", "3177/12/29"},
       "3177/12/29 365 Tuesday Esfand 3799-03-19 078 2 2 ۷۷\n",
       "3177/12/29 365 سه‌شنبه اسفند 3799-03-19 078 2 2 ۷۷\n",
       ""},
      // Esfand 30 of a leap year is its day 366.
      {{"+%A %d %B %Y %j %Oj %EF %Ej %EB", "1403/12/30"},
       "Thursday 30 Esfand 1403 366 ۳۶۶ 2025-03-20 079 March\n",
       "پنجشنبه 30 اسفند 1403 366 ۳۶۶ 2025-03-20 079 مارس\n"},
      // Flags and widths; a width counts screen columns: سه‌شنبه is 6 (its
      // non-joiner takes none) in 15 bytes, دی 2 in 4.
      {{"+%_5d|%010A|%-10B|%^a|%05Y|%3m|%10A|%-d|%^B|%^EB|%_y|%-e|%0e|%3e|%8B|%-m|%_j|%-j", d1},
       "    1|000Tuesday|Dey|TUE|01405|010|   Tuesday|1|DEY|DECEMBER| 5|1|01|  1|     Dey|10|277|"
       "277\n",
       "    1|0000سه‌شنبه|دی|سه‌شنبه|01405|010|"
       "    سه‌شنبه|1|دی|دسامبر| 5|1|01|  1|"
       "      دی|10|277|277\n"},
      // The last of - _ 0 wins; ^ goes with any of them.
      {{"+%-_5d|%_-5d|%0_5d|%_010d|%^_10a|%^-A|%00d", d1},
       "    1|1|    1|0000000001|       TUE|TUESDAY|01\n",
       "    1|1|    1|0000000001|    سه‌شنبه|سه‌شنبه|01\n"},
      // Persian digits pad as ASCII ones do: zeros are Persian zeros,
      // blanks stay blanks.
      {{"+%_5Od|%05OY|%-OY|%_OY|%3Oj|%_3Ou|%-Oe", d1},
       "    ۱|۰۱۴۰۵|۱۴۰۵|۱۴۰۵|۲۷۷|  ۲|۱\n",
       "    ۱|۰۱۴۰۵|۱۴۰۵|۱۴۰۵|۲۷۷|  ۲|۱\n"},
      {{"+%_OY|%-OY|%OY|%_5EOd|%-OEm|%^EOy", "1/1/1"},
       "   ۱|۱|۰۰۰۱|   ۲۲|۳|۲۲\n",
       "   ۱|۱|۰۰۰۱|   ۲۲|۳|۲۲\n"},
      // O takes Persian digits in %F and %x too, and with E in their
      // Gregorian forms; a zero pad is of Persian zeros, blanks stay blanks.
      {{"+%Ox|%OF|%EOx|%EOF|%OEF|%OEx", d1},
       "۱۴۰۵/۱۰/۰۱|۱۴۰۵-۱۰-۰۱|۲۰۲۶-۱۲-۲۲|۲۰۲۶-۱۲-۲۲|۲۰۲۶-۱۲-۲۲|۲۰۲۶-۱۲-۲۲\n",
       "۱۴۰۵/۱۰/۰۱|۱۴۰۵-۱۰-۰۱|۲۰۲۶-۱۲-۲۲|۲۰۲۶-۱۲-۲۲|۲۰۲۶-۱۲-۲۲|۲۰۲۶-۱۲-۲۲\n"},
      {{"+%12OF|%_12OF|%-OF|%012Ox|%12Ox|%-EOF", "1/1/1"},
       "۰۰۰۰۰۱-۰۱-۰۱|     ۱-۰۱-۰۱|۱-۰۱-۰۱|۰۰۰۰۰۱/۰۱/۰۱|  ۰۰۰۱/۰۱/۰۱|۶۲۲-۰۳-۲۲\n",
       "۰۰۰۰۰۱-۰۱-۰۱|     ۱-۰۱-۰۱|۱-۰۱-۰۱|۰۰۰۰۰۱/۰۱/۰۱|  ۰۰۰۱/۰۱/۰۱|۶۲۲-۰۳-۲۲\n"},
      // %F gives its year what width the month and day leave; %x is padded
      // as a whole.
      {{"+%12F|%_12F|%-F|%_F|%0F|%5F|%13F|%^F|%12x|%_12x|%-12x|%012x|%012Ex|%_12EF|%-EF", "1/1/1"},
       "000001-01-01|     1-01-01|1-01-01|1-01-01|1-01-01|1-01-01|0000001-01-01|0001-01-01|"
       "  0001/01/01|  0001/01/01|0001/01/01|000001/01/01|000622-03-22|   622-03-22|622-03-22\n",
       "000001-01-01|     1-01-01|1-01-01|1-01-01|1-01-01|1-01-01|0000001-01-01|0001-01-01|"
       "  0001/01/01|  0001/01/01|0001/01/01|000001/01/01|000622-03-22|   622-03-22|622-03-22\n"},
      {{"+a%nb%tc%%d%3n%03t|", d1}, "a\nb\tc%d  \n00\t|\n", "a\nb\tc%d  \n00\t|\n"},
      {{"+", d1}, "\n", "\n"},
      {{"+روز %Od %B", d1}, "روز ۰۱ Dey\n", "روز ۰۱ دی\n"},
      {{"+The day is %A, the month %B, the year %Y, and that is all.", d1},
       "The day is Tuesday, the month Dey, the year 1405, and that is all.\n",
       "The day is سه‌شنبه, the month دی, the year 1405, and that is all.\n"},
      // A line per date; the FORMAT may stand anywhere among them.
      {{"1405/10/01", "+%x %a", "1403/12/30"},
       "1405/10/01 Tue\n1403/12/30 Thu\n",
       "1405/10/01 سه‌شنبه\n1403/12/30 پنجشنبه\n"},
      {{"-g", "+%x %A", "2026-12-22", "0622-03-22"},
       "1405/10/01 Tuesday\n0001/01/01 Friday\n",
       "1405/10/01 سه‌شنبه\n0001/01/01 جمعه\n"},
      // A text that starts with + is the FORMAT, though it looks like a date.
      {{"+1402/9/12", d1}, "1402/9/12\n", "1402/9/12\n"},
  });
  for (const format_case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    for (const bool in_persian : {false, true}) {
      speak(in_persian ? persian : "C");
      const outcome r = run(c.args);
      EXPECT_EQ(r.out, in_persian ? c.persian : c.english) << (in_persian ? "Persian" : "English");
      EXPECT_EQ(r.err, c.err);
      EXPECT_EQ(r.status, 0);
    }
  }
}

// Weeks, the quarter and the composites of the Solar Hijri date, counted by
// hand from worked days: 1405/1/1 is Saturday 2026-03-21, so 1405/10/01,
// day 277, is the Tuesday 276 days later, in Iran's week 40 (weeks from
// Saturday, week 1 holding 1 Farvardin); the Sundays of 1405 are its days
// 2, 9, ..., 275 and the Mondays 3, ..., 276, the 40th of each, for %U
// and %W. 1403/1/1 is a Wednesday and 1403 a leap year; 1404/1/1 a
// Friday, so Saturday 1403/12/25 to Thursday 1403/12/30 are week 1 of
// 1404, and 1404/12/29, a Friday, ends week 53 of 1404. The Sundays of
// 1403 fall on its days 5 + 7k, the 52nd on day 362; of 1404 on 3 + 7k.
// Dey, month 10, is in the fourth season. The Persian %c is CLDR 48's
// medium pattern as node's Intl writes 1 Dey 1405 03:05:09 UTC with
// fa-IR-u-ca-persian: ۱ دی ۱۴۰۵، ۳:۰۵:۰۹.
TEST_F(Format, WeeksQuartersAndCompositesOfTheSolarHijriDate) {
  const std::string weeks = "+%V|%G|%g|%U|%W|%q|%OV|%-V|%_3U|%EV%EG%Eg%EU%EW|%Eq";
  const auto cases = std::to_array<format_case>({
      {{weeks, "1405/10/01"},
       "40|1405|05|40|40|4|۴۰|40| 40|522026265151|4\n",
       "40|1405|05|40|40|4|۴۰|40| 40|522026265151|4\n"},
      {{weeks, "1403/12/24"},
       "52|1403|03|51|51|4|۵۲|52| 51|112025251010|1\n",
       "52|1403|03|51|51|4|۵۲|52| 51|112025251010|1\n"},
      {{weeks, "1403/12/25"},
       "01|1404|04|51|51|4|۰۱|1| 51|112025251010|1\n",
       "01|1404|04|51|51|4|۰۱|1| 51|112025251010|1\n"},
      {{weeks, "1403/12/30"},
       "01|1404|04|52|52|4|۰۱|1| 52|122025251111|1\n",
       "01|1404|04|52|52|4|۰۱|1| 52|122025251111|1\n"},
      {{weeks, "1404/1/1"},
       "01|1404|04|00|00|1|۰۱|1|  0|122025251111|1\n",
       "01|1404|04|00|00|1|۰۱|1|  0|122025251111|1\n"},
      {{weeks, "1404/12/29"},
       "53|1404|04|52|52|4|۵۳|53| 52|122026261111|1\n",
       "53|1404|04|52|52|4|۵۳|53| 52|122026261111|1\n"},
      {{weeks, "1405/1/1"},
       "01|1405|05|00|00|1|۰۱|1|  0|122026261111|1\n",
       "01|1405|05|00|00|1|۰۱|1|  0|122026261111|1\n"},
      // Khordad ends the first season, Tir starts the second.
      {{"+%q%q", "1405/3/31", "1405/4/1"}, "11\n22\n", "11\n22\n"},
      {{"+%D|%ED|%OD|%12D|%c|%Oc|%X|%OX|%OT|%OR|%Or", "1405/10/01"},
       "10/01/05|12/22/26|۱۰/۰۱/۰۵|    10/01/05|Tue Dey  1 00:00:00 1405|"
       "Tue Dey  ۱ ۰۰:۰۰:۰۰ ۱۴۰۵|00:00:00|۰۰:۰۰:۰۰|۰۰:۰۰:۰۰|۰۰:۰۰|۱۲:۰۰:۰۰ AM\n",
       "10/01/05|12/22/26|۱۰/۰۱/۰۵|    10/01/05|1 دی 1405، 0:00:00|۱ دی ۱۴۰۵، ۰:۰۰:۰۰|"
       "00:00:00|۰۰:۰۰:۰۰|۰۰:۰۰:۰۰|۰۰:۰۰|۱۲:۰۰:۰۰ ق.ظ.\n"},
      // %c padded as a whole by its columns, in the language's zeros with
      // O; ^ and O reach each part; E writes it of the Gregorian date.
      {{"+[%30c|%-30c|%030Oc|%^c|%Ec|%^Ec|%#c]", "1405/10/01 03:05:09"},
       "[      Tue Dey  1 03:05:09 1405|Tue Dey  1 03:05:09 1405|۰۰۰۰۰۰Tue Dey  ۱ ۰۳:۰۵:۰۹ ۱۴۰۵|"
       "TUE DEY  1 03:05:09 1405|Tue Dec 22 03:05:09 2026|TUE DEC 22 03:05:09 2026|"
       "Tue Dey  1 03:05:09 1405]\n",
       "[            1 دی 1405، 3:05:09|1 دی 1405، 3:05:09|۰۰۰۰۰۰۰۰۰۰۰۰۱ دی ۱۴۰۵، ۳:۰۵:۰۹|"
       "1 دی 1405، 3:05:09|22 دسامبر 2026، 3:05:09|22 دسامبر 2026، 3:05:09|1 دی 1405، 3:05:09]\n"},
      // # upper-cases names and lower-cases %p, as GNU date; the Persian
      // script has no case. + gives a year a sign where a width makes it
      // longer than its digits: %+6Y is +01405, %+12F +01405-10-01.
      {{"+%#A|%#a|%#B|%#p|%#P|%^#p|%+6Y|%+Y|%+4Y|%+3C|%+3y|%+5G|%+12F|%+11F|%+F|%+5d|%+3V",
        "1405/10/01"},
       "TUESDAY|TUE|DEY|am|am|am|+01405|1405|1405|+14|+05|+1405|+01405-10-01|+1405-10-01|"
       "1405-10-01|00001|040\n",
       "سه‌شنبه|سه‌شنبه|دی|ق.ظ.|ق.ظ.|ق.ظ.|+01405|1405|1405|+14|+05|+1405|+"
       "01405-"
       "10-"
       "01|"
       "+1405-10-01|1405-10-01|00001|040\n"},
      {{"+%+_6Y|%+-6Y|%_+6Y", "1/1/1"}, "     1|1|+00001\n", "     1|1|+00001\n"},
  });
  for (const format_case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    for (const bool in_persian : {false, true}) {
      speak(in_persian ? persian : "C");
      const outcome r = run(c.args);
      EXPECT_EQ(r.out, in_persian ? c.persian : c.english) << (in_persian ? "Persian" : "English");
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0);
    }
  }
}

// %c of each language as CLDR 48 has it, written by node's Intl with
// dateStyle and timeStyle medium for 2026-12-22 03:05:09 UTC, of the
// Persian calendar and of the Gregorian (%Ec): Pashto and Sorani write
// the Persian calendar's era, AP, and Sorani's hours have two digits.
TEST_F(Format, DateAndTimeOfEachLanguage) {
  struct language_case {
    const char* locale;
    std::string out;  // %Oc|%OEc|%c
  };
  const auto cases = std::to_array<language_case>({
      {"fa_IR.UTF-8", "۱ دی ۱۴۰۵، ۳:۰۵:۰۹|۲۲ دسامبر ۲۰۲۶، ۳:۰۵:۰۹|1 دی 1405، 3:05:09\n"},
      {"fa_AF.UTF-8", "۱ جدی ۱۴۰۵، ۳:۰۵:۰۹|۲۲ دسم ۲۰۲۶، ۳:۰۵:۰۹|1 جدی 1405، 3:05:09\n"},
      {"ps_AF.UTF-8", "AP ۱۴۰۵ مرغومی ۱ ۳:۰۵:۰۹|۲۰۲۶ دسمبر ۲۲ ۳:۰۵:۰۹|AP 1405 مرغومی 1 3:05:09\n"},
      {"ckb_IR",
       "AP ١٤٠٥ بەفرانبار ١ ٠٣:٠٥:٠٩|٢٠٢٦ کانونی یەکەم ٢٢ ٠٣:٠٥:٠٩|AP 1405 بەفرانبار 1 03:05:09\n"},
  });
  const gnu_date::scoped_tz tz{"UTC"};
  for (const language_case& c : cases) {
    SCOPED_TRACE(c.locale);
    speak(c.locale);
    const outcome r = run({"+%Oc|%OEc|%c", "1405/10/01 03:05:09"});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
  }
  // Sorani's کانونی یەکەم is 12 columns in 23 bytes: a width counts columns.
  speak("ckb_IR");
  EXPECT_EQ(run({"+[%32Ec]", "1405/10/01 03:05:09"}).out, "[   2026 کانونی یەکەم 22 03:05:09]\n");
}

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
std::string utf8(const icu::UnicodeString& text) {
  std::string bytes;
  text.toUTF8String(bytes);
  return bytes;
}
#endif

// ICU's persian calendar as the oracle: its week of the year and the year
// of that week for fa_IR and fa_AF (CLDR's first day Saturday, one day
// enough for week 1), and its medium date and time of each language. ICU
// 72's arithmetic Persian calendar agrees with the calendar's own over
// these years; a day where the two dates differ would be skipped.
TEST_F(Format, WeeksAndDateTimesAgreeWithIcu) {
#ifndef SHAMSI_WEEKDAY_HAVE_ICU
  GTEST_SKIP() << "needs ICU";
#else
  const gnu_date::scoped_tz tz{"UTC"};
  const chrono::sys_days first{chrono::year{2010} / 1 / 1};
  const chrono::sys_days last{chrono::year{2040} / 12 / 31};
  std::string lines;
  for (chrono::sys_days d = first; d <= last; d += chrono::days{1}) {
    const chrono::year_month_day g{d};
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u 13:05:09", static_cast<int>(g.year()),
                  static_cast<unsigned>(g.month()), static_cast<unsigned>(g.day()));
    lines += std::string{text.data()} + "\n";
  }
  for (const char* locale : {"fa_IR", "fa_AF", "ps_AF", "ckb_IR"}) {
    SCOPED_TRACE(locale);
    speak((std::string{locale} + ".UTF-8").c_str());
    const std::vector<std::string> ours =
        gnu_date::lines_of(run({"-g", "+%Y %m %d %V %G|%Oc|%OEc", "-"}, lines).out);
    ASSERT_EQ(ours.size(), static_cast<std::size_t>((last - first).count() + 1));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale persian_calendar{(std::string{locale} + "@calendar=persian").c_str()};
    std::unique_ptr<icu::Calendar> calendar{
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), persian_calendar, status)};
    using style = icu::DateFormat::EStyle;
    std::unique_ptr<icu::DateFormat> solar{
        icu::DateFormat::createDateTimeInstance(style::kMedium, style::kMedium, persian_calendar)};
    std::unique_ptr<icu::DateFormat> gregorian{icu::DateFormat::createDateTimeInstance(
        style::kMedium, style::kMedium,
        icu::Locale{(std::string{locale} + "@calendar=gregorian").c_str()})};
    ASSERT_TRUE(U_SUCCESS(status) && solar && gregorian);
    // CLDR has no abbreviations of the Solar Hijri months in these
    // languages but Dari's, which ICU 72 takes from fa: %b writes the
    // names, so the pattern's MMM is compared as MMMM.
    auto* solar_pattern = dynamic_cast<icu::SimpleDateFormat*>(solar.get());
    ASSERT_NE(solar_pattern, nullptr);
    icu::UnicodeString pattern;
    solar_pattern->toPattern(pattern);
    solar_pattern->applyPattern(pattern.findAndReplace("MMM", "MMMM"));
    solar->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    gregorian->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    int compared = 0;
    int faults = 0;
    for (std::size_t i = 0; i < ours.size() && faults < 5; ++i) {
      const chrono::sys_days day = first + chrono::days{static_cast<int>(i)};
      const UDate at =
          (static_cast<double>(day.time_since_epoch().count()) * 86400 + 13 * 3600 + 5 * 60 + 9) *
          1000;
      calendar->setTime(at, status);
      std::array<char, 64> date{};
      std::snprintf(date.data(), date.size(), "%04d %02d %02d %02d %d",
                    calendar->get(UCAL_YEAR, status), calendar->get(UCAL_MONTH, status) + 1,
                    calendar->get(UCAL_DATE, status), calendar->get(UCAL_WEEK_OF_YEAR, status),
                    calendar->get(UCAL_YEAR_WOY, status));
      if (ours[i].substr(0, 10) != std::string_view{date.data()}.substr(0, 10)) {
        continue;  // ICU's arithmetic calendar and the calendar's own differ
      }
      ++compared;
      icu::UnicodeString solar_text;
      icu::UnicodeString gregorian_text;
      solar->format(at, solar_text);
      gregorian->format(at, gregorian_text);
      const std::string expected =
          std::string{date.data()} + "|" + utf8(solar_text) + "|" + utf8(gregorian_text);
      EXPECT_EQ(ours[i], expected);
      faults += ours[i] == expected ? 0 : 1;
    }
    EXPECT_TRUE(U_SUCCESS(status));
    EXPECT_GT(compared, 10000);
  }
#endif
}

// GNU date as the oracle for the E forms of the weeks, %q, %D, %c, # and +
// over many days: the turns of the years 1990 to 2040 and of some far
// ones, where ISO weeks change year, and random days of the whole range.
TEST_F(Format, GregorianWeeksAndCompositesAreAsGnuDateWritesThem) {
  std::vector<std::string> days;
  std::vector<int> years;
  for (int y = 1990; y <= 2040; ++y) {
    years.push_back(y);
  }
  for (const int y : {700, 1000, 1600, 1700, 1800, 1900, 2100, 3000, 3798}) {
    years.push_back(y);
  }
  const auto text_of = [](chrono::sys_days d) {
    const chrono::year_month_day g{d};
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(g.year()),
                  static_cast<unsigned>(g.month()), static_cast<unsigned>(g.day()));
    return std::string{text.data()};
  };
  for (const int y : years) {
    const chrono::sys_days new_year{chrono::year{y + 1} / 1 / 1};
    for (int i = -7; i < 8; ++i) {
      days.push_back(text_of(new_year + chrono::days{i}));
    }
  }
  std::mt19937 random{1405};
  const chrono::sys_days first{chrono::year{622} / 3 / 22};
  std::uniform_int_distribution<long> offset{
      0, (chrono::sys_days{chrono::year{3799} / 3 / 19} - first).count()};
  for (int i = 0; i < 1000; ++i) {
    days.push_back(text_of(first + chrono::days{offset(random)}));
  }
  // GNU's conversion, then ours of the Gregorian date.
  const auto pairs = std::to_array<std::pair<std::string_view, std::string_view>>({
      {"%V", "%EV"},
      {"%G", "%EG"},
      {"%g", "%Eg"},
      {"%U", "%EU"},
      {"%W", "%EW"},
      {"%q", "%Eq"},
      {"%D", "%ED"},
      {"%c", "%Ec"},
      {"%-V", "%-EV"},
      {"%_3U", "%_3EU"},
      {"%+6G", "%+6EG"},
      {"%+3g", "%+3Eg"},
      {"%5q", "%5Eq"},
      {"%10D", "%10ED"},
      {"%#b", "%#Eb"},
      {"%#A", "%#A"},
      {"%^c", "%^Ec"},
      {"%+12F", "%+12EF"},
      {"%+6Y", "%+6EY"},
      {"%+3C", "%+3EC"},
      {"%+5y", "%+5Ey"},
      {"%_30c", "%_30Ec"},
      {"%030c", "%030Ec"},
      {"%3W", "%3EW"},
      {"%-G", "%-EG"},
      {"%0g", "%0Eg"},
      {"%+11F", "%+11EF"},
      {"%+F", "%+EF"},
      {"%#a", "%#a"},
      {"%#B", "%#EB"},
      {"%#c", "%#Ec"},
      {"%-D", "%-ED"},
      // %D's flag goes to its year too; %c's year is unpadded whatever the flag.
      {"%_D", "%_ED"},
      {"%_10D", "%_10ED"},
      {"%-10D", "%-10ED"},
      {"%010D", "%010ED"},
      {"%_c", "%_Ec"},
      {"%0c", "%0Ec"},
  });
  std::string gnu = "+";
  std::string ours = "+";
  for (const auto& [theirs, mine] : pairs) {
    gnu.append(theirs).append("|");
    ours.append(mine).append("|");
  }
  const std::vector<std::string> expected = gnu_date::date_lines("UTC", days, gnu);
  if (expected.empty()) {
    GTEST_SKIP() << "no GNU date to compare with";
  }
  ASSERT_EQ(expected.size(), days.size());
  const gnu_date::scoped_tz tz{"UTC"};
  std::string input;
  for (const std::string& day : days) {
    input += day + "\n";
  }
  const std::vector<std::string> got = gnu_date::lines_of(run({"-g", ours, "-"}, input).out);
  ASSERT_EQ(got.size(), days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(got[i], expected[i]) << days[i];
  }
}

// What GNU date writes for the Gregorian date is what E writes for it, with
// the same flags and widths; the weekday and the specials are the same in
// both calendars.
// %^ upper-cases every name, each letter of it: the months of 1405, whose
// first days fall in March to February (2026-03-21 to 2027-02-20), and
// the weekdays of its first week, Saturday 2026-03-21 to Friday. Persian
// letters have no case and stay as they are. The English Gregorian names
// are GNU date's `+%^B`.
TEST_F(Format, UpperCaseForEveryNameInBothLanguages) {
  struct month_names {
    std::string english;  // %^B|%^EB|%^b
    std::string persian;  // %^B|%^EB
  };
  const auto months = std::to_array<month_names>({
      {"FARVARDIN|MARCH|FARVARDIN", "فروردین|مارس"},
      {"ORDIBEHESHT|APRIL|ORDIBEHESHT", "اردیبهشت|آوریل"},
      {"KHORDAD|MAY|KHORDAD", "خرداد|مه"},
      {"TIR|JUNE|TIR", "تیر|ژوئن"},
      {"MORDAD|JULY|MORDAD", "مرداد|ژوئیه"},
      {"SHAHRIVAR|AUGUST|SHAHRIVAR", "شهریور|اوت"},
      {"MEHR|SEPTEMBER|MEHR", "مهر|سپتامبر"},
      {"ABAN|OCTOBER|ABAN", "آبان|اکتبر"},
      {"AZAR|NOVEMBER|AZAR", "آذر|نوامبر"},
      {"DEY|DECEMBER|DEY", "دی|دسامبر"},
      {"BAHMAN|JANUARY|BAHMAN", "بهمن|ژانویه"},
      {"ESFAND|FEBRUARY|ESFAND", "اسفند|فوریه"},
  });
  std::vector<std::string> firsts{"+%^B|%^EB|%^b"};
  std::string english;
  std::string in_persian;
  for (std::size_t m = 0; m < months.size(); ++m) {
    firsts.push_back("1405/" + std::to_string(m + 1) + "/1");
    english += months[m].english + "\n";
    in_persian +=
        months[m].persian + "|" + months[m].persian.substr(0, months[m].persian.find('|')) + "\n";
  }
  const outcome by_month = run(firsts);
  EXPECT_EQ(by_month.out, english);
  EXPECT_EQ(by_month.status, 0);
  speak(persian);
  EXPECT_EQ(run(firsts).out, in_persian);

  speak("C");
  const std::vector<std::string> week{"+%^A|%^a|%^10A", "1405/1/1..1405/1/7"};
  EXPECT_EQ(run(week).out,
            "SATURDAY|SAT|  SATURDAY\nSUNDAY|SUN|    SUNDAY\nMONDAY|MON|    MONDAY\n"
            "TUESDAY|TUE|   TUESDAY\nWEDNESDAY|WED| WEDNESDAY\nTHURSDAY|THU|  THURSDAY\n"
            "FRIDAY|FRI|    FRIDAY\n");
  speak(persian);
  EXPECT_EQ(
      run(week).out,
      "شنبه|شنبه|      شنبه\nیکشنبه|یکشنبه|    یکشنبه\nدوشنبه|دوشنبه|    دوشنبه\n"
      "سه‌شنبه|سه‌شنبه|    سه‌شنبه\nچهارشنبه|چهارشنبه|  "
      "چهارشنبه\n"
      "پنجشنبه|پنجشنبه|   پنجشنبه\nجمعه|جمعه|      جمعه\n");
}

// Under a locale of Afghanistan the months are Dari's, CLDR's fa_AF: the
// Solar Hijri ones by the zodiac, the Gregorian ones as Afghanistan writes
// them, with fa_AF's abbreviations (جنو, جول, دسم); weekdays and digits
// are Persian's. The first days of the months of 1405 fall from
// 2026-03-21 to 2027-02-20, as in the test of upper case above.
TEST_F(Format, DariMonthsUnderALocaleOfAfghanistan) {
  const auto months = std::to_array<std::string_view>({
      "حمل|مارچ|مارچ",
      "ثور|اپریل|اپریل",
      "جوزا|می|می",
      "سرطان|جون|جون",
      "اسد|جولای|جول",
      "سنبله\u0654|اگست|اگست",
      "میزان|سپتمبر|سپتمبر",
      "عقرب|اکتوبر|اکتوبر",
      "قوس|نومبر|نومبر",
      "جدی|دسمبر|دسم",
      "دلو|جنوری|جنو",
      "حوت|فبروری|فبروری",
  });
  std::vector<std::string> firsts{"+%B|%EB|%Eb"};
  std::string expected;
  for (std::size_t m = 0; m < months.size(); ++m) {
    firsts.push_back("1405/" + std::to_string(m + 1) + "/1");
    expected += std::string{months[m]} + "\n";
  }
  for (const char* locale : {"fa_AF.UTF-8", "fa_AF", "prs_AF.UTF-8"}) {
    SCOPED_TRACE(locale);
    speak(locale);
    EXPECT_EQ(run(firsts).out, expected);
    const outcome r = run({"+%B %A|%^b|%a|%Oe|%OY", "1405/10/01"});
    EXPECT_EQ(r.out, "جدی سه‌شنبه|جدی|سه‌شنبه| ۱|۱۴۰۵\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// Under a Pashto or a Sorani Kurdish locale the names are CLDR 48's, as
// node's Intl writes the first days of the months of 1405 (2026-03-21 to
// 2027-02-20) with ps-AF-u-ca-persian and ps-AF-u-ca-gregory (month long,
// and short in a date), and the same for ckb-IR; 1 Dey 1405 is درېنۍ ۰۱
// ۱۴۰۵ and سێشەممە ٠١ ١٤٠٥ in their digits. Sorani's Gregorian months of
// two words and its 18-byte names are written whole, and a width pads
// them by their columns: بەفرانبار is 9, پێنجشەممە 9, کانونی یەکەم 12.
TEST_F(Format, PashtoAndKurdishNames) {
  struct language_case {
    std::vector<const char*> locales;
    std::array<std::string_view, 12> months;  // %B|%EB|%Eb of each month's first day
    std::string tuesday;                      // +%A|%a|%Od|%OY|%^B of 1405/10/01
  };
  const auto cases = std::to_array<language_case>({
      {{"ps_AF.UTF-8", "ps", "ps@x"},
       {"وری|مارچ|مارچ", "غویی|اپریل|اپریل", "غبرگولی|مۍ|مۍ", "چنگاښ|جون|جون", "زمری|جولای|جولای",
        "وږی|اګست|اګست", "تله|سپتمبر|سېپتمبر", "لړم|اکتوبر|اکتوبر", "لیندۍ|نومبر|نومبر",
        "مرغومی|دسمبر|دسمبر", "سلواغه|جنوري|جنوري", "کب|فېبروري|فبروري"},
       "درېنۍ|درېنۍ|۰۱|۱۴۰۵|مرغومی\n"},
      {{"ckb_IR", "ckb_IQ.UTF-8", "ckb"},
       {"خاکەلێوە|ئازار|ئازار", "گوڵان|نیسان|نیسان", "جۆزەردان|ئایار|ئایار",
        "پووشپەڕ|حوزەیران|حوزەیران", "گەلاوێژ|تەمووز|تەمووز", "خەرمانان|ئاب|ئاب",
        "ڕەزبەر|ئەیلوول|ئەیلوول", "گەڵاڕێزان|تشرینی یەکەم|تشرینی یەکەم",
        "سەرماوەز|تشرینی دووەم|تشرینی دووەم", "بەفرانبار|کانونی یەکەم|کانونی یەکەم",
        "ڕێبەندان|کانوونی دووەم|کانوونی دووەم", "ڕەشەمە|شوبات|شوبات"},
       "سێشەممە|سێشەممە|٠١|١٤٠٥|بەفرانبار\n"},
  });
  for (const language_case& c : cases) {
    std::vector<std::string> firsts{"+%B|%EB|%Eb"};
    std::string expected;
    for (std::size_t m = 0; m < c.months.size(); ++m) {
      firsts.push_back("1405/" + std::to_string(m + 1) + "/1");
      expected += std::string{c.months.at(m)} + "\n";
    }
    for (const char* locale : c.locales) {
      SCOPED_TRACE(locale);
      speak(locale);
      EXPECT_EQ(run(firsts).out, expected);
      const outcome r = run({"+%A|%a|%Od|%OY|%^B", "1405/10/01"});
      EXPECT_EQ(r.out, c.tuesday);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0);
    }
  }
  speak("ckb_IR");
  EXPECT_EQ(run({"+[%11B|%-11B|%013EB]", "1405/10/01"}).out,
            "[  بەفرانبار|بەفرانبار|0کانونی یەکەم]\n");
  EXPECT_EQ(run({"+[%10A]", "1405/10/03"}).out, "[ پێنجشەممە]\n");
}

// A width counts the columns a terminal gives a name, as wcswidth does: a
// letter takes one, U+200C (a format character) and the hamza above U+0654
// (a combining mark) none. So every Persian weekday under [%10A] lines up
// at 12 columns, the letters counted by hand: شنبه 4, یکشنبه 6, دوشنبه 6,
// سه‌شنبه 6, چهارشنبه 8, پنجشنبه 7, جمعه 4. 1405/1/1 is a Saturday.
TEST_F(Format, WidthsCountScreenColumns) {
  speak(persian);
  EXPECT_EQ(run({"+[%10A]", "1405/1/1..1405/1/7"}).out,
            "[      شنبه]\n[    یکشنبه]\n[    دوشنبه]\n[    سه\u200cشنبه]\n"
            "[  چهارشنبه]\n[   پنجشنبه]\n[      جمعه]\n");
  // Dari's سنبلهٔ is 5 columns in 12 bytes; its hamza takes none.
  speak("fa_AF.UTF-8");
  EXPECT_EQ(run({"+[%8B|%-8B|%_8B|%08B]", "1405/6/1"}).out,
            "[   سنبله\u0654|سنبله\u0654|   سنبله\u0654|000سنبله\u0654]\n");
  speak("C");
  EXPECT_EQ(run({"+[%10A|%3A]", "1405/10/01"}).out, "[   Tuesday|Tuesday]\n");
}

TEST_F(Format, GregorianFieldsAreAsGnuDateWritesThem) {
  const std::vector<std::string> conversions{
      "%EY",    "%Ey",  "%Em",  "%Ed",    "%Ee",   "%Ej",    "%EB",   "%Eb",   "%Eh",    "%EF",
      "%_5Ed",  "%-Ej", "%^EB", "%010EB", "%12EF", "%_12EF", "%-EF",  "%5Ee",  "%_3Em",  "%-Ey",
      "%^Eb",   "%3Ej", "%_EY", "%-EY",   "%07EY", "%0Ee",   "%-Ed",  "%-Em",  "%^10Eh", "%-5EB",
      "%_13EF", "%0EF", "%A",   "%a",     "%^a",   "%10A",   "%-10A", "%010A", "%_8a",   "%u",
      "%w",     "%3u",  "%_3w", "%-u",    "%3n",   "%03t",   "%%",    "%n",    "%t"};
  std::string ours = "+";
  std::string gnu = "+";
  for (const std::string& conversion : conversions) {
    ours += conversion + "|";
    for (const char c : conversion) {
      if (c != 'E') {
        gnu += c;
      }
    }
    gnu += '|';
  }
  for (const std::string gregorian : {"0622-03-22", "0999-12-31", "1976-03-20", "2024-02-29",
                                      "2025-03-20", "2026-12-22", "3799-03-19"}) {
    SCOPED_TRACE(gregorian);
    std::string command = "LC_ALL=C TZ=UTC date -d ";
    command.append(gregorian).append(" '").append(gnu).append("'");
    const std::optional<std::string> expected = child::shell_output(command);
    if (!expected || expected->empty()) {
      GTEST_SKIP() << "no GNU date to compare with";
    }
    const outcome r = run({"-g", ours, gregorian});
    EXPECT_EQ(r.out, *expected);
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(Format, StandardInputTodayAndGregorianDates) {
  const auto cases = std::to_array<lines_case>({
      {"lines, each way the reader takes them",
       {"+%A %Oe %B %OY", "-"},
       "1405/10/01\n1403/12/30\nfoo\n1/1/1\r\n \u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1 "
       "\n0001/01/01",
       "سه‌شنبه  ۱ دی ۱۴۰۵\nپنجشنبه ۳۰ اسفند ۱۴۰۳\nجمعه  ۱ "
       "فروردین "
       "۰۰۰۱\n"
       "سه‌شنبه  ۱ دی ۱۴۰۵\nجمعه  ۱ فروردین ۰۰۰۱\n",
       "shamsi-weekday: line 3: foo: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n",
       1},
      {"Gregorian lines",
       {"-g", "+%x %EF %Ej", "-"},
       "2026-12-22\n2025/3/20\n2025-02-29\n",
       "1405/10/01 2026-12-22 356\n1403/12/30 2025-03-20 079\n",
       "shamsi-weekday: line 3: 2025-02-29: no such date: February 2025 has 28 days\n",
       1},
      {"today alone", {"+%x %A"}, "", "1405/10/01 سه‌شنبه\n", "", 0},
      {"today with -g", {"-g", "+%x"}, "", "1405/10/01\n", "", 0},
      {"today as a DATE", {"+%x", "today"}, "", "1405/10/01\n", "", 0},
      {"today on a line", {"+%x", "-"}, "today\n", "1405/10/01\n", "", 0},
      // 22 December 2026 is 1 Dey; Azar has 30 days, so 40 days on is 11 Bahman.
      {"each day of a range, counting down",
       {"+%OEd %A", "1405/10/01..1405/9/29"},
       "",
       "۲۲ سه‌شنبه\n۲۱ دوشنبه\n۲۰ یکشنبه\n",
       "",
       0},
      {"counted days and words, as operands and on lines",
       {"+%x", "yesterday", "1405/10/01+40", "-"},
       "tomorrow\n1405/10/01..1405/10/02\n1405/10/01++1\n",
       "1405/09/30\n1405/11/11\n1405/10/02\n1405/10/01\n1405/10/02\n",
       "shamsi-weekday: line 3: 1405/10/01++1: not a count of days: give DATE+N or DATE-N, such as "
       "1405/10/01+40\n",
       1},
      {"refusals as before",
       {"+%x", "1404/12/30", "1402/1/1"},
       "",
       "1402/01/01\n",
       "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n",
       1},
  });
  speak(persian);
  for (const lines_case& c : cases) {
    in_process::expect_lines(c, fixtures::own_language);
  }
}

// A line longer than the output buffer's block is written whole all the
// same: 700 weekdays padded to 99 characters, with text between them.
TEST_F(Format, LinesLongerThanABlock) {
  std::string format = "+";
  std::string line;
  for (int i = 0; i < 700; ++i) {
    format += "%99A and a text after it, ";
    line += std::string(99 - 7, ' ') + "Tuesday and a text after it, ";
  }
  line += '\n';
  const outcome r = run({format, "-"}, "1405/10/01\n1405/10/01\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out == line + line) << "sizes " << r.out.size() << " and " << 2 * line.size();
}

TEST_F(Format, UsageErrorsComeBeforeAnyDate) {
  struct usage_case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string e_only = "E goes only with Y y m d e j B b h F x C q V G g U W D c";
  const std::string o_only =
      "O goes only with Y y m d e j u w F x C q V G g U W D c H k I l M S N T X R r";
  const auto cases = std::to_array<usage_case>({
      {{"+%K"}, "invalid conversion '%K' in FORMAT"},
      {{"+%A %K", "-"}, "invalid conversion '%K' in FORMAT"},
      {{"1405/10/01", "+%d %K"}, "invalid conversion '%K' in FORMAT"},
      // + and # are flags, and only z takes colons, three at most.
      {{"+%+"}, "incomplete conversion '%+' at the end of FORMAT"},
      {{"+%#^"}, "incomplete conversion '%#^' at the end of FORMAT"},
      {{"+%::::z"}, "invalid conversion '%::::' in FORMAT"},
      {{"+%:Y"}, "invalid conversion '%:Y' in FORMAT"},
      {{"+%#5%"}, "invalid conversion '%#5%' in FORMAT: %% takes no flag or width"},
      {{"+%LV"},
       "invalid conversion '%LV' in FORMAT: L goes only with Y y m d e j B b F x, and not with E"},
      {{"+%EX"}, "invalid conversion '%EX' in FORMAT: " + e_only},
      {{"+%E5d"}, "invalid conversion '%E5' in FORMAT"},
      {{"+%EEY"}, "invalid conversion '%EEY' in FORMAT"},
      {{"+%_\u0634"}, "invalid conversion '%_\u0634' in FORMAT"},  // %_ش
      {{"+%"}, "incomplete conversion '%' at the end of FORMAT"},
      {{"+%A %-5"}, "incomplete conversion '%-5' at the end of FORMAT"},
      {{"+%OE"}, "incomplete conversion '%OE' at the end of FORMAT"},
      {{"+%EA"}, "invalid conversion '%EA' in FORMAT: " + e_only},
      {{"+%Ea"}, "invalid conversion '%Ea' in FORMAT: " + e_only},
      {{"+%Eu"}, "invalid conversion '%Eu' in FORMAT: " + e_only},
      {{"+%E%"}, "invalid conversion '%E%' in FORMAT: " + e_only},
      {{"+%OB"}, "invalid conversion '%OB' in FORMAT: " + o_only},
      {{"+%OA"}, "invalid conversion '%OA' in FORMAT: " + o_only},
      {{"+%Ot"}, "invalid conversion '%Ot' in FORMAT: " + o_only},
      {{"+%EOb"}, "invalid conversion '%EOb' in FORMAT: " + o_only},
      {{"+%On"}, "invalid conversion '%On' in FORMAT: " + o_only},
      {{"+%100d"}, "invalid conversion '%100d' in FORMAT: a width is at most 99"},
      {{"+%0999999999999A"},
       "invalid conversion '%0999999999999A' in FORMAT: a width is at most 99"},
      {{"+%5%"}, "invalid conversion '%5%' in FORMAT: %% takes no flag or width"},
      {{"+%-%"}, "invalid conversion '%-%' in FORMAT: %% takes no flag or width"},
      {{"+%a", "+%b"}, "one +FORMAT at most: '+%a' and '+%b'"},
      {{"+%a", "1405/10/01", "+%a"}, "one +FORMAT at most: '+%a' and '+%a'"},
      // What was typed is quoted in the message when it would break its line.
      {{"+%\033[31m"}, "invalid conversion $'%\\033' in FORMAT"},
      {{"+%a", "+x\ny"}, "one +FORMAT at most: '+%a' and $'+x\\ny'"},
      {{"+%_\377"}, "invalid conversion $'%_\\377' in FORMAT"},
      {{"-y", "1403", "+%A"}, "--year is for the dialogue and takes no +FORMAT"},
      // A span has years, months and days, and none of a date's other fields.
      {{"--between", "1405/1/1", "1406/1/1", "+%x"},
       "invalid conversion '%x' in the FORMAT of --between: a span has %Y, %m and %d"},
      {{"-m", "1405/10", "+%x"}, "--month takes no +FORMAT"},
  });
  const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";
  for (const usage_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const std::string input = "1405/10/01\n";
    const outcome r = run(c.args, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.message + "\n" + try_help);
    EXPECT_EQ(r.unread, input.size());
  }
}

// Without a FORMAT, a locale of another language changes nothing: the
// answer line, the reasons and the dialogue stay English.
TEST_F(Format, WithoutAFormatTheLocaleChangesNothing) {
  for (const char* locale : {persian, "fa", "fa_AF.UTF-8", "ps_AF.UTF-8", "ckb_IR", "C"}) {
    SCOPED_TRACE(locale);
    speak(locale);
    ::setenv("LC_ALL", locale, 1);
    const std::string tuesday = "1405/10/01 Tuesday 2026-12-22\n";
    EXPECT_EQ(run({"1405/10/01"}).out, tuesday);
    EXPECT_EQ(run({"-"}, "1405/10/01\n1405/10/1\n").out, tuesday + tuesday);
    EXPECT_EQ(run({"-g", "today"}).out, tuesday);
    EXPECT_EQ(run({"1404/12/30"}).err,
              "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n");
    EXPECT_EQ(run({}, "9/12\n1\n").out,
              std::string{texts::prompt}.append("\n").append(texts::sunday));
  }
}

// --help tells the conversions as the table that compiles them has them:
// each with its line, and E and O before the letters that take them.
TEST_F(Format, HelpTellsTheConversionsOfTheTable) {
  std::string help = run({"--help"}).out;
  // The letters' lists are told in a paragraph wrapped at blanks.
  std::string joined = help;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  std::string with_e;  // "Y y m d e j B b h F": %Ex is told on its own
  std::string with_o;
  for (const shamsi::date_format::conversion& c : shamsi::date_format::conversions) {
    const std::string letter = std::string{"%"} + c.letter;
    SCOPED_TRACE(letter);
    if (c.help.empty()) {
      EXPECT_NE(help.find(" " + letter), std::string::npos);  // "%b, %h too"
    } else {
      EXPECT_NE(help.find("  " + letter + "  " + std::string{c.help}), std::string::npos);
    }
    if (c.takes_e && c.letter != 'x') {
      with_e += (with_e.empty() ? "" : " ") + std::string{c.letter};
    }
    if (c.takes_o) {
      with_o += (with_o.empty() ? "" : " ") + std::string{c.letter};
    }
  }
  EXPECT_NE(joined.find("E before " + with_e + " takes"), std::string::npos) << with_e;
  EXPECT_NE(joined.find("%Ex is the Gregorian date"), std::string::npos);
  EXPECT_NE(joined.find("O before " + with_o + " writes"), std::string::npos) << with_o;
  // Every line fits a terminal of 80 columns.
  for (std::size_t start = 0, end = 0; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    end = end == std::string::npos ? help.size() : end;
    const std::string line = help.substr(start, end - start);
    // A character's first byte is not 10xxxxxx; the Persian letters here
    // take a column each.
    EXPECT_LE(
        std::count_if(line.begin(), line.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }),
        80)
        << line;
  }
}

// The program as it runs, reading its own environment.
TEST(FormatProgram, NamesInTheLanguageOfTheEnvironment) {
  struct environment_case {
    std::vector<std::string> env;
    std::string out;
  };
  const auto cases = std::to_array<environment_case>({
      {{"LC_ALL=", "LC_TIME=", "LANG=fa_IR.UTF-8"}, "سه‌شنبه  ۱ دی ۱۴۰۵\n"},
      {{"LC_ALL=", "LC_TIME=", "LANG=fa_AF.UTF-8"}, "سه‌شنبه  ۱ جدی ۱۴۰۵\n"},
      {{"LC_ALL=", "LC_TIME=fa_AF", "LANG=fa_IR.UTF-8"}, "سه‌شنبه  ۱ جدی ۱۴۰۵\n"},
      {{"LC_ALL=", "LC_TIME=fa", "LANG=C"}, "سه‌شنبه  ۱ دی ۱۴۰۵\n"},
      {{"LC_ALL=C", "LC_TIME=fa_IR", "LANG=fa_IR.UTF-8"}, "Tuesday  ۱ Dey ۱۴۰۵\n"},
      {{"LC_ALL=", "LC_TIME=", "LANG="}, "Tuesday  ۱ Dey ۱۴۰۵\n"},
  });
  for (const environment_case& c : cases) {
    SCOPED_TRACE(c.env[0] + " " + c.env[1] + " " + c.env[2]);
    const child::run_result r = child::run(
        {}, child::milliseconds{10000}, {.args = {"+%A %Oe %B %OY", "1405/10/01"}, .env = c.env});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
