// UTF-8 text as characters, and the screen columns a terminal gives them:
// the one place that splits text into characters, for quoting, and counts
// its columns, for the widths of formats and the layout of views.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace shamsi {

// The length of the UTF-8 character at text[at], [1, 4], or 0 when no
// valid one starts there. Second bytes are checked against the ranges of
// RFC 3629's table, which leave out overlong forms (C0, C1, E0 80-9F,
// F0 80-8F), surrogates (ED A0-BF) and code points past U+10FFFF (F4 90
// and on, F5-FF).
[[nodiscard]] constexpr std::size_t utf8_length(std::string_view text, std::size_t at) noexcept {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, [low, high]
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() - at < length) {
    return 0;
  }
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
      return 0;
    }
  }
  return length;
}
static_assert(utf8_length("\xdb\xb1", 0) == 2);          // U+06F1, Persian one
static_assert(utf8_length("\xe2\x80\x8f", 0) == 3);      // U+200F, right-to-left mark
static_assert(utf8_length("\xf0\x9f\x98\x80", 0) == 4);  // U+1F600
static_assert(utf8_length("\xc0\xaf", 0) == 0);          // '/' written overlong
static_assert(utf8_length("\xed\xa0\x80", 0) == 0);      // U+D800, a surrogate
static_assert(utf8_length("\xf4\x90\x80\x80", 0) == 0);  // U+110000
static_assert(utf8_length("\xdb", 0) == 0);              // cut short

// The code point of the valid character of length bytes ([1, 4], as
// utf8_length gives it) at text[at]: the lead byte's low 7, 5, 4 or 3
// bits, then 6 from each byte after it.
[[nodiscard]] constexpr char32_t code_point_at(std::string_view text, std::size_t at,
                                               std::size_t length) noexcept {
  constexpr std::array<unsigned, 5> lead_bits{0, 0x7F, 0x1F, 0x0F, 0x07};  // index length
  char32_t c = static_cast<unsigned char>(text[at]) & lead_bits[length];
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6U) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
  }
  return c;
}
static_assert(code_point_at("\xdb\xb1", 0, 2) == U'\u06f1');
static_assert(code_point_at("\xe2\x80\x8c", 0, 3) == U'\u200c');
static_assert(code_point_at("\xf0\x9f\x98\x80", 0, 4) == U'\U0001f600');

// Code points first to last, both in.
struct code_point_range {
  char32_t first;
  char32_t last;
};

// The characters that take no column, in order of code point: every format character
// (Unicode's category Cf: U+200C, the direction marks and embeddings, the
// BOM, the Arabic number signs), and the combining marks (Mn, Me) of the
// blocks the program's names and readers meet: the combining diacritics
// U+0300 to U+036F, Arabic's (its harakat U+064B to U+065F, the hamza
// above U+0654 among them, and those of Arabic Extended-A and -B), those
// for symbols, the variation selectors and the half marks. Wide characters
// are taken as one column: no name is written in one. Combining marks
// of other scripts are taken as a column each.
inline constexpr std::array<code_point_range, 33> zero_width_ranges{{
    {0x00AD, 0x00AD},   {0x0300, 0x036F},   {0x0600, 0x0605},   {0x0610, 0x061A},
    {0x061C, 0x061C},   {0x064B, 0x065F},   {0x0670, 0x0670},   {0x06D6, 0x06DD},
    {0x06DF, 0x06E4},   {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x0898, 0x089F},   {0x08CA, 0x08FF},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0x20D0, 0x20F0},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    {0xE0100, 0xE01EF},
}};
static_assert(std::ranges::is_sorted(zero_width_ranges, {}, &code_point_range::first));

[[nodiscard]] constexpr bool in_zero_width_ranges(char32_t c) noexcept {
  return std::ranges::any_of(
      zero_width_ranges, [c](const code_point_range& r) { return c >= r.first && c <= r.last; });
}

// The Arabic block, U+0600 to U+06FF, where Persian text is, as 256 bits,
// bit c % 64 of word (c - U+0600) / 64 for a character that takes none.
inline constexpr std::array<std::uint64_t, 4> arabic_zero_width = [] {
  std::array<std::uint64_t, 4> bits{};
  for (char32_t c = 0x600; c < 0x700; ++c) {
    if (in_zero_width_ranges(c)) {
      bits[(c - 0x600) / 64] |= std::uint64_t{1} << ((c - 0x600) % 64);
    }
  }
  return bits;
}();

[[nodiscard]] constexpr bool takes_no_column(char32_t c) noexcept {
  if (c < 0x00AD) {
    return false;  // ASCII and Latin-1 but the soft hyphen: the common case
  }
  if (c - 0x600 < 0x100) {
    return ((arabic_zero_width[(c - 0x600) / 64] >> ((c - 0x600) % 64)) & 1U) != 0;
  }
  return in_zero_width_ranges(c);
}
static_assert(takes_no_column(U'\u200c') && takes_no_column(U'\u0654') &&
              takes_no_column(U'\ufeff') && !takes_no_column(U'\u06cc') && !takes_no_column(U'a'));

// The screen columns of UTF-8 text: one for each character but those that
// take none, and one for each byte that starts no valid character, as a
// terminal shows one replacement character for it.
[[nodiscard]] constexpr int screen_columns(std::string_view text) noexcept {
  int columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_length(text, at);
    if (length == 0) {
      ++columns;
      ++at;
      continue;
    }
    columns += takes_no_column(code_point_at(text, at, length)) ? 0 : 1;
    at += length;
  }
  return columns;
}
static_assert(screen_columns("Dey") == 3 &&
              screen_columns("\u0627\u0633\u0641\u0646\u062f") == 5);  // اسفند
// سه‌شنبه: six letters and a zero-width non-joiner; سنبلهٔ: five letters
// and the hamza above.
static_assert(screen_columns("\u0633\u0647\u200c\u0634\u0646\u0628\u0647") == 6);
static_assert(screen_columns("\u0633\u0646\u0628\u0644\u0647\u0654") == 5);
static_assert(screen_columns("\u200f \u06f1\u200f") == 2 && screen_columns("\xff\xfe") == 2);

}  // namespace shamsi
