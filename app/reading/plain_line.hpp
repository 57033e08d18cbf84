// The fast path of the line loop: the common line of standard input, a
// Solar Hijri or Gregorian date in numbers as 1402/09/12 or ۱۴۰۲/۰۹/۱۲,
// read straight from the input block. Any other line goes to read_days.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/blanks.hpp"
#include "text/digits.hpp"

namespace shamsi {

// A date read by read_wide_date: the position after it, nullptr for
// none, and its numbers. In 16 bytes, so that it comes back in two
// registers and the caller's numbers need no place in memory.
struct wide_date {
  const char* end;
  std::uint16_t year;  // [0, 9999]
  std::uint8_t month;  // [0, 99]
  std::uint8_t day;    // [0, 99]
};
static_assert(sizeof(wide_date) <= 16);

// A date as the common line has it, in Persian or Arabic-Indic digits or a
// mix of the three: four digits of year, then as read_plain_line. All of
// one kind, the year's 8 bytes are read at once and the rest by that
// kind; else one digit at a time, stopping at the first byte that does
// not fit.
[[nodiscard]] inline wide_date read_wide_date(const char* p) noexcept {
  unsigned year = 0;
  unsigned month = 0;
  unsigned day = 0;
  const auto read = [&](const char* end) {
    return wide_date{end, static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
                     static_cast<std::uint8_t>(day)};
  };
  if (four_persian_digits(p, year)) [[likely]] {
    // Padded, the date is 18 bytes: each 4-byte part read at once.
    std::uint32_t kind = 0;
    std::memcpy(&kind, p, sizeof kind);
    kind &= 0xF0FF'F0FFU;
    const char padded_separator = p[8];
    if ((padded_separator == '/' || padded_separator == '-') && two_of_kind(p + 9, kind, month) &&
        p[13] == padded_separator && two_of_kind(p + 14, kind, day)) [[likely]] {
      return read(p + 18);
    }
    const unsigned lead = static_cast<unsigned char>(p[0]);
    const unsigned zero = lead == 0xDB ? 0xB0 : 0xA0;
    const char separator = p[8];
    const char* q = p + 9;
    if ((separator == '/' || separator == '-') && one_or_two_of_kind(q, lead, zero, month) &&
        *q == separator) {
      ++q;
      if (one_or_two_of_kind(q, lead, zero, day)) {
        return read(q);
      }
    }
  }
  year = 0;
  for (int i = 0; i < 4; ++i) {
    unsigned digit = 0;
    if (!wide_digit(p, digit)) {
      return {};  // no date
    }
    year = year * 10 + digit;
  }
  const char separator = *p++;
  if ((separator != '/' && separator != '-') || !one_or_two_wide_digits(p, month) ||
      *p++ != separator || !one_or_two_wide_digits(p, day)) {
    return {};  // no date
  }
  return read(p);
}

// The common line: a four-digit year, a month and a day of one or two
// digits, two equal separators, and a line feed after the day, blanks
// (space, tab) before the date and after it, and a carriage return
// before the line feed allowed. The digits are ASCII, read four at a time,
// or Persian or Arabic-Indic. Gives the position after the line feed with
// the numbers read, [date_begin, date_end) the date and ascii true when
// all its digits are ASCII, or nullptr for
// any other line, which the general reader then takes, as it does a line
// that has not all come in yet. Reads the year's digits at once (4 or 8
// bytes), the rest one byte at a time, stopping at the first byte that
// does not fit: past end, the buffer holds a byte that is no digit,
// blank, separator or line end, and at least 12 bytes of room.
[[nodiscard, gnu::always_inline]] inline const char* read_plain_line(const char* p, unsigned& year,
                                                                     unsigned& month, unsigned& day,
                                                                     const char*& date_begin,
                                                                     const char*& date_end,
                                                                     bool& ascii) noexcept {
  // Blanks are below '!', as are the bytes that end a line or the buffer:
  // one comparison passes over a line without blanks in front.
  if (static_cast<unsigned char>(*p) <= ' ') [[unlikely]] {
    while (is_blank(*p)) {
      ++p;
    }
  }
  date_begin = p;
  const char separator = p[4];
  ascii = four_digits(p, year) && (separator == '/' || separator == '-');
  if (ascii) [[likely]] {
    p += 5;
    if (!one_or_two_digits(p, month) || *p++ != separator || !one_or_two_digits(p, day)) {
      return nullptr;
    }
  } else {
    const wide_date wide = read_wide_date(p);
    if (wide.end == nullptr) {
      return nullptr;
    }
    p = wide.end;
    year = wide.year;
    month = wide.month;
    day = wide.day;
  }
  date_end = p;
  if (*p == '\n') [[likely]] {
    return p + 1;
  }
  while (is_blank(*p)) {
    ++p;
  }
  if (*p == '\r') {
    ++p;
  }
  return *p == '\n' ? p + 1 : nullptr;
}

// The common line in words: a day of one or two digits, a space, a word, a
// space and a year of four ASCII digits or of four Persian or
// Arabic-Indic digits of one kind, as "1 Dey 1405" and "۱ دی ۱۴۰۵" are
// written, and the line feed; blanks before and after as read_plain_line
// has them. Gives the position after the line feed with the numbers read
// and the word as [word, word_end), or nullptr for any other line, which
// the general reader then takes. Stops at the first byte that does not
// fit, as read_plain_line does, and needs the same room past the end.
[[nodiscard]] inline const char* read_plain_words_line(const char* p, unsigned& day, unsigned& year,
                                                       const char*& word,
                                                       const char*& word_end) noexcept {
  while (is_blank(*p)) {
    ++p;
  }
  if (!one_or_two_wide_digits(p, day) || *p != ' ') {
    return nullptr;
  }
  word = ++p;
  // A word's bytes are above ' ': a blank, a control or the buffer's end
  // stops it.
  while (static_cast<unsigned char>(*p) > ' ') {
    ++p;
  }
  word_end = p;
  if (*p != ' ' || word_end == word) {
    return nullptr;
  }
  ++p;
  if (four_digits(p, year)) {
    p += 4;
  } else if (four_persian_digits(p, year)) {
    p += 8;
  } else {
    return nullptr;
  }
  while (is_blank(*p)) {
    ++p;
  }
  if (*p == '\r') {
    ++p;
  }
  return *p == '\n' ? p + 1 : nullptr;
}

}  // namespace shamsi
