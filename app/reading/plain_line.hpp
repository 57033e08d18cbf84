// The fast path of the line loop: the common line of standard input, a
// Solar Hijri or Gregorian date in ASCII digits as 1402/09/12, read
// straight from the input block. Any other line goes to read_days.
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

// The common line: a four-digit ASCII year, a month and a day of one or
// two digits, two equal separators, and a line feed right after the day,
// or a carriage return and a line feed. Gives the position after the line
// feed with the numbers read and date_end after the day, or nullptr for
// any other line, which the general reader then takes, as it does a line
// that has not all come in yet. Reads at most 12 bytes from p; past end,
// the buffer holds a byte that is no digit, separator or line end, and at
// least 12 bytes of room.
[[nodiscard]] inline const char* read_plain_line(const char* p, unsigned& year, unsigned& month,
                                                 unsigned& day, const char*& date_end) noexcept {
  const char separator = p[4];
  if (!four_digits(p, year) || (separator != '/' && separator != '-')) {
    return nullptr;
  }
  p += 5;
  if (!one_or_two_digits(p, month) || *p++ != separator || !one_or_two_digits(p, day)) {
    return nullptr;
  }
  date_end = p;
  if (*p == '\r') {
    ++p;
  }
  return *p == '\n' ? p + 1 : nullptr;
}

}  // namespace shamsi
