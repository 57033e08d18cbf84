// Instants through the program: the forms it reads as operands and lines
// of -, their answer lines and every time conversion against GNU date for
// the same instant and zone, -u, -r, the refusals and the clock of now.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "child.hpp"
#include "fixtures.hpp"
#include "gnu_date.hpp"
#include "in_process.hpp"

namespace {

using in_process::run;

using gnu_date::date_lines;
using gnu_date::lines_of;
using gnu_date::scoped_tz;

// One line of GNU date's output for the date text given with -d.
std::string date_of(const std::string& tz, const std::string& when, const std::string& format,
                    const std::string& flags = "") {
  const std::vector<std::string> lines = date_lines(tz, {when}, format, flags);
  return lines.empty() ? "(date refused " + when + ")" : lines[0];
}

std::string lines_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + '\n';
  }
  return text;
}

// A fixed clock: 2026-12-22 10:30:00.25 UTC, the Tuesday that is 1 Dey 1405.
shamsi::instant fixed_now() noexcept { return {1'797'935'400, 250'000'000}; }
const char* persian_environment(const char* name) noexcept {
  return std::string_view{name} == "LANG" ? "fa_IR.UTF-8" : nullptr;
}

constexpr shamsi::surroundings fixed{shamsi::no_variable, shamsi::no_terminal,
                                     fixtures::fixed_today, fixed_now};

// Every form of an instant names 1 Dey 1405, Tuesday 2026-12-22 (a known
// fact); its time and offset are GNU date's for the same instant in Tehran.
TEST(Moments, EveryFormOfAnInstantIsAnsweredWithItsLocalTime) {
  const scoped_tz tz{"Asia/Tehran"};
  struct form_case {
    std::vector<std::string> args;
    std::string date_input;  // the same instant as date -d reads it
  };
  const std::vector<form_case> cases = {
      {{"now"}, "@1797935400"},
      {{"@1797935400"}, "@1797935400"},
      {{"@+1797935400.999999999"}, "@1797935400"},
      {{"2026-12-22T10:30:00Z"}, "2026-12-22 10:30:00Z"},
      {{"2026-12-22t10:30:00z"}, "2026-12-22 10:30:00Z"},
      {{"2026-12-22T13:30:00.5+03:30"}, "2026-12-22 13:30:00 +0330"},
      {{"2026-12-22T09:30-0100"}, "2026-12-22 09:30 -0100"},
      {{"2026-12-22T14:00"}, "2026-12-22 14:00"},  // local, as date reads it
      {{"1405/10/01 13:30"}, "2026-12-22 13:30"},
      {{"1405/10/01,13:30:15"}, "2026-12-22 13:30:15"},
      {{"1405-10-01 , 23:59:59.5"}, "2026-12-22 23:59:59"},
      {{"۱۴۰۵/۱۰/۰۱ ۱۳:۳۰"}, "2026-12-22 13:30"},
      {{"1405/10/01 ٠٩:٠٥"}, "2026-12-22 09:05"},
      {{"1405/10/01 00:30Z"}, "2026-12-22 00:30Z"},
      {{"-g", "2026-12-22 13:30"}, "2026-12-22 13:30"},
      {{"-g", "2026-12-22T13:30:00+0330"}, "2026-12-22 13:30 +0330"},
      {{"2026-12-22T13:30:00+0330", "-g"}, "2026-12-22 13:30 +0330"},  // always Gregorian
  };
  for (const form_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const in_process::outcome r = run(c.args, {}, fixed);
    EXPECT_EQ(r.out,
              "1405/10/01 Tuesday " + date_of("Asia/Tehran", c.date_input, "+%F %T %:z") + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  // The example of --help, and a date alone, whose answer line stays.
  EXPECT_EQ(run({"@1797935400"}).out, "1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30\n");
  EXPECT_EQ(run({"1405/10/01", "today"}, {}, fixed).out,
            "1405/10/01 Tuesday 2026-12-22\n1405/10/01 Tuesday 2026-12-22\n");
}

// The local date is the zone's: an instant late in the UTC day is the next
// day in Tehran and Kabul, the day before in New York. Instants before the
// epoch, with a fraction counted back from it, too.
TEST(Moments, TheAnswerLineAgreesWithDateInZonesOfEveryKind) {
  const std::vector<std::string> zones = {
      "Asia/Tehran",      "Asia/Kabul",       "UTC",
      "America/New_York", "Europe/London",    "Australia/Lord_Howe",
      "Pacific/Chatham",  "America/Sao_Paulo"};
  std::mt19937_64 random{1405};
  std::uniform_int_distribution<std::int64_t> seconds{-2'208'988'800, 2'208'988'800};  // 1900-2040
  std::vector<std::string> operands = {"@1742500799", "@1742500800", "@-1.5", "@0"};
  for (int i = 0; i < 40; ++i) {
    operands.push_back("@" + std::to_string(seconds(random)));
  }
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
    const scoped_tz tz{zone};
    // The Gregorian date of the answer line, then the rest, against date;
    // the Solar Hijri date against the program's own reading of that day.
    const std::vector<std::string> expected = date_lines(zone, operands, "+%F %A %T %:z");
    ASSERT_EQ(expected.size(), operands.size());
    const in_process::outcome r = run({"-"}, {lines_text(operands)});
    const std::vector<std::string> got = lines_of(r.out);
    ASSERT_EQ(got.size(), operands.size()) << r.err;
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(operands[i]);
      std::istringstream e{expected[i]};
      std::string day;
      std::string weekday;
      std::string rest;
      e >> day >> weekday;
      std::getline(e, rest);
      std::string tail = " ";
      tail.append(weekday).append(" ").append(day).append(rest);
      EXPECT_EQ(got[i].substr(10), tail);
      EXPECT_EQ(got[i].substr(0, 10), run({"-g", day}).out.substr(0, 10));
    }
  }
}

// Each time conversion, with flags and widths, writes what GNU date writes
// for the same instant in the same zone: on a Gregorian instant the time
// fields are the calendar's own.
TEST(Moments, EachTimeConversionAgreesWithDate) {
  const std::vector<std::string> conversions = {
      "%H", "%k", "%I", "%l", "%M", "%S", "%N", "%p", "%P", "%T", "%R", "%r", "%s", "%z", "%:z",
      "%::z", "%Z", "%-H", "%_M", "%-k", "%-I", "%_l", "%5H", "%3N", "%12N", "%-N", "%_3N", "%^p",
      "%10s", "%012s", "%_12s", "%-z", "%_z", "%10z", "%_10:z", "%10::z", "%-::z", "%5:z", "%10Z",
      "%12T", "%012T", "%10R", "%5p", "%05p", "%EC", "%-EC", "%-6N", "%-3N",
      // %r padded as a whole, %N's zeros blanked without a width.
      "%15r", "%_15r", "%015r", "%-15r", "%_N", "%_12N",
      // The offset to the precision it needs; # lower-cases %p and %Z;
      // %X is %T, and %Ec the C locale's %c of the Gregorian date.
      "%:::z", "%10:::z", "%-:::z", "%_10:::z", "%010:::z", "%#p", "%#P", "%^#p", "%#Z", "%#8Z",
      "%X", "%10X", "%-X", "%Ec", "%30Ec", "%_30Ec", "%030Ec", "%^Ec"};
  const std::vector<std::string> zones = {
      "Asia/Tehran", "Asia/Kabul", "UTC", "America/New_York", "Australia/Lord_Howe",
      "Pacific/Chatham", "America/Sao_Paulo", "Europe/London",
      // Leap seconds counted; an offset not known, -00 (Troll's before 2005).
      "right/Asia/Tehran", "Antarctica/Troll", "Factory"};
  std::string format = "+";
  for (const std::string& c : conversions) {
    format += c;
    format += '|';
  }
  std::mt19937_64 random{1404};
  std::uniform_int_distribution<std::int64_t> seconds{-2'208'988'800, 2'208'988'800};
  std::uniform_int_distribution<int> nanoseconds{0, 999'999'999};
  // @1.5 under %-6N is 5: the six digits 500000, their trailing zeros
  // dropped, as date writes it.
  std::vector<std::string> instants = {"@0", "@-1.000000001", "@1797935400.05", "@1797978599",
                                       "@1.5"};
  for (int i = 0; i < 20; ++i) {
    std::array<char, 16> fraction{};
    std::snprintf(fraction.data(), fraction.size(), ".%09d", nanoseconds(random));
    instants.push_back("@" + std::to_string(seconds(random)) + fraction.data());
  }
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
    const scoped_tz tz{zone};
    const std::vector<std::string> expected = date_lines(zone, instants, format);
    ASSERT_EQ(expected.size(), instants.size());
    const in_process::outcome r = run({format, "-"}, {lines_text(instants)});
    EXPECT_EQ(r.out, lines_text(expected));
    EXPECT_EQ(r.err, "");
  }
}

// %:::z writes the seconds of an offset only where it has them, and the
// minutes only where they are not zero, as GNU date: Monrovia's -00:44:30
// before 1972, Kathmandu's +05:45, New York's -05 and -04, Tehran's +03:30.
TEST(Moments, TheShortestOffsetIsAsDateWritesIt) {
  const std::vector<std::string> instants = {"@-315619200", "@63072000", "@1797935400",
                                             "@1782000000"};
  const std::string format = "+%:::z|%-:::z|%10:::z|%_9:::z|%z";
  for (const std::string zone :
       {"Africa/Monrovia", "Asia/Kathmandu", "America/New_York", "Asia/Tehran", "UTC"}) {
    SCOPED_TRACE(zone);
    const scoped_tz tz{zone};
    const std::vector<std::string> expected = date_lines(zone, instants, format);
    ASSERT_EQ(expected.size(), instants.size());
    EXPECT_EQ(run({format, "-"}, {lines_text(instants)}).out, lines_text(expected));
  }
}

// A right/ zone's inserted second is :60 in the answer line and in %T, as
// GNU date writes it: 1972-06-30 23:59:60 UTC and 2016-12-31 23:59:60 UTC,
// and the seconds on either side.
TEST(Moments, ALeapSecondOfARightZoneIsWrittenAs60) {
  const std::vector<std::string> instants = {"@78796799",   "@78796800",   "@78796801",
                                             "@1483228825", "@1483228826", "@1483228827"};
  for (const std::string zone : {"right/UTC", "right/Asia/Tehran"}) {
    SCOPED_TRACE(zone);
    const scoped_tz tz{zone};
    const std::vector<std::string> expected = date_lines(zone, instants, "+%F %T %:z");
    ASSERT_EQ(expected.size(), instants.size());
    const in_process::outcome r = run({"-g", "-"}, {lines_text(instants)});
    const std::vector<std::string> got = lines_of(r.out);
    ASSERT_EQ(got.size(), instants.size());
    for (std::size_t i = 0; i < instants.size(); ++i) {
      EXPECT_TRUE(got[i].ends_with(expected[i])) << got[i] << " for " << expected[i];
    }
    EXPECT_EQ(run({"+%T", "@1483228826"}).out,
              date_lines(zone, {"@1483228826"}, "+%T").at(0) + "\n");
  }
}

// Through the program too, the local time of every transition of Tehran
// from 1900 to 2040, a second before, at and after it, as zdump lists
// them, is date's.
TEST(Moments, TehranAroundEveryTransitionAgreesWithDate) {
  const scoped_tz tz{"Asia/Tehran"};
  const std::optional<std::string> dump = child::shell_output("zdump -v -c 1900,2040 Asia/Tehran");
  ASSERT_TRUE(dump);
  std::vector<std::string> instants;
  for (const std::string& line : lines_of(*dump)) {
    // "Asia/Tehran  Sat Mar 21 20:29:59 2020 UT = ..."
    const std::size_t ut = line.find(" UT = ");
    if (ut == std::string::npos || line.find("isdst") == std::string::npos) {
      continue;
    }
    const std::string when = line.substr(line.find("  ") + 2, ut - line.find("  ") - 2);
    const std::string epoch = date_of("UTC", when + " UTC", "+%s");
    const long long at = std::stoll(epoch);
    for (const long long s : {at - 1, at, at + 1}) {
      instants.push_back("@" + std::to_string(s));
    }
  }
  ASSERT_GT(instants.size(), 60U);
  // Not %s: GNU date works it out again from the local time, which at
  // 1978-11-10's half-hour step back it gives for a second half an hour on.
  const in_process::outcome r = run({"+%EF %T %z %Z", "-"}, {lines_text(instants)});
  EXPECT_EQ(r.out, lines_text(date_lines("Asia/Tehran", instants, "+%F %T %z %Z")));
}

// A date alone stands for its day's first instant: 1400/1/2 (2021-03-22)
// in Tehran began at 01:00 +0430, midnight skipped. A local time in a gap
// moves forward by it; one that occurs twice, at the end of summer time,
// is the earlier; GNU date reads both with an explicit offset.
TEST(Moments, ADayIsItsFirstInstantAndLocalTimesFoldAndGapAsTold) {
  const scoped_tz tz{"Asia/Tehran"};
  EXPECT_EQ(run({"+%T %z %s", "1400/1/2"}).out, "01:00:00 +0430 1616358600\n");
  EXPECT_EQ(run({"+%T %z %s", "1400/1/2"}).out,
            date_of("Asia/Tehran", "2021-03-22 01:00 +0430", "+%T %z %s") + "\n");
  struct civil_case {
    std::string operand;
    std::string same_instant;  // for date -d
  };
  const std::vector<civil_case> cases = {
      {"1400/1/2 00:30", "2021-03-22 01:30 +0430"},     // the gap: forward by an hour
      {"1400/1/2 00:00:00", "2021-03-22 01:00 +0430"},  // its first instant
      {"1400/6/30 23:30", "2021-09-21 23:30 +0430"},    // the fold: the earlier
      {"1400/6/30 22:59:59", "2021-09-21 22:59:59 +0430"},
      {"1400/6/31 00:00", "2021-09-22 00:00 +0330"},
  };
  for (const civil_case& c : cases) {
    SCOPED_TRACE(c.operand);
    EXPECT_EQ(run({"+%T %z %s", c.operand}).out,
              date_of("Asia/Tehran", c.same_instant, "+%T %z %s") + "\n");
  }
  // Every time conversion of a date alone in UTC is of its midnight.
  const scoped_tz utc{"UTC"};
  EXPECT_EQ(run({"+%H:%M:%S.%N %p %s %z %Z", "1405/10/01"}).out,
            date_of("UTC", "2026-12-22", "+%H:%M:%S.%N %p %s %z %Z") + "\n");
}

// -u reads and writes UTC whatever TZ says, as date -u; %Z is UTC. A TZ
// that names no zone is UTC too, as the C library has it.
TEST(Moments, UtcWhateverTheZone) {
  const scoped_tz tz{"Asia/Tehran"};
  const std::string format = "+%EF %T %z %Z %s";
  const std::string date_format = "+%F %T %z %Z %s";
  for (const std::string flag : {"-u", "--utc", "--universal"}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(run({flag, format, "@1797935400"}).out,
              date_of("Asia/Tehran", "@1797935400", date_format, "-u") + "\n");
    EXPECT_EQ(run({flag, format, "2026-12-22 10:30", "-g"}).out,
              date_of("Asia/Tehran", "2026-12-22 10:30", date_format, "-u") + "\n");
    EXPECT_EQ(run({flag, "1405/10/01 10:30"}).out,
              "1405/10/01 Tuesday 2026-12-22 10:30:00 +00:00\n");
  }
  const scoped_tz nowhere{"Nowhere/Atlantis"};
  EXPECT_EQ(run({format, "@1797935400"}).out,
            date_of("Nowhere/Atlantis", "@1797935400", date_format) + "\n");
}

// -r FILE: the file's modification time, to the nanosecond; a file that
// is not there is refused with its name and the system's reason.
TEST(Moments, ReferenceFileGivesItsModificationTime) {
  const scoped_tz tz{"Asia/Tehran"};
  const std::string path =
      ::testing::TempDir() + "moments_test_reference_" + std::to_string(::getpid());
  { std::ofstream{path} << "x"; }
  const std::array<timespec, 2> times{timespec{1'797'935'400, 123'456'789},
                                      timespec{1'797'935'400, 123'456'789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times.data(), 0), 0);
  EXPECT_EQ(run({"-r", path}).out, "1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30\n");
  EXPECT_EQ(run({"--reference=" + path, "+%s.%N %T"}).out,
            "1797935400.123456789 " + date_of("Asia/Tehran", "@1797935400", "+%T") + "\n");
  std::remove(path.c_str());
  const in_process::outcome missing = run({"-r", path});
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "shamsi-weekday: " + path + ": " + std::strerror(ENOENT) + "\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(run({"-r", path, "1405/1/1"}).status, 2);
}

// The refusals of instants and times, each with its reason; a range, a
// count or a --between of instants are refused as an instant where a day
// is due, --between as a usage error.
TEST(Moments, RefusalsSayWhy) {
  const scoped_tz tz{"Asia/Tehran"};
  struct refusal_case {
    std::vector<std::string> args;
    std::string err;
    int status;
  };
  const std::string day_due =
      "an instant where a day is due: counts and ranges are of days, such as today+3";
  const std::vector<refusal_case> cases = {
      {{"now+3"}, "now+3: " + day_due, 1},
      {{"now..1405/1/1"}, "now..1405/1/1: " + day_due, 1},
      {{"1405/1/1..@0"}, "1405/1/1..@0: " + day_due, 1},
      {{"@5-2"}, "@5-2: " + day_due, 1},
      // 18 digits of seconds, far outside the days served: still the count
      // is what is refused.
      {{"@100000000000000000+1"}, "@100000000000000000+1: " + day_due, 1},
      {{"@100000000000000000..1405/1/1"}, "@100000000000000000..1405/1/1: " + day_due, 1},
      {{"--between", "now", "1405/1/1"}, "now: " + day_due, 2},
      {{"1405/1/1 24:00"}, "'1405/1/1 24:00': no such time: hours are 0 to 23", 1},
      {{"2026-12-22T10:60Z"}, "2026-12-22T10:60Z: no such time: minutes are 0 to 59", 1},
      {{"1405/1/1 23:59:60"},
       "'1405/1/1 23:59:60': no such time: seconds are 0 to 59; a leap second :60 is refused",
       1},
      {{"2026-12-22T10:00+24:01"},
       "2026-12-22T10:00+24:01: no such offset: offsets are -24:00 to +24:00, their minutes 0 "
       "to 59",
       1},
      {{"@"}, "@: no seconds after @: give @SECONDS, such as @1797935400", 1},
      {{"@-"}, "@-: no seconds after @: give @SECONDS, such as @1797935400", 1},
      // @N.F drops the digits past nanoseconds, as GNU date does (the
      // Linux forms' tests); a time of day keeps its nine.
      {{"1405/1/1 10:00:00.1234567891"},
       "'1405/1/1 10:00:00.1234567891': more than 9 digits after the seconds' point: the finest "
       "is a nanosecond",
       1},
      {{"@-45000000000"},
       "@-45000000000: the instant is outside the supported days 1/1/1 to 3177/12/29",
       1},
      {{"@9999999999999999999"},
       "@9999999999999999999: the instant is outside the supported days 1/1/1 to 3177/12/29",
       1},
      {{"3799-03-20T00:00Z"},
       "3799-03-20T00:00Z: the instant is outside the supported days 1/1/1 to 3177/12/29",
       1},
      {{"2025-02-29T10:00Z"},
       "2025-02-29T10:00Z: no such date in the Gregorian calendar: give YYYY-MM-DDTHH:MM:SS",
       1},
      {{"1404/12/30 10:00"}, "'1404/12/30 10:00': no such date: Esfand 1404 has 29 days", 1},
      // A time after a range: the time is of one date.
      {{"1405/10/01..1405/10/02 10:00"},
       "'1405/10/01..1405/10/02 10:00': a range where one date is due",
       1},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const in_process::outcome r = run(c.args, {}, fixed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "shamsi-weekday: " + c.err + "\n");
    EXPECT_EQ(r.status, c.status);
  }
}

// The days served end where the local day does, not the instant's own
// date: in UTC, 0622-03-21T23:00:00-03:00 is 0622-03-22 02:00, on 1/1/1
// (Friday 22 March 622), and 0622-03-22T02:00:00+03:30 is 0622-03-21
// 22:30, the day before. Times and offsets are date's for the same text.
TEST(Moments, TheServedDaysEndWithTheLocalDay) {
  const scoped_tz tz{"UTC"};
  struct served_case {
    std::string operand;
    std::string solar;       // the answer line's Solar Hijri date and weekday
    std::string date_input;  // the same instant as date -d reads it
  };
  for (const served_case& c : std::to_array<served_case>({
           {"0622-03-21T23:00:00-03:00", "0001/01/01 Friday", "0622-03-21 23:00:00 -0300"},
           {"1/1/1 00:00", "0001/01/01 Friday", "0622-03-22 00:00"},
           {"3799-03-19T23:59:59Z", "3177/12/29 Tuesday", "3799-03-19 23:59:59Z"},
       })) {
    SCOPED_TRACE(c.operand);
    const in_process::outcome r = run({c.operand}, {}, fixed);
    EXPECT_EQ(r.out, c.solar + " " + date_of("UTC", c.date_input, "+%F %T %:z") + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  for (const std::string operand : {"0622-03-22T02:00:00+03:30", "3799-03-19T20:00-05:00"}) {
    SCOPED_TRACE(operand);
    const in_process::outcome r = run({operand}, {}, fixed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: " + operand +
                         ": the instant is outside the supported days 1/1/1 to 3177/12/29\n");
    EXPECT_EQ(r.status, 1);
  }
}

// The lines of - read instants as operands are read, among dates, in every
// way the lines may come; a refused one is told by its number.
TEST(Moments, LinesOfStandardInputReadInstants) {
  const scoped_tz tz{"Asia/Tehran"};
  in_process::expect_lines(
      {"instants among dates",
       {"-"},
       "@1797935400\n1405/10/01\r\n  2026-12-22T10:30:00Z \nnow\n1405/10/01 25:00\n"
       "1405/10/01 13:30\n",
       "1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30\n1405/10/01 Tuesday 2026-12-22\n"
       "1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30\n"
       "1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30\n"
       "1405/10/01 Tuesday 2026-12-22 13:30:00 +03:30\n",
       "shamsi-weekday: line 5: '1405/10/01 25:00': no such time: hours are 0 to 23\n",
       1},
      fixed);
  in_process::expect_lines({"a column of timestamps under a FORMAT",
                            {"+%F %T", "-"},
                            "2026-12-22T10:30:00Z\n2026-12-22T23:30:00+00:00\n",
                            "1405-10-01 14:00:00\n1405-10-02 03:00:00\n",
                            "",
                            0},
                           fixed);
}

// now is the clock's instant, and +FORMAT alone with a time means now;
// under a Persian language O writes Persian digits and %p the day period.
TEST(Moments, NowIsTheClocksInstantAndFormatAloneMeansNow) {
  const scoped_tz tz{"Asia/Tehran"};
  EXPECT_EQ(run({"now"}, {}, fixed).out, "1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30\n");
  EXPECT_EQ(run({"+%s.%N"}, {}, fixed).out, "1797935400.250000000\n");
  EXPECT_EQ(run({"+%Y/%m/%d %H:%M"}, {}, fixed).out, "1405/10/01 14:00\n");
  shamsi::surroundings persian = fixed;
  persian.getenv = persian_environment;
  EXPECT_EQ(run({"+%OH:%OM %p %P|%Ol|%r"}, {}, persian).out, "۱۴:۰۰ ب.ظ. ب.ظ.| ۲|02:00:00 ب.ظ.\n");
  EXPECT_EQ(run({"+%OH:%OM %p", "@1797895800"}, {}, persian).out, "۰۳:۰۰ ق.ظ.\n");
  EXPECT_EQ(run({"+%C %EC %OC"}, {}, fixed).out, "14 20 ۱۴\n");
}

// The day period and the O digits of each language, as node's Intl (CLDR
// 48) writes 14:00 in Tehran on 1 Dey 1405 with a 12-hour clock: fa-AF
// "۰۲:۰۰ ب.ظ." as fa-IR, ps-AF "۰۲:۰۰ PM", ckb-IR "٠٢:٠٠ د.ن". %P is
// lower case where the period has case, as the C locale's pm.
TEST(Moments, DayPeriodsAndDigitsInEveryLanguage) {
  const scoped_tz tz{"Asia/Tehran"};
  struct period_case {
    const char* (*getenv)(const char*) noexcept;
    std::string expected;
  };
  // LANG and no other variable.
  const auto cases = std::to_array<period_case>({
      {[](const char* name) noexcept -> const char* {
         return std::string_view{name} == "LANG" ? "fa_AF.UTF-8" : nullptr;
       },
       "۰۲:۰۰ ب.ظ. ب.ظ.|۱۴|02:00:00 ب.ظ.\n"},
      {[](const char* name) noexcept -> const char* {
         return std::string_view{name} == "LANG" ? "ps_AF.UTF-8" : nullptr;
       },
       "۰۲:۰۰ PM pm|۱۴|02:00:00 PM\n"},
      {[](const char* name) noexcept -> const char* {
         return std::string_view{name} == "LANG" ? "ckb_IR" : nullptr;
       },
       "٠٢:٠٠ د.ن د.ن|١٤|02:00:00 د.ن\n"},
  });
  for (const period_case& c : cases) {
    SCOPED_TRACE(c.getenv("LANG"));
    shamsi::surroundings speaker = fixed;
    speaker.getenv = c.getenv;
    EXPECT_EQ(run({"+%OI:%OM %p %P|%OH|%r"}, {}, speaker).out, c.expected);
  }
}

// The program as it runs: now and +%s with no date are the system's
// clock, as date +%s reads it, within a second or two.
TEST(MomentsProgram, NowIsTheSystemsClock) {
  const std::optional<std::string> before = child::shell_output("date +%s");
  const child::run_result seconds = child::run({}, child::milliseconds{10000}, {.args = {"+%s"}});
  const child::run_result now =
      child::run({}, child::milliseconds{10000}, {.args = {"-u", "now", "+%s"}});
  ASSERT_TRUE(before);
  ASSERT_EQ(seconds.status, 0);
  ASSERT_EQ(now.status, 0);
  const long long expected = std::stoll(*before);
  // The clock may turn between the three reads, never back.
  for (const long long got : {std::stoll(seconds.out), std::stoll(now.out)}) {
    EXPECT_GE(got, expected);
    EXPECT_LE(got, expected + 2);
  }
}

}  // namespace

namespace {

// The languages the program speaks, by LANG alone, for the answer lines.
const char* lang_fa_ir(const char* name) noexcept {
  return std::string_view{name} == "LANG" ? "fa_IR.UTF-8" : nullptr;
}
const char* lang_fa_af(const char* name) noexcept {
  return std::string_view{name} == "LANG" ? "fa_AF.UTF-8" : nullptr;
}
const char* lang_ps(const char* name) noexcept {
  return std::string_view{name} == "LANG" ? "ps_AF.UTF-8" : nullptr;
}
const char* lang_ckb(const char* name) noexcept {
  return std::string_view{name} == "LANG" ? "ckb_IR" : nullptr;
}

// Linux's own timestamps, as GNU date writes them for instants in three
// zones, read as the same instants: GNU date -f, which reads every one of
// these forms, is the oracle, whatever -g says. The forms: stat -c %y and
// ls --full-time (%F %T.%N %z), git log --date=iso (%F %T %z), %F %T %:z,
// plain date in the C locale (%a %b %e %T %Z %Y, the zone's abbreviation:
// +0330, EST and EDT, UTC), date -R, date -Ins (a comma before the
// fraction) and find -printf %T@ (ten fraction digits).
TEST(Moments, LinuxTimestampsAgreeWithDate) {
  const std::vector<std::string> instants = {
      "@1797935400", "@1797935400.123456789", "@1742500799",
      "@1742500800", "@1793511000",  // 01:30 EDT, the fold's first half in New York
      "@1793514600",                 // 01:30 EST, its second
      "@0",          "@-1000000000.5"};
  const std::vector<std::string> formats = {"+%F %T.%N %z",
                                            "+%F %T %z",
                                            "+%F %T %:z",
                                            "+%a %b %e %T %Z %Y",
                                            "+%a, %d %b %Y %T %z",
                                            "+%Y-%m-%dT%H:%M:%S,%N%:z",
                                            "+@%s.%N0"};
  for (const std::string zone : {"Asia/Tehran", "America/New_York", "UTC"}) {
    const scoped_tz tz{zone};
    std::vector<std::string> texts;
    for (const std::string& format : formats) {
      const std::vector<std::string> written = date_lines(zone, instants, format);
      ASSERT_EQ(written.size(), instants.size()) << format;
      texts.insert(texts.end(), written.begin(), written.end());
    }
    // Seconds and the local offset: the instant and how the zone shows it.
    const std::string expected = lines_text(date_lines(zone, texts, "+%s.%N %:z"));
    ASSERT_FALSE(expected.empty());
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"+%s.%N %:z", "-"},
          std::vector<std::string>{"-g", "+%s.%N %:z", "-"}}) {
      SCOPED_TRACE(zone + " " + options[0]);
      const in_process::outcome r = run(options, {lines_text(texts)}, fixed);
      EXPECT_EQ(r.out, expected);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0);
    }
  }
}

// What GNU date does past nanoseconds, the program does: the digits are
// dropped towards the past, so before the epoch one nanosecond more back.
TEST(Moments, FractionDigitsPastNanosecondsAsDateDropsThem) {
  const scoped_tz tz{"UTC"};
  const std::vector<std::string> texts = {"@1.1234567891", "@1797935400.1234567890",
                                          "@-1.0000000001", "@-1.9999999999",
                                          "@-1.0000000000000000000001"};
  const in_process::outcome r = run({"+%s.%N", "-"}, {lines_text(texts)}, fixed);
  EXPECT_EQ(r.out, lines_text(date_lines("UTC", texts, "+%s.%N")));
  EXPECT_EQ(r.status, 0);
}

// A zone's name that is not UTC's nor one the zone shows at that time is
// read as local time (GNU date refuses IRST); one it shows picks the
// instant where a local time occurs twice.
TEST(Moments, ZoneNamesOfPlainDate) {
  {
    const scoped_tz tz{"Asia/Tehran"};
    const std::string local = date_of("Asia/Tehran", "2026-12-22 14:00", "+%F %T %:z");
    EXPECT_EQ(run({"Tue Dec 22 14:00:00 IRST 2026"}, {}, fixed).out,
              "1405/10/01 Tuesday " + local + "\n");
    EXPECT_EQ(run({"Tue Dec 22 10:30:00 GMT 2026"}, {}, fixed).out,
              "1405/10/01 Tuesday " + local + "\n");
    EXPECT_EQ(run({"Tue Dec 22 14:00:00 2026"}, {}, fixed).out,
              "1405/10/01 Tuesday " + local + "\n");
  }
  const scoped_tz tz{"America/New_York"};
  for (const std::string name : {"EDT", "EST"}) {
    const std::string text = "Sun Nov  1 01:30:00 " + name + " 2026";
    EXPECT_EQ(run({text}, {}, fixed).out,
              "1405/08/10 Sunday " + date_of("America/New_York", text, "+%F %T %:z") + "\n");
  }
}

// The program's answer lines, for days and for instants, read back as the
// same days and instants: each run's output piped into the next gives it
// back, with -g and -H too, and in every language the program speaks,
// whose answer lines are English all the same.
TEST(Moments, AnswerLinesReadBack) {
  const std::vector<std::string> operands = {"1/1/1",
                                             "3177/12/29",
                                             "1403/12/30",
                                             "1405/10/01",
                                             "1405/10/12",
                                             "today",
                                             "1405/10/01..1405/10/07",
                                             "@0",
                                             "@1797935400",
                                             "@-1.5",
                                             "1405/10/01 23:59:59",
                                             "1405/1/2 00:00Z"};
  for (const std::string zone : {"Asia/Tehran", "America/New_York"}) {
    const scoped_tz tz{zone};
    const in_process::outcome first = run(operands, {}, fixed);
    ASSERT_EQ(first.status, 0) << first.err;
    for (const auto getenv : {shamsi::no_variable, lang_fa_ir, lang_fa_af, lang_ps, lang_ckb}) {
      shamsi::surroundings speaker = fixed;
      speaker.getenv = getenv;
      EXPECT_EQ(run(operands, {}, speaker).out, first.out);  // English in every language
      for (const std::vector<std::string>& options :
           {std::vector<std::string>{"-"}, std::vector<std::string>{"-g", "-"},
            std::vector<std::string>{"-H", "-"}}) {
        SCOPED_TRACE(zone + " " + options[0]);
        const in_process::outcome again = run(options, {first.out}, speaker);
        EXPECT_EQ(again.out, first.out);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(again.status, 0);
      }
    }
    // And each line as an operand.
    for (const std::string& line : lines_of(first.out)) {
      EXPECT_EQ(run({line}, {}, fixed).out, line + "\n");
    }
  }
}

// An answer line or a Linux timestamp whose parts disagree is refused with
// the part that is wrong, and one whose dates are no dates as the others are.
TEST(Moments, AnswerLinesThatDisagreeAreRefused) {
  const scoped_tz tz{"Asia/Tehran"};
  struct refusal_case {
    std::string text;
    std::string why;
  };
  for (const refusal_case& c : std::to_array<refusal_case>({
           {"1405/10/01 Wednesday 2026-12-22", "not that weekday: 1405/10/01 is a Tuesday"},
           {"1405/10/01 Tuesday 2026-12-23", "not that Gregorian date: 1405/10/01 is 2026-12-22"},
           {"1405/10/01 Tuesday 2026-02-30", "not that Gregorian date: 1405/10/01 is 2026-12-22"},
           {"1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30 x",
            "not a date: give YEAR/MONTH/DAY, such as 1405/10/01"},
           {"1405/10/01 Wed 2026-12-22 14:00:00 +03:30",
            "not that weekday: 1405/10/01 is a Tuesday"},
           {"1404/12/30 Thursday 2026-03-20", "no such date: Esfand 1404 has 29 days"},
           {"1405/10/01 Tuesday 2026-12-22 25:00:00 +03:30", "no such time: hours are 0 to 23"},
           {"Wed Dec 22 14:00:00 +0330 2026", "not that weekday: 1405/10/01 is a Tuesday"},
           {"Tue, 22 Dec 2026 14:00:60 +0330",
            "no such time: seconds are 0 to 59; a leap second :60 is refused"},
           {"2026-12-22 14:00:00 +2500",
            "no such offset: offsets are -24:00 to +24:00, their minutes 0 to 59"},
       })) {
    SCOPED_TRACE(c.text);
    const in_process::outcome r = run({c.text}, {}, fixed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "shamsi-weekday: '" + c.text + "': " + c.why + "\n");
    EXPECT_EQ(r.status, 1);
  }
}

// A date and a time apart as Persian writes them: a Persian comma, ساعت
// ("at") or a dash between them, with blanks or without; and an offset
// after a blank. Each is the instant GNU date gives for the same local time.
TEST(Moments, ADateAndATimeApartAsPersianWritesThem) {
  const scoped_tz tz{"Asia/Tehran"};
  const std::string local =
      "1405/10/01 Tuesday " + date_of("Asia/Tehran", "2026-12-22 14:00", "+%F %T %:z") + "\n";
  for (const std::string text : {
           "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1\u060c \u06f1\u06f4:\u06f0\u06f0",
           "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1\u060c\u06f1\u06f4:\u06f0\u06f0",
           "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1 \u0633\u0627\u0639\u062a "
           "\u06f1\u06f4:\u06f0\u06f0",
           "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1\u060c \u0633\u0627\u0639\u062a "
           "\u06f1\u06f4:\u06f0\u06f0",
           "\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f0/\u06f0\u06f1 - \u06f1\u06f4:\u06f0\u06f0",
           "\u0633\u0647\u200c\u0634\u0646\u0628\u0647 \u06f1 \u062f\u06cc "
           "\u06f1\u06f4\u06f0\u06f5\u060c \u0633\u0627\u0639\u062a \u06f1\u06f4:\u06f0\u06f0",
           "1 Dey 1405 - 14:00",
           "1405/10/01 14:00 +03:30",
           "1405/10/01 14:00:00 +0330",
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(run({text}, {}, fixed).out, local);
    EXPECT_EQ(run({"-"}, {text + "\n"}, fixed).out, local);
  }
  // The date is read as any date is, and refused for what is wrong in it.
  const in_process::outcome r =
      run({"\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f3/\u06f0\u06f1\u060c \u06f1\u06f4:\u06f0\u06f0"},
          {}, fixed);
  EXPECT_EQ(r.err,
            "shamsi-weekday: '\u06f1\u06f4\u06f0\u06f5/\u06f1\u06f3/\u06f0\u06f1\u060c "
            "\u06f1\u06f4:\u06f0\u06f0': no such month: 13; months are 1 to 12\n");
}

}  // namespace
