// What the user typed, shown safely in a message of one line:
// a text that would break the line, move the cursor or colour a terminal
// is shown quoted and escaped, as GNU coreutils quote a file name in their
// shell-escape style, so that it can also be typed back into a shell.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace shamsi {

// The bytes that a word may hold and still be shown as it is, indexed by
// the byte, [0, 255]: printable ASCII, 0x21 to 0x7E, but for the blank and
// the characters of a shell's syntax, \ ' " $ ` ; & | * ? < > ( ) [ = ! ^.
// (A word that begins with # or ~ is quoted all the same.)
inline constexpr std::array<bool, 256> plain_bytes = [] {
  constexpr std::string_view special = "\\'\"$`;&|*?<>()[=!^";
  std::array<bool, 256> table{};
  for (unsigned c = 0x21; c < 0x7F; ++c) {
    table[c] = special.find(static_cast<char>(c)) == std::string_view::npos;
  }
  return table;
}();
static_assert(plain_bytes['1'] && plain_bytes['/'] && plain_bytes[':'] && plain_bytes['#'] &&
              !plain_bytes[' '] && !plain_bytes['\\'] && !plain_bytes['='] && !plain_bytes[0x7F] &&
              !plain_bytes['\n'] && !plain_bytes[0xD8]);

// True when text must be quoted to be shown: it is empty, holds a blank
// or a character a shell would take for its syntax (\ ' " $ ` ; & | * ?
// < > ( ) [ = ! ^), begins with # or ~, holds a control character (a byte
// below 0x20, DEL 0x7f, U+0080 to U+009F, or a bidirectional control,
// U+202A to U+202E or U+2066 to U+2069) or is not valid UTF-8 (a
// stray or missing continuation byte, an overlong form, a surrogate, or
// beyond U+10FFFF). These are the words ls --quoting-style=shell-escape
// quotes; a:b, a#b and 1405/13/1 stay bare.
[[nodiscard]] bool needs_quoting(std::string_view text) noexcept;

// The text in shell-escape quoting: "''" when empty; a text of printable
// UTF-8 in single quotes, 'a b', 'a\b', or in double quotes when single
// quotes are its only special characters, "it's", else with each single
// quote as '\'' , 'a'\''b"c'; any other text as $'...' with
// \a \b \t \n \v \f \r for those controls, \\ and \' for the two that
// would end the quoting, and three octal digits for each byte of another
// control character or of a sequence that is no UTF-8 character:
// $'\033[31mred', $'x\ny', $'\377'. Printable characters, Persian letters
// and digits among them, stay as they are.
// Where quoted bytes go: a caller's buffer, which the quoting appends to
// and knows nothing else of.
class quote_sink {
 public:
  virtual void put(std::string_view bytes) noexcept = 0;

 protected:
  quote_sink() = default;
  quote_sink(const quote_sink&) = default;
  quote_sink& operator=(const quote_sink&) = default;
  ~quote_sink() = default;
};

// Appends the quoting of text to a caller's buffer, without allocating.
void put_shell_quoted(std::string_view text, quote_sink& to) noexcept;

// The same as a string; throws std::bad_alloc when it cannot be made.
[[nodiscard]] std::string shell_quoted(std::string_view text);

// The text as a message shows it: as it is when needs_quoting() is false,
// else shell_quoted().
[[nodiscard]] std::string shown(std::string_view text);

// The text as a reason names it: between single quotes, 'like this', or
// shell_quoted() when it must be.
[[nodiscard]] std::string quoted(std::string_view text);

}  // namespace shamsi
