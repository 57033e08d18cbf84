/*
 * Turns text into moments and times of day, and UTC offsets back into text. The readers walk their
 * text with a cursor that moves past what it recognises, and report a failure as a time_refusal
 * instead of throwing. Timestamps and times of day share read_time, which hands the tail of the
 * text to read_fraction and read_offset; split_date_time first cuts off a last word that looks
 * like a time and passes it to the same path. No state is kept between calls.
 */
#include "instants.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>  // clock_gettime, a POSIX addition
#include <string_view>

namespace shamsi {

instant system_now() noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // tv_nsec is below 1,000,000,000, so the cast to 32 bits loses nothing. Before 1970 it still
  // counts forward from tv_sec, the form read_epoch gives too.
  return {std::int64_t{now.tv_sec}, static_cast<std::uint32_t>(now.tv_nsec)};
}

namespace {

constexpr std::int32_t seconds_per_hour = 3600;
constexpr std::int32_t max_offset = 24 * seconds_per_hour;  // ±24:00, as GNU date allows
constexpr unsigned max_fraction_digits = 9;                 // nanoseconds
constexpr unsigned max_epoch_digits = 18;                   // 999...9 (18 nines) < 2^63 - 1
static_assert(999'999'999'999'999'999 < INT64_MAX);

// A text read from left to right. Every read gives -1, or false, for what
// is not there and then leaves the place as it was.
struct cursor {
  std::string_view text;
  // Stays in [0, text.size()], since it moves only past bytes already seen to be there.
  std::size_t at = 0;

  [[nodiscard]] bool at_end() const noexcept { return at == text.size(); }
  // The '\0' past the end lets skip and digit do without a bounds check of their own. A zero byte
  // inside the text looks the same here, so the end is told by at_end.
  [[nodiscard]] char peek() const noexcept { return at < text.size() ? text[at] : '\0'; }
  [[nodiscard]] bool skip(char c) noexcept {
    if (peek() != c) {
      return false;
    }
    ++at;
    return true;
  }
  // One digit, [0, 9]: ASCII, or when any_script a two-byte UTF-8 Persian
  // (DB B0 to DB B9) or Arabic-Indic (D9 A0 to D9 A9) digit.
  [[nodiscard]] int digit(bool any_script) noexcept {
    const auto c = static_cast<unsigned char>(peek());
    // The subtraction is unsigned: a byte below '0' wraps to a huge number, so one comparison
    // checks both ends of the range.
    if (c - unsigned{'0'} <= 9) {
      ++at;
      return static_cast<int>(c - unsigned{'0'});
    }
    if (!any_script || at + 1 >= text.size()) {
      return -1;
    }
    const auto next = static_cast<unsigned char>(text[at + 1]);
    // After any other lead byte, 0x100 is greater than every value of next, so next - zero wraps
    // far above 9 and is refused. DB B5 gives 0xB5 - 0xB0 = 5.
    const unsigned zero = c == 0xDB ? 0xB0 : c == 0xD9 ? 0xA0 : 0x100;
    if (next - zero > 9) {
      return -1;
    }
    at += 2;
    return static_cast<int>(next - zero);
  }
  // A number of exactly count digits, or -1.
  [[nodiscard]] int fixed(unsigned count, bool any_script) noexcept {
    const std::size_t start = at;
    int value = 0;
    for (unsigned i = 0; i < count; ++i) {
      const int d = digit(any_script);
      if (d < 0) {
        // Digits already taken are given back, which read_time relies on to retry an hour with one
        // digit.
        at = start;
        return -1;
      }
      value = value * 10 + d;
    }
    return value;
  }
};

// Z, z, or a sign and HH:MM or HHMM, into seconds east of UTC.
[[nodiscard]] time_refusal read_offset(cursor& c, bool any_script, time_of_day& t) noexcept {
  // has_offset keeps an explicit Z apart from a time with no offset, as both have offset 0.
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
  (void)c.skip(':');  // +HH:MM and +HHMM alike
  const int minutes = c.fixed(2, any_script);
  // A -1 from either read has to be caught before the arithmetic below.
  if (hours < 0 || minutes < 0) {
    return time_refusal::not_a_time;
  }
  const std::int32_t magnitude = hours * seconds_per_hour + minutes * 60;
  // +03:30 is 10800 + 1800 = 12600. +24:00 is 86400 and passes; +24:01 is 86460 and does not.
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
    // Digits past the ninth are counted but not added, so value stays within 32 bits while the
    // loop still finds the end of the digits.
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
  // Scales a short fraction up to nine digits: .5 has count 1 and is multiplied by ten eight
  // times, giving 500000000.
  for (; count < max_fraction_digits; ++count) {
    value *= 10;
  }
  nanoseconds = value;
  return time_refusal::none;
}

// HH:MM[:SS[.F]][OFFSET] to the end of the text; the hour has one or two
// digits, or exactly two when two_digit_hour.
[[nodiscard]] time_refusal read_time(cursor& c, bool any_script, bool two_digit_hour,
                                     time_of_day& t) noexcept {
  // On 9:30 this fails at the colon and steps back, and the one-digit read then gives 9.
  int hour = c.fixed(2, any_script);
  if (hour < 0 && !two_digit_hour) {
    hour = c.fixed(1, any_script);
  }
  if (hour < 0 || !c.skip(':')) {
    return time_refusal::not_a_time;
  }
  const int minute = c.fixed(2, any_script);
  if (minute < 0) {
    return time_refusal::not_a_time;
  }
  int second = 0;
  if (c.skip(':')) {
    second = c.fixed(2, any_script);
    if (second < 0) {
      return time_refusal::not_a_time;
    }
  }
  // Cleared before the fraction and offset are stored in it. A refusal further on can leave t
  // partly filled, so it counts only with time_refusal::none.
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
  // The time's own faults before its offset's: the hour, then the minute.
  if (hour >= 24) {
    return time_refusal::hour_too_large;
  }
  if (minute >= 60) {
    return time_refusal::minute_too_large;
  }
  if (second >= 60) {
    return time_refusal::second_too_large;
  }
  // At most 23:59:59, which is 86399; a leap second written as 60 has been refused above.
  t.second_of_day = hour * seconds_per_hour + minute * 60 + second;
  return time_refusal::none;
}

[[nodiscard]] constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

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
  // The clock is read only once the text has matched.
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
    // Leading zeros are not significant, so a long run of them does not make a small number too
    // large.
    if (significant > 0 || d > 0) {
      ++significant;
    }
    // Stopping at 18 digits keeps whole from overflowing; the loop still consumes the rest, and
    // the count then refuses the number.
    if (significant <= max_epoch_digits) {
      whole = whole * 10 + d;
    }
  }
  if (!any) {
    // "@", "@-" and "@.5" lack digits, while "@x" is no epoch time at all.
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
  // @-1.25 has whole 1 and nanoseconds 250000000, and becomes -2 and 750000000.
  return {time_refusal::none, {-whole - 1, nanoseconds_per_second - nanoseconds}};
}

civil_reading read_timestamp(std::string_view text) noexcept {
  cursor c{text};
  const int year = c.fixed(4, false);
  if (year < 0 || !c.skip('-')) {
    return {time_refusal::not_a_time};
  }
  const int month = c.fixed(2, false);
  if (month < 0 || !c.skip('-')) {
    return {time_refusal::not_a_time};
  }
  const int day = c.fixed(2, false);
  if (day < 0 || (!c.skip('T') && !c.skip('t'))) {
    return {time_refusal::not_a_time};
  }
  civil_reading reading;
  // The time is read before the date is checked, so a text with both wrong is refused for its
  // time.
  reading.why = read_time(c, false, true, reading.civil.time);
  if (reading.why != time_refusal::none) {
    return reading;
  }
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // Must come before the conversion to sys_days, which would turn 2023-02-30 into 2 March.
  if (!date.ok()) {
    return {time_refusal::not_a_gregorian_day};
  }
  reading.civil.day = std::chrono::sys_days{date};
  return reading;
}

time_reading read_time_of_day(std::string_view text) noexcept {
  cursor c{text};
  time_reading reading;
  reading.why = read_time(c, true, false, reading.time);
  return reading;
}

// Cuts at the last blank or comma. "1405/10/01, 12:30" is cut at the space, then loses the comma,
// leaving "1405/10/01" and "12:30". Without a word that looks like a time, the whole text is the
// date.
date_time_split split_date_time(std::string_view text) noexcept {
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  const std::size_t last = text.find_last_of(" \t,");
  if (last == std::string_view::npos) {
    return {time_refusal::none, text};
  }
  const std::string_view word = text.substr(last + 1);
  // A digit and a colon are enough to take the word for a time; if it then fails to read, the
  // refusal is returned along with the date.
  if (!opens_with_digit(word) || word.find(':') == std::string_view::npos) {
    return {time_refusal::none, text};
  }
  std::string_view date = text.substr(0, last);
  while (!date.empty() && is_blank(date.back())) {
    date.remove_suffix(1);
  }
  // Drops one comma at most: if the cut was itself at a comma, another one before it stays in the
  // date.
  if (text[last] != ',' && !date.empty() && date.back() == ',') {
    date.remove_suffix(1);
  }
  while (!date.empty() && is_blank(date.back())) {
    date.remove_suffix(1);
  }
  const time_reading time = read_time_of_day(word);
  return {time.why, date, true, time.time};
}

// Writes 5, 6 or 9 characters by style, with no terminating zero, and returns their count. 12600
// splits into 3, 210 % 60 = 30 and 0, so "+03:30" with a colon. Two digits hold the hours only
// below 100, and styles without seconds drop them.
std::size_t write_offset(std::int32_t offset, offset_style style, char* out) noexcept {
  const std::int32_t magnitude = offset < 0 ? -offset : offset;
  const std::array<std::int32_t, 3> parts = {magnitude / seconds_per_hour, magnitude / 60 % 60,
                                             magnitude % 60};
  const std::size_t count = style == offset_style::colon_seconds ? 3 : 2;
  std::size_t n = 0;
  out[n++] = offset < 0 ? '-' : '+';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && style != offset_style::hours_minutes) {
      out[n++] = ':';
    }
    out[n++] = static_cast<char>('0' + parts[i] / 10);
    out[n++] = static_cast<char>('0' + parts[i] % 10);
  }
  return n;
}

}  // namespace shamsi
