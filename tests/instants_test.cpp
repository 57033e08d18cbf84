// The readers of instants and times of day, their refusals, and the values
// of the time conversions, against GNU date where it reads the same text.
#include "reading/instants.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child.hpp"

namespace {

using shamsi::time_refusal;
using namespace std::chrono;

// GNU date's answer for each line of input, under TZ=UTC, one run in all.
std::vector<std::string> date_lines(const std::vector<std::string>& input,
                                    const std::string& format) {
  // The process id in the name keeps two test processes running at once from writing over each
  // other's input.
  const std::string path =
      ::testing::TempDir() + "instants_test_date_input_" + std::to_string(::getpid());
  {
    // The inner block ends the stream's life before the shell command starts, so all lines are
    // flushed and the file is closed by the time date opens it.
    std::ofstream file{path};
    for (const std::string& line : input) {
      file << line << '\n';
    }
  }
  // Path and format stand in single quotes for the shell, so neither may hold a single quote
  // itself. A command that gives no value becomes an empty text here, hence no lines, and the
  // callers' check of the line count then stops the test.
  const std::string output =
      child::shell_output("TZ=UTC date -f '" + path + "' '" + format + "'").value_or("");
  std::remove(path.c_str());
  std::vector<std::string> lines;
  std::istringstream in{output};
  // getline yields no extra empty line after the last newline, so the size of the result is the
  // number of lines date printed.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Writes an instant as date's "+%s %N" does, the nanoseconds padded with zeros to nine digits, so
// that the two texts can be compared whole. The longest result is 20 characters of seconds, a
// blank and 10 of an unsigned, which 48 bytes hold with the closing null.
std::string seconds_and_nanoseconds(const shamsi::instant& when) {
  std::array<char, 48> text{};
  std::snprintf(text.data(), text.size(), "%lld %09u", static_cast<long long>(when.seconds),
                when.nanoseconds);
  return text.data();
}

// @N and @N.F as date reads them: its +%s %N for the same texts.
TEST(EpochReader, ReadsAsDateDoes) {
  // A fraction below zero is the telling case: date shows @-1.5 as "-2 500000000", for the
  // nanoseconds count forward from the second at or before the instant. The long text ending in 42
  // shows that leading zeros do not count towards a number's size, though a number of 19 digits
  // that opens with 1 is refused as too large.
  const std::vector<std::string> texts = {"@0",
                                          "@1797935400",
                                          "@-1",
                                          "@-1.5",
                                          "@0.000000001",
                                          "@-0.000000001",
                                          "@1.999999999",
                                          "@+12.25",
                                          "@-62135596800",
                                          "@000000000000000000000042",
                                          "@50000000000.1"};
  const std::vector<std::string> expected = date_lines(texts, "+%s %N");
  // date prints nothing on standard output for a line it cannot read, which would shift each later
  // answer up by one. The count must therefore match before answers are paired with texts by
  // index.
  ASSERT_EQ(expected.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const shamsi::instant_reading r = shamsi::read_epoch(texts[i]);
    ASSERT_EQ(r.why, time_refusal::none);
    EXPECT_EQ(seconds_and_nanoseconds(r.when), expected[i]);
  }
}

TEST(EpochReader, Refusals) {
  struct refusal_case {
    const char* text;
    time_refusal why;
  };
  // Digits are required on both sides of the point, so "@.5" and "@5." get the same reason as a
  // bare "@". Fraction digits are counted, not weighed: "@1.1234567890" has ten and is refused,
  // though its last is a zero and the value would fit in nanoseconds.
  const std::vector<refusal_case> cases = {
      {"@", time_refusal::no_epoch_digits},
      {"@-", time_refusal::no_epoch_digits},
      {"@.5", time_refusal::no_epoch_digits},
      {"@5.", time_refusal::no_epoch_digits},
      {"@1.1234567890", time_refusal::too_many_fraction_digits},
      {"@-1.0000000001", time_refusal::too_many_fraction_digits},
      {"@1234567890123456789", time_refusal::epoch_too_large},  // 19 digits
      {"@99999999999999999999999", time_refusal::epoch_too_large},
      {"@1x", time_refusal::not_a_time},
      {"@1.5s", time_refusal::not_a_time},
      {"@ 1", time_refusal::not_a_time},
      {"@--1", time_refusal::not_a_time},
      {"1797935400", time_refusal::not_a_time},
      {"@\xDB\xB1", time_refusal::not_a_time},  // a Persian 1: seconds are for scripts
      {"", time_refusal::not_a_time},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shamsi::read_epoch(c.text).why, c.why);
  }
}

// A clock that stands still, passed to read_now in place of the system's. Its nanoseconds are not
// zero, so a reader that dropped them would fail the comparison below.
shamsi::instant fixed_now() noexcept { return {1'797'935'400, 123}; }

TEST(NowReader, TheClockItIsGiven) {
  const shamsi::instant_reading r = shamsi::read_now("now", fixed_now);
  EXPECT_EQ(r.why, time_refusal::none);
  EXPECT_EQ(r.when, fixed_now());
  // The word must match exactly: a capital, a trailing blank, a longer word and an empty text are
  // each refused.
  for (const char* other : {"Now", "now ", "nowhere", ""}) {
    EXPECT_EQ(shamsi::read_now(other, fixed_now).why, time_refusal::not_a_time) << other;
  }
  // The system's clock is std::chrono's, read between two of its readings.
  // (Not time(): the C library reads a coarser clock for it, which may be a
  // tick behind at a second's turn.)
  const auto seconds_now = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // This reading must come before system_now and the one in EXPECT_LE after it. Whole seconds are
  // enough for the bounds, as the reader's seconds can equal either of them when no second turns
  // in between.
  const std::int64_t before = seconds_now();
  const shamsi::instant now = shamsi::system_now();
  EXPECT_GE(now.seconds, before);
  EXPECT_LE(now.seconds, seconds_now());
  EXPECT_LT(now.nanoseconds, shamsi::nanoseconds_per_second);
}

// Timestamps with an offset are instants: date's +%s %N for them.
TEST(TimestampReader, InstantsAsDateReadsThem) {
  // The two 1970 texts take the offset to its limit of 24 hours: midnight at +24:00 is -86400 and
  // at -24:00 is 86400. The 0622 one is 20:30 on 21 March in UTC, a day before the first served
  // day, and is still read, so the range of days is not this reader's concern.
  const std::vector<std::string> texts = {
      "2026-12-22T10:00:00Z", "2026-12-22t10:00:00z", "2026-12-22T10:00:00.5+03:30",
      "2026-12-22T10:00:00-0500", "2024-02-29T23:59:59.999999999+14:00",
      "1970-01-01T00:00:00+24:00", "1970-01-01T00:00:00-24:00", "0622-03-22T00:00:00+03:30",
      "3799-03-19T23:59:59Z", "2026-12-22T10:00Z",
      // An offset of hours alone.
      "2026-12-22T10:30:00+03", "2026-12-22T10:30:00.25-11"};
  const std::vector<std::string> expected = date_lines(texts, "+%s %N");
  ASSERT_EQ(expected.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const shamsi::civil_reading r = shamsi::read_timestamp(texts[i]);
    ASSERT_EQ(r.why, time_refusal::none);
    EXPECT_TRUE(r.civil.time.has_offset);
    // instant_of takes the offset away from the civil time: 10:00:00.5+03:30 becomes 06:30:00.5 in
    // UTC.
    EXPECT_EQ(seconds_and_nanoseconds(shamsi::instant_of(r.civil)), expected[i]);
  }
}

TEST(TimestampReader, WithoutAnOffsetALocalTime) {
  const shamsi::civil_reading r = shamsi::read_timestamp("2026-12-22T13:30:15.25");
  ASSERT_EQ(r.why, time_refusal::none);
  // has_offset is what tells this local time from one written with Z, whose offset is also zero.
  EXPECT_FALSE(r.civil.time.has_offset);
  EXPECT_EQ(r.civil.day, sys_days{year{2026} / December / 22});
  EXPECT_EQ(r.civil.time.second_of_day, 13 * 3600 + 30 * 60 + 15);
  // The fraction is scaled by its place and not read as a plain number: .25 is 250,000,000
  // nanoseconds, not 25.
  EXPECT_EQ(r.civil.time.nanoseconds, 250'000'000U);
}

TEST(TimestampReader, Refusals) {
  struct refusal_case {
    const char* text;
    time_refusal why;
  };
  // Seconds may be left out, so in "10:00-00Z" the minus opens an offset and the reason is a
  // malformed one, while "10-00:00Z" breaks off before the minutes and is no time at all. In
  // "2026-1:-22" the colon is the character right after 9 in ASCII, which catches a digit test
  // whose upper bound is one too high. Persian digits are refused here, though read_time_of_day
  // takes them.
  const std::vector<refusal_case> cases = {
      {"2026-12-22T24:00:00Z", time_refusal::hour_too_large},
      {"2026-12-22T10:60:00Z", time_refusal::minute_too_large},
      // GNU date refuses a leap second's :60 too, rather than read it as
      // the next second.
      {"2016-12-31T23:59:60Z", time_refusal::second_too_large},
      {"2026-12-22T10:00:00+24:01", time_refusal::offset_too_large},
      {"2026-12-22T10:00:00-2401", time_refusal::offset_too_large},
      {"2026-12-22T10:00:00+03:60", time_refusal::offset_too_large},
      {"2026-12-22T10:00:00.1234567890Z", time_refusal::too_many_fraction_digits},
      {"2025-02-29T10:00:00Z", time_refusal::not_a_gregorian_day},
      {"2026-13-01T10:00:00Z", time_refusal::not_a_gregorian_day},
      {"2026-12-00T10:00:00Z", time_refusal::not_a_gregorian_day},
      {"2026-12-22 10:00:00Z", time_refusal::not_a_time},  // a blank is a date and a time
      {"2026-12-22T10:00:00Zx", time_refusal::not_a_time},
      {"2026-12-22T10:00:00.Z", time_refusal::not_a_time},
      {"2026-12-22T1:00:00Z", time_refusal::not_a_time},
      // A sign after the time, and no offset after it: the reason names the offset.
      {"2026-12-22T10:00:00+3", time_refusal::malformed_offset},
      {"2026-12-22T10:00:00+03:3", time_refusal::malformed_offset},
      {"2026-12-22T10:00:00+033015", time_refusal::malformed_offset},
      {"2026-12-22T10:00:00+03:30:15", time_refusal::malformed_offset},
      {"2026-12-22T10:00:00+", time_refusal::malformed_offset},
      {"26-12-22T10:00:00Z", time_refusal::not_a_time},
      {"2026-12-22T", time_refusal::not_a_time},
      // Each place of the fixed layout: a separator, a letter, a byte beyond ASCII.
      {"2026/12-22T10:00:00Z", time_refusal::not_a_time},
      {"2026-12/22T10:00:00Z", time_refusal::not_a_time},
      {"2026-12-22X10:00:00Z", time_refusal::not_a_time},
      {"2026-12-22T10-00:00Z", time_refusal::not_a_time},
      {"2026-12-22T10:00-00Z", time_refusal::malformed_offset},
      {"2026-12-22T10:00:0Z", time_refusal::not_a_time},
      {"2O26-12-22T10:00:00Z", time_refusal::not_a_time},
      {"2026-1:-22T10:00:00Z", time_refusal::not_a_time},
      {"2026-12-22T10:0\x80:00Z", time_refusal::not_a_time},
      {"\xDB\xB2\xDB\xB0\xDB\xB2\xDB\xB6-12-22T10:00:00Z", time_refusal::not_a_time},
      {"2026-12-22", time_refusal::not_a_time},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shamsi::read_timestamp(c.text).why, c.why);
  }
}

// A time of day after a date: its digits in any of the three scripts.
TEST(TimeOfDayReader, FormsAndScripts) {
  struct time_case {
    const char* text;
    std::int32_t second_of_day;
    std::uint32_t nanoseconds;
    bool has_offset;
    std::int32_t offset;
  };
  // Times are seconds since midnight as written, and the offset is kept apart in signed seconds:
  // "13:30-04:30" stays 13 * 3600 + 30 * 60 = 48600, with -(4 * 3600 + 30 * 60) = -16200 beside
  // it. The hour may have one digit, as in "9:05", which a timestamp does not allow.
  const std::vector<time_case> cases = {
      {"13:30", 48'600, 0, false, 0},
      {"9:05", 32'700, 0, false, 0},
      {"00:00:00", 0, 0, false, 0},
      {"23:59:59.999999999", 86'399, 999'999'999, false, 0},
      {"13:30Z", 48'600, 0, true, 0},
      {"13:30:15.5+0330", 48'615, 500'000'000, true, 12'600},
      {"13:30-04:30", 48'600, 0, true, -16'200},
      {"\xDB\xB1\xDB\xB3:\xDB\xB3\xDB\xB0", 48'600, 0, false, 0},  // ۱۳:۳۰
      {"\xD9\xA1\xD9\xA3:\xD9\xA3\xD9\xA0:\xD9\xA1\xD9\xA5.\xD9\xA2\xD9\xA5", 48'615, 250'000'000,
       false, 0},  // ١٣:٣٠:١٥.٢٥
      {"\xDB\xB9:\xDB\xB0\xDB\xB5+\xDB\xB0\xDB\xB4:\xDB\xB3\xDB\xB0", 32'700, 0, true, 16'200},
  };
  for (const time_case& c : cases) {
    SCOPED_TRACE(c.text);
    const shamsi::time_reading r = shamsi::read_time_of_day(c.text);
    ASSERT_EQ(r.why, time_refusal::none);
    EXPECT_EQ(r.time.second_of_day, c.second_of_day);
    EXPECT_EQ(r.time.nanoseconds, c.nanoseconds);
    EXPECT_EQ(r.time.has_offset, c.has_offset);
    EXPECT_EQ(r.time.offset, c.offset);
  }
}

TEST(TimeOfDayReader, Refusals) {
  struct refusal_case {
    const char* text;
    time_refusal why;
  };
  // The shape is judged before the range: "99:00:00" has the form of a time and is refused for its
  // hour, but "130:00", with three digits, is no time. A trailing blank is refused here too;
  // split_date_time accepts one after the time.
  const std::vector<refusal_case> cases = {
      {"24:00", time_refusal::hour_too_large},
      {"99:00:00", time_refusal::hour_too_large},
      {"13:60", time_refusal::minute_too_large},
      {"13:30:60", time_refusal::second_too_large},
      {"13:30:00.0000000001", time_refusal::too_many_fraction_digits},
      {"13:30+25:00", time_refusal::offset_too_large},
      {"13:3", time_refusal::not_a_time},
      {"13", time_refusal::not_a_time},
      {"1330", time_refusal::not_a_time},
      {"130:00", time_refusal::not_a_time},
      {"13:30 ", time_refusal::not_a_time},
      {"13:30:", time_refusal::not_a_time},
      {"13:30pm", time_refusal::not_a_time},
      {"\xDB\xB1", time_refusal::not_a_time},
      {"\xDB", time_refusal::not_a_time},  // a cut UTF-8 digit
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shamsi::read_time_of_day(c.text).why, c.why);
  }
}

TEST(DateTimeSplit, DateAndTime) {
  struct split_case {
    const char* text;
    const char* date;
    bool has_time;
    time_refusal why;
    std::int32_t second_of_day;
  };
  // Once the last word opens with a digit and holds a colon it is taken for a time, even a bad
  // one: "25:00" gives has_time with the time's own reason, and the date is still split off.
  // "+03:30" opens with a sign, so it stays in the date. Blanks and a comma between the two belong
  // to neither.
  const std::vector<split_case> cases = {
      {"1405/10/01 13:30", "1405/10/01", true, time_refusal::none, 48'600},
      {"1405/10/01,13:30", "1405/10/01", true, time_refusal::none, 48'600},
      {"1405/10/01, 13:30", "1405/10/01", true, time_refusal::none, 48'600},
      {"1405/10/01 ,\t13:30:01  ", "1405/10/01", true, time_refusal::none, 48'601},
      {"today 00:00", "today", true, time_refusal::none, 0},
      {"1 Dey 1405 13:30", "1 Dey 1405", true, time_refusal::none, 48'600},
      {"2026-12-22 \xDB\xB1\xDB\xB3:\xDB\xB3\xDB\xB0", "2026-12-22", true, time_refusal::none,
       48'600},
      {"1405/10/01 25:00", "1405/10/01", true, time_refusal::hour_too_large, 0},
      {"1405/10/01 13:30:00.1234567891", "1405/10/01", true, time_refusal::too_many_fraction_digits,
       0},
      {"1405/10/01 13:3x", "1405/10/01", true, time_refusal::not_a_time, 0},
      // No word after a blank that opens with a digit and holds a colon.
      {"1405/10/01", "1405/10/01", false, time_refusal::none, 0},
      {"1405/10/01  ", "1405/10/01", false, time_refusal::none, 0},
      {"1 Dey 1405", "1 Dey 1405", false, time_refusal::none, 0},
      {"1405/10/01 +03:30", "1405/10/01 +03:30", false, time_refusal::none, 0},
      {"2026-12-22T10:00:00Z", "2026-12-22T10:00:00Z", false, time_refusal::none, 0},
      {"", "", false, time_refusal::none, 0},
  };
  for (const split_case& c : cases) {
    SCOPED_TRACE(c.text);
    const shamsi::date_time_split s = shamsi::split_date_time(c.text);
    EXPECT_EQ(s.date, c.date);
    EXPECT_EQ(s.has_time, c.has_time);
    EXPECT_EQ(s.why, c.why);
    // A refused time has no value to check; the zeros in those rows only fill the field.
    if (c.has_time && c.why == time_refusal::none) {
      EXPECT_EQ(s.time.second_of_day, c.second_of_day);
    }
  }
}

// %z %:z %::z against date, in zones whose offsets have odd minutes, odd
// seconds (local mean times), a minus sign and a zero.
TEST(OffsetWriter, AsDateWritesThem) {
  struct zone_case {
    const char* tz;
    std::int64_t seconds;
    std::int32_t offset;  // the zone's offset then, as zdump -v shows it
  };
  // The old local mean times have seconds that only %::z shows: 12344 is 3:25:44. Monrovia's -2670
  // is -0:44:30, where the hours are zero and the minus must come from the whole offset.
  const std::vector<zone_case> cases = {
      {"Asia/Tehran", 1'797'935'400, 12'600},
      {"Asia/Tehran", -2'000'000'000, 12'344},
      {"Africa/Monrovia", 0, -2670},
      {"America/St_Johns", 1'797'935'400, -12'600},
      {"Pacific/Chatham", 1'797'935'400, 49'500},
      {"Pacific/Kiritimati", 1'797'935'400, 50'400},
      {"UTC", 0, 0},
      {"America/Sao_Paulo", -2'000'000'000, -11'188},
  };
  for (const zone_case& c : cases) {
    SCOPED_TRACE(c.tz);
    const std::string expected = child::shell_output("TZ=" + std::string{c.tz} + " date -d @" +
                                                     std::to_string(c.seconds) + " '+%z %:z %::z'")
                                     .value_or("");
    std::string got;
    // The order of the styles follows that of %z %:z %::z in date's format.
    for (const auto style : {shamsi::offset_style::hours_minutes, shamsi::offset_style::colon,
                             shamsi::offset_style::colon_seconds}) {
      std::array<char, shamsi::max_offset_size> text{};
      // What write_offset returns bounds the append, so the text needs no closing null.
      got.append(text.data(), shamsi::write_offset(c.offset, style, text.data()));
      // The newline after the last style matches the one that ends date's output, which is
      // compared untrimmed.
      got += style == shamsi::offset_style::colon_seconds ? '\n' : ' ';
    }
    EXPECT_EQ(got, expected);
  }
}

// The values of %H %k %I %l %M %S %N %p %P %s against date's, in UTC,
// around midnight and noon and before the epoch.
TEST(TimeFields, AsDateWritesThem) {
  // The texts sit on both sides of the turns: 43199.999999999 is the last nanosecond before noon
  // and 43200 is noon, while 0 and 86399 are the first and last seconds of a day.
  const std::vector<std::string> texts = {"@0",          "@-1.5",         "@43199.999999999",
                                          "@43200",      "@46800.25",     "@86399",
                                          "@1797935400", "@-62135596800", "@3600.000000001"};
  const std::vector<std::string> expected = date_lines(texts, "+%H %k %I %l %M %S %N %p %P %s");
  ASSERT_EQ(expected.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    const shamsi::instant when = shamsi::read_epoch(texts[i]).when;
    // The remainder of a negative number is zero or negative in C++, so a day's length is added
    // below zero. @-1.5 has seconds -2, which become 86398, or 23:59:58. An exact multiple, such
    // as -62135596800, leaves 0 and must stay 0.
    const std::int64_t day_second = when.seconds % 86'400;
    const auto second_of_day =
        static_cast<std::int32_t>(day_second < 0 ? day_second + 86'400 : day_second);
    const shamsi::time_fields f = shamsi::fields_of(second_of_day, when);
    std::array<char, 96> text{};
    std::snprintf(text.data(), text.size(), "%02d %2d %02d %2d %02d %02d %09u %s %s %lld", f.hour,
                  f.hour, f.hour12, f.hour12, f.minute, f.second, f.nanoseconds,
                  f.after_noon ? "PM" : "AM", f.after_noon ? "pm" : "am",
                  static_cast<long long>(f.epoch_seconds));
    EXPECT_EQ(text.data(), expected[i]);
  }
}

// The days served run from 1/1/1 to 3177/12/29: 622-03-22 to 3799-03-19.
TEST(ServedDays, TheirEnds) {
  EXPECT_TRUE(shamsi::served_day(year{622} / March / 22));
  EXPECT_FALSE(shamsi::served_day(year{622} / March / 21));
  EXPECT_TRUE(shamsi::served_day(year{3799} / March / 19));
  EXPECT_FALSE(shamsi::served_day(year{3799} / March / 20));
  // An instant is near when a zone of ±24:00 could show it on a served day.
  const auto at = [](sys_days day, std::int64_t second) {
    // The second may lie outside the day: -1 gives the last second of the day before.
    return shamsi::instant{day.time_since_epoch().count() * 86'400 + second, 0};
  };
  // At +24:00, midnight on 21 March 622 shows as midnight on the 22nd, the first served day; one
  // second earlier still shows the 21st.
  EXPECT_TRUE(shamsi::near_served_days(at(year{622} / March / 21, 0)));
  EXPECT_FALSE(shamsi::near_served_days(at(year{622} / March / 21, -1)));
  // At -24:00, the last second of 20 March 3799 shows as that of the 19th, the last served day;
  // the next second shows the 20th, which is not served.
  EXPECT_TRUE(shamsi::near_served_days(at(year{3799} / March / 20, 86'399)));
  EXPECT_FALSE(shamsi::near_served_days(at(year{3799} / March / 21, 0)));
  EXPECT_TRUE(shamsi::near_served_days({0, 0}));
}

}  // namespace
