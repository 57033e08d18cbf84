// Digits, the one place that writes and reads them: ASCII, Persian
// (U+06F0 to U+06F9, UTF-8 DB B0 to DB B9) and Arabic-Indic (U+0660 to
// U+0669, D9 A0 to D9 A9). Writers take a table of the numbers 00 to 99 in
// each script; readers take read_digit, so that what is written reads back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The most digits put_decimal writes: 4294967295 has 10.
inline constexpr std::size_t max_decimal_digits = 10;

// A number in as many digits as it has, without padding: 0, 7, 1405.
// Always inline: a message's numbers cost a call each otherwise, once the
// program is large enough for the optimiser to stop inlining it.
[[gnu::always_inline]] inline char* put_decimal(char* out, unsigned long v) noexcept {
  std::size_t count = 1;  // [1, 20]: an unsigned long has at most 20 digits
  for (unsigned long bound = 10; count < 20 && v >= bound; bound *= 10) {
    ++count;
  }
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

// The digit at text[at], of any of the three scripts.
[[nodiscard]] constexpr digit_read read_digit(std::string_view text, std::size_t at) noexcept {
  if (at >= text.size()) {
    return {0, 0};
  }
  const auto c = static_cast<unsigned char>(text[at]);
  if (c - unsigned{'0'} < 10) {
    return {c - unsigned{'0'}, 1};
  }
  if ((c != 0xDB && c != 0xD9) || at + 1 >= text.size()) {
    return {0, 0};
  }
  const unsigned value = static_cast<unsigned char>(text[at + 1]) - (c == 0xDB ? 0xB0U : 0xA0U);
  return value < 10 ? digit_read{value, 2} : digit_read{0, 0};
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

}  // namespace shamsi
