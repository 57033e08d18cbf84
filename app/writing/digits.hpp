// Numbers in ASCII digits, as the answer line and messages write them.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>

namespace shamsi {

// "00" to "99", two characters a number, indexed by 2 x number.
inline constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();
static_assert(digit_pairs[14] == '0' && digit_pairs[85] == '2');  // 07 and 42

// Two digits, zero-padded: [0, 99]. Gives the end of what was written.
inline char* put2(char* out, unsigned v) noexcept {
  std::memcpy(out, &digit_pairs[2 * std::size_t{v}], 2);
  return out + 2;
}

// Four digits, zero-padded: [0, 9999].
inline char* put4(char* out, unsigned v) noexcept { return put2(put2(out, v / 100), v % 100); }

// The most digits put_decimal writes: 4294967295 has 10.
inline constexpr std::size_t max_decimal_digits = 10;

// A number in as many digits as it has, without padding: 0, 7, 1405.
// Always inline: a message's numbers cost a call each otherwise, once the
// program is large enough for the optimiser to stop inlining it.
[[gnu::always_inline]] inline char* put_decimal(char* out, unsigned long v) noexcept {
  std::array<char, 20> digits{};  // lowest first; an unsigned long has at most 20
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (count > 0) {
    *out++ = digits[--count];
  }
  return out;
}

}  // namespace shamsi
