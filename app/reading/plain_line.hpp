// The fast path of the line loop: the common line of standard input, a
// Solar Hijri or Gregorian date in numbers as 1402/09/12 or ۱۴۰۲/۰۹/۱۲,
// read straight from the input block. Any other line goes to read_days.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace shamsi {

// One or two ASCII digits at p, moving p past them; false for none. The
// byte after them is read too: the buffer ends in a byte that is no digit.
[[nodiscard]] inline bool one_or_two_digits(const char*& p, unsigned& value) noexcept {
  const auto first = static_cast<unsigned>(p[0] - '0');
  if (first >= 10) {
    return false;
  }
  const auto second = static_cast<unsigned>(p[1] - '0');
  if (second >= 10) {
    value = first;
    p += 1;
  } else {
    value = first * 10 + second;
    p += 2;
  }
  return true;
}

// Four ASCII digits at p as a number; false when they are not all digits.
[[nodiscard]] inline bool four_digits(const char* p, unsigned& value) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    // All four at once: the first character is the lowest byte. A byte
    // c - '0' is a digit below 10, and adding 0x76 = 128 - 10 to it sets
    // its top bit exactly when it is not; a byte below '0' wraps to 0xCF
    // or more. The other bytes are meaningless then, and not used.
    std::uint32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    const std::uint32_t digits = word - 0x30303030U;
    if (((digits | (digits + 0x76767676U)) & 0x80808080U) != 0) {
      return false;
    }
    // Bytes 0 and 2 become 10 x d0 + d1 and 10 x d2 + d3, [0, 99] each.
    const std::uint32_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FFU;
    value = (pairs & 0xFFU) * 100 + (pairs >> 16);
    return true;
  } else {
    const auto d0 = static_cast<unsigned>(p[0] - '0');
    const auto d1 = static_cast<unsigned>(p[1] - '0');
    const auto d2 = static_cast<unsigned>(p[2] - '0');
    const auto d3 = static_cast<unsigned>(p[3] - '0');
    value = ((d0 * 10 + d1) * 10 + d2) * 10 + d3;
    return d0 < 10 && d1 < 10 && d2 < 10 && d3 < 10;
  }
}

// A blank of a line: space or tab.
[[nodiscard]] inline bool line_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// One decimal digit at p in ASCII, or in two-byte UTF-8 Persian (DB B0 to
// DB B9) or Arabic-Indic (D9 A0 to D9 A9), moving p past it; false for
// none. Reads the byte after a lead byte only: the buffer ends in a byte
// that is no digit.
[[nodiscard]] inline bool wide_digit(const char*& p, unsigned& value) noexcept {
  const auto lead = static_cast<unsigned char>(p[0]);
  if (lead - unsigned{'0'} < 10) {
    value = lead - unsigned{'0'};
    p += 1;
    return true;
  }
  if (lead != 0xDB && lead != 0xD9) {
    return false;
  }
  const unsigned digit = static_cast<unsigned char>(p[1]) - (lead == 0xDB ? 0xB0U : 0xA0U);
  if (digit >= 10) {
    return false;
  }
  value = digit;
  p += 2;
  return true;
}

// One or two digits of any of the three kinds at p, moving p past them.
[[nodiscard]] inline bool one_or_two_wide_digits(const char*& p, unsigned& value) noexcept {
  if (!wide_digit(p, value)) {
    return false;
  }
  unsigned second = 0;
  if (wide_digit(p, second)) {
    value = value * 10 + second;
  }
  return true;
}

// Four two-byte Persian or four Arabic-Indic digits at p as a number, all
// of one kind; false when they are not. Reads 8 bytes.
[[nodiscard]] inline bool four_persian_digits(const char* p, unsigned& value) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    // Each digit is a lead byte and a byte whose high nibble is B (DB) or
    // A (D9) and whose low nibble is the digit: the first character in
    // the lowest bytes. Adding 6 to a nibble carries into bit 4 exactly
    // when it is above 9.
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t kind = word & 0xF0FF'F0FF'F0FF'F0FFULL;
    if (kind != 0xB0DB'B0DB'B0DB'B0DBULL && kind != 0xA0D9'A0D9'A0D9'A0D9ULL) {
      return false;
    }
    const std::uint64_t digits = (word >> 8U) & 0x000F'000F'000F'000FULL;  // digit i at bit 16 i
    if (((digits + 0x0006'0006'0006'0006ULL) & 0x0010'0010'0010'0010ULL) != 0) {
      return false;
    }
    // Lanes 0 and 2 become 10 x d0 + d1 and 10 x d2 + d3, [0, 99] each.
    const std::uint64_t pairs = (digits * 10 + (digits >> 16U)) & 0x0000'00FF'0000'00FFULL;
    value = static_cast<unsigned>(pairs & 0xFFU) * 100 + static_cast<unsigned>(pairs >> 32U);
    return true;
  } else {
    return false;  // the reader below takes them a digit at a time
  }
}

// Two digits at p of one kind, Persian or Arabic-Indic, as 4 bytes whose
// lead bytes and high nibbles are kind's (DB B0 DB B0 or D9 A0 D9 A0, the
// first character in the lowest bytes); false when they are not.
[[nodiscard]] inline bool two_of_kind(const char* p, std::uint32_t kind, unsigned& value) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if ((word & 0xF0FF'F0FFU) != kind) {
      return false;
    }
    // The digits' low nibbles at bits 8 and 24; adding 6 carries into
    // bit 4 of its lane exactly when one is above 9.
    const std::uint32_t digits = (word >> 8U) & 0x000F'000FU;
    if (((digits + 0x0006'0006U) & 0x0010'0010U) != 0) {
      return false;
    }
    value = (digits & 0xFU) * 10 + (digits >> 16U);
    return true;
  } else {
    return false;  // the reader below takes them a digit at a time
  }
}

// One or two digits at p of the kind whose lead byte is lead (DB or D9)
// and whose zero is zero as the second byte (B0 or A0), moving p past
// them; false for none. Reads 4 bytes at most, stopping at one that does
// not fit.
[[nodiscard]] inline bool one_or_two_of_kind(const char*& p, unsigned lead, unsigned zero,
                                             unsigned& value) noexcept {
  const unsigned first = static_cast<unsigned char>(p[1]) - zero;
  if (static_cast<unsigned char>(p[0]) != lead || first >= 10) {
    return false;
  }
  if (static_cast<unsigned char>(p[2]) == lead) {
    if (const unsigned second = static_cast<unsigned char>(p[3]) - zero; second < 10) {
      value = first * 10 + second;
      p += 4;
      return true;
    }
  }
  value = first;
  p += 2;
  return true;
}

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
    while (line_blank(*p)) {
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
  while (line_blank(*p)) {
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
  while (line_blank(*p)) {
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
  while (line_blank(*p)) {
    ++p;
  }
  if (*p == '\r') {
    ++p;
  }
  return *p == '\n' ? p + 1 : nullptr;
}

}  // namespace shamsi
