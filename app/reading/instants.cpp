#include "reading/instants.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>  // clock_gettime, a POSIX addition
#include <initializer_list>
#include <string_view>

#include "writing/digits.hpp"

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

// Two ASCII digits at text[at] and text[at + 1], [0, 99], or -1.
[[nodiscard]] constexpr int two_digits(std::string_view text, std::size_t at) noexcept {
  const unsigned tens = static_cast<unsigned char>(text[at]) - unsigned{'0'};
  const unsigned ones = static_cast<unsigned char>(text[at + 1]) - unsigned{'0'};
  return tens <= 9 && ones <= 9 ? static_cast<int>(tens * 10 + ones) : -1;
}
static_assert(two_digits("09", 0) == 9 && two_digits("1/", 0) == -1 && two_digits(":0", 0) == -1);

// Eight bytes of text, the first in the lowest byte.
[[nodiscard]] std::uint64_t load_eight(const char* bytes) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

// 0xFF in each byte of a word named, [0, 7] from the lowest.
[[nodiscard]] constexpr std::uint64_t byte_mask(std::initializer_list<unsigned> bytes) noexcept {
  std::uint64_t mask = 0;
  for (const unsigned b : bytes) {
    mask |= std::uint64_t{0xFF} << (8 * b);
  }
  return mask;
}

// The byte in every byte of a word.
[[nodiscard]] constexpr std::uint64_t bytes_of(unsigned char byte) noexcept {
  return std::uint64_t{0x0101'0101'0101'0101} * byte;
}

// Whether every byte of word that mask names is an ASCII digit: below
// 0x80, at least '0' (taking '0' sets no top bit) and at most '9' (adding
// 0x46 does not reach 0x80). A borrow may spoil the byte above a faulty
// one, but the faulty one is caught itself.
[[nodiscard]] constexpr bool all_digits(std::uint64_t word, std::uint64_t mask) noexcept {
  const std::uint64_t digits = word & mask;
  const std::uint64_t below = digits - (bytes_of('0') & mask);
  const std::uint64_t above = digits + (bytes_of(0x46) & mask);
  return ((digits | below | above) & bytes_of(0x80) & mask) == 0;
}
static_assert(all_digits(0x3039, 0xFFFF) && !all_digits(0x302F, 0xFFFF) &&
              !all_digits(0x3A30, 0xFFFF) && !all_digits(0xB030, 0xFFFF));

// The digits mask names, in pairs of neighbours, as numbers: the byte of a
// pair's first digit holds 10 times it plus the next, [0, 99]. No product
// or sum leaves its byte: 10 x 9 + 9 = 99.
[[nodiscard]] constexpr std::uint64_t digit_pairs(std::uint64_t word, std::uint64_t mask) noexcept {
  const std::uint64_t values = (word & mask) - (bytes_of('0') & mask);
  return values * 10 + (values >> 8);
}

[[nodiscard]] constexpr int byte_at(std::uint64_t word, unsigned byte) noexcept {
  return static_cast<int>((word >> (8 * byte)) & 0xFF);
}
// "0217", its first byte lowest.
static_assert(byte_at(digit_pairs(0x3731'3230, byte_mask({0, 1, 2, 3})), 0) == 2 &&
              byte_at(digit_pairs(0x3731'3230, byte_mask({0, 1, 2, 3})), 2) == 17);

// A text read from left to right. Every read gives -1, or false, for what
// is not there and then leaves the place as it was.
struct cursor {
  std::string_view text;
  std::size_t at = 0;

  [[nodiscard]] bool at_end() const noexcept { return at == text.size(); }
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
    const digit_read d = read_digit(text, at);
    if (d.size == 0 || (d.size > 1 && !any_script)) {
      return -1;
    }
    at += d.size;
    return static_cast<int>(d.value);
  }
  // A number of exactly count digits, or -1.
  [[nodiscard]] int fixed(unsigned count, bool any_script) noexcept {
    // Two ASCII digits, as most times are written, read at once.
    if (count == 2 && at + 2 <= text.size()) {
      if (const int value = two_digits(text, at); value >= 0) {
        at += 2;
        return value;
      }
      if (!any_script) {
        return -1;
      }
    }
    const std::size_t start = at;
    int value = 0;
    for (unsigned i = 0; i < count; ++i) {
      const int d = digit(any_script);
      if (d < 0) {
        at = start;
        return -1;
      }
      value = value * 10 + d;
    }
    return value;
  }
};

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
  const int century = byte_at(head_pairs, 0);
  const int year_of_century = byte_at(head_pairs, 2);
  const int month = byte_at(head_pairs, 5);
  const int day = byte_at(tail_pairs, 0);
  const int hour = byte_at(tail_pairs, 3);
  const int minute = byte_at(tail_pairs, 6);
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
