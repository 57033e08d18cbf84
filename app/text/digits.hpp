// Digits, the one place that writes and reads them: ASCII, Persian
// (U+06F0 to U+06F9, UTF-8 DB B0 to DB B9) and Arabic-Indic (U+0660 to
// U+0669, D9 A0 to D9 A9). Writers take a table of the numbers 00 to 99 in
// each script; readers take read_digit, so that what is written reads back.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace shamsi {

enum class digit_script : std::uint8_t { ascii, persian, arabic_indic };

// The UTF-8 bytes of a script's digit zero, the others following it in
// their last byte: 30, DB B0, D9 A0.
struct digit_zero {
  std::array<char, 2> bytes;
  std::uint8_t size;  // [1, 2]: the bytes of each digit
};
[[nodiscard]] constexpr digit_zero zero_of(digit_script script) noexcept {
  switch (script) {
    case digit_script::persian:
      return {{'\xDB', '\xB0'}, 2};
    case digit_script::arabic_indic:
      return {{'\xD9', '\xA0'}, 2};
    default:
      return {{'0', 0}, 1};
  }
}

// Bytes of one digit: 1 in ASCII, 2 in the others.
[[nodiscard]] constexpr std::size_t digit_size(digit_script script) noexcept {
  return zero_of(script).size;
}

// One digit, [0, 9], at out. Gives the end of what was written.
constexpr char* put_digit(char* out, unsigned digit, digit_script script) noexcept {
  const digit_zero zero = zero_of(script);
  if (zero.size == 1) {
    *out++ = static_cast<char>(zero.bytes[0] + static_cast<char>(digit));
    return out;
  }
  *out++ = zero.bytes[0];
  *out++ = static_cast<char>(static_cast<unsigned char>(zero.bytes[1]) + digit);
  return out;
}

// "00" to "99" in a script's digits, number v at 2 x digit_size x v, and 4
// bytes of slack after the last, so that a fixed copy of 4 bytes from any
// digit of any entry stays inside the table.
struct digit_pair_table {
  std::array<char, 4 * 100 + 4> bytes;
  std::uint8_t digit_size;  // [1, 2]
  std::uint8_t pair_size;   // 2 x digit_size

  // The two digits of v, [0, 99]; the second of them alone is the text of
  // v below 10 without padding.
  [[nodiscard]] constexpr const char* pair(unsigned v) const noexcept {
    return bytes.data() + std::size_t{pair_size} * v;
  }
};
[[nodiscard]] constexpr digit_pair_table pair_table(digit_script script) noexcept {
  digit_pair_table table{};
  table.digit_size = static_cast<std::uint8_t>(digit_size(script));
  table.pair_size = static_cast<std::uint8_t>(2 * table.digit_size);
  char* out = table.bytes.data();
  for (unsigned v = 0; v < 100; ++v) {
    out = put_digit(put_digit(out, v / 10, script), v % 10, script);
  }
  return table;
}

// The tables, indexed by digit_script.
inline constexpr std::array<digit_pair_table, 3> digit_pair_tables{
    pair_table(digit_script::ascii), pair_table(digit_script::persian),
    pair_table(digit_script::arabic_indic)};
static_assert(digit_pair_tables[0].pair(7)[0] == '0' && digit_pair_tables[0].pair(42)[1] == '2');
// 42 in Persian digits: ۴۲, DB B4 DB B2; 7 in Arabic-Indic: ٠٧, D9 A0 D9 A7.
static_assert(std::string_view{digit_pair_tables[1].pair(42), 4} == "\u06f4\u06f2");
static_assert(std::string_view{digit_pair_tables[2].pair(7), 4} == "\u0660\u0667");

[[nodiscard]] constexpr const digit_pair_table& pairs_of(digit_script script) noexcept {
  return digit_pair_tables[static_cast<std::size_t>(script)];
}

// Two ASCII digits, zero-padded: [0, 99]. Gives the end of what was written.
inline char* put2(char* out, unsigned v) noexcept {
  std::memcpy(out, digit_pair_tables[0].pair(v), 2);
  return out + 2;
}

// Four ASCII digits, zero-padded: [0, 9999].
inline char* put4(char* out, unsigned v) noexcept { return put2(put2(out, v / 100), v % 100); }

// A date in ASCII digits as the answer line, the fast line loop and the
// messages write it: YYYY/MM/DD or YYYY-MM-DD, 10 bytes, each number
// zero-padded (every served year of either calendar has at most four
// digits), separator between them; put_month_day writes the "MM/DD" after
// the year's separator. Each gives the end of what was written.
inline char* put_month_day(char* out, unsigned month, unsigned day, char separator) noexcept {
  char* p = put2(out, month);
  *p++ = separator;
  return put2(p, day);
}
inline char* put_date(char* out, unsigned year, unsigned month, unsigned day,
                      char separator) noexcept {
  char* p = put4(out, year);
  *p++ = separator;
  return put_month_day(p, month, day, separator);
}

// The most digits put_decimal writes: 4294967295 has 10.
inline constexpr std::size_t max_decimal_digits = 10;

// A number in as many digits as it has, without padding: 0, 7, 1405.
// Always inline: a message's numbers cost a call each otherwise, once the
// program is large enough for the optimiser to stop inlining it.
[[gnu::always_inline]] inline char* put_decimal(char* out, unsigned long v) noexcept {
  // The digits from the bits: a number of b bits has about b x log10(2)
  // digits, 1233 / 4096 being log10(2) to four places, and one more when
  // it reaches the next power of ten.
  static constexpr auto powers = [] {
    std::array<unsigned long, 20> p{};  // 10^0 to 10^19
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) {
      p[i] = p[i - 1] * 10;
    }
    return p;
  }();
  // libstdc++'s bit_width gives the type of its argument.
  const std::size_t bits = std::bit_width(v | 1U);                              // [1, 64]
  const std::size_t estimate = (bits * 1233) >> 12U;                            // [0, 19]
  const std::size_t count = estimate + ((v | 1U) >= powers[estimate] ? 1 : 0);  // [1, 20]
  static_assert(std::numeric_limits<unsigned long>::digits == 64);
  // From the last digit back, two at a time from the table of 00 to 99.
  char* at = out + count;
  for (; v >= 100; v /= 100) {
    at -= 2;
    put2(at, static_cast<unsigned>(v % 100));
  }
  if (v >= 10) {
    put2(at - 2, static_cast<unsigned>(v));
  } else {
    at[-1] = static_cast<char>('0' + v);
  }
  return out + count;
}

// The same in a script's digits: ۱۴۰۵ in Persian.
constexpr char* put_decimal(char* out, unsigned long v, digit_script script) noexcept {
  if (script == digit_script::ascii) {
    return put_decimal(out, v);
  }
  std::array<unsigned char, 20> digits{};  // lowest first
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<unsigned char>(v % 10);
    v /= 10;
  } while (v != 0);
  while (count > 0) {
    out = put_digit(out, digits[--count], script);
  }
  return out;
}

// A digit as read: its value, [0, 9], and its bytes, 0 when none is there.
struct digit_read {
  unsigned value;
  std::size_t size;  // 0, 1 or 2
};

// A number of more than number_digits digits, leading zeros aside, is read
// as number_too_long: too long for a reason to show, and beyond every limit.
// Nine digits are enough for any number a date may hold, and for a reason
// to quote what was typed, as "year 1234567".
inline constexpr unsigned number_digits = 9;
inline constexpr unsigned number_too_long = 4'294'967'295U;
static_assert(number_too_long > 999'999'999U);

// A number read so far, v, with one more digit after it: exact up to
// number_digits digits, then number_too_long, which stays once reached
// since it is above every number of number_digits digits.
[[nodiscard]] constexpr unsigned with_digit(unsigned v, unsigned digit) noexcept {
  constexpr unsigned largest = 999'999'999;  // number_digits nines
  static_assert(largest / 100'000'000 == 9 && number_digits == 9);
  return v > (largest - digit) / 10 ? number_too_long : v * 10 + digit;
}
static_assert(with_digit(99'999'999, 9) == 999'999'999 &&
              with_digit(999'999'999, 0) == number_too_long &&
              with_digit(number_too_long, 0) == number_too_long);

// The digit at p, of which left bytes may be read (at least 1): the core
// of read_digit and of the fast paths below.
[[nodiscard]] constexpr digit_read digit_at(const char* p, std::size_t left) noexcept {
  const auto c = static_cast<unsigned char>(p[0]);
  if (c - unsigned{'0'} < 10) {
    return {c - unsigned{'0'}, 1};
  }
  if ((c != 0xDB && c != 0xD9) || left < 2) {
    return {0, 0};
  }
  const unsigned value = static_cast<unsigned char>(p[1]) - (c == 0xDB ? 0xB0U : 0xA0U);
  return value < 10 ? digit_read{value, 2} : digit_read{0, 0};
}

// The digit at text[at], of any of the three scripts.
[[nodiscard]] constexpr digit_read read_digit(std::string_view text, std::size_t at) noexcept {
  return at < text.size() ? digit_at(text.data() + at, text.size() - at) : digit_read{0, 0};
}
static_assert(read_digit("7", 0).value == 7 && read_digit("\u06f4", 0).value == 4 &&
              read_digit("\u0669", 0).value == 9 && read_digit("\u06fa", 0).size == 0 &&
              read_digit("\xdb", 0).size == 0 && read_digit("/", 0).size == 0);

// What is written reads back, in every script.
[[nodiscard]] constexpr bool pairs_read_back() noexcept {
  for (const digit_pair_table& table : digit_pair_tables) {
    for (unsigned v = 0; v < 100; ++v) {
      const std::string_view text{table.pair(v), table.pair_size};
      const digit_read high = read_digit(text, 0);
      const digit_read low = read_digit(text, high.size);
      if (high.size != table.digit_size || 10 * high.value + low.value != v) {
        return false;
      }
    }
  }
  return true;
}
static_assert(pairs_read_back());

// The readers' fast paths, over a buffer that ends in a byte that is no
// digit, so that a byte past the last may be read: digits of one kind
// read a digit or four at a time, and ASCII digits checked and paired
// eight bytes at a time. Each agrees with read_digit on what a digit is.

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

// One decimal digit at p in ASCII, or in two-byte UTF-8 Persian (DB B0 to
// DB B9) or Arabic-Indic (D9 A0 to D9 A9), moving p past it; false for
// none. Reads the byte after a lead byte only: the buffer ends in a byte
// that is no digit.
[[nodiscard]] inline bool wide_digit(const char*& p, unsigned& value) noexcept {
  // A lead byte is never the buffer's last: its next byte may be read.
  const digit_read d = digit_at(p, 2);
  value = d.value;
  p += d.size;
  return d.size != 0;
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

// Words of eight bytes, for the checks of timestamps' digits.

// Two ASCII digits at text[at] and text[at + 1], [0, 99], or -1.
[[nodiscard]] constexpr int two_digits(std::string_view text, std::size_t at) noexcept {
  const unsigned tens = static_cast<unsigned char>(text[at]) - unsigned{'0'};
  const unsigned ones = static_cast<unsigned char>(text[at + 1]) - unsigned{'0'};
  return tens <= 9 && ones <= 9 ? static_cast<int>(tens * 10 + ones) : -1;
}
static_assert(two_digits("09", 0) == 9 && two_digits("1/", 0) == -1 && two_digits(":0", 0) == -1);

// Eight bytes of text, the first in the lowest byte.
[[nodiscard]] inline std::uint64_t load_eight(const char* bytes) noexcept {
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

// Whether every byte of word that mask names lies in [lo, hi], hi below
// 0x80: taking lo sets no top bit, and neither does adding 0x7F - hi. A
// borrow may spoil the byte above a faulty one, but the faulty one is
// caught itself.
[[nodiscard]] constexpr bool all_within(std::uint64_t word, std::uint64_t mask, unsigned char lo,
                                        unsigned char hi) noexcept {
  const std::uint64_t bytes = word & mask;
  const std::uint64_t below = bytes - (bytes_of(lo) & mask);
  const std::uint64_t above = bytes + (bytes_of(static_cast<unsigned char>(0x7F - hi)) & mask);
  return ((bytes | below | above) & bytes_of(0x80) & mask) == 0;
}

// Whether every byte of word that mask names is an ASCII digit.
[[nodiscard]] constexpr bool all_digits(std::uint64_t word, std::uint64_t mask) noexcept {
  return all_within(word, mask, '0', '9');
}
static_assert(all_within(0x392D, 0xFFFF, '-', '9') && !all_within(0x392C, 0xFFFF, '-', '9') &&
              !all_within(0x3A2D, 0xFFFF, '-', '9') && !all_within(0x2DB9, 0xFFFF, '-', '9'));
static_assert(all_digits(0x3039, 0xFFFF) && !all_digits(0x302F, 0xFFFF) &&
              !all_digits(0x3A30, 0xFFFF) && !all_digits(0xB030, 0xFFFF));

// The digits mask names, in pairs of neighbours, as numbers: the byte of a
// pair's first digit holds 10 times it plus the next, [0, 99]. No product
// or sum leaves its byte: 10 x 9 + 9 = 99.
[[nodiscard]] constexpr std::uint64_t digit_pairs(std::uint64_t word, std::uint64_t mask) noexcept {
  const std::uint64_t values = (word & mask) - (bytes_of('0') & mask);
  return values * 10 + (values >> 8);
}

[[nodiscard]] constexpr int byte_of_word(std::uint64_t word, unsigned byte) noexcept {
  return static_cast<int>((word >> (8 * byte)) & 0xFF);
}
// "0217", its first byte lowest.
static_assert(byte_of_word(digit_pairs(0x3731'3230, byte_mask({0, 1, 2, 3})), 0) == 2 &&
              byte_of_word(digit_pairs(0x3731'3230, byte_mask({0, 1, 2, 3})), 2) == 17);

}  // namespace shamsi
