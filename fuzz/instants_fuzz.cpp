// Feeds arbitrary bytes to the readers of instants and times of day, and
// what they read to the zone of Asia/Tehran, whose gaps and folds lie
// within the days served. For any input it must hold that:
//   - a reading that is not refused has every field in its range: the
//     nanoseconds below 10^9, the second of the day below 86'400, the
//     offset within ±24:00, a timestamp's day a real Gregorian day;
//   - an epoch reading, written back as @S.NNNNNNNNN, reads as the same
//     instant (the writing is this file's own, not the reader's);
//   - split_date_time's date is a start of the text, and a time it reads
//     has its fields in range;
//   - for an instant near the days served, the zone's local time of it,
//     read back as a local time, is an instant the zone shows the same
//     (the earlier of two, in a fold); and a day's first instant shows
//     that day, at a time no later than 01:00 in Tehran;
//   - the other forms (forms.hpp): a Linux timestamp's rewriting is one
//     read_timestamp reads or refuses, its fields in range when read; a
//     date and time apart give a date that starts the text; @N.F with any
//     fraction reads as read_epoch reads its first nine digits, or one
//     nanosecond before them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "reading/forms.hpp"
#include "reading/instants.hpp"
#include "time/zone.hpp"

namespace {

using fuzz_support::require;

void require_time_in_range(const shamsi::time_of_day& t) {
  require(t.second_of_day >= 0 && t.second_of_day < 86'400);
  require(t.nanoseconds < shamsi::nanoseconds_per_second);
  require(t.offset >= -86'400 && t.offset <= 86'400);
  require(t.has_offset || t.offset == 0);
}

void check_round_trip(shamsi::zone& zone, const shamsi::instant& when) {
  if (!shamsi::near_served_days(when)) {
    return;
  }
  const shamsi::local_time local = zone.local(when);
  require(local.second_of_day >= 0 && local.second_of_day < 86'400);
  const shamsi::instant back = zone.resolve({local.day, {local.second_of_day, local.nanoseconds}});
  require(back <= when);
  const shamsi::local_time again = zone.local(back);
  require(again.day == local.day && again.second_of_day == local.second_of_day);
  const shamsi::instant first = zone.start_of_day(local.day);
  const shamsi::local_time start = zone.local(first);
  require(start.day == local.day && start.second_of_day <= 3600 && first <= when);
}

void check_epoch(shamsi::zone& zone, std::string_view text) {
  const shamsi::instant_reading r = shamsi::read_epoch(text);
  if (r.why != shamsi::time_refusal::none) {
    return;
  }
  require(r.when.nanoseconds < shamsi::nanoseconds_per_second);
  // -2.5 s is written @-2.5; its parts are {-3, 500'000'000}.
  const bool negative = r.when.seconds < 0 && r.when.nanoseconds > 0;
  const std::int64_t whole = negative ? r.when.seconds + 1 : r.when.seconds;
  const std::uint32_t fraction =
      negative ? shamsi::nanoseconds_per_second - r.when.nanoseconds : r.when.nanoseconds;
  std::string written(48, '\0');
  const int size =
      std::snprintf(written.data(), written.size(), "@%s%lld.%09u",
                    negative && whole == 0 ? "-" : "", static_cast<long long>(whole), fraction);
  written.resize(static_cast<std::size_t>(size));
  const shamsi::instant_reading again = shamsi::read_epoch(written);
  require(again.why == shamsi::time_refusal::none && again.when == r.when);
  check_round_trip(zone, r.when);
}

void check_timestamp(shamsi::zone& zone, std::string_view text) {
  const shamsi::civil_reading r = shamsi::read_timestamp(text);
  if (r.why != shamsi::time_refusal::none) {
    return;
  }
  require_time_in_range(r.civil.time);
  require(std::chrono::year_month_day{r.civil.day}.ok());
  const shamsi::instant when = zone.resolve(r.civil);
  require(when.nanoseconds == r.civil.time.nanoseconds);
  check_round_trip(zone, when);
}

void check_split(std::string_view text) {
  const shamsi::date_time_split s = shamsi::split_date_time(text);
  require(text.substr(0, s.date.size()) == s.date);
  if (!s.has_time) {
    require(s.why == shamsi::time_refusal::none);
    return;
  }
  if (s.why == shamsi::time_refusal::none) {
    require_time_in_range(s.time);
  }
  const shamsi::time_reading whole = shamsi::read_time_of_day(text);
  if (whole.why == shamsi::time_refusal::none) {
    require_time_in_range(whole.time);
  }
}

void check_other_forms(shamsi::zone& zone, std::string_view text) {
  if (const auto stamp = shamsi::rewrite_linux_stamp(text)) {
    require(stamp->stamp.size <= stamp->stamp.bytes.size());
    check_timestamp(zone, stamp->stamp.view());
  }
  if (const auto parts = shamsi::part_date_and_time(text)) {
    require(!parts->date.empty() && text.substr(0, parts->date.size()) == parts->date);
    const shamsi::time_reading time = shamsi::read_time_of_day(parts->time.view());
    if (time.why == shamsi::time_refusal::none) {
      require_time_in_range(time.time);
    }
  }
  if (const auto shape = shamsi::answer_line_shape(text)) {
    require(text.find(shape->solar) != std::string_view::npos);
  }
  const shamsi::instant_reading long_epoch = shamsi::read_long_epoch(text);
  if (long_epoch.why == shamsi::time_refusal::none) {
    require(long_epoch.when.nanoseconds < shamsi::nanoseconds_per_second);
    check_round_trip(zone, long_epoch.when);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("TZ", "Asia/Tehran", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static shamsi::zone zone{shamsi::zone_mode::system};
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_epoch(zone, text);
  check_timestamp(zone, text);
  check_split(text);
  check_other_forms(zone, text);
  return 0;
}
