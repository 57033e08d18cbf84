/*
 * Counts the difference between two days as years, months and days on one calendar, and writes it
 * through a compiled FORMAT. span_between splits both days into fields, steps whole years and then
 * whole months from the first day without passing the second, and takes the remaining days by
 * subtracting real days. Separately, compile turns a FORMAT into a list of text and number steps,
 * and write walks that list for a span, building one line before it reaches the output.
 */
#include "writing/span.hpp"

#include <algorithm>
#include <cstddef>

#include <shamsi/calendar.hpp>

#include "output/quote.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// A date's fields on the calendar of a kind.
struct fields {
  std::int64_t year = 0;
  std::int64_t month = 0;  // [1, 12]
  unsigned day = 0;        // [1, 31]
};

[[nodiscard]] fields fields_of(chrono::sys_days day, date_kind kind) noexcept {
  if (kind == date_kind::solar_hijri) {
    const year_month_day s{day};
    return {s.year(), s.month(), s.day()};
  }
  const chrono::year_month_day g{day};
  return {static_cast<int>(g.year()), static_cast<unsigned>(g.month()),
          static_cast<unsigned>(g.day())};
}

// The day of a Solar Hijri date, out of line: written once a run.
[[gnu::noinline]] chrono::sys_days solar_day(const year_month_day& date) noexcept { return date; }

// The day of a year, a month and a day of the month clamped to the
// month's end; the year is within the served ones.
[[nodiscard]] chrono::sys_days clamped_day(std::int64_t year, std::int64_t month, unsigned day,
                                           date_kind kind) noexcept {
  const auto m = static_cast<unsigned>(month);
  if (kind == date_kind::solar_hijri) {
    const int y = static_cast<int>(year);
    // The smaller of the two days is kept, so day 31 in a month of 30 days becomes 30.
    return solar_day({y, m, std::min(day, month_length(y, m))});
  }
  const chrono::year_month_day_last last{chrono::year{static_cast<int>(year)} / chrono::month{m} /
                                         chrono::last};
  return chrono::year_month_day{last.year(), last.month(), std::min(chrono::day{day}, last.day())};
}

// The year and month months after month 1 to 12 of year.
[[nodiscard]] constexpr fields balanced(std::int64_t year, std::int64_t month0) noexcept {
  // Division in C++ rounds toward zero, so a negative count is rounded down by hand: -1 gives (1 +
  // 11) / 12 = 1 year back and -13 gives 2, which keeps the month in 1 to 12.
  const std::int64_t years = month0 >= 0 ? month0 / 12 : -((-month0 + 11) / 12);
  return {year + years, month0 - years * 12 + 1, 0};
}
static_assert(balanced(1405, 12).year == 1406 && balanced(1405, 12).month == 1);
static_assert(balanced(1405, -1).year == 1404 && balanced(1405, -1).month == 12);

}  // namespace

[[gnu::cold]] calendar_span span_between(chrono::sys_days from, chrono::sys_days to,
                                         date_kind kind) noexcept {
  calendar_span span;
  if (from == to) {
    return span;
  }
  const int sign = to > from ? 1 : -1;
  const fields one = fields_of(from, kind);
  const fields two = fields_of(to, kind);
  // Whether a year, a month and one's day, as they are and not clamped,
  // lie past two in the way of the sign.
  const auto surpasses = [&](std::int64_t year, std::int64_t month) {
    // The first field that differs decides; multiplying by sign makes the same test serve a span
    // that runs backwards.
    const std::int64_t by = year != two.year     ? year - two.year
                            : month != two.month ? month - two.month
                                                 : std::int64_t{one.day} - two.day;
    return sign * by > 0;
  };
  // Each pass tests the next year before taking it. From 1405/10/01 back to 1369/06/31 it stops at
  // -36, as 1368 would lie past the end; the months then stop at -3, in 1369/07, as 06/01 lies
  // before 06/31.
  while (!surpasses(one.year + span.years + sign, one.month)) {
    span.years += sign;
  }
  for (;;) {
    const fields next = balanced(one.year + span.years, one.month - 1 + span.months + sign);
    if (surpasses(next.year, next.month)) {
      break;
    }
    span.months += sign;
  }
  const fields reached = balanced(one.year + span.years, one.month - 1 + span.months);
  // Only here is the day clamped: from 1405/06/31 to 1405/08/05 one month reaches 07/31, which
  // becomes 07/30 and leaves 5 days.
  span.days = (to - clamped_day(reached.year, reached.month, one.day, kind)).count();
  return span;
}

[[gnu::cold]] std::optional<span_format> span_format::compile(std::string_view text,
                                                              std::string& error) {
  span_format f;
  std::string literal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      literal += text[i];
      continue;
    }
    const std::size_t start = i++;
    step s;
    bool flagged = false;
    for (; i < text.size() && std::string_view{"-_0^"}.find(text[i]) != std::string_view::npos;
         ++i) {
      flagged = true;
      // The last padding flag wins, and '^' leaves the one before it in force.
      s.pad = text[i] == '-' ? '\0' : text[i] == '_' ? ' ' : text[i] == '0' ? '0' : s.pad;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      flagged = true;
      // The cap keeps a long run of digits from overflowing int, and 1000 is still refused below.
      s.width = std::min(s.width * 10 + (text[i] - '0'), 1000);
    }
    for (; i < text.size() && (text[i] == 'O' || text[i] == 'E'); ++i) {
      s.persian = s.persian || text[i] == 'O';
      s.field = text[i] == 'E' ? 'E' : s.field;  // E is refused below
    }
    const char letter = i < text.size() ? text[i] : '\0';
    // When the text ends inside a conversion, substr stops at its end, so the message quotes what
    // is there.
    const std::string_view written = text.substr(start, i + 1 - start);
    // Only a bare %n, %t or %% counts as text; with a flag or width it falls through to the error.
    const bool plain = written.size() == 2;
    const bool number = letter == 'Y' || letter == 'm' || letter == 'd';
    if (plain && (letter == 'n' || letter == 't' || letter == '%')) {
      literal += letter == 'n' ? '\n' : letter == 't' ? '\t' : '%';
      continue;
    }
    if (!number || s.field == 'E' || (flagged && s.width > 99)) {
      error = "invalid conversion " + quoted(written) +
              " in the FORMAT of --between: a span has %Y, %m and %d";
      return std::nullopt;
    }
    f.steps_.push_back({0, 0, 0, false, std::move(literal)});
    // A moved-from string has no specified value, so it is cleared before more text is gathered.
    literal.clear();
    s.field = letter;
    // With '-' and no width given, the width stays 0.
    if (s.width == 0 && s.pad != '\0') {
      s.width = letter == 'Y' ? 4 : 2;
    }
    f.steps_.push_back(s);
  }
  f.steps_.push_back({0, 0, 0, false, std::move(literal) + "\n"});
  return f;
}

[[gnu::cold]] void span_format::write(const calendar_span& span, output_buffer& out) const {
  std::string line;
  for (const step& s : steps_) {
    if (s.field == 0) {
      line += s.text;
      continue;
    }
    const std::int64_t value = s.field == 'Y'   ? span.years
                               : s.field == 'm' ? span.months
                                                : span.days;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    // Digits are counted before they are turned into Persian ones, so each counts as one column
    // though it takes two bytes.
    const std::size_t size = digits.size() + (value < 0 ? 1 : 0);
    const auto width = static_cast<std::size_t>(s.width);
    const std::size_t fill = width > size ? width - size : 0;
    // Blanks go before the sign and zeros after it: -1 is "  -1" in %_4d and "-001" in %4d.
    if (s.pad == ' ') {
      line.append(fill, ' ');
    }
    if (value < 0) {
      line += '-';
    }
    for (std::size_t i = 0; i < fill && s.pad == '0'; ++i) {
      line += s.persian ? "\u06f0" : "0";
    }
    for (const char d : digits) {
      if (s.persian) {
        line += "\xdb";
        line += static_cast<char>('\xb0' + (d - '0'));  // U+06F0 is DB B0
      } else {
        line += d;
      }
    }
  }
  out.append(line);
}

}  // namespace shamsi
