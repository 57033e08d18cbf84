#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <shamsi/calendar.hpp>

#include "cli.hpp"
#include "fixtures.hpp"
#include "in_process.hpp"
#include "memory_io.hpp"
#include "notes.hpp"
#include "texts.hpp"

namespace {

namespace chrono = std::chrono;

using in_process::argv_of;
using in_process::lines_case;
using in_process::outcome;

using fixtures::expect_run;
using fixtures::run;
using fixtures::run_case;

// Days from published tables and calendars, in every form a date may take.
TEST(CommandLine, DateOperands) {
  const std::string tuesday = "1405/10/01 Tuesday 2026-12-22\n";
  const auto cases = std::to_array<run_case>({
      {{"1405/10/01"}, tuesday, "", 0},
      {{"1405/10/1"}, tuesday, "", 0},
      {{"1405-10-01"}, tuesday, "", 0},
      {{"01405/010/001"}, tuesday, "", 0},
      {{"\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f1"}, tuesday, "", 0},        // ۱۴۰۵/۱۰/۱
      {{"\u0661\u0664\u0660\u0665/\u0661\u0660/\u0660\u0661"}, tuesday, "", 0},  // ١٤٠٥/١٠/٠١
      {{"-g", "2026-12-22"}, tuesday, "", 0},
      {{"--gregorian", "2026/12/22"}, tuesday, "", 0},
      {{"-g", "\u06f2\u06f0\u06f2\u06f6-\u06f1\u06f2-\u06f2\u06f2"}, tuesday, "", 0},
      {{"1402/9/12"}, "1402/09/12 Sunday 2023-12-03\n", "", 0},
      {{"1/1/1"}, "0001/01/01 Friday 0622-03-22\n", "", 0},
      {{"3177/12/29"}, "3177/12/29 Tuesday 3799-03-19\n", "", 0},  // no Gregorian year of today's
      {{"1178/1/1"}, "1178/01/01 Thursday 1799-03-21\n", "", 0},
      {{"1354/12/30"}, "1354/12/30 Saturday 1976-03-20\n", "", 0},
      {{"1403/12/30"}, "1403/12/30 Thursday 2025-03-20\n", "", 0},
      {{"-g", "2025-03-21"}, "1404/01/01 Friday 2025-03-21\n", "", 0},
      {{"-g", "1925-03-21"}, "1304/01/01 Saturday 1925-03-21\n", "", 0},
      {{"-g", "2124-03-19"}, "1502/12/29 Sunday 2124-03-19\n", "", 0},
      // Nowruz after 1502 by the break-year rule, and the days around the
      // breaks of 1635, 2098 and 2394; weekdays as GNU date gives them.
      {{"1635/1/1"}, "1635/01/01 Thursday 2256-03-20\n", "", 0},
      {{"2098/1/1"}, "2098/01/01 Saturday 2719-03-22\n", notes::solar_year(2098), 0},
      {{"-g", "3015-03-20"}, "2393/12/29 Monday 3015-03-20\n", "", 0},
      {{"2394/1/1"}, "2394/01/01 Tuesday 3015-03-21\n", "", 0},
      {{"2394/12/30"}, "2394/12/30 Wednesday 3016-03-20\n", "", 0},
      {{"-g", "3798-03-20"}, "3177/01/01 Tuesday 3798-03-20\n", "", 0},
      // Options among operands apply to them all, as GNU tools do.
      {{"2026-12-22", "-g", "2025-03-21"}, tuesday + "1404/01/01 Friday 2025-03-21\n", "", 0},
      {{"--", "1402/1/1"}, "1402/01/01 Tuesday 2023-03-21\n", "", 0},
  });
  for (const run_case& c : cases) {
    expect_run(c);
  }
}

TEST(CommandLine, RefusedOperandsSayWhyAndTheRestAreAnswered) {
  const auto cases = std::to_array<run_case>({
      {{"1404/12/30"},
       "",
       "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n",
       1},
      {{"1402/7/31"}, "", "shamsi-weekday: 1402/7/31: no such date: Mehr 1402 has 30 days\n", 1},
      {{"1402/2/32"},
       "",
       "shamsi-weekday: 1402/2/32: no such date: Ordibehesht 1402 has 31 days\n",
       1},
      {{"1403/13/1"}, "", "shamsi-weekday: 1403/13/1: no such month: 13; months are 1 to 12\n", 1},
      {{"1403/0/1"}, "", "shamsi-weekday: 1403/0/1: no such month: 0; months are 1 to 12\n", 1},
      // The month is judged before the day.
      {{"1402/13/0"}, "", "shamsi-weekday: 1402/13/0: no such month: 13; months are 1 to 12\n", 1},
      {{"1402/1/0"}, "", "shamsi-weekday: 1402/1/0: no such date: days start at 1\n", 1},
      {{"3178/1/1"},
       "",
       "shamsi-weekday: 3178/1/1: year 3178 is outside the supported years 1 to 3177\n",
       1},
      {{"0/12/29"},
       "",
       "shamsi-weekday: 0/12/29: year 0 is outside the supported years 1 to 3177\n",
       1},
      {{"99999999999/1/1"},
       "",
       "shamsi-weekday: 99999999999/1/1: the year has more than 9 digits: the supported years are "
       "1 to 3177\n",
       1},
      {{"-g", "2023-02-29"},
       "",
       "shamsi-weekday: 2023-02-29: no such date: February 2023 has 28 days\n",
       1},
      {{"-g", "2024-02-30"},
       "",
       "shamsi-weekday: 2024-02-30: no such date: February 2024 has 29 days\n",
       1},
      {{"-g", "622-03-21"},
       "",
       "shamsi-weekday: 622-03-21: outside the supported days 0622-03-22 to 3799-03-19\n",
       1},
      {{"-g", "3799-03-20"},
       "",
       "shamsi-weekday: 3799-03-20: outside the supported days 0622-03-22 to 3799-03-19\n",
       1},
      // Five-digit years; std::chrono::year's 16 bits would take 67559
      // (2023 + 2^16) for 2023.
      {{"-g", "67559-03-21"},
       "",
       "shamsi-weekday: 67559-03-21: outside the supported days 0622-03-22 to 3799-03-19\n",
       1},
      {{"-g", "10000-01-01"},
       "",
       "shamsi-weekday: 10000-01-01: outside the supported days 0622-03-22 to 3799-03-19\n",
       1},
      // Beyond what std::chrono::month and day hold in their byte.
      {{"-g", "2023-257-1"},
       "",
       "shamsi-weekday: 2023-257-1: no such month: 257; months are 1 to 12\n",
       1},
      {{"-g", "2023-1-257"},
       "",
       "shamsi-weekday: 2023-1-257: no such date: January 2023 has 31 days\n",
       1},
      {{"-g", "2023-262-40"},
       "",
       "shamsi-weekday: 2023-262-40: no such month: 262; months are 1 to 12\n",
       1},
      {{"-g", "2026-13-01"},
       "",
       "shamsi-weekday: 2026-13-01: no such month: 13; months are 1 to 12\n",
       1},
  });
  for (const run_case& c : cases) {
    expect_run(c);
  }

  // Not of the forms at all.
  const std::string solar_form = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  for (const std::string text : {"1402", "1402/9", "1402/9/12/1", "1402/9-12", "1402/ 9/12",
                                 "1402/9/12x", "1402.9.12", "Todai", "1402/\xd9\xaa/1"}) {
    SCOPED_TRACE(text);
    const outcome r = run({text});
    // With a blank in it, the text is quoted as a shell word.
    const std::string shown = text.find(' ') == std::string::npos ? text : "'" + text + "'";
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string{"shamsi-weekday: "}.append(shown).append(solar_form));
    EXPECT_EQ(r.status, 1);
  }

  // One refusal among answers: the answers all come, in order.
  const outcome r = run({"1402/1/1", "1404/12/30", "1404/12/29"});
  EXPECT_EQ(r.out, "1402/01/01 Tuesday 2023-03-21\n1404/12/29 Friday 2026-03-20\n");
  EXPECT_EQ(r.err, "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n");
  EXPECT_EQ(r.status, 1);
}

// What was typed is shown on one line, and nothing in it reaches the
// terminal as a command: an operand that is empty is '', one that holds a
// control character or is not UTF-8 one $'...' word of escapes; printable
// text, Persian included, as it is.
TEST(CommandLine, OperandsAreShownOnOneLineQuotedWhenTheyMustBe) {
  struct shown_case {
    std::string operand;
    std::string shown;
  };
  const auto cases = std::to_array<shown_case>({
      {"", "''"},
      {"\x1b[31mred", "$'\\033[31mred'"},
      {"x\nshamsi-weekday: 1402/9/12: fake", "$'x\\nshamsi-weekday: 1402/9/12: fake'"},
      {"\xff", "$'\\377'"},
      {"1402\t9/12", "$'1402\\t9/12'"},
      {"1402/9/12\x7f", "$'1402/9/12\\177'"},
      {"1402/9/12\r", "$'1402/9/12\\r'"},
      {"\xdb\xb1\xdb", "$'\u06f1\\333'"},  // ۱ and a lead byte alone
      {"it's\x01", "$'it\\'s\\001'"},      // the quote escaped within
      {"\xc2\x9b"
       "2J",
       "$'\\302\\2332J'"},            // U+009B, the C1 CSI
      {"\xc0\xaf", "$'\\300\\257'"},  // '/' written overlong
      // Every class of sequence that is no UTF-8 character, each byte of it
      // escaped alone, so that the character after it is seen whole.
      {"\xe0\x80\x80", R"($'\340\200\200')"},  // overlong, 3 bytes: E0 80-9F
      {"\xe0\x9f\xbf"
       "A",
       R"($'\340\237\277A')"},
      {"\xf0\x80\x80\x80", R"($'\360\200\200\200')"},  // overlong, 4 bytes: F0 80-8F
      {"\xf0\x8f\xbf\xbf", R"($'\360\217\277\277')"},
      {"\xed\xa0\x80", R"($'\355\240\200')"},  // U+D800, a surrogate: ED A0-BF
      {"\xed\xbf\xbfx", R"($'\355\277\277x')"},
      {"\xf4\x90\x80\x80", R"($'\364\220\200\200')"},  // U+110000: F4 90 and on
      {"\xf5\x80\x80\x80", R"($'\365\200\200\200')"},
      {"a\x80"
       "b",
       "$'a\\200b'"},  // a continuation byte alone
      {"\xbf", "$'\\277'"},
      {"1405\xe2\x80", "$'1405\\342\\200'"},   // U+200E cut off at the end
      {"\xf0\x9f\x98", R"($'\360\237\230')"},  // U+1F600 cut off
      {"\xe2\x80"
       "A",
       "$'\\342\\200A'"},                                            // cut off by a character
      {"\xc1\xbf", "$'\\301\\277'"},                                 // overlong, 2 bytes
      {"\u06f1\u06f4\u06f0\u06f2/x", "\u06f1\u06f4\u06f0\u06f2/x"},  // ۱۴۰۲/x, printable
      {"it's", "\"it's\""},
  });
  const std::string reason = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  for (const shown_case& c : cases) {
    SCOPED_TRACE(c.shown);
    const outcome r = run({"--", c.operand});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.shown + reason);
    EXPECT_EQ(r.status, 1);
  }
  const outcome year = run({"-y", "14\x1b[2J"});
  EXPECT_EQ(year.err,
            "shamsi-weekday: invalid year $'14\\033[2J': not a number\n"
            "Try 'shamsi-weekday --help' for more information.\n");
  EXPECT_EQ(year.status, 2);
}

// A word that a shell would read as more than itself is shown quoted, and
// one of safe characters bare. Each shown form is what ls
// --quoting-style=shell-escape (GNU coreutils 9.1) lists for a file of that
// name. With a control character the two differ: ls puts only the escaped
// bytes in $'...' and the runs between them in single quotes, the tool
// keeps the whole text one $'...' word, in which a backslash is \\.
TEST(CommandLine, OperandsAreShownAsLsShowsAFileName) {
  struct word_case {
    std::string operand;
    std::string shown;
  };
  const auto cases = std::to_array<word_case>({
      {"x: not a date", "'x: not a date'"},
      {"a b", "'a b'"},
      {"a\\b", "'a\\b'"},
      {"a'b", "\"a'b\""},
      {"'", "\"'\""},
      {"a\"b", "'a\"b'"},
      {"a'b\"c", "'a'\\''b\"c'"},
      {"a'b\\c", "'a'\\''b\\c'"},
      {"a'b$c", "'a'\\''b$c'"},
      {"a'b=c", "'a'\\''b=c'"},
      {"a'b{c", "'a'\\''b{c'"},
      {"a'b#", "'a'\\''b#'"},
      {"'#", "''\\''#'"},
      {"#'a", "\"#'a\""},
      {"a'b c", "\"a'b c\""},
      {"a'b:c", "\"a'b:c\""},
      {"a$b", "'a$b'"},
      {"a`b", "'a`b'"},
      {"a;b", "'a;b'"},
      {"a&b", "'a&b'"},
      {"a|b", "'a|b'"},
      {"a*b", "'a*b'"},
      {"a?b", "'a?b'"},
      {"a<b", "'a<b'"},
      {"a>b", "'a>b'"},
      {"a(b", "'a(b'"},
      {"a)b", "'a)b'"},
      {"a[b", "'a[b'"},
      {"a=b", "'a=b'"},
      {"a!b", "'a!b'"},
      {"\u06f1\u06f4\u06f0\u06f5!", "'\u06f1\u06f4\u06f0\u06f5!'"},  // ۱۴۰۵!
      {"a^b", "'a^b'"},
      {"#ab", "'#ab'"},
      {"~ab", "'~ab'"},
      {"\u06f1\u06f4 \u06f0\u06f5", "'\u06f1\u06f4 \u06f0\u06f5'"},  // ۱۴ ۰۵
      // Bare: no character of these is special, nor # or ~ after the start.
      {"a:b", "a:b"},
      {"a#b", "a#b"},
      {"a~b", "a~b"},
      {"1405/13/1x", "1405/13/1x"},
      // Texts of digits and - . / are read eight bytes at a time: a byte of
      // any other kind anywhere among them is seen, and one blank makes
      // them quoted.
      {"1405/10/0$1", "'1405/10/0$1'"},
      {"14!5/10/011", "'14!5/10/011'"},
      {"1405/10/01/1405=9", "'1405/10/01/1405=9'"},
      {"1405.10.01 x", "'1405.10.01 x'"},
      {"1405/10/01/1405/1", "1405/10/01/1405/1"},
      {"1405-10-01.5", "1405-10-01.5"},
      {"a]b", "a]b"},
      {"a{b}", "a{b}"},
      {"a%b,c+d@e", "a%b,c+d@e"},
      // ls lists these 'x'$'\n''y', 'a b'$'\n''c' and '''a'\''b'$'\t'.
      {"x\ny", R"($'x\ny')"},
      {"a b\nc", R"($'a b\nc')"},
      {"a'b\t", R"($'a\'b\t')"},
      // A backslash beside control characters is \\ within $'...'.
      {"a\\\x01", R"($'a\\\001')"},
      {"\\\x1b", R"($'\\\033')"},
      {"\x1b\\x", R"($'\033\\x')"},
      {"a\tb", "$'a\\tb'"},
  });
  const std::string reason = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  for (const word_case& c : cases) {
    SCOPED_TRACE(c.shown);
    const outcome r = run({"--", c.operand});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + c.shown + reason);
    EXPECT_EQ(r.status, 1);
    // The same text as a line of standard input is shown the same way
    // beside its number; a line ends at a line feed, and a line of blanks
    // is none.
    if (c.operand.find('\n') == std::string::npos && c.operand.find('\t') == std::string::npos &&
        c.operand.find(' ') != 0) {
      const outcome line = run({"-"}, c.operand + "\n");
      EXPECT_EQ(line.err, "shamsi-weekday: line 1: " + c.shown + reason);
      EXPECT_EQ(line.status, 1);
    }
  }
}

TEST(CommandLine, DatesFromStandardInput) {
  const std::string sunday = "1402/09/12 Sunday 2023-12-03\n";
  const std::string thursday = "1403/12/30 Thursday 2025-03-20\n";
  const std::string long_blanks(100000, ' ');
  // A date of 256 bytes, the longest a line may hold, and one of 257.
  const std::string date_256 = std::string(247, '0') + "1402/9/12";
  const std::string date_257 = "0" + date_256;
  // A line of blanks that puts the next line's end at the last byte of the
  // first 64 KiB block: 65,278 blanks, a line feed, 256 bytes, a line feed.
  const std::string to_block_end = std::string(65278, ' ') + "\n";
  const std::string too_long = "shamsi-weekday: line 2: line too long to be a date\n";
  const std::string solar_form = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  const auto cases = std::to_array<lines_case>({
      {"one a line", {"-"}, "1402/9/12\n1403/12/30\n", sunday + thursday, "", 0},
      {"no line feed at the end", {"-"}, "1402/9/12\n1403/12/30", sunday + thursday, "", 0},
      {"carriage returns", {"-"}, "1402/9/12\r\n1403/12/30\r\n", sunday + thursday, "", 0},
      {"carriage return at the very end", {"-"}, "1402/9/12\r", sunday, "", 0},
      {"blank lines are skipped", {"-"}, "\n  \n\t\r\n1402/9/12\n\n", sunday, "", 0},
      {"blanks around the date", {"-"}, " \t 1402/09/12 \t\r\n", sunday, "", 0},
      // As an operand, a text that starts with + is the FORMAT.
      {"a sign before the date",
       {"-"},
       "+1402/9/12\n",
       "",
       "shamsi-weekday: line 1: +1402/9/12: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n",
       1},
      {"Persian digits", {"-"}, "\u06f1\u06f4\u06f0\u06f2/\u06f9/\u06f1\u06f2\n", sunday, "", 0},
      {"dashes", {"-"}, "1402-09-12\n", sunday, "", 0},
      {"refused lines by number",
       {"-"},
       "1402/9/12\n\n1404/12/30\nfoo\r\n1403/12/30\n1402/9/12 x\n",
       sunday + thursday,
       "shamsi-weekday: line 3: 1404/12/30: no such date: Esfand 1404 has 29 days\n"
       "shamsi-weekday: line 4: foo: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n"
       "shamsi-weekday: line 6: '1402/9/12 x': not a date: give YEAR/MONTH/DAY, such as "
       "1405/10/01\n",
       1},
      {"Gregorian lines",
       {"-g", "-"},
       "2023-12-03\n2025/03/20\n2025-02-29\n",
       sunday + thursday,
       "shamsi-weekday: line 3: 2025-02-29: no such date: February 2025 has 28 days\n",
       1},
      {"among operands, in order",
       {"1402/1/1", "-", "1404/1/1"},
       "1402/9/12\n",
       "1402/01/01 Tuesday 2023-03-21\n" + sunday + "1404/01/01 Friday 2025-03-21\n",
       "",
       0},
      // A refused operand fails the run whatever the lines say, before
      // them or after.
      {"a refused operand, then lines",
       {"1404/12/30", "-"},
       "1402/1/1\n",
       "1402/01/01 Tuesday 2023-03-21\n",
       "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n",
       1},
      {"lines, then a refused operand",
       {"-", "1404/12/30"},
       "1402/1/1\n",
       "1402/01/01 Tuesday 2023-03-21\n",
       "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n",
       1},
      {"no input", {"-"}, "", "", "", 0},
      {"blanks far beyond a block around a date",
       {"-"},
       long_blanks + "1402/9/12" + long_blanks + "\n1403/12/30\n",
       sunday + thursday,
       "",
       0},
      {"blanks before a carriage return",
       {"-"},
       "1402/9/12" + std::string(300, ' ') + "\r\n",
       sunday,
       "",
       0},
      {"a line too long to be a date",
       {"-"},
       std::string(200000, '7') + "\n1402/9/12\n" + std::string(300, 'x'),
       sunday,
       "shamsi-weekday: line 1: line too long to be a date\n"
       "shamsi-weekday: line 3: line too long to be a date\n",
       1},
      {"year past the last, plainly written",
       {"-"},
       "3178/01/01\n",
       "",
       "shamsi-weekday: line 1: 3178/01/01: year 3178 is outside the supported years 1 to 3177\n",
       1},
      {"two kinds of separator",
       {"-"},
       "1402/09-12\n",
       "",
       "shamsi-weekday: line 1: 1402/09-12" + solar_form,
       1},
      {"one carriage return only",
       {"-"},
       "1402/9/12\r\r\n",
       "",
       "shamsi-weekday: line 1: $'1402/9/12\\r'" + solar_form,
       1},
      {"the longest line", {"-"}, "\n" + date_256 + "\n", sunday, "", 0},
      // Blanks around a line are no part of its text, whatever their number.
      {"the longest line after blanks",
       {"-"},
       std::string(300, ' ') + date_256 + "\t\n",
       sunday,
       "",
       0},
      {"one byte too long", {"-"}, "\n" + date_257 + "\n", "", too_long, 1},
      {"the longest line, blanks beyond a block after it",
       {"-"},
       "\n" + date_256 + long_blanks + "\r\n",
       sunday,
       "",
       0},
      {"the longest line at the end of the first block",
       {"-"},
       to_block_end + date_256 + "\n" + "1403/12/30\n",
       sunday + thursday,
       "",
       0},
      {"one byte too long across the end of the first block",
       {"-"},
       to_block_end + date_257 + "\n" + "1403/12/30\n",
       thursday,
       too_long,
       1},
      {"blanks before a carriage return that ends the first block",
       {"-"},
       "1402/9/12" + std::string(65536 - 10, ' ') + "\r\n1403/12/30\n",
       sunday + thursday,
       "",
       0},
      {"a carriage return that ends the first block, blanks after it",
       {"-"},
       "1402/9/12" + std::string(65536 - 10, ' ') + "\r  \n1403/12/30\n",
       thursday,
       "shamsi-weekday: line 1: line too long to be a date\n",
       1},
      {"blanks within count, around do not",
       {"-"},
       "\n\t" + date_256.substr(0, 200) + std::string(56, ' ') + "x" + long_blanks + "\n",
       "",
       too_long,
       1},
      {"blanks within a short line",
       {"-"},
       "\n1402/9/12" + std::string(200, ' ') + "x\n",
       "",
       "shamsi-weekday: line 2: '1402/9/12" + std::string(200, ' ') + "x'" + solar_form,
       1},
      {"a byte-order mark before the first line",
       {"-"},
       "\xef\xbb\xbf"
       "1402/9/12\n1403/12/30\n",
       sunday + thursday,
       "",
       0},
      {"a byte-order mark alone", {"-"}, "\xef\xbb\xbf", "", "", 0},
  });
  for (const lines_case& c : cases) {
    in_process::expect_lines(c);
  }
}

// The digits a date may be written in.
enum class digits { ascii, persian, arabic_indic, mixed };

// An ASCII date in the given digits: each digit, and ':' for the character
// one past nine in that kind (':' is '9' + 1; U+06FA after ۹ U+06F9, U+066A
// after ٩ U+0669), in that kind; mixed takes ASCII, Persian and
// Arabic-Indic in turn, character by character. The rest stays as it is.
std::string in_digits(std::string_view ascii, digits kind) {
  std::string out;
  constexpr std::array turns{digits::ascii, digits::persian, digits::arabic_indic};
  std::size_t turn = 0;
  for (const char c : ascii) {
    if (c < '0' || c > ':') {
      out += c;
      continue;
    }
    const auto value = static_cast<unsigned char>(c - '0');  // [0, 10]
    const digits here = kind == digits::mixed ? turns[turn++ % turns.size()] : kind;
    switch (here) {
      case digits::persian:  // U+06F0 + value: DB B0 + value
        out += "\xdb";
        out += static_cast<char>(0xb0 + value);
        break;
      case digits::arabic_indic:  // U+0660 + value: D9 A0 + value
        out += "\xd9";
        out += static_cast<char>(0xa0 + value);
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct refused_date {
  std::string text;    // ASCII, written in each kind of digits
  std::string reason;  // after "TEXT: "
};

// A date refused as an operand (shamsi-weekday DATE) and as a line of -
// (shamsi-weekday - <<<DATE): the same reason and status 1 both ways, the
// line's message with its number in front. The line is run alone, in
// every way its bytes may come (whole, a byte at a time, across a
// block's end), and as the second line, after an answered one, between
// blanks and before a carriage return. The common lines of -, a date in
// numbers or D MONTH YEAR, are read by readers of their own, which pass
// anything they do not answer to the general one: so each date comes in
// ASCII, Persian, Arabic-Indic and mixed digits (each way of those
// readers), and the reasons are the general reader's, as the operand's.
void expect_same_refusal(const std::vector<std::string>& options, const refused_date& c,
                         digits kind, const std::string& answered_line, const std::string& answer) {
  const std::string text = in_digits(c.text, kind);
  SCOPED_TRACE(text);
  // With a blank in it, the text is quoted as a shell word.
  const std::string shown = text.find(' ') == std::string::npos ? text : "'" + text + "'";
  std::vector<std::string> args = options;
  args.insert(args.end(), {"--", text});
  const outcome operand = run(args);
  EXPECT_EQ(operand.out, "");
  EXPECT_EQ(operand.err, "shamsi-weekday: " + shown + ": " + c.reason + "\n");
  EXPECT_EQ(operand.status, 1);
  std::vector<std::string> dash = options;
  dash.emplace_back("-");
  in_process::expect_lines({"alone", dash, text + "\n", "",
                            "shamsi-weekday: line 1: " + shown + ": " + c.reason + "\n", 1},
                           fixtures::fixed);
  in_process::expect_lines({"second", dash, answered_line + "\n \t" + text + " \t\r\n", answer,
                            "shamsi-weekday: line 2: " + shown + ": " + c.reason + "\n", 1},
                           fixtures::fixed);
}

constexpr std::array all_digits{digits::ascii, digits::persian, digits::arabic_indic,
                                digits::mixed};

TEST(CommandLine, LinesOfDashRefuseWhatOperandsRefuse) {
  const std::string not_a_date = "not a date: give YEAR/MONTH/DAY, such as 1405/10/01";
  const std::string day_0 = "no such date: days start at 1";
  const std::string month_0 = "no such month: 0; months are 1 to 12";
  const std::string month_13 = "no such month: 13; months are 1 to 12";
  const std::string no_count = "not a count of days: give DATE+N or DATE-N, such as 1405/10/01+40";
  const std::string more_after_words = "more after the date: give D MONTH YEAR, such as 1 Dey 1405";
  const auto cases = std::to_array<refused_date>({
      {"1405/10/00", day_0},
      {"1405/10/0", day_0},
      {"1405/1/0", day_0},
      {"1405-10-00", day_0},
      {"1405/00/01", month_0},
      {"1405/0/1", month_0},
      {"1405-00-01", month_0},
      {"1405/13/01", month_13},
      {"1405/13/1", month_13},
      {"1405-13-01", month_13},
      {"1405/99/99", "no such month: 99; months are 1 to 12"},
      {"1405/07/31", "no such date: Mehr 1405 has 30 days"},
      {"1405/12/30", "no such date: Esfand 1405 has 29 days"},  // 1405 is a common year
      {"0000/01/01", "year 0 is outside the supported years 1 to 3177"},
      {"3178/01/01", "year 3178 is outside the supported years 1 to 3177"},
      // The separators: the same one twice.
      {"1405-10/01", not_a_date},
      {"1405/10-01", not_a_date},
      {"1405-1/1", not_a_date},
      {"1405/1-01", not_a_date},
      // One past nine, or a letter, where a digit is due.
      {"140:/01/01", not_a_date},
      {":405/01/01", not_a_date},
      {"1405/1:/01", not_a_date},
      {"1405/:/1", not_a_date},
      {"1405/10/0:", not_a_date},
      {"1405/1/:", not_a_date},
      {"140a/01/01", not_a_date},
      {"1405/1a/01", not_a_date},
      {"1405/10/a1", not_a_date},
      {"1405/10/0a", not_a_date},
      // A separator at the end, or two together.
      {"1405/10/01/", not_a_date},
      {"1405/10/", not_a_date},
      {"1405/10/1/", not_a_date},
      {"1405//10/01", not_a_date},
      {"1405/10//01", not_a_date},
      {"1405--10--01", not_a_date},
      // After a day, '-' or '+' is a count's sign, which wants its count.
      {"1405-10-01-", no_count},
      {"1405/10/01+", no_count},
      // The common line in words, D MONTH YEAR, has a reader of its own too.
      {"0 Dey 1405", day_0},
      {"00 Dey 1405", day_0},
      {"32 Dey 1405", "no such date: Dey 1405 has 30 days"},
      {"30 Esfand 1405", "no such date: Esfand 1405 has 29 days"},
      {"1 Dey 0000", "year 0 is outside the supported years 1 to 3177"},
      {"1 Dey 3178", "year 3178 is outside the supported years 1 to 3177"},
      {"1 Dye 1405", "unknown month name: months are Farvardin to Esfand, or in Persian"},
      {": Dey 1405", not_a_date},
      {"1 Dey 14a5", more_after_words},
      {"1 Dey 1405/", more_after_words},
  });
  for (const digits kind : all_digits) {
    for (const refused_date& c : cases) {
      expect_same_refusal({}, c, kind, "1405/10/01", "1405/10/01 Tuesday 2026-12-22\n");
    }
  }
  // An ASCII ':' among Persian or Arabic-Indic digits.
  for (const std::string text : {"\u06f1\u06f4\u06f0:/\u06f1\u06f0/\u06f0\u06f1",
                                 "\u0661\u0664\u0660\u0665/\u0661:/\u0660\u0661",
                                 "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0:"}) {
    expect_same_refusal({}, {text, not_a_date}, digits::ascii, "1405/10/01",
                        "1405/10/01 Tuesday 2026-12-22\n");
  }
}

// With -g the same, of Gregorian dates.
TEST(CommandLine, GregorianLinesOfDashRefuseWhatOperandsRefuse) {
  const std::string not_a_date = "not a date: give YEAR-MONTH-DAY, such as 2026-12-22";
  const std::string day_0 = "no such date: days start at 1";
  const std::string outside = "outside the supported days 0622-03-22 to 3799-03-19";
  const auto cases = std::to_array<refused_date>({
      {"2026/12/00", day_0},
      {"2026-12-0", day_0},
      {"2026/00/22", "no such month: 0; months are 1 to 12"},
      {"2026/0/22", "no such month: 0; months are 1 to 12"},
      {"2026-13-22", "no such month: 13; months are 1 to 12"},
      {"2026/13/2", "no such month: 13; months are 1 to 12"},
      {"2026/02/29", "no such date: February 2026 has 28 days"},
      {"2026/04/31", "no such date: April 2026 has 30 days"},
      {"0622/03/21", outside},  // the day before 1/1/1
      {"3799-03-20", outside},  // the day after 3177/12/29
      {"2026-12/22", not_a_date},
      {"2026/12-22", not_a_date},
      {"202:/12/22", not_a_date},
      {"2026/1:/22", not_a_date},
      {"2026/12/2:", not_a_date},
      {"2026/12/2a", not_a_date},
      {"2026/12/22/", not_a_date},
      {"2026-12-", not_a_date},
      {"2026//12/22", not_a_date},
      {"2026-12--22", not_a_date},
  });
  for (const digits kind : all_digits) {
    for (const refused_date& c : cases) {
      expect_same_refusal({"-g"}, c, kind, "2026-12-22", "1405/10/01 Tuesday 2026-12-22\n");
    }
  }
}

// Every day of the supported range through standard input, as a Solar
// Hijri date and as a Gregorian one: each line gets the answer made here
// from a walk of the days and std::chrono, both ways.
TEST(CommandLine, EveryDayOfTheRangeBothWays) {
  constexpr std::array<std::string_view, 7> weekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
  std::string solar_lines;
  std::string gregorian_lines;
  std::string answers;
  chrono::sys_days day = chrono::year{622} / chrono::March / 22;
  std::array<char, 64> line{};
  for (int year = shamsi::min_year; year <= shamsi::max_year; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      for (unsigned d = 1; d <= shamsi::month_length(year, month); ++d, day += chrono::days{1}) {
        const chrono::year_month_day g{day};
        const auto gy = static_cast<int>(g.year());
        const auto gm = static_cast<unsigned>(g.month());
        const auto gd = static_cast<unsigned>(g.day());
        // Three digits at least: a year of two is read through the window.
        std::snprintf(line.data(), line.size(), "%03d/%u/%u\n", year, month, d);
        solar_lines += line.data();
        std::snprintf(line.data(), line.size(), "%d-%u-%u\n", gy, gm, gd);
        gregorian_lines += line.data();
        std::snprintf(line.data(), line.size(), "%04d/%02u/%02u %s %04d-%02u-%02u\n", year, month,
                      d, weekdays[chrono::weekday{day}.c_encoding()].data(), gy, gm, gd);
        answers += line.data();
      }
    }
  }
  ASSERT_EQ(day, chrono::sys_days{chrono::year{3799} / chrono::March / 20});

  const outcome solar = run({"-"}, solar_lines);
  EXPECT_EQ(solar.status, 0);
  EXPECT_EQ(solar.err, notes::solar_year(1800));  // once, at the first such year
  EXPECT_TRUE(solar.out == answers) << "Solar Hijri lines: answers differ";
  const outcome gregorian = run({"-g", "-"}, gregorian_lines);
  EXPECT_EQ(gregorian.status, 0);
  EXPECT_EQ(gregorian.err, "");
  EXPECT_TRUE(gregorian.out == answers) << "Gregorian lines: answers differ";
}

// -d, -f and --placeholder, as date -d and date -f take their dates, and
// with refused lines holding their places among the answers.
TEST(CommandLine, DatesFromOptionsAndPlaceholders) {
  const std::string dey_1 = "1405/10/01 Tuesday 2026-12-22\n";
  const std::string dey_2 = "1405/10/02 Wednesday 2026-12-23\n";
  const std::string not_a_date =
      "shamsi-weekday: line 2: xx: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  const char* const path = "/tmp/shamsi-weekday-cli-test-dates";
  {
    std::FILE* f = std::fopen(path, "w");
    ASSERT_NE(f, nullptr);
    std::fputs("1405/10/01\nxx\n1405/10/02\n", f);
    std::fclose(f);
  }
  struct option_case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
  };
  const auto cases = std::to_array<option_case>({
      {{"-d", "1405/10/01"}, "", dey_1, "", 0},
      {{"--date=2026-12-22", "-g"}, "", dey_1, "", 0},
      {{"-d", "1405/10/01", "+%A"}, "", "Tuesday\n", "", 0},
      // A STRING that starts with + is a date for -d, not a FORMAT.
      {{"-d", "+2 weeks", "+%x"}, "", "1405/10/15\n", "", 0},  // two weeks from 1 Dey
      {{"-d", "+5", "+%x"},
       "",
       "",
       "shamsi-weekday: +5: a count without a unit: give days, weeks, fortnights, months or "
       "years after it, such as +2 weeks, or DATE+N for days\n",
       1},
      {{"-d", "1405/13/01"},
       "",
       "",
       "shamsi-weekday: 1405/13/01: no such month: 13; months are 1 to 12\n",
       1},
      {{"-f", path}, "", dey_1 + dey_2, not_a_date, 1},
      {{"--file", "-"}, "1405/10/01\nxx\n1405/10/02\n", dey_1 + dey_2, not_a_date, 1},
      {{"-f", "/nonexistent/dates"},
       "",
       "",
       "shamsi-weekday: /nonexistent/dates: No such file or directory\n",
       1},
      // The placeholder stands in the refused line's place.
      {{"--placeholder", "-"}, "1405/10/01\nxx\n1405/10/02\n", dey_1 + "\n" + dey_2, not_a_date, 1},
      {{"--placeholder=-", "-f", path}, "", dey_1 + "-\n" + dey_2, not_a_date, 1},
      {{"--placeholder=NA", "-", "+%x"}, "1405/10/01\nxx\n", "1405/10/01\nNA\n", not_a_date, 1},
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const outcome r = run(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
  std::remove(path);
}

// The notes on years that look like the other calendar's: a Solar Hijri
// year of 1800 to 2199, whether a time follows it or not, and a T
// timestamp's year of 1200 to 1599, each once a run.
TEST(CommandLine, YearsThatLookLikeTheOtherCalendarsAreNoted) {
  const std::string timestamp_note =
      "shamsi-weekday: note: the timestamp's year 1405 was read as a Gregorian year; write a "
      "Solar Hijri date and time with a blank, such as 1405-10-01 12:00\n";
  struct note_case {
    std::vector<std::string> args;
    std::string err;
  };
  const auto cases = std::to_array<note_case>({
      {{"-u", "2027-01-02 17:00:00Z"}, notes::solar_year(2027)},
      {{"-u", "2027/01/02 17:00"}, notes::solar_year(2027)},
      {{"-u", "2199/01/02", "2026/01/01 10:00"}, notes::solar_year(2199)},
      {{"2200/01/01", "2394/1/1"}, ""},
      {{"1799/12/29"}, ""},
      {{"-u", "1405-10-01T12:00:00+00:00", "1200-01-01T00:00:00Z"}, timestamp_note},
      {{"-u", "1405-10-01T12:00:00Z", "1599-12-31T23:59:59Z"},
       "shamsi-weekday: note: the timestamp's year 1405 was read as a Gregorian year; write a "
       "Solar Hijri date and time with a blank, such as 1405-10-01 12:00\n"},
      {{"-u", "1199-12-31T00:00:00Z", "1600-01-01T00:00:00Z"}, ""},
      // A Solar Hijri date and time with a blank is no timestamp.
      {{"-u", "1405-10-01 12:00"}, ""},
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 0);
  }
}

// -3 of the second month of the year 1: all three months are served, the
// first among them Farvardin 1, which is blank only beside Farvardin 1
// itself. 1/1/1 is Friday 22 March 622; Farvardin and Ordibehesht have
// 31 days each, so Ordibehesht 1 begins on a Monday and Khordad 1 on a
// Thursday.
TEST(CommandLine, ThreeMonthsBesideTheFirstServedMonth) {
  const outcome r = run({"-3", "1/2"});
  // The grids, then under the row each month's lunar line and holidays,
  // each led by the month's name: the lunar dates of year 1 are
  // estimates, so only the Solar holidays (Nowruz on Farvardin 1 to 4,
  // Farvardin 12 and 13, Khordad 14 and 15) are looked for.
  const std::string grids =
      "    Farvardin 1          Ordibehesht 1           Khordad 1\n"
      "Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr  Sa Su Mo Tu We Th Fr\n"
      "                   1         1  2  3  4  5                  1  2\n"
      " 2  3  4  5  6  7  8   6  7  8  9 10 11 12   3  4  5  6  7  8  9\n"
      " 9 10 11 12 13 14 15  13 14 15 16 17 18 19  10 11 12 13 14 15 16\n"
      "16 17 18 19 20 21 22  20 21 22 23 24 25 26  17 18 19 20 21 22 23\n"
      "23 24 25 26 27 28 29  27 28 29 30 31        24 25 26 27 28 29 30\n"
      "30 31                                       31\n";
  EXPECT_EQ(r.out.substr(0, grids.size()), grids);
  EXPECT_TRUE(r.out.substr(grids.size()).starts_with("Farvardin: ")) << r.out;
  for (const std::string_view line :
       {"\n 1 Farvardin: Nowruz\n 2 Farvardin: Nowruz\n 3 Farvardin: Nowruz\n 4 Farvardin: Nowruz\n"
        "12 Farvardin: Islamic Republic Day\n13 Farvardin: Nature Day\n",
        "\nOrdibehesht: ", "\nKhordad: ",
        "\n14 Khordad: Death of Khomeini\n15 Khordad: 15 Khordad Uprising\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(r.err, notes::lunar_estimates);
  EXPECT_EQ(r.status, 0);
}

struct dialogue_case {
  std::vector<std::string> args;
  std::string input;
  std::string out;
};

// The dialogue for other years: the same texts, that year's weekdays and
// Esfand. 1403 is a leap year that began on Wednesday 20 March 2024.
TEST(CommandLine, DialogueForAYear) {
  using texts::again;
  using texts::esfand;
  using texts::esfand_30;
  using texts::prompt;
  using texts::second_half;
  const auto cases = std::to_array<dialogue_case>({
      {{}, "9/12\n1\n", prompt + "\n" + texts::sunday},
      {{"-y", "1402"}, "12/30\n1\n", prompt + "\n" + esfand},
      {{"-y", "1403"}, "12/30\n1\n", prompt + "\n" + "It's Thursday\n\n"},
      {{"-y", "1403"}, "12/31\n1\n", prompt + "\n" + second_half + esfand_30},
      {{"--year=1403"}, "1/1\n1\n", prompt + "\n" + "It's Wednesday\n\n"},
      {{"--year", "1404"}, "12/30\n1\n", prompt + "\n" + esfand},
      {{"-y", "1404"}, "1/1\n1\n", prompt + "\n" + "It's Friday\n\n"},
      {{"-y", "\u06f1\u06f4\u06f0\u06f5"}, "10/1\n1\n", prompt + "\n" + "It's Tuesday\n\n"},
      {{"-y", "1"}, "1/1\n1\n", prompt + "\n" + "It's Friday\n\n"},
      {{"-y", "3177"}, "13/1\n12/29\n1\n", prompt + "\n" + again + "\n" + "It's Tuesday\n\n"},
      {{"-y", "1354"}, "12/30\n1\n", prompt + "\n" + "It's Saturday\n\n"},
  });
  for (const dialogue_case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string{"no year"} : c.args.back());
    const outcome r = run(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

struct usage_case {
  std::vector<std::string> args;
  std::string message;  // ours, before the line that points to --help
};

TEST(CommandLine, UsageErrorsExitTwo) {
  const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";
  const auto cases = std::to_array<usage_case>({
      {{"-y", "3178"}, "shamsi-weekday: invalid year '3178': years are 1 to 3177\n"},
      {{"-y", "0"}, "shamsi-weekday: invalid year '0': years are 1 to 3177\n"},
      // A number out of range, and then what is no number at all: digits
      // with a letter among or after them, or nothing.
      {{"-y", "99999999999"}, "shamsi-weekday: invalid year '99999999999': years are 1 to 3177\n"},
      {{"-y", "1403x"}, "shamsi-weekday: invalid year '1403x': not a number\n"},
      {{"-y", "\u06f1\u06f4\u06f0\u06f3x"},
       "shamsi-weekday: invalid year '\u06f1\u06f4\u06f0\u06f3x': not a number\n"},
      {{"-y", "14o2"}, "shamsi-weekday: invalid year '14o2': not a number\n"},
      {{"--year="}, "shamsi-weekday: invalid year '': not a number\n"},
      {{"-y", "1403", "1403/1/1"},
       "shamsi-weekday: --year is for the dialogue and takes no DATE\n"},
      {{"-y", "1403", "-"}, "shamsi-weekday: --year is for the dialogue and takes no DATE\n"},
      {{"-g"}, "shamsi-weekday: --gregorian needs a DATE or -\n"},
      // The dialogue's year is a Solar Hijri one, whichever calendar -g names.
      {{"-g", "-y", "1403"}, "shamsi-weekday: --gregorian does not apply to the dialogue's year\n"},
      {{"-y", "1403", "-g"}, "shamsi-weekday: --gregorian does not apply to the dialogue's year\n"},
      // Options as the C library names them, what was typed quoted when it
      // would break the line or reach the terminal.
      {{"-gq", "1403/1/1"}, "shamsi-weekday: invalid option -- 'q'\n"},
      {{"--gre=yes", "1403/1/1"},
       "shamsi-weekday: option '--gregorian' doesn't allow an argument\n"},
      {{"--between=1", "1403/1/1"},
       "shamsi-weekday: option '--between' doesn't allow an argument\n"},
      {{"--gregorian", "-\033"}, "shamsi-weekday: invalid option -- $'\\033'\n"},
      // The short option's fault, though the argument getopt_long took last
      // was a long option.
      {{"--gregorian", "-xg", "2025-03-21"}, "shamsi-weekday: invalid option -- 'x'\n"},
      {{"--\033[31mred"}, "shamsi-weekday: unrecognized option $'--\\033[31mred'\n"},
      {{"--x\nshamsi-weekday: fake"},
       "shamsi-weekday: unrecognized option $'--x\\nshamsi-weekday: fake'\n"},
      {{"-y\033"}, "shamsi-weekday: invalid year $'\\033': not a number\n"},
      {{"-d", "1405/10/01", "1405/10/02"}, "shamsi-weekday: --date takes no DATE and no --year\n"},
      {{"-f", "-", "-d", "1405/10/01"},
       "shamsi-weekday: --date, --file and --reference each name the DATEs: give one\n"},
      {{"-d", "1405/10/01", "-m"},
       "shamsi-weekday: --date and --file go with the answer line or +FORMAT only\n"},
      {{"-d"}, "shamsi-weekday: option requires an argument -- 'd'\n"},
  });
  for (const usage_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const outcome r = run(c.args, "9/12\n1\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message + try_help);
  }
}

TEST(CommandLine, HelpAndVersion) {
  for (const std::string option : {"-h", "--help", "--he"}) {
    const outcome r = run({option, "1402/1/1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: shamsi-weekday [-y YEAR]\n", 0), 0U) << r.out;
    EXPECT_NE(r.out.find("Exit status:"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  for (const std::string option : {"-V", "--version"}) {
    const outcome r = run({option});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "shamsi-weekday " SHAMSI_WEEKDAY_VERSION "\n");
    EXPECT_EQ(r.err, "");
  }
  // Every option the tool takes, the end of options, and getopt's rule.
  const std::string help = run({"--help"}).out;
  for (const std::string_view said :
       {"-y, --year=YEAR", "-g, --gregorian", "--between", "-m, --month", "-h, --help",
        "-V, --version", "\n      --   ", "+FORMAT", "POSIXLY_CORRECT"}) {
    EXPECT_NE(help.find(said), std::string::npos) << said;
  }
}

// With POSIXLY_CORRECT set, getopt stops at the first operand, as --help
// says: what follows is an operand even when it looks like an option.
TEST(CommandLine, OptionsAfterOperandsUnderPosixlyCorrect) {
  const outcome among = run({"2025-03-21", "-g"});
  EXPECT_EQ(among.out, "1404/01/01 Friday 2025-03-21\n");
  EXPECT_EQ(among.status, 0);
  ::setenv("POSIXLY_CORRECT", "1", 1);
  const outcome after = run({"1402/9/12", "-g"});
  ::unsetenv("POSIXLY_CORRECT");
  EXPECT_EQ(after.out, "1402/09/12 Sunday 2023-12-03\n");
  EXPECT_EQ(after.err, "shamsi-weekday: -g: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n");
  EXPECT_EQ(after.status, 1);
  const outcome ended = run({"--", "-g"});
  EXPECT_EQ(ended.err, "shamsi-weekday: -g: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n");
  EXPECT_EQ(ended.status, 1);
}

struct failure_case {
  std::string_view what;
  std::vector<std::string> args;
  std::string input;
  std::size_t room;  // bytes standard output takes before it fails
  int read_error;    // errno of a read after the input, 0 for none
  std::string err;
};

TEST(CommandLine, FailedReadsAndWritesExitOne) {
  const auto cases = std::to_array<failure_case>({
      {"dialogue, read fails",
       {},
       "13/1",
       std::string::npos,
       EIO,
       "shamsi-weekday: read error: Input/output error\n"},
      {"dialogue, read fails in the closing wait",
       {},
       "9/12\n",
       std::string::npos,
       EIO,
       "shamsi-weekday: read error: Input/output error\n"},
      {"dialogue for a year, read fails",
       {"-y", "1403"},
       "",
       std::string::npos,
       EISDIR,
       "shamsi-weekday: read error: Is a directory\n"},
      {"lines, read fails",
       {"-"},
       "1402/1/1\n",
       std::string::npos,
       EIO,
       "shamsi-weekday: read error: Input/output error\n"},
      {"lines, write fails",
       {"-"},
       "1402/1/1\n",
       0,
       0,
       "shamsi-weekday: write error: No space left on device\n"},
      {"operand, write fails",
       {"1402/1/1"},
       "",
       0,
       0,
       "shamsi-weekday: write error: No space left on device\n"},
      {"help, write fails",
       {"--help"},
       "",
       10,
       0,
       "shamsi-weekday: write error: No space left on device\n"},
      {"dialogue, write fails",
       {},
       "9/12\n1\n",
       0,
       0,
       "shamsi-weekday: write error: No space left on device\n"},
  });
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = in_process::command_line(c.args);
    std::vector<char*> argv = argv_of(args);
    memory::input in{c.input, std::string::npos, c.read_error};
    memory::output out{c.room};
    memory::output err;
    EXPECT_EQ(shamsi::run(static_cast<int>(args.size()), argv.data(), in, out, err), 1);
    EXPECT_EQ(err.text, c.err);
  }
}

// Many answers go out in few writes: output is gathered in blocks and
// written before each read, not once an answer.
TEST(CommandLine, AnswersAreWrittenInBlocks) {
  std::string input;
  for (int i = 0; i < 100000; ++i) {
    input += "1402/9/12\n";
  }
  std::vector<std::string> args{"shamsi-weekday", "-"};
  std::vector<char*> argv{args[0].data(), args[1].data(), nullptr};
  memory::input in{input};
  memory::output out;
  memory::output err;
  EXPECT_EQ(shamsi::run(2, argv.data(), in, out, err), 0);
  EXPECT_EQ(out.text.size(), 100000 * std::string_view{"1402/09/12 Sunday 2023-12-03\n"}.size());
  EXPECT_LE(out.writes, 100);
  EXPECT_EQ(err.writes, 0);
}

}  // namespace

namespace {

// Standard output and standard error on one terminal or file: each message
// comes where its date was, among the answers.
TEST(CommandLine, MessagesAndAnswersMeetInOrder) {
  struct shared_case {
    std::vector<std::string> args;
    std::string input;
    std::string both;
  };
  const std::string esfand = "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29 days\n";
  const auto cases = std::to_array<shared_case>({
      {{"1402/1/1", "1404/12/30", "1402/1/2"},
       "",
       "1402/01/01 Tuesday 2023-03-21\n" + esfand + "1402/01/02 Wednesday 2023-03-22\n"},
      {{"1404/12/30", "-", "1402/1/2"},
       "1402/1/1\nx\n",
       esfand + "1402/01/01 Tuesday 2023-03-21\n" +
           "shamsi-weekday: line 2: x: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n" +
           "1402/01/02 Wednesday 2023-03-22\n"},
  });
  for (const shared_case& c : cases) {
    std::vector<std::string> args = in_process::command_line(c.args);
    std::vector<char*> argv = argv_of(args);
    memory::input in{c.input};
    memory::output both;
    EXPECT_EQ(shamsi::run(static_cast<int>(args.size()), argv.data(), in, both, both), 1);
    EXPECT_EQ(both.text, c.both);
  }
}

// Runs of refusals and answers, each in the order of its dates, as operands
// and as lines read whole or a few bytes at a time, and past a block of
// output: the refusal before an answer stays before it.
TEST(CommandLine, EveryMessageStandsWhereItsDateWas) {
  const std::string sunday = "1402/09/12 Sunday 2023-12-03\n";
  const std::string monday = "1402/09/13 Monday 2023-12-04\n";
  const std::string form = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  std::string lines;
  std::string lines_both;
  for (int i = 1; i <= 6000; i += 3) {
    lines += "bad\n1402/9/12\n1402/9/13\n";
    lines_both.append("shamsi-weekday: line ")
        .append(std::to_string(i))
        .append(": bad")
        .append(form);
    lines_both.append(sunday).append(monday);
  }
  struct order_case {
    std::vector<std::string> args;
    std::string input;
    std::string both;
  };
  const auto cases = std::to_array<order_case>({
      {{"bad", "1402/9/12", "bad2", "1402/9/13"},
       "",
       "shamsi-weekday: bad" + form + sunday + "shamsi-weekday: bad2" + form + monday},
      {{"bad", "bad2", "1402/9/12", "-", "bad3"},
       "x\n1402/9/13\ny\nz\n1402/9/12\n",
       "shamsi-weekday: bad" + form + "shamsi-weekday: bad2" + form + sunday +
           "shamsi-weekday: line 1: x" + form + monday + "shamsi-weekday: line 3: y" + form +
           "shamsi-weekday: line 4: z" + form + sunday + "shamsi-weekday: bad3" + form},
      {{"-"}, lines, lines_both},
  });
  for (const order_case& c : cases) {
    SCOPED_TRACE(c.args.front());
    for (const std::size_t chunk : {std::string::npos, std::size_t{7}}) {
      std::vector<std::string> args = in_process::command_line(c.args);
      std::vector<char*> argv = argv_of(args);
      memory::input in{c.input, chunk};
      memory::output both;
      EXPECT_EQ(shamsi::run(static_cast<int>(args.size()), argv.data(), in, both, both), 1);
      EXPECT_TRUE(both.text == c.both) << both.text.substr(0, 400);
    }
  }
}

// A mix of answers and refusals costs no write call a refusal: 10^5 lines
// go out in blocks, whether standard output and error are two files or one.
TEST(CommandLine, RefusalsCostNoWriteCallEach) {
  const std::string good = "1402/9/12\n";
  const std::string bad = "1402/13/1\n";
  struct mix {
    std::string_view what;
    int every;  // one line in every this many is refused
  };
  for (const mix m : {mix{"every tenth refused", 10}, mix{"good and bad in turn", 2}}) {
    std::string input;
    for (int i = 0; i < 100000; ++i) {
      input += i % m.every == m.every - 1 ? bad : good;
    }
    for (const bool one_file : {false, true}) {
      SCOPED_TRACE(std::string{m.what} + (one_file ? ", one file" : ", two files"));
      std::vector<std::string> args{"shamsi-weekday", "-"};
      std::vector<char*> argv = argv_of(args);
      memory::input in{input};
      memory::output out;
      memory::output err;
      out.same_file = one_file ? &err : nullptr;
      EXPECT_EQ(shamsi::run(2, argv.data(), in, out, err), 1);
      // Every line is answered or refused, on one line of the one file, or
      // on standard error.
      const std::string& text = one_file ? out.text : err.text;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), one_file ? 100000 : 100000 / m.every);
      EXPECT_LE(out.writes + err.writes, 1000);
      EXPECT_EQ(one_file ? err.writes : 0, 0);
    }
  }
}

// After a failed write nothing more is read, answered or written but the
// line that says so: with 10^6 lines waiting, at most four blocks of them
// are read.
TEST(CommandLine, AFailedWriteStopsTheRunAtOnce) {
  constexpr std::size_t block = 65536;
  struct stop_case {
    std::string_view what;
    std::string line;  // repeated 10^6 times
    bool one_file;
  };
  const auto cases = std::to_array<stop_case>({
      {"answers, two files", "1402/9/12\n", false},
      {"answers and refusals, two files", "1402/9/12\nx\n", false},
      {"answers and refusals, one file", "1402/9/12\nx\n", true},
      {"refusals, one file", "x\n", true},
  });
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string input;
    input.reserve(c.line.size() * 1000000);
    for (int i = 0; i < 1000000; ++i) {
      input += c.line;
    }
    std::vector<std::string> args{"shamsi-weekday", "-"};
    std::vector<char*> argv = argv_of(args);
    memory::input in{input};
    memory::output out{0};
    memory::output err;
    out.same_file = c.one_file ? &err : nullptr;
    EXPECT_EQ(shamsi::run(2, argv.data(), in, out, err), 1);
    EXPECT_GE(in.unread(), input.size() - 4 * block);
    EXPECT_EQ(out.writes, 1);
    const std::string failed = "shamsi-weekday: write error: No space left on device\n";
    if (c.one_file) {
      EXPECT_EQ(err.text, failed);
    } else {
      // The messages of lines before the failure, then the failure: no
      // more than one a line of the answers that filled the failed block.
      EXPECT_TRUE(err.text.ends_with(failed));
      const std::size_t answer = std::string_view{"1402/09/12 Sunday 2023-12-03\n"}.size();
      EXPECT_LE(std::count(err.text.begin(), err.text.end(), '\n'), block / answer + 2);
    }
  }
}

}  // namespace

namespace {

// Standard error that takes nothing (`2>/dev/full`, `2>&-`) while standard
// output works: each message is lost, every date is still answered, and the
// run ends with status 1, in every mode and past many blocks of messages.
// 1 Farvardin 1405 is 365 days after Friday 1 Farvardin 1404 (1404 is a
// common year): Saturday 2026-03-21.
TEST(CommandLine, AFailingStandardErrorLosesOnlyTheMessages) {
  const std::string saturday = "1405/01/01 Saturday 2026-03-21\n";
  std::vector<std::string> pairs;  // 3000 refused dates and 3000 answered
  std::string lines;
  for (int i = 0; i < 3000; ++i) {
    pairs.insert(pairs.end(), {"1402/13/1", "1405/1/1"});
    lines += "1402/13/1\n1405/1/1\n";
  }
  const auto with = [&pairs](std::vector<std::string> front, std::vector<std::string> back = {}) {
    front.insert(front.end(), pairs.begin(), pairs.end());
    front.insert(front.end(), back.begin(), back.end());
    return front;
  };
  std::string too_long_lines;  // a line too long to be a date, then a date, 3000 times
  for (int i = 0; i < 3000; ++i) {
    too_long_lines += std::string(257, '1') + "\n1405/1/1\n";
  }
  std::vector<std::string> ranges{"1405/1/1..1405/1/30"};
  ranges.insert(ranges.end(), 3000, "1402/13/1");
  ranges.emplace_back("1405/2/1..1405/2/31");
  std::vector<std::string> views{"-m"};
  for (int i = 0; i < 3000; ++i) {
    views.insert(views.end(), {"1405/13", "1405/1"});
  }
  struct lost_case {
    std::string_view what;
    std::vector<std::string> args;
    std::string input;
    std::string first;  // the first line of the answers
    std::size_t answers;
  };
  const auto cases = std::to_array<lost_case>({
      {"lines", {"-"}, lines, saturday, 3000},
      {"lines too long to be dates", {"-"}, too_long_lines, saturday, 3000},
      {"operands", with({}), "", saturday, 3000},
      {"a range, refusals, a range", ranges, "", saturday, 61},
      {"+FORMAT operands", with({"+%x %A"}), "", "1405/01/01 Saturday\n", 3000},
      {"+FORMAT lines", {"+%x %A", "-"}, lines, "1405/01/01 Saturday\n", 3000},
      {"operands around lines", with({"1405/1/1"}, {"-", "1405/1/1"}), lines, saturday, 6002},
      // Farvardin 1405 starts on the grid's first column, Saturday, and its
      // 31 days fill five weeks: a title, the heads, five weeks, the lunar
      // line, seven holidays (1 to 4, 12, 13 and 25 Farvardin), and an
      // empty line between views.
      {"-m", views, "", "   Farvardin 1405\n", 3000 * 16 - 1},
  });
  for (const lost_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "shamsi-weekday");
    std::vector<char*> argv = argv_of(args);
    memory::input in{c.input};
    memory::output out;
    memory::output err{0};
    EXPECT_EQ(shamsi::run(static_cast<int>(args.size()), argv.data(), in, out, err), 1);
    EXPECT_TRUE(out.text.starts_with(c.first)) << out.text.substr(0, 100);
    EXPECT_EQ(static_cast<std::size_t>(std::count(out.text.begin(), out.text.end(), '\n')),
              c.answers);
    EXPECT_EQ(err.text, "");
    EXPECT_LE(err.writes, 2);  // the first lost block, and the line that says so
  }
}

}  // namespace

namespace {

// Standard output fails mid-run while standard error works, as when it is
// a small file on a full disk: every message about a line before the
// failed write is on standard error, in order and none left out, and none
// about a line after it. The second block of answers fails; a block holds
// at most 65536 / 29 = 2259 answers.
TEST(CommandLine, MessagesUpToAFailedWriteOfTheAnswers) {
  const std::string sunday = "1402/09/12 Sunday 2023-12-03\n";
  std::string input;
  for (int i = 0; i < 20000; ++i) {
    input += "x\n1402/9/12\n";  // line 2k - 1 refused, line 2k answered
  }
  for (const std::size_t chunk : {std::string::npos, std::size_t{4096}}) {
    SCOPED_TRACE(chunk);
    std::vector<std::string> args{"shamsi-weekday", "-"};
    std::vector<char*> argv = argv_of(args);
    memory::input in{input, chunk};
    memory::output out{70000};
    memory::output err;
    EXPECT_EQ(shamsi::run(2, argv.data(), in, out, err), 1);
    const std::size_t answered = out.text.size() / sunday.size();
    ASSERT_GT(answered, 0U);
    EXPECT_EQ(out.text.size(), answered * sunday.size());
    std::string messages;
    std::size_t line = 1;
    for (; messages.size() < err.text.size(); line += 2) {
      messages.append("shamsi-weekday: line ")
          .append(std::to_string(line))
          .append(": x: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n");
    }
    const std::string failed = "shamsi-weekday: write error: No space left on device\n";
    ASSERT_TRUE(err.text.ends_with(failed));
    const std::string before = err.text.substr(0, err.text.size() - failed.size());
    EXPECT_TRUE(messages.starts_with(before)) << before.substr(0, 200);
    // Every line whose answer went out, and the one before it, has its
    // message; the lines after the failed block have none.
    const auto shown = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    EXPECT_GE(shown, answered);
    EXPECT_LE(shown, answered + 65536 / sunday.size() + 1);
  }
}

}  // namespace
