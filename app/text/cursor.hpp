// A text read from its start, a character, a word or a number at a time:
// the one cursor of the readers of dates and of times.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "text/blanks.hpp"
#include "text/digits.hpp"

namespace shamsi {

// Every read gives -1, or false, for what is not there and then leaves the
// place as it was. A cursor over_marks passes over the invisible marks
// (mark_at) before each character, as dates copied from Persian pages
// carry them anywhere: "1405/\u200f10/01"; times are read without.
struct text_cursor {
  std::string_view text;
  std::size_t at = 0;
  bool over_marks = false;
  unsigned digits = 0;  // of the last number(), leading zeros counted

  void skip_marks() noexcept {
    if (over_marks) {
      for (std::size_t n = 0; (n = mark_at(text, at)) != 0;) {
        at += n;
      }
    }
  }
  [[nodiscard]] bool at_end() noexcept {
    skip_marks();
    return at == text.size();
  }
  // The next character, or NUL at the end.
  [[nodiscard]] char peek() noexcept {
    skip_marks();
    return at < text.size() ? text[at] : '\0';
  }
  bool skip(char c) noexcept {
    if (peek() != c || at == text.size()) {
      return false;
    }
    ++at;
    return true;
  }
  // A word of ASCII characters, such as a word for a day or "..", each
  // character read as skip reads it: "tom\u200eorrow" is tomorrow.
  bool take(std::string_view word) noexcept {
    const std::size_t start = at;
    if (std::ranges::all_of(word, [this](char c) { return skip(c); })) {
      return true;
    }
    at = start;
    return false;
  }

  // One digit, [0, 9]: ASCII, or when any_script a two-byte Persian or
  // Arabic-Indic digit.
  [[nodiscard]] int digit(bool any_script) noexcept {
    const digit_read d = read_digit(text, at);
    if (d.size == 0 || (d.size > 1 && !any_script)) {
      return -1;
    }
    at += d.size;
    return static_cast<int>(d.value);
  }
  // A number of exactly count digits, or -1.
  [[nodiscard]] int fixed(unsigned count, bool any_script) noexcept {
    // Two ASCII digits, as most times are written, read at once.
    if (count == 2 && at + 2 <= text.size()) {
      if (const int value = two_digits(text, at); value >= 0) {
        at += 2;
        return value;
      }
      if (!any_script) {
        return -1;
      }
    }
    const std::size_t start = at;
    int value = 0;
    for (unsigned i = 0; i < count; ++i) {
      const int d = digit(any_script);
      if (d < 0) {
        at = start;
        return -1;
      }
      value = value * 10 + d;
    }
    return value;
  }

  // A decimal number of one or more digits of any script, marks passed
  // over between them as before each character; exact up to
  // number_digits digits and number_too_long beyond.
  bool number(unsigned& value) noexcept {
    unsigned count = 0;
    unsigned v = 0;
    for (skip_marks(); at < text.size(); skip_marks()) {
      const auto [digit, size] = read_digit(text, at);
      if (size == 0) {
        break;
      }
      at += size;
      count += count < number_too_long ? 1 : 0;
      v = with_digit(v, digit);
    }
    value = v;
    digits = count;
    return count != 0;
  }
};

}  // namespace shamsi
