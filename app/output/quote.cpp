#include "output/quote.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "text/columns.hpp"

namespace shamsi {
namespace {

// A control character of one byte, or the two-byte U+0080 to U+009F
// (C2 80 to C2 9F), which a terminal may take as a command too; or a
// bidirectional control, which reorders how a terminal shows the rest of
// the line: the embeddings and overrides U+202A to U+202E (E2 80 AA to
// E2 80 AE) and the isolates U+2066 to U+2069 (E2 81 A6 to E2 81 A9).
[[nodiscard]] constexpr bool control(std::string_view text, std::size_t at,
                                     std::size_t length) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) {
    return byte(0) < 0x20 || byte(0) == 0x7F;
  }
  if (length == 2) {
    return byte(0) == 0xC2 && byte(1) < 0xA0;
  }
  if (length != 3 || byte(0) != 0xE2) {
    return false;
  }
  return (byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE) ||
         (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9);
}
static_assert(control("\u202a", 0, 3) && control("\u202e", 0, 3) && control("\u2066", 0, 3) &&
              control("\u2069", 0, 3));
static_assert(!control("\u2029", 0, 3) && !control("\u202f", 0, 3) && !control("\u2065", 0, 3) &&
              !control("\u206a", 0, 3) && !control("\u200c", 0, 3));

// A byte as a backslash and three octal digits: 0x1B is \033.
[[nodiscard]] constexpr std::array<char, 4> octal(unsigned char c) noexcept {
  return {'\\', static_cast<char>('0' + (c >> 6U)), static_cast<char>('0' + ((c >> 3U) & 7U)),
          static_cast<char>('0' + (c & 7U))};
}
static_assert(octal(0x1B) == std::array{'\\', '0', '3', '3'});
static_assert(octal(0xFF) == std::array{'\\', '3', '7', '7'});

void put_octal(quote_sink& to, unsigned char c) noexcept {
  const std::array<char, 4> escape = octal(c);
  to.put({escape.data(), escape.size()});
}

// True when text holds a control character or is not valid UTF-8: it is
// then shown only in the $'...' form, whose escapes stand for any byte.
[[nodiscard]] constexpr bool needs_escapes(std::string_view text) noexcept {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_length(text, at);
    if (length == 0 || control(text, at, length)) {
      return true;
    }
    at += length;
  }
  return false;
}
static_assert(needs_escapes("a\x7f") && needs_escapes("\xff") && !needs_escapes("a b"));

// A shell would read more into the character than the character itself: a
// blank, or a character of its syntax. '#' and '~' are that only at the
// start of a word, and are checked there.
[[nodiscard]] constexpr bool shell_special(char c) noexcept {
  constexpr std::string_view special = " \\'\"$`;&|*?<>()[=!^";
  return special.find(c) != std::string_view::npos;
}

// Within double quotes as ls writes a word holding a single quote, only
// characters that no shell treats specially may stand: ls leaves these
// out of them, though '{', '}', '#' and '~' stand bare in a word.
[[nodiscard]] constexpr bool fits_double_quotes(char c) noexcept {
  constexpr std::string_view unfit = "\\\"$`;&|*?<>()[=!^{}#~";
  return unfit.find(c) == std::string_view::npos;
}

// A word of printable UTF-8 in quotes: "it's" when its single quotes are
// the only special characters, else each single quote as '\'' within
// single quotes, 'a b', 'a'\''b"c'.
void put_word_quoted(std::string_view text, quote_sink& to) noexcept {
  const bool has_quote = text.find('\'') != std::string_view::npos;
  const auto fits = [](char c) { return c == '\'' || c == ' ' || fits_double_quotes(c); };
  const bool double_quotes = has_quote &&
                             (fits(text.front()) || text.front() == '#' || text.front() == '~') &&
                             std::all_of(text.begin() + 1, text.end(), fits);
  if (double_quotes) {
    to.put("\"");
    to.put(text);
    to.put("\"");
    return;
  }
  to.put("'");
  for (std::size_t quote = 0; (quote = text.find('\'')) != std::string_view::npos;) {
    to.put(text.substr(0, quote));
    to.put("'\\''");
    text.remove_prefix(quote + 1);
  }
  to.put(text);
  to.put("'");
}

// The $'...' form, whose escapes stand for any byte.
void put_escaped(std::string_view text, quote_sink& to) noexcept {
  // Indexed by the byte, 0x07 to 0x0D: the escapes with a letter.
  constexpr std::array<char, 7> letters{'a', 'b', 't', 'n', 'v', 'f', 'r'};
  to.put("$'");
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_length(text, at);
    const auto c = static_cast<unsigned char>(text[at]);
    if (length == 0) {
      put_octal(to, c);  // this byte alone; the next may start a character
      at += 1;
      continue;
    }
    if (control(text, at, length)) {
      if (c >= 0x07 && c <= 0x0D) {
        const std::array<char, 2> escape{'\\', letters[c - 0x07U]};
        to.put({escape.data(), escape.size()});
      } else {
        for (std::size_t i = 0; i < length; ++i) {
          put_octal(to, static_cast<unsigned char>(text[at + i]));
        }
      }
    } else {
      if (c == '\\' || c == '\'') {
        to.put("\\");
      }
      to.put(text.substr(at, length));
    }
    at += length;
  }
  to.put("'");
}

// A quote_sink that appends to a string; a failure to allocate is kept,
// to be thrown once the quoting is done.
class string_sink final : public quote_sink {
 public:
  explicit string_sink(std::string& text) noexcept : text_{&text} {}
  void put(std::string_view bytes) noexcept override {
    try {
      text_->append(bytes);
    } catch (...) {
      failed_ = true;
    }
  }
  [[nodiscard]] bool failed() const noexcept { return failed_; }

 private:
  std::string* text_;
  bool failed_ = false;
};

}  // namespace

bool needs_quoting(std::string_view text) noexcept {
  if (text.empty() || text.front() == '#' || text.front() == '~') {
    return true;
  }
  // Most texts are printable ASCII: one look at each byte tells them. A
  // byte of 0x80 or more sends the text to the checks of UTF-8.
  for (const char c : text) {
    if (!plain_bytes[static_cast<unsigned char>(c)]) [[unlikely]] {
      return static_cast<unsigned char>(c) < 0x80 ||
             std::any_of(text.begin(), text.end(), shell_special) || needs_escapes(text);
    }
  }
  return false;
}

void put_shell_quoted(std::string_view text, quote_sink& to) noexcept {
  if (text.empty()) {
    to.put("''");
  } else if (!needs_escapes(text)) {
    put_word_quoted(text, to);
  } else {
    put_escaped(text, to);
  }
}

std::string shell_quoted(std::string_view text) {
  std::string quoted;
  string_sink to{quoted};
  put_shell_quoted(text, to);
  if (to.failed()) {
    throw std::bad_alloc{};
  }
  return quoted;
}

std::string shown(std::string_view text) {
  return needs_quoting(text) ? shell_quoted(text) : std::string{text};
}

std::string quoted(std::string_view text) {
  return needs_quoting(text) ? shell_quoted(text) : "'" + std::string{text} + "'";
}

}  // namespace shamsi
