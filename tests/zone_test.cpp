// The zone against GNU date and zdump, which read the same tzdata through
// their own code: the local date, time, offset and abbreviation of
// instants, the spans between transitions, and the instants of local times
// in gaps and folds.
#include "time/zone.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <shamsi/calendar.hpp>

#include "child.hpp"
#include "gnu_date.hpp"
#include "reading/dates.hpp"
#include "reading/instants.hpp"

namespace {

using namespace std::chrono;

using gnu_date::date_lines;
using gnu_date::lines_of;
using gnu_date::scoped_tz;

std::vector<std::string> epoch_texts(const std::vector<std::int64_t>& seconds) {
  std::vector<std::string> texts;
  texts.reserve(seconds.size());
  for (const std::int64_t s : seconds) {
    texts.push_back("@" + std::to_string(s));
  }
  return texts;
}

std::string iso_date(sys_days day) {
  const year_month_day d{day};
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text.data();
}

std::string clock_time(std::int32_t second_of_day) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", second_of_day / 3600,
                second_of_day / 60 % 60, second_of_day % 60);
  return text.data();
}

// The local time as date '+%F %T %z %Z' writes it.
std::string shown(const shamsi::local_time& t) {
  std::array<char, shamsi::max_offset_size> offset{};
  const std::size_t size =
      shamsi::write_offset(t.offset, shamsi::offset_style::hours_minutes, offset.data());
  std::string clock = clock_time(t.second_of_day);
  if (t.leap_second) {
    clock.replace(6, 2, "60");  // the :59 it follows shows :60, as glibc has it
  }
  return iso_date(t.day) + " " + clock + " " + std::string{offset.data(), size} + " " +
         std::string{t.abbreviation.view()};
}

// Compares the zone's view of every instant with date's, under tz.
void expect_agrees_with_date(const std::string& tz, shamsi::zone_mode mode,
                             const std::vector<std::int64_t>& seconds) {
  const std::vector<std::string> expected = date_lines(tz, epoch_texts(seconds), "+%F %T %z %Z",
                                                       mode == shamsi::zone_mode::utc ? "-u" : "");
  ASSERT_EQ(expected.size(), seconds.size()) << tz;
  shamsi::zone zone{mode};
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    SCOPED_TRACE(tz + " @" + std::to_string(seconds[i]));
    EXPECT_EQ(shown(zone.local({seconds[i], 0})), expected[i]);
  }
}

// A transition as zdump -v shows it: the first second of the new offset,
// and the offsets before and after.
struct transition {
  std::int64_t at = 0;
  std::int32_t before = 0;
  std::int32_t after = 0;
};

// zdump -v's lines read "ZONE  Sun Mar 21 20:29:59 1999 UT = ... gmtoff=12600".
std::vector<transition> zdump_transitions(const std::string& tz, int from_year, int to_year) {
  static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string output = child::shell_output("zdump -v -c " + std::to_string(from_year) + "," +
                                                 std::to_string(to_year) + " " + tz)
                                 .value_or("");
  struct zdump_line {
    std::int64_t ut;
    std::int32_t gmtoff;
  };
  std::vector<zdump_line> read;
  for (const std::string& line : lines_of(output)) {
    std::istringstream in{line};
    std::string zone_name;
    std::string weekday;
    std::string month;
    std::string time;
    std::string ut;
    unsigned day = 0;
    int year = 0;
    if (!(in >> zone_name >> weekday >> month >> day >> time >> year >> ut) || ut != "UT") {
      continue;
    }
    const std::size_t gmtoff_at = line.rfind("gmtoff=");
    unsigned month_number = 1;
    while (month_number <= 12 && month != months[month_number - 1]) {
      ++month_number;
    }
    std::int64_t h = 0;
    std::int64_t m = 0;
    std::int64_t s = 0;
    if (gmtoff_at == std::string::npos || month_number > 12 ||
        std::sscanf(time.c_str(), "%ld:%ld:%ld", &h, &m, &s) != 3) {
      continue;
    }
    const sys_days d{year_month_day{std::chrono::year{year}, std::chrono::month{month_number},
                                    std::chrono::day{day}}};
    read.push_back({d.time_since_epoch().count() * 86'400 + h * 3600 + m * 60 + s,
                    std::stoi(line.substr(gmtoff_at + 7))});
  }
  std::vector<transition> found;
  for (std::size_t i = 1; i < read.size(); ++i) {
    if (read[i].ut - read[i - 1].ut == 1) {
      found.push_back({read[i].ut, read[i - 1].gmtoff, read[i].gmtoff});
    }
  }
  return found;
}

TEST(ZoneAgainstDate, EveryTransitionOfTehranFrom1900To2040) {
  const scoped_tz tz{"Asia/Tehran"};
  const std::vector<transition> transitions = zdump_transitions("Asia/Tehran", 1900, 2040);
  // LMT to TMT, TMT to +0330, and the summers of 1977 to 1980 and 1991 to 2022.
  ASSERT_GT(transitions.size(), 70U);
  std::vector<std::int64_t> seconds;
  for (const transition& t : transitions) {
    for (const std::int64_t s : {t.at - 1, t.at, t.at + 1}) {
      seconds.push_back(s);
    }
  }
  expect_agrees_with_date("Asia/Tehran", shamsi::zone_mode::system, seconds);
}

// The span found for a second on either side of a transition ends, or
// begins, exactly at it: the bisection finds the second, not the day.
TEST(ZoneAgainstDate, SpansEndAtTheTransitionsZdumpShows) {
  for (const std::string name : {"Asia/Tehran", "Australia/Lord_Howe", "Pacific/Chatham"}) {
    const scoped_tz tz{name};
    shamsi::zone zone{shamsi::zone_mode::system};
    const std::vector<transition> transitions = zdump_transitions(name, 1900, 2040);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const transition& t = transitions[i];
      SCOPED_TRACE(name + " " + std::to_string(t.at));
      const shamsi::zone_span before = zone.span_at(t.at - 1);
      EXPECT_EQ(before.end, t.at);
      EXPECT_EQ(before.offset, t.before);
      const shamsi::zone_span after = zone.span_at(t.at);
      EXPECT_EQ(after.begin, t.at);
      EXPECT_EQ(after.offset, t.after);
      // A span reaches a day past the instant asked about, or to the next
      // transition: a stream of nearby instants asks the C library rarely.
      const std::int64_t next = i + 1 < transitions.size() ? transitions[i + 1].at : INT64_MAX;
      EXPECT_GE(after.end, std::min(next, t.at + 86'400));
    }
  }
}

// Random instants, fixed seed, from 1600 to 3600 and, more densely, from
// 1900 to 2040 where the zones changed most; each is far from the last, so
// each asks the C library anew.
TEST(ZoneAgainstDate, RandomInstantsInZonesOfEveryKind) {
  const std::vector<std::string> zones = {
      "Asia/Tehran",      "Asia/Kabul",       "UTC",
      "America/New_York", "Europe/London",    "Australia/Lord_Howe",
      "Pacific/Chatham",  "America/Sao_Paulo"};
  std::mt19937_64 random{20261222};
  std::uniform_int_distribution<std::int64_t> wide{-11'670'000'000, 51'000'000'000};
  std::uniform_int_distribution<std::int64_t> recent{-2'208'988'800, 2'208'988'800};
  for (const std::string& name : zones) {
    const scoped_tz tz{name};
    std::vector<std::int64_t> seconds;
    seconds.reserve(300);
    for (int i = 0; i < 300; ++i) {
      seconds.push_back(i % 3 == 0 ? wide(random) : recent(random));
    }
    expect_agrees_with_date(name, shamsi::zone_mode::system, seconds);
  }
}

// A stream of nearby instants, 1733 s apart over fourteen months, crosses
// transitions while the spans it keeps answer most of it.
TEST(ZoneAgainstDate, StreamOfNearbyInstantsAcrossTransitions) {
  for (const std::string name : {"Asia/Tehran", "Australia/Lord_Howe", "America/Sao_Paulo"}) {
    const scoped_tz tz{name};
    std::vector<std::int64_t> seconds;
    for (std::int64_t s = 1'600'000'000; s < 1'636'000'000; s += 1733) {
      seconds.push_back(s);
    }
    expect_agrees_with_date(name, shamsi::zone_mode::system, seconds);
  }
}

// -u is UTC whatever TZ says, as date -u; a TZ that names no zone is UTC
// under the name it gives, as the C library and date have it.
TEST(ZoneAgainstDate, UtcModeAndATzThatNamesNoZone) {
  const std::vector<std::int64_t> seconds = {-12'000'000'000, -1, 0, 1'797'935'400, 50'000'000'000};
  {
    const scoped_tz tz{"Asia/Tehran"};
    expect_agrees_with_date("Asia/Tehran", shamsi::zone_mode::utc, seconds);
    EXPECT_EQ(shamsi::zone{shamsi::zone_mode::utc}.local({1'797'935'400, 0}).abbreviation.view(),
              "UTC");
  }
  for (const std::string name : {"Nowhere/Zone", "", "Asia/Tehran_"}) {
    const scoped_tz tz{name};
    expect_agrees_with_date(name, shamsi::zone_mode::system, seconds);
    EXPECT_EQ(shamsi::zone{shamsi::zone_mode::system}.local({0, 0}).offset, 0) << name;
  }
}

// A local time's instant: where date -d answers, its answer; in a gap,
// which date refuses, the time read with the offset before the gap; in a
// fold, where date picks one as mktime does, the earlier, which is the time
// read with the offset before the fold. The gaps and folds are zdump's.
TEST(ZoneAgainstDate, LocalTimesAtGapsAndFolds) {
  const std::vector<std::string> zones = {"Asia/Tehran",     "America/New_York",
                                          "Europe/London",   "Australia/Lord_Howe",
                                          "Pacific/Chatham", "America/Sao_Paulo"};
  for (const std::string& name : zones) {
    const scoped_tz tz{name};
    struct query {
      std::int64_t local;
      bool in_window;
      bool gap;
      std::int64_t window_expected;
    };
    std::vector<query> queries;
    for (const transition& t : zdump_transitions(name, 1990, 2030)) {
      const std::int64_t start = t.at + std::min(t.before, t.after);
      const std::int64_t end = t.at + std::max(t.before, t.after);
      const bool gap = t.after > t.before;
      for (const std::int64_t local : {start - 1, start, start + (end - start) / 2, end - 1, end}) {
        const bool inside = local >= start && local < end;
        queries.push_back({local, inside, gap, local - t.before});
      }
    }
    ASSERT_GT(queries.size(), 20U) << name;
    // Each query is followed by the epoch, whose answer 0 marks its end,
    // so that a query date refuses leaves an empty answer, not a shift.
    std::vector<std::string> input;
    for (const query& q : queries) {
      const sys_days day{days{q.local / 86'400 - (q.local % 86'400 < 0 ? 1 : 0)}};
      input.push_back(
          iso_date(day) + " " +
          clock_time(static_cast<std::int32_t>(q.local - day.time_since_epoch().count() * 86'400)));
      input.emplace_back("1970-01-01 00:00:00 UTC");
    }
    std::vector<std::string> answers;
    std::string pending;
    for (const std::string& line : date_lines(name, input, "+%s")) {
      if (line == "0") {
        answers.push_back(pending);
        pending.clear();
      } else {
        pending = line;
      }
    }
    ASSERT_EQ(answers.size(), queries.size()) << name;
    shamsi::zone zone{shamsi::zone_mode::system};
    for (std::size_t i = 0; i < queries.size(); ++i) {
      const query& q = queries[i];
      SCOPED_TRACE(name + " " + input[2 * i]);
      const sys_days day{days{q.local / 86'400 - (q.local % 86'400 < 0 ? 1 : 0)}};
      const shamsi::civil_time civil{
          day, {static_cast<std::int32_t>(q.local - day.time_since_epoch().count() * 86'400)}};
      const shamsi::instant got = zone.resolve(civil);
      if (q.in_window && q.gap) {
        EXPECT_EQ(answers[i], "") << "date answers a time in a gap";
        EXPECT_EQ(got.seconds, q.window_expected);
      } else if (q.in_window) {
        EXPECT_EQ(got.seconds, q.window_expected);
      } else {
        EXPECT_EQ(std::to_string(got.seconds), answers[i]);
      }
    }
  }
}

// A day's first instant, and a date and time read as they will be read
// from a line, against worked instants: Tehran's 2021-03-22 (1400/1/2)
// began at 01:00 +0430, its midnight skipped; Sao Paulo's 2018-11-04 at
// 01:00 -0200; GNU date refuses both midnights.
TEST(ZoneStartOfDay, DaysWhoseMidnightWasSkipped) {
  struct start_case {
    const char* tz;
    sys_days day;
    std::int64_t first_instant;
    const char* shown;
  };
  const std::vector<start_case> cases = {
      {"Asia/Tehran", shamsi::year_month_day{1400, 1, 2}, 1'616'358'600,
       "2021-03-22 01:00:00 +0430 +0430"},
      {"Asia/Tehran", shamsi::year_month_day{1405, 10, 1}, 1'797'885'000,
       "2026-12-22 00:00:00 +0330 +0330"},
      {"America/Sao_Paulo", year{2018} / November / 4, 1'541'300'400,
       "2018-11-04 01:00:00 -0200 -02"},
      // The gap straddles midnight: 23:30 EST to 00:30 EDT (zdump -v
      // America/Toronto, 1919-03-31 04:30 UT), so the day began at 00:30,
      // not at midnight moved forward by the gap's hour.
      {"America/Toronto", year{1919} / March / 31, -1'601'753'400, "1919-03-31 00:30:00 -0400 EDT"},
  };
  for (const start_case& c : cases) {
    const scoped_tz tz{c.tz};
    SCOPED_TRACE(std::string{c.tz} + " " + iso_date(c.day));
    shamsi::zone zone{shamsi::zone_mode::system};
    const shamsi::instant first = zone.start_of_day(c.day);
    EXPECT_EQ(first.seconds, c.first_instant);
    EXPECT_EQ(shown(zone.local(first)), c.shown);
  }
}

// "1405/10/01 13:30" is read as the date reader reads its date, and the
// time as the zone's local time: the instant date -d '2026-12-22 13:30'
// gives in Tehran; with an offset, the zone is not asked.
TEST(ZoneStartOfDay, DateAndTimeOfALine) {
  const scoped_tz tz{"Asia/Tehran"};
  shamsi::zone zone{shamsi::zone_mode::system};
  const auto instant_of_line = [&](const std::string& text) {
    const shamsi::date_time_split split = shamsi::split_date_time(text);
    EXPECT_TRUE(split.has_time);
    const shamsi::days_reading date = shamsi::read_one_day(
        split.date, shamsi::date_kind::solar_hijri, []() noexcept { return sys_days{}; });
    EXPECT_EQ(date.why, shamsi::refusal::none);
    return zone.resolve({date.first, split.time}).seconds;
  };
  EXPECT_EQ(std::to_string(instant_of_line("1405/10/01 13:30")),
            date_lines("Asia/Tehran", {"2026-12-22 13:30"}, "+%s").at(0));
  EXPECT_EQ(std::to_string(instant_of_line("۱۴۰۵/۱۰/۰۱, ۱۳:۳۰:۰۰+۰۴:۳۰")),
            date_lines("Asia/Tehran", {"2026-12-22T13:30:00+04:30"}, "+%s").at(0));
}

}  // namespace

// A day the zone skipped whole has no first instant: Pacific/Apia went
// from 2011-12-29 23:59:59 -10 to 2011-12-31 00:00:00 +14 (zdump -v), so
// its 2011-12-30 has none, and the start of that day is taken as the next
// one's, 2011-12-31 00:00 +14 (python's zoneinfo: 1325239200).
TEST(ZoneStartOfDay, ADaySkippedWholeHasNoFirstInstant) {
  const scoped_tz tz{"Pacific/Apia"};
  shamsi::zone zone{shamsi::zone_mode::system};
  EXPECT_FALSE(zone.first_instant_of(year{2011} / December / 30));
  EXPECT_EQ(zone.start_of_day(year{2011} / December / 30).seconds, 1'325'239'200);
  EXPECT_EQ(zone.first_instant_of(year{2011} / December / 31)->seconds, 1'325'239'200);
  EXPECT_EQ(zone.first_instant_of(year{2011} / December / 29)->seconds, 1'325'152'800);
}

// Whether a local time occurs once, never or twice, and its instants: the
// earlier of a fold (python zoneinfo, fold=0) and the later (fold=1); in a
// gap, the time moved forward by the gap (fold=0) and the gap's end, the
// transition zdump -v shows (New York's 2026-03-08 07:00 UT; Lord Howe's
// half-hour change of 2026-10-03 15:30 UT).
TEST(ZoneLocalTimes, UniqueSkippedOrRepeated) {
  struct local_case {
    const char* tz;
    sys_days day;
    std::int32_t second_of_day;
    shamsi::local_kind kind;
    std::int64_t first;
    std::int64_t second;
  };
  using shamsi::local_kind;
  const std::vector<local_case> cases = {
      {"America/New_York", year{2026} / March / 8, 2 * 3600 + 1800, local_kind::skipped,
       1'772'955'000, 1'772'953'200},
      {"America/New_York", year{2026} / November / 1, 3600 + 1800, local_kind::repeated,
       1'793'511'000, 1'793'514'600},
      {"America/New_York", year{2026} / December / 22, 12 * 3600, local_kind::unique, 1'797'958'800,
       1'797'958'800},
      {"Australia/Lord_Howe", year{2026} / April / 5, 3600 + 2700, local_kind::repeated,
       1'775'313'900, 1'775'315'700},
      {"Australia/Lord_Howe", year{2026} / October / 4, 2 * 3600 + 900, local_kind::skipped,
       1'791'042'300, 1'791'041'400},
      {"Pacific/Apia", year{2011} / December / 30, 12 * 3600, local_kind::skipped, 1'325'282'400,
       1'325'239'200},
  };
  for (const local_case& c : cases) {
    const scoped_tz tz{c.tz};
    SCOPED_TRACE(std::string{c.tz} + " " + iso_date(c.day) + " " + clock_time(c.second_of_day));
    shamsi::zone zone{shamsi::zone_mode::system};
    const shamsi::local_instants got =
        zone.instants_of(c.day.time_since_epoch().count() * 86'400 + c.second_of_day);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.first, c.first);
    EXPECT_EQ(got.second, c.second);
    EXPECT_EQ(zone.resolve({c.day, {c.second_of_day, 0}}).seconds, c.first);
  }
}

// Instants around each change of rules that hold summer time for a day or
// less, or whose changes lie past 24 hours or before midnight, and names
// longer than any of tzdata's: GNU date's local times, in 1970 and 2026.
TEST(ZoneAgainstDate, TzStringsWithShortOrFarChanges) {
  const std::vector<std::string> strings = {"XXX0YYY,J60/0,J60/12",
                                            "XXX0YYY,J60/0,J61/0",
                                            "XXX0YYY,0/0,0/23",
                                            "XXX3YYY,M3.5.0/167,M10.5.0/-167",
                                            "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",
                                            "<ABCDEFGHIJKLMNOPQRSTUVWXYZ>-1"};
  std::vector<std::int64_t> seconds;
  for (const sys_days day :
       {sys_days{year{1970} / January / 1}, sys_days{year{1970} / March / 1},
        sys_days{year{2026} / January / 1}, sys_days{year{2026} / March / 1}}) {
    for (std::int64_t t = -86'400; t <= std::int64_t{2} * 86'400; t += 1800) {
      seconds.push_back(day.time_since_epoch().count() * 86'400 + t);
    }
  }
  seconds.push_back(5'101'200);  // 1970-03-01 01:00 UT: 02:00 YYY under J60/0,J60/12
  for (const std::string& s : strings) {
    const scoped_tz tz{s};
    expect_agrees_with_date(s, shamsi::zone_mode::system, seconds);
  }
}

// A right/ zone counts the leap seconds its file lists, as glibc does:
// 27 by 2017, and the inserted second itself shows :60.
TEST(ZoneAgainstDate, RightZonesCountTheirLeapSeconds) {
  const std::vector<std::int64_t> seconds = {
      1'797'935'400, 78'796'809,    78'796'810,    78'796'811,
      1'483'228'825, 1'483'228'826, 1'483'228'827, 0};
  for (const std::string zone : {"right/Asia/Tehran", "right/UTC", "right/America/New_York"}) {
    const scoped_tz tz{zone};
    expect_agrees_with_date(zone, shamsi::zone_mode::system, seconds);
  }
}
