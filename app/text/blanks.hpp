// Blanks and the invisible marks around and between the words of a date,
// the one place that tells them: the ASCII blanks a line's ends are
// trimmed of, and the blanks and marks that text copied from Persian pages
// carries. The readers of every form take them from here.
#pragma once

#include <cstddef>
#include <string_view>

namespace shamsi {

// Space or tab: the blanks of a line of standard input, and of an
// operand's ends before its time of day.
[[nodiscard]] constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// The invisible marks read as nothing anywhere in a date or a word for a
// day: U+200E LEFT-TO-RIGHT MARK (E2 80 8E), U+200F RIGHT-TO-LEFT MARK
// (E2 80 8F) and U+061C ARABIC LETTER MARK (D8 9C), which Persian text
// carries around its digits. Gives the length of the mark at text[at], 0
// for none; at <= text.size(). Asked before every character, so most bytes
// are told apart by their first byte alone.
[[nodiscard]] constexpr std::size_t mark_at(std::string_view text, std::size_t at) noexcept {
  const std::size_t left = text.size() - at;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (left >= 3 && byte(0) == 0xE2) {
    return byte(1) == 0x80 && (byte(2) == 0x8E || byte(2) == 0x8F) ? 3 : 0;
  }
  return left >= 2 && byte(0) == 0xD8 && byte(1) == 0x9C ? 2 : 0;
}
static_assert(mark_at("\u200e", 0) == 3 && mark_at("a\u200f", 1) == 3 && mark_at("\u061c", 0) == 2);
static_assert(mark_at("\u200d", 0) == 0 && mark_at("\xE2\x80", 0) == 0 && mark_at("\xD8", 0) == 0 &&
              mark_at("1", 1) == 0);

// The length of the blank or mark at text[at], 0 for none. Blanks are
// space, tab, U+00A0 (C2 A0) and U+202F (E2 80 AF); the marks count as
// blanks. ASCII is told from the first byte.
[[nodiscard]] constexpr std::size_t blank_at(std::string_view text, std::size_t at) noexcept {
  if (at >= text.size()) {
    return 0;
  }
  const auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) {
    return is_blank(static_cast<char>(c)) ? 1 : 0;
  }
  if (c == 0xC2) {
    return at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0 ? 2 : 0;
  }
  if (c == 0xE2 && text.size() - at >= 3 && static_cast<unsigned char>(text[at + 1]) == 0x80 &&
      static_cast<unsigned char>(text[at + 2]) == 0xAF) {
    return 3;
  }
  return mark_at(text, at);
}
static_assert(blank_at("\u00a0", 0) == 2 && blank_at("\u202f", 0) == 3 && blank_at("\t", 0) == 1);
static_assert(blank_at("\u200f", 0) == 3 && blank_at("\u061c", 0) == 2 && blank_at("a", 0) == 0);
static_assert(blank_at("\u200c", 0) == 0 && blank_at("\xC2", 0) == 0 && blank_at(" ", 1) == 0);

// The length of the blank or mark that ends at text[end), 0 for none, and
// of the one that ends text.
[[nodiscard]] constexpr std::size_t blank_ending_at(std::string_view text,
                                                    std::size_t end) noexcept {
  for (const std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    if (end >= n && blank_at(text, end - n) == n) {
      return n;
    }
  }
  return 0;
}
[[nodiscard]] constexpr std::size_t blank_before_end(std::string_view text) noexcept {
  return blank_ending_at(text, text.size());
}
static_assert(blank_ending_at("a b", 2) == 1 && blank_ending_at("a\u00a0b", 3) == 2 &&
              blank_ending_at("\u06af", 2) == 0);
static_assert(blank_before_end("1\u202f") == 3 && blank_before_end("1\u061c") == 2);
static_assert(blank_before_end("1 ") == 1 && blank_before_end("\u06f1") == 0);

// The text without a byte-order mark (U+FEFF) at its start, and without the
// blanks and marks around it.
[[nodiscard]] constexpr std::string_view trimmed(std::string_view text) noexcept {
  // Each blank and mark, and the byte-order mark, begins with a byte below
  // '!' or at least 0xC2, and ends with one below '!' or at least 0x80: a
  // text that does neither, as most do, has none around it.
  if (text.empty() || (static_cast<unsigned char>(text.front()) - 0x21U < 0xC2U - 0x21U &&
                       static_cast<unsigned char>(text.back()) - 0x21U < 0x80U - 0x21U)) {
    return text;
  }
  if (text.starts_with("\ufeff")) {
    text.remove_prefix(3);
  }
  for (std::size_t n = 0; (n = blank_at(text, 0)) != 0;) {
    text.remove_prefix(n);
  }
  for (std::size_t n = 0; (n = blank_before_end(text)) != 0;) {
    text.remove_suffix(n);
  }
  return text;
}
static_assert(trimmed("\ufeff \u200f1405/10/01\u00a0\t") == "1405/10/01");
static_assert(trimmed("\u202f").empty() && trimmed("1 2") == "1 2");

// Whether a trimmed text holds a blank, as a date in words does between
// its parts; the marks alone are not blanks here.
[[nodiscard]] constexpr bool has_inner_blank(std::string_view text) noexcept {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t n = blank_at(text, at);
    if (n != 0 && mark_at(text, at) == 0) {
      return true;
    }
  }
  return false;
}
static_assert(has_inner_blank("1 Dey") && has_inner_blank("1\u00a0Dey"));
static_assert(!has_inner_blank("\u200f1405") && !has_inner_blank("Dey"));

}  // namespace shamsi
