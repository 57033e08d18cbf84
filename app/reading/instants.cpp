#include "reading/instants.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>  // clock_gettime, a POSIX addition
#include <initializer_list>
#include <string_view>

#include "text/blanks.hpp"
#include "text/cursor.hpp"
#include "text/digits.hpp"

namespace shamsi {

instant system_now() noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return {std::int64_t{now.tv_sec}, static_cast<std::uint32_t>(now.tv_nsec)};
}

namespace {

constexpr std::int32_t seconds_per_hour = 3600;
constexpr std::int32_t max_offset = 24 * seconds_per_hour;  // ±24:00, as GNU date allows
constexpr unsigned max_fraction_digits = 9;                 // nanoseconds
constexpr unsigned max_epoch_digits = 18;                   // 999...9 (18 nines) < 2^63 - 1
static_assert(999'999'999'999'999'999 < INT64_MAX);

using cursor = text_cursor;  // times are read without marks

// Z, z, or a sign and HH, HH:MM or HHMM, into seconds east of UTC, to the
// end of the text: a sign followed by anything else is a malformed offset.
[[nodiscard]] time_refusal read_offset(cursor& c, bool any_script, time_of_day& t) noexcept {
  if (c.skip('Z') || c.skip('z')) {
    t.has_offset = true;
    t.offset = 0;
    return time_refusal::none;
  }
  const char sign = c.peek();
  if (sign != '+' && sign != '-') {
    return time_refusal::not_a_time;
  }
  ++c.at;
  const int hours = c.fixed(2, any_script);
  int minutes = 0;
  if (!c.at_end()) {
    (void)c.skip(':');  // +HH:MM and +HHMM alike
    minutes = c.fixed(2, any_script);
  }
  if (hours < 0 || minutes < 0 || !c.at_end()) {
    return time_refusal::malformed_offset;
  }
  const std::int32_t magnitude = hours * seconds_per_hour + minutes * 60;
  if (minutes >= 60 || magnitude > max_offset) {
    return time_refusal::offset_too_large;
  }
  t.has_offset = true;
  t.offset = sign == '-' ? -magnitude : magnitude;
  return time_refusal::none;
}

// The digits after the seconds' point, as nanoseconds.
[[nodiscard]] time_refusal read_fraction(cursor& c, bool any_script,
                                         std::uint32_t& nanoseconds) noexcept {
  std::uint32_t value = 0;
  unsigned count = 0;
  for (int d = c.digit(any_script); d >= 0; d = c.digit(any_script)) {
    if (++count <= max_fraction_digits) {
      value = value * 10 + static_cast<std::uint32_t>(d);
    }
  }
  if (count == 0) {
    return time_refusal::not_a_time;
  }
  if (count > max_fraction_digits) {
    return time_refusal::too_many_fraction_digits;
  }
  for (; count < max_fraction_digits; ++count) {
    value *= 10;
  }
  nanoseconds = value;
  return time_refusal::none;
}

// Checks a time's hour, minute and second, and sets its second of the day.
[[nodiscard]] time_refusal set_clock(int hour, int minute, int second, time_of_day& t) noexcept {
  if (hour >= 24) {
    return time_refusal::hour_too_large;
  }
  if (minute >= 60) {
    return time_refusal::minute_too_large;
  }
  if (second >= 60) {
    return time_refusal::second_too_large;
  }
  t.second_of_day = hour * seconds_per_hour + minute * 60 + second;
  return time_refusal::none;
}

// [.F][OFFSET] to the end of the text, after the hour, minute and second
// of a time, which are checked once the whole text is known to be a time:
// 25:00x is not one.
[[nodiscard]] time_refusal finish_time(cursor& c, bool any_script, int hour, int minute, int second,
                                       time_of_day& t) noexcept {
  t = {};
  if (c.skip('.')) {
    if (const time_refusal why = read_fraction(c, any_script, t.nanoseconds);
        why != time_refusal::none) {
      return why;
    }
  }
  if (!c.at_end()) {
    if (const time_refusal why = read_offset(c, any_script, t); why != time_refusal::none) {
      return why;
    }
    if (!c.at_end()) {
      return time_refusal::not_a_time;
    }
  }
  return set_clock(hour, minute, second, t);
}

// The tails most timestamps have after their minutes, :SS and then Z, z,
// +HH:MM, -HH:MM or nothing, read in place into second and t; false for
// any other, which the cursor reads, with its refusals.
[[nodiscard]] bool read_common_tail(std::string_view text, int& second, time_of_day& t) noexcept {
  constexpr std::size_t seconds_end = 19;  // YYYY-MM-DDTHH:MM:SS
  const std::size_t size = text.size();
  if (size < seconds_end || text[16] != ':') {
    return false;
  }
  second = two_digits(text, 17);
  if (second < 0) {
    return false;
  }
  t = {};
  if (size == seconds_end) {
    return true;
  }
  if (size == seconds_end + 1 && (text[19] == 'Z' || text[19] == 'z')) {
    t.has_offset = true;
    return true;
  }
  const char sign = text[19];
  if (size != seconds_end + 6 || (sign != '+' && sign != '-') || text[22] != ':') {
    return false;
  }
  const int hours = two_digits(text, 20);
  const int minutes = two_digits(text, 23);
  const std::int32_t magnitude = hours * seconds_per_hour + minutes * 60;
  if (hours < 0 || minutes < 0 || minutes >= 60 || magnitude > max_offset) {
    return false;
  }
  t.has_offset = true;
  t.offset = sign == '-' ? -magnitude : magnitude;
  return true;
}

// HH:MM[:SS[.F]][OFFSET] to the end of the text, the hour of one or two
// digits.
[[nodiscard]] time_refusal read_time(cursor& c, time_of_day& t) noexcept {
  int hour = c.fixed(2, true);
  if (hour < 0) {
    hour = c.fixed(1, true);
  }
  if (hour < 0 || !c.skip(':')) {
    return time_refusal::not_a_time;
  }
  const int minute = c.fixed(2, true);
  if (minute < 0) {
    return time_refusal::not_a_time;
  }
  int second = 0;
  if (c.skip(':')) {
    second = c.fixed(2, true);
    if (second < 0) {
      return time_refusal::not_a_time;
    }
  }
  return finish_time(c, true, hour, minute, second, t);
}

// Whether text opens with a digit of any of the three scripts.
[[nodiscard]] bool opens_with_digit(std::string_view text) noexcept {
  cursor c{text};
  return c.digit(true) >= 0;
}

}  // namespace

instant_reading read_now(std::string_view text, clock_source now) noexcept {
  if (text != "now") {
    return {time_refusal::not_a_time};
  }
  return {time_refusal::none, now()};
}

instant_reading read_epoch(std::string_view text) noexcept {
  cursor c{text};
  if (!c.skip('@')) {
    return {time_refusal::not_a_time};
  }
  const bool negative = c.skip('-');
  if (!negative) {
    (void)c.skip('+');
  }
  std::int64_t whole = 0;
  unsigned significant = 0;
  bool any = false;
  for (int d = c.digit(false); d >= 0; d = c.digit(false)) {
    any = true;
    if (significant > 0 || d > 0) {
      ++significant;
    }
    if (significant <= max_epoch_digits) {
      whole = whole * 10 + d;
    }
  }
  if (!any) {
    return {c.at_end() || c.peek() == '.' ? time_refusal::no_epoch_digits
                                          : time_refusal::not_a_time};
  }
  if (significant > max_epoch_digits) {
    return {time_refusal::epoch_too_large};
  }
  std::uint32_t nanoseconds = 0;
  if (c.skip('.')) {
    if (c.at_end()) {
      return {time_refusal::no_epoch_digits};
    }
    if (const time_refusal why = read_fraction(c, false, nanoseconds); why != time_refusal::none) {
      return {why};
    }
  }
  if (!c.at_end()) {
    return {time_refusal::not_a_time};
  }
  if (!negative) {
    return {time_refusal::none, {whole, nanoseconds}};
  }
  // -N.F is -(N + 1) and 1 - 0.F seconds after it.
  if (nanoseconds == 0) {
    return {time_refusal::none, {-whole, 0}};
  }
  return {time_refusal::none, {-whole - 1, nanoseconds_per_second - nanoseconds}};
}

civil_reading read_timestamp(std::string_view text) noexcept {
  // YYYY-MM-DDTHH:MM, 16 bytes at fixed places, read eight at a time: a
  // column of timestamps costs a few instructions a line for it.
  constexpr std::size_t minutes_end = 16;
  if (text.size() < minutes_end) {
    return {time_refusal::not_a_time};
  }
  const std::uint64_t head = load_eight(text.data());      // Y Y Y Y - M M -
  const std::uint64_t tail = load_eight(text.data() + 8);  // D D T H H : M M
  constexpr std::uint64_t head_digits = byte_mask({0, 1, 2, 3, 5, 6});
  constexpr std::uint64_t tail_digits = byte_mask({0, 1, 3, 4, 6, 7});
  constexpr std::uint64_t head_separators = byte_mask({4, 7});
  constexpr std::uint64_t tail_separators = byte_mask({2, 5});
  // T or t: 'T' | 0x20 is 't'.
  constexpr std::uint64_t lower_t = std::uint64_t{0x20} << 16;
  constexpr std::uint64_t tail_expected = (std::uint64_t{':'} << 40) | (std::uint64_t{'t'} << 16);
  if ((head & head_separators) != (bytes_of('-') & head_separators) ||
      ((tail | lower_t) & tail_separators) != tail_expected || !all_digits(head, head_digits) ||
      !all_digits(tail, tail_digits)) {
    return {time_refusal::not_a_time};
  }
  const std::uint64_t head_pairs = digit_pairs(head, head_digits);
  const std::uint64_t tail_pairs = digit_pairs(tail, tail_digits);
  const int century = byte_of_word(head_pairs, 0);
  const int year_of_century = byte_of_word(head_pairs, 2);
  const int month = byte_of_word(head_pairs, 5);
  const int day = byte_of_word(tail_pairs, 0);
  const int hour = byte_of_word(tail_pairs, 3);
  const int minute = byte_of_word(tail_pairs, 6);
  civil_reading reading;
  int second = 0;
  if (read_common_tail(text, second, reading.civil.time)) {
    reading.why = set_clock(hour, minute, second, reading.civil.time);
  } else {
    cursor c{text, minutes_end};
    if (c.skip(':')) {
      second = c.fixed(2, false);
      if (second < 0) {
        return {time_refusal::not_a_time};
      }
    }
    reading.why = finish_time(c, false, hour, minute, second, reading.civil.time);
  }
  if (reading.why != time_refusal::none) {
    return reading;
  }
  const std::chrono::year_month_day date{std::chrono::year{century * 100 + year_of_century},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) {
    return {time_refusal::not_a_gregorian_day};
  }
  reading.civil.day = std::chrono::sys_days{date};
  return reading;
}

time_reading read_time_of_day(std::string_view text) noexcept {
  cursor c{text};
  time_reading reading;
  reading.why = read_time(c, reading.time);
  return reading;
}

date_time_split split_date_time(std::string_view text) noexcept {
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  const std::size_t last = text.find_last_of(" \t,");
  if (last == std::string_view::npos) {
    return {time_refusal::none, text};
  }
  const std::string_view word = text.substr(last + 1);
  if (!opens_with_digit(word) || word.find(':') == std::string_view::npos) {
    return {time_refusal::none, text};
  }
  std::string_view date = text.substr(0, last);
  while (!date.empty() && is_blank(date.back())) {
    date.remove_suffix(1);
  }
  if (text[last] != ',' && !date.empty() && date.back() == ',') {
    date.remove_suffix(1);
  }
  while (!date.empty() && is_blank(date.back())) {
    date.remove_suffix(1);
  }
  const time_reading time = read_time_of_day(word);
  return {time.why, date, true, time.time};
}

}  // namespace shamsi
