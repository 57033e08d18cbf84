/*
 * Reads a POSIX TZ string from left to right and turns its rules into spans of standard and summer
 * time. The small readers share one cursor and move it past what they match; the first failure
 * ends the parse, so none of them steps back. For an instant, the UTC year is found first, then
 * that year's two changes as UTC seconds, and the year is cut at them. A caller that keeps a
 * computed year can go straight to the last step.
 */
#include "time/posix_tz.hpp"

#include <chrono>
#include <cstddef>
#include <limits>

namespace shamsi {
namespace {

using namespace std::chrono;

constexpr std::int64_t day_seconds = 86'400;

// At the end of the text peek gives NUL, which is no digit, letter or mark of the grammar, so the
// readers' loops stop there without a bounds check of their own.
struct cursor {
  std::string_view text;
  std::size_t at = 0;

  [[nodiscard]] bool done() const noexcept { return at == text.size(); }
  [[nodiscard]] char peek() const noexcept { return done() ? '\0' : text[at]; }
  bool take(char c) noexcept {
    if (peek() != c) {
      return false;
    }
    ++at;
    return true;
  }
};

[[nodiscard]] constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
[[nodiscard]] constexpr bool is_alpha(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Digits up to limit, or -1 when there are none or the number passes it.
[[nodiscard]] std::int32_t number(cursor& c, std::int32_t limit) noexcept {
  if (!is_digit(c.peek())) {
    return -1;
  }
  std::int32_t n = 0;
  while (is_digit(c.peek())) {
    n = n * 10 + (c.text[c.at++] - '0');
    // Tested after each digit, so a long run of digits cannot overflow: with the largest limit
    // used, 365, n gets no further than 3659.
    if (n > limit) {
      return -1;
    }
  }
  return n;
}

// A name: three or more letters, or <...> of letters, digits, + and -.
[[nodiscard]] std::optional<std::string_view> name(cursor& c) noexcept {
  const std::size_t from = c.at;
  if (c.take('<')) {
    while (is_alpha(c.peek()) || is_digit(c.peek()) || c.peek() == '+' || c.peek() == '-') {
      ++c.at;
    }
    // The brackets are left out of the name and of its length: <+03> gives +03, which is just long
    // enough.
    const std::string_view n = c.text.substr(from + 1, c.at - from - 1);
    if (!c.take('>') || n.size() < 3) {
      return std::nullopt;
    }
    return n;
  }
  while (is_alpha(c.peek())) {
    ++c.at;
  }
  if (c.at - from < 3) {
    return std::nullopt;
  }
  return c.text.substr(from, c.at - from);
}

// [+-]hh[:mm[:ss]], hours up to max_hours; seconds, signed as written.
[[nodiscard]] std::optional<std::int32_t> clock(cursor& c, std::int32_t max_hours) noexcept {
  const bool negative = c.take('-');
  if (!negative) {
    c.take('+');
  }
  const std::int32_t hours = number(c, max_hours);
  if (hours < 0) {
    return std::nullopt;
  }
  std::int32_t seconds = hours * 3600;
  for (const std::int32_t unit : {60, 1}) {
    if (!c.take(':')) {
      break;
    }
    const std::int32_t n = number(c, 59);
    if (n < 0) {
      return std::nullopt;
    }
    seconds += n * unit;
  }
  // The sign covers the whole value, not the hours alone: -3:30 is -12'600 s.
  return negative ? -seconds : seconds;
}

[[nodiscard]] std::optional<posix_day> day_rule(cursor& c) noexcept {
  posix_day d;
  std::int32_t n = 0;
  if (c.take('J')) {
    d.how = posix_day::kind::julian;
    n = number(c, 365);
    if (n < 1) {
      return std::nullopt;
    }
    d.number = static_cast<std::uint16_t>(n);
  } else if (c.take('M')) {
    const std::int32_t m = number(c, 12);
    // A missing dot gives -1, as a bad number does, so the one test below refuses both.
    const std::int32_t w = c.take('.') ? number(c, 5) : -1;
    const std::int32_t wd = c.take('.') ? number(c, 6) : -1;
    if (m < 1 || w < 1 || wd < 0) {
      return std::nullopt;
    }
    d.month = static_cast<std::uint8_t>(m);
    d.week = static_cast<std::uint8_t>(w);
    d.weekday = static_cast<std::uint8_t>(wd);
  } else {
    d.how = posix_day::kind::zero_based;
    n = number(c, 365);
    if (n < 0) {
      return std::nullopt;
    }
    d.number = static_cast<std::uint16_t>(n);
  }
  if (c.take('/')) {
    // The time may be negative or pass 24 hours, which moves the change to another day: /-1 is
    // 23:00 on the day before.
    const std::optional<std::int32_t> t = clock(c, 167);
    if (!t) {
      return std::nullopt;
    }
    d.time = *t;
  }
  return d;
}

// The day of a rule in a year, as days since the epoch.
[[nodiscard]] std::int64_t day_of(const posix_day& d, std::int32_t y) noexcept {
  const year yy{y};
  const std::int64_t jan1 = sys_days{yy / January / 1}.time_since_epoch().count();
  switch (d.how) {
    case posix_day::kind::julian:
      // February 29 is never counted: J60 is March 1 in every year.
      return jan1 + d.number - 1 + (yy.is_leap() && d.number >= 60 ? 1 : 0);
    case posix_day::kind::zero_based:
      // February 29 counts here: 59 is that day in a leap year and March 1 in others.
      return jan1 + d.number;
    default:
      break;
  }
  const month m{d.month};
  const sys_days first{yy / m / 1};
  const unsigned first_weekday = weekday{first}.c_encoding();                  // [0, 6]
  // The first such weekday of the month, then whole weeks on; the 7 added keeps the unsigned
  // difference from wrapping. For M3.2.0 in 2024, March 1 is a Friday (5), so 1 + 2 + 7 gives
  // March 10.
  unsigned day = 1 + (d.weekday + 7 - first_weekday) % 7 + (d.week - 1U) * 7;  // [1, 35]
  const unsigned length = static_cast<unsigned>(year_month_day_last{yy / m / last}.day());
  // Only week 5 can pass the month's end, and stepping back makes it the last such weekday:
  // M10.5.0 in 2024 gives 34, then October 27.
  while (day > length) {
    day -= 7;
  }
  return first.time_since_epoch().count() + day - 1;
}

}  // namespace

std::optional<posix_tz> parse_posix_tz(std::string_view text) noexcept {
  cursor c{text};
  posix_tz tz;
  const std::optional<std::string_view> std_name = name(c);
  const std::optional<std::int32_t> std_west = std_name ? clock(c, 24) : std::nullopt;
  if (!std_west) {
    return std::nullopt;
  }
  tz.std_name = *std_name;
  // POSIX counts hours west of UTC; the zone counts seconds east.
  tz.std_offset = -*std_west;
  tz.dst_offset = tz.std_offset;
  if (c.done()) {
    return tz;
  }
  const std::optional<std::string_view> dst_name = name(c);
  if (!dst_name) {
    return std::nullopt;
  }
  tz.dst_name = *dst_name;
  tz.dst_offset = tz.std_offset + 3600;
  // A comma here means that no offset was given, so the hour ahead of standard time stands.
  if (c.peek() != ',') {
    const std::optional<std::int32_t> dst_west = clock(c, 24);
    if (!dst_west) {
      return std::nullopt;
    }
    tz.dst_offset = -*dst_west;
  }
  if (!c.take(',')) {
    return std::nullopt;  // the rules of a posixrules file, which glibc reads
  }
  const std::optional<posix_day> start = day_rule(c);
  const std::optional<posix_day> end = start && c.take(',') ? day_rule(c) : std::nullopt;
  if (!end || !c.done()) {
    return std::nullopt;
  }
  tz.start = *start;
  tz.end = *end;
  return tz;
}

// Each change is written in the local time in force just before it, so the start takes off the
// standard offset and the end the summer one. With EST5EDT and both changes at 02:00, they fall at
// 07:00 and 06:00 UTC.
posix_year posix_year_of(const posix_tz& tz, std::int32_t y) noexcept {
  return {sys_days{year{y} / January / 1}.time_since_epoch().count() * day_seconds,
          sys_days{year{y + 1} / January / 1}.time_since_epoch().count() * day_seconds,
          day_of(tz.start, y) * day_seconds + tz.start.time - tz.std_offset,
          day_of(tz.end, y) * day_seconds + tz.end.time - tz.dst_offset};
}

posix_state posix_state_in(const posix_year& y, std::int64_t seconds) noexcept {
  // As glibc: summer time between the two changes of the instant's UTC
  // year, or outside them when the end comes first.
  const bool dst = y.start > y.end ? (seconds < y.end || seconds >= y.start)
                                   : (seconds >= y.start && seconds < y.end);
  posix_state s{y.begin, y.next, dst};
  // Begins with the whole year and moves each bound to the nearest change on its side of the
  // second. A change at the second itself begins the span, and one outside the year moves nothing.
  for (const std::int64_t cut : {y.start, y.end}) {
    if (cut > s.begin && cut <= seconds) {
      s.begin = cut;
    } else if (cut > seconds && cut < s.end) {
      s.end = cut;
    }
  }
  return s;
}

std::int32_t utc_year_of(std::int64_t seconds) noexcept {
  // Division rounds toward zero, so a negative remainder takes one more day off: second -1 belongs
  // to day -1, in 1969.
  const std::int64_t days = seconds / day_seconds - (seconds % day_seconds < 0 ? 1 : 0);
  return static_cast<int>(year_month_day{sys_days{std::chrono::days{days}}}.year());
}

posix_state posix_state_at(const posix_tz& tz, std::int64_t seconds) noexcept {
  // Without summer time, start and end hold only their defaults, so this must return before they
  // are used.
  if (!tz.has_dst()) {
    return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
            false};
  }
  // Beyond the reach, the state of its last second holds for ever.
  if (seconds < -posix_reach || seconds > posix_reach) {
    // The second passed on is within the reach, so the call goes one level deep; only the outer
    // bound of its span is then opened.
    posix_state s = posix_state_at(tz, seconds < 0 ? -posix_reach : posix_reach);
    (seconds < 0 ? s.begin : s.end) = seconds < 0 ? std::numeric_limits<std::int64_t>::min()
                                                  : std::numeric_limits<std::int64_t>::max();
    return s;
  }
  return posix_state_in(posix_year_of(tz, utc_year_of(seconds)), seconds);
}

}  // namespace shamsi
