#include "reading/written_dates.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "language/languages.hpp"
#include "language/lunar_names.hpp"
#include "text/blanks.hpp"
#include "text/columns.hpp"
#include "text/digits.hpp"

namespace shamsi {
namespace {

constexpr std::size_t no_match = std::string_view::npos;
constexpr char32_t zero_width_non_joiner = U'\u200c';
constexpr char32_t hamza_above = U'\u0654';
// ۀ, heh with yeh above: the hamza above a final ه in one character, as
// some keyboards type it.
constexpr char32_t heh_with_hamza = U'\u06c0';

// A character of a name or a text as the names are compared: ASCII letters
// in lower case, the Arabic yeh, kaf and teh marbuta as the Persian yeh,
// keheh and heh they stand for, and Pashto's gaf with a ring (ګ) as the
// Persian gaf (گ), which CLDR's Pashto names and Pashto text write alike. length is its UTF-8
// length, 1 for a byte that starts no character (read as U+FFFD).
struct folded_char {
  char32_t code;
  std::size_t length;
};

[[nodiscard]] constexpr char32_t folded(char32_t c) noexcept {
  if (c >= U'A' && c <= U'Z') {
    return c + (U'a' - U'A');
  }
  switch (c) {
    case U'\u064a':  // ي
      return U'\u06cc';
    case U'\u0643':  // ك
      return U'\u06a9';
    case U'\u0629':  // ة
      return U'\u0647';
    case U'\u06ab':  // ګ
      return U'\u06af';
    default:
      return c;
  }
}

// The character at s[at], folded; a byte that starts no valid UTF-8
// character, as utf8_length tells it, is U+FFFD of length 1.
[[nodiscard]] constexpr folded_char folded_at(std::string_view s, std::size_t at) noexcept {
  const std::size_t length = utf8_length(s, at);
  if (length == 0) {
    return {U'\ufffd', 1};
  }
  return {folded(code_point_at(s, at, length)), length};
}

[[nodiscard]] constexpr unsigned byte_at(std::string_view s, std::size_t at) noexcept {
  return static_cast<unsigned char>(s[at]);
}

// The length of the comma at text[at], ',' or the Arabic comma U+060C (D8
// 8C), 0 for none.
[[nodiscard]] std::size_t comma_at(std::string_view text, std::size_t at) noexcept {
  const std::string_view rest = text.substr(at);
  if (rest.starts_with(',')) {
    return 1;
  }
  return rest.starts_with("\u060c") ? 2 : 0;
}

// Whether the character from U+0080 up at text[at] ends a word: a blank, a
// comma, a digit or U+200C (which ends a month before ماه). They are told by
// their first two bytes, as the blanks are; any other is taken for a letter.
[[nodiscard]] bool non_ascii_ends_word(std::string_view text, std::size_t at) noexcept {
  if (at + 1 >= text.size()) {
    return false;
  }
  const unsigned next = byte_at(text, at + 1);
  switch (byte_at(text, at)) {
    case 0xD8:  // U+060C ARABIC COMMA, U+061C ARABIC LETTER MARK
      return next == 0x8C || next == 0x9C;
    case 0xD9:  // Arabic-Indic digits
      return next - 0xA0U < 10;
    case 0xDB:  // Persian digits
      return next - 0xB0U < 10;
    case 0xC2:  // U+00A0
      return next == 0xA0;
    case 0xE2:  // U+200C, U+200E, U+200F, U+202F
      return next == 0x80 && at + 2 < text.size() &&
             (byte_at(text, at + 2) == 0x8C || blank_at(text, at) != 0);
    default:
      return false;
  }
}

// Whether a word ends before text[at]: the text ends, or what follows is no
// letter, ASCII or from U+0080 up.
[[nodiscard]] inline bool word_ends_at(std::string_view text, std::size_t at) noexcept {
  if (at >= text.size()) {
    return true;
  }
  const unsigned c = byte_at(text, at);
  return c < 0x80 ? (c | 0x20U) - unsigned{'a'} >= 26 : non_ascii_ends_word(text, at);
}

// Where the word at text[at] ends: the first place where word_ends_at.
// ASCII letters, the common case, are passed over a byte at a time.
[[nodiscard]] std::size_t word_end(std::string_view text, std::size_t at) noexcept {
  std::size_t end = at;
  for (;;) {
    while (end < text.size() && (byte_at(text, end) | 0x20U) - unsigned{'a'} < 26) {
      ++end;
    }
    if (end >= text.size() || byte_at(text, end) < 0x80 || non_ascii_ends_word(text, end)) {
      return end;
    }
    // A lead byte 110xxxxx starts two bytes, 1110xxxx three, 11110xxx four.
    const unsigned c = byte_at(text, end);
    end = std::min(text.size(), end + (c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4));
  }
}

// The characters of a name and a text from name[j] and text[i] on, as far
// as they are the same bytes, ASCII letters in either case: the common case,
// compared without decoding. Stops at the start of a character.
void match_same_bytes(std::string_view text, std::size_t& i, std::string_view name,
                      std::size_t& j) noexcept {
  std::size_t same = 0;
  while (j + same < name.size() && i + same < text.size()) {
    unsigned t = byte_at(text, i + same);
    unsigned n = byte_at(name, j + same);
    // Lower case for ASCII letters, and the others as they are.
    t = t - unsigned{'A'} < 26 ? t | 0x20U : t;
    n = n - unsigned{'A'} < 26 ? n | 0x20U : n;
    if (t != n) {
      break;
    }
    ++same;
  }
  // Back to the start of the character where they part: its continuation
  // bytes are 10xxxxxx.
  while (same > 0 && j + same < name.size() && (byte_at(name, j + same) & 0xC0U) == 0x80) {
    --same;
  }
  i += same;
  j += same;
}

// Where a name written at text[at] ends, or no_match. Both sides are
// compared folded. A U+200C in the text is passed over; one in the name
// stands for a U+200C, blanks or nothing, and a blank in it for blanks. A hamza above in the name
// may be left out, and one may follow it in the text; ۀ stands for ه and a hamza. The name must end
// a word.
[[nodiscard]] std::size_t match_name(std::string_view text, std::size_t at,
                                     std::string_view name) noexcept {
  std::size_t i = at;
  std::size_t j = 0;
  // The name as it is written, a U+200C and all, is compared at once.
  if (text.substr(at).starts_with(name)) {
    i += name.size();
    j = name.size();
  }
  for (match_same_bytes(text, i, name, j); j < name.size(); match_same_bytes(text, i, name, j)) {
    if (j > 0 && name[j - 1] == ' ' && blank_at(text, i) != 0) {
      i += blank_at(text, i);  // more blanks where the name has one
      continue;
    }
    const folded_char n = folded_at(name, j);
    const folded_char t = i < text.size() ? folded_at(text, i) : folded_char{0, 0};
    if (t.code == zero_width_non_joiner) {
      i += t.length;
    } else if (n.code == zero_width_non_joiner) {
      j += n.length;
      for (std::size_t b = 0; (b = blank_at(text, i)) != 0;) {
        i += b;
      }
    } else if (n.code == U' ') {
      // A blank between a name's two words stands for any blanks.
      if (blank_at(text, i) == 0) {
        return no_match;
      }
      j += n.length;
      for (std::size_t b = 0; (b = blank_at(text, i)) != 0;) {
        i += b;
      }
    } else if (t.code == n.code && t.length != 0) {
      i += t.length;
      j += n.length;
    } else if (n.code == hamza_above) {
      j += n.length;
    } else if (t.code == heh_with_hamza && n.code == U'\u0647') {
      i += t.length;
      j += n.length;
      j += name.substr(j).starts_with("\u0654") ? std::size_t{2} : 0;
    } else {
      return no_match;
    }
  }
  i += text.substr(i).starts_with("\u0654") ? std::size_t{2} : 0;
  return word_ends_at(text, i) ? i : no_match;
}

// Every word the reader knows, from the names table.
enum class word_kind : std::uint8_t {
  solar_month,
  gregorian_month,
  weekday,
  day_word,
  month_suffix,    // ماه, "month", after a Persian month name
  lunar_month,     // found by lunar_month_at, not in known_words
  lunar_era,       // AH, ق: after a lunar year
  lunar_era_head,  // ه of ه‍.ق
  solar_era        // AP, after a Solar Hijri year, as ICU writes it in English
};

struct word_entry {
  std::string_view name;
  word_kind kind = word_kind::solar_month;
  int value = 0;  // month 1 to 12, weekday 0 (Sunday) to 6, or days from today: -2 to 2
  // Without a U+200C, a blank or a hamza above: a text's word can match
  // it only with as many bytes, since its folded letters are as long as
  // theirs.
  bool plain = true;
};

// The words are kept by their first character, folded, in one of 256
// buckets: an ASCII letter is its lower-case byte, a letter of U+0600 to
// U+06FF its low eight bits (its two UTF-8 bytes, D8 to DB and 80 to BF,
// give them without decoding). A text's word is compared with the few that
// begin alike. Collisions between the two cost a comparison, never a
// wrong match.
[[nodiscard]] constexpr unsigned bucket_of(std::string_view name, std::size_t at = 0) noexcept {
  const unsigned c = byte_at(name, at);
  if (c < 0x80) {
    return c - unsigned{'A'} < 26 ? c | 0x20U : c;
  }
  if (c < 0xD8 || c > 0xDB || at + 1 >= name.size()) {
    return folded_at(name, at).code & 0xFFU;
  }
  const unsigned code = ((c & 0x1FU) << 6U) | (byte_at(name, at + 1) & 0x3FU);
  // The Arabic yeh, kaf and teh marbuta and Pashto's ګ in the buckets of
  // their Persian twins, as folded does.
  switch (code) {
    case 0x64A:
      return 0xCC;
    case 0x643:
      return 0xA9;
    case 0x629:
      return 0x47;
    case 0x6AB:
      return 0xAF;
    default:
      return code & 0xFFU;
  }
}
static_assert(bucket_of("ي") == bucket_of("ی") && bucket_of("ك") == bucket_of("ک"));
static_assert(bucket_of("ة") == bucket_of("ه") && bucket_of("Dey") == bucket_of("dey"));
static_assert(bucket_of("ګ") == bucket_of("گ"));

// The words in the order of their buckets, each once.
template <std::size_t N>
struct word_table {
  std::array<word_entry, N> entries{};
  std::size_t size = 0;
  std::array<std::uint16_t, 257> bucket_start{};  // entries of bucket b: [start[b], start[b + 1])

  // Set when two languages give one name two meanings.
  bool clash = false;

  constexpr void add(std::string_view name, word_kind kind, int value) {
    if (name.empty()) {
      return;  // a row's padding
    }
    for (std::size_t e = 0; e < size; ++e) {
      if (entries.at(e).name == name) {  // a name two languages share
        clash = clash || entries.at(e).kind != kind || entries.at(e).value != value;
        return;
      }
    }
    // A name of two words (Sorani's کانوونی دووەم) is compared across any
    // blanks, as one with a U+200C is.
    const bool plain = name.find(' ') == std::string_view::npos &&
                       name.find("\u200c") == std::string_view::npos &&
                       name.find("\u0654") == std::string_view::npos;
    entries.at(size++) = {name, kind, value, plain};
  }
  template <std::size_t M>
  constexpr void add_all(const std::array<std::string_view, M>& names, word_kind kind, int first,
                         int step = 1) {
    for (std::size_t i = 0; i < M; ++i) {
      add(names.at(i), kind, first + (step * static_cast<int>(i)));
    }
  }
};

[[nodiscard]] constexpr std::size_t day_word_count() noexcept {
  std::size_t count = 0;
  for (const language_description& d : languages) {
    count += d.day_words.size();
  }
  return count;
}

// Every name counted once per place it is listed: the English spellings,
// then of each language its Solar Hijri months, its Gregorian months wide
// and abbreviated, its weekdays as read and abbreviated, its month word;
// and the words for days. Duplicates leave room.
constexpr std::size_t listed_words =
    (solar_month_spellings.size() * solar_month_spellings[0].size()) +
    (language_count *
     ((3 * english_names.solar_months.size()) + (2 * english_names.weekdays.size()) + 1)) +
    day_word_count() + lunar_era_words.size() + lunar_era_heads.size();

// Where each bucket of a table sorted by bucket starts: bucket_start[b]
// is the first entry of bucket b or above, [0, size]; 256 buckets and the
// end.
template <std::size_t N>
constexpr void mark_buckets(word_table<N>& t) {
  std::size_t e = 0;
  for (unsigned b = 0; b <= 256; ++b) {
    while (e < t.size && bucket_of(t.entries.at(e).name) < b) {
      ++e;
    }
    t.bucket_start.at(b) = static_cast<std::uint16_t>(e);
  }
}

constexpr auto known_words = [] {
  word_table<listed_words> t;
  for (std::size_t month = 0; month < solar_month_spellings.size(); ++month) {
    t.add_all(solar_month_spellings.at(month), word_kind::solar_month, static_cast<int>(month) + 1,
              0);
  }
  for (const language_description& d : languages) {
    t.add_all(d.names->solar_months, word_kind::solar_month, 1);
    t.add_all(d.names->gregorian_months, word_kind::gregorian_month, 1);
    t.add_all(d.names->gregorian_months_abbreviated, word_kind::gregorian_month, 1);
    t.add_all(*d.weekday_spellings, word_kind::weekday, 0);
    t.add_all(d.names->weekdays_abbreviated, word_kind::weekday, 0);
    for (const day_word& word : d.day_words) {
      t.add(word.word, word_kind::day_word, word.days_from_today);
    }
    t.add(d.month_word, word_kind::month_suffix, 0);
  }
  t.add_all(lunar_era_words, word_kind::lunar_era, 0, 0);
  t.add_all(lunar_era_heads, word_kind::lunar_era_head, 0, 0);
  // Within a bucket the plain words first, in the order they were listed
  // (English, Persian, Dari, Pashto, Sorani): they cost a comparison of
  // sizes where the others cost a match_name, and a word of the first
  // languages is found before the later ones' are looked at. A counting
  // sort on bucket and plainness, stable and cheap at compile time.
  const auto key = [](const word_entry& e) {
    return (2 * bucket_of(e.name)) + (e.plain ? 0U : 1U);  // [0, 512)
  };
  std::array<std::size_t, 513> start{};
  for (std::size_t i = 0; i < t.size; ++i) {
    ++start.at(key(t.entries.at(i)) + 1);
  }
  for (std::size_t k = 1; k < start.size(); ++k) {
    start.at(k) += start.at(k - 1);
  }
  const std::array<word_entry, listed_words> listed = t.entries;
  for (std::size_t i = 0; i < t.size; ++i) {
    t.entries.at(start.at(key(listed.at(i)))++) = listed.at(i);
  }
  mark_buckets(t);
  return t;
}();
static_assert(!known_words.clash, "two languages give a word two meanings");

// The Solar Hijri month names of known_words without a U+200C or a hamza
// above, in its order and its buckets: the few a word of a line in words
// is compared with first.
constexpr auto plain_solar_months = [] {
  word_table<known_words.entries.size()> t;
  for (std::size_t e = 0; e < known_words.size; ++e) {
    const word_entry& entry = known_words.entries.at(e);
    if (entry.kind == word_kind::solar_month && entry.plain) {
      t.entries.at(t.size++) = entry;
    }
  }
  mark_buckets(t);
  return t;
}();

// A word of the text: the known word it is, if any, and where it ends. A
// word that is none ends at the first character that is no letter; end ==
// start when no word starts there.
struct text_word {
  const word_entry* known = nullptr;
  std::size_t end = 0;

  [[nodiscard]] bool is(word_kind kind) const noexcept {
    return known != nullptr && known->kind == kind;
  }
};

// Where two texts of the same length first differ, ASCII letters in either
// case alike; their length when they do not.
[[nodiscard]] std::size_t first_difference(std::string_view a, std::string_view b) noexcept {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    const unsigned x = byte_at(a, i);
    const unsigned y = byte_at(b, i);
    if (x != y && ((x ^ y) != 0x20U || (x | 0x20U) - unsigned{'a'} >= 26)) {
      break;
    }
  }
  return i;
}

// Whether the character whose first or second byte is text[at] is one that
// folded or match_name reads as another: ي ك ة (D9 8A, D9 83, D8 A9), ګ
// (DA AB) or ۀ (DB 80). Where a name's bytes and a word's part elsewhere, they differ.
[[nodiscard]] bool folds_to_other(std::string_view text, std::size_t at) noexcept {
  if (at + 1 >= text.size()) {
    return false;
  }
  const unsigned lead = byte_at(text, at);
  const unsigned next = byte_at(text, at + 1);
  return (lead == 0xD9 && (next == 0x8A || next == 0x83)) || (lead == 0xD8 && next == 0xA9) ||
         (lead == 0xDA && next == 0xAB) || (lead == 0xDB && next == 0x80);
}

// Compares a text's word, of the given bytes up to its first break (a
// hamza above after it aside), with the words of its bucket: first those
// that can match it as it stands, then, when a U+200C or a blank follows
// it, those that can match across them (اردی‌بهشت, سه شنبه).
[[nodiscard]] text_word word_at(std::string_view text, std::size_t at) noexcept {
  if (word_ends_at(text, at)) {
    return {nullptr, at};
  }
  const std::size_t end = word_end(text, at);
  const std::size_t bytes =
      end - at - (text.substr(at, end - at).ends_with("\u0654") ? std::size_t{2} : 0);
  const unsigned bucket = bucket_of(text, at);
  // bucket < 256, and the table has 257 starts.
  const std::size_t first = known_words.bucket_start[bucket];
  const std::size_t last = known_words.bucket_start[bucket + 1];
  for (std::size_t e = first; e < last; ++e) {
    const word_entry& entry = known_words.entries[e];  // e < size
    if (entry.plain && entry.name.size() == bytes) {
      const std::size_t parted = first_difference(text.substr(at, bytes), entry.name);
      if (parted == bytes) {
        return {&entry, end};
      }
      if (!folds_to_other(text, at + parted) &&
          (parted == 0 || !folds_to_other(text, at + parted - 1))) {
        continue;
      }
    }
    if (!entry.plain || entry.name.size() == bytes) {
      if (const std::size_t match = match_name(text, at, entry.name); match != no_match) {
        return {&entry, match};
      }
    }
  }
  if (end < text.size() && byte_at(text, end) >= 0x80) {
    for (std::size_t e = first; e < last; ++e) {
      const word_entry& entry = known_words.entries[e];  // e < size
      if (const std::size_t match = match_name(text, at, entry.name); match != no_match) {
        return {&entry, match};
      }
    }
  }
  return {nullptr, end};
}

// The lunar months as the reader knows them, one entry a month.
constexpr auto lunar_month_entries = [] {
  std::array<word_entry, 12> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries.at(i) = {lunar_months.english.at(i), word_kind::lunar_month, static_cast<int>(i) + 1,
                     false};
  }
  return entries;
}();

// The length of a character that a lunar month's spelling passes over at
// s[at]: an apostrophe (' ’ ‘ ʿ ʾ), a hyphen, a blank or U+200C; 0 for any
// other.
[[nodiscard]] std::size_t joiner_at(std::string_view s, std::size_t at) noexcept {
  if (at >= s.size()) {
    return 0;
  }
  const std::string_view rest = s.substr(at);
  if (rest[0] == '\'' || rest[0] == '-') {
    return 1;
  }
  for (const std::string_view joiner : {"\u2019", "\u2018", "\u02bf", "\u02be", "\u200c"}) {
    if (rest.starts_with(joiner)) {
      return joiner.size();
    }
  }
  return blank_at(s, at);
}

// Where a spelling of a lunar month written at text[at] ends, or
// no_match: the letters compared folded, the joiners of either passed
// over, and the spelling ending a word.
[[nodiscard]] std::size_t lunar_match(std::string_view text, std::size_t at,
                                      std::string_view name) noexcept {
  std::size_t i = at;
  std::size_t j = 0;
  for (;;) {
    for (std::size_t n = 0; (n = joiner_at(name, j)) != 0;) {
      j += n;
    }
    if (j >= name.size()) {
      break;
    }
    for (std::size_t n = 0; (n = joiner_at(text, i)) != 0;) {
      i += n;
    }
    if (i >= text.size()) {
      return no_match;
    }
    const folded_char t = folded_at(text, i);
    const folded_char n = folded_at(name, j);
    if (t.code != n.code) {
      return no_match;
    }
    i += t.length;
    j += n.length;
  }
  return word_ends_at(text, i) ? i : no_match;
}

// The lunar month whose spelling, of lunar_month_spellings, is written at
// text[at], the longest that matches: a word known as no other.
[[nodiscard]] text_word lunar_month_at(std::string_view text, std::size_t at) noexcept {
  text_word found;
  for (std::size_t month = 0; month < lunar_month_spellings.size(); ++month) {
    for (const std::string_view spelling : lunar_month_spellings[month]) {
      if (spelling.empty()) {
        continue;
      }
      const std::size_t end = lunar_match(text, at, spelling);
      if (end != no_match && end > found.end) {
        found = {&lunar_month_entries[month], end};
      }
    }
  }
  return found;
}

// The words read only where a word is none of known_words nor a lunar
// month: the rarer spellings of the months, and AP.
constexpr auto rarer_entries = [] {
  constexpr std::size_t per_month = rarer_solar_month_spellings[0].size();
  std::array<word_entry, (12 * per_month) + 1> entries{};
  for (std::size_t month = 0; month < 12; ++month) {
    for (std::size_t i = 0; i < per_month; ++i) {
      entries.at((month * per_month) + i) = {rarer_solar_month_spellings.at(month).at(i),
                                             word_kind::solar_month, static_cast<int>(month) + 1,
                                             false};
    }
  }
  entries.back() = {"AP", word_kind::solar_era, 0, false};
  return entries;
}();

// The weekdays Persian writes with a digit for their first part, ۳شنبه for
// سه‌شنبه: Sunday (1) to Thursday (5), index digit - 1.
constexpr auto digit_weekday_entries = [] {
  std::array<word_entry, 5> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries.at(i) = {persian_weekday_spellings.at(i), word_kind::weekday, static_cast<int>(i),
                     false};
  }
  return entries;
}();

// The month or weekday that a word of three letters or more abbreviates,
// one whose name in known_words begins with it: Far, Ord, Sept, Thur,
// فرو. Nothing when none does, or when names of two begin with it.
[[nodiscard]] const word_entry* abbreviated(std::string_view word) noexcept {
  std::size_t letters = 0;
  for (std::size_t at = 0; at < word.size(); at += folded_at(word, at).length) {
    ++letters;
  }
  if (letters < 3) {
    return nullptr;
  }
  const unsigned bucket = bucket_of(word);
  const word_entry* found = nullptr;
  for (std::size_t e = known_words.bucket_start[bucket]; e < known_words.bucket_start[bucket + 1];
       ++e) {
    const word_entry& entry = known_words.entries[e];  // e < size
    const bool named = entry.kind == word_kind::solar_month ||
                       entry.kind == word_kind::gregorian_month || entry.kind == word_kind::weekday;
    if (!named || entry.name.size() <= word.size() ||
        first_difference(word, entry.name.substr(0, word.size())) != word.size()) {
      continue;
    }
    if (found != nullptr && (found->kind != entry.kind || found->value != entry.value)) {
      return nullptr;
    }
    found = &entry;
  }
  return found;
}

// The month name joined to ماه, دیماه: the month it is.
[[nodiscard]] text_word joined_to_month_word(std::string_view text, std::size_t at,
                                             std::size_t end) noexcept {
  constexpr std::string_view month_word = "ماه";  // ماه
  const std::string_view word = text.substr(at, end - at);
  if (word.size() <= month_word.size() || !word.ends_with(month_word)) {
    return {};
  }
  const text_word month = word_at(text.substr(0, end - month_word.size()), at);
  if (!month.is(word_kind::solar_month) || month.end != end - month_word.size()) {
    return {};
  }
  return {month.known, end};
}

// A word known as none of known_words, read where it is none of them nor
// a lunar month: a rarer spelling, AP, a month joined to ماه, or an
// abbreviation.
[[nodiscard]] text_word rarer_word_at(std::string_view text, std::size_t at) noexcept {
  // The buckets of the entries, as known_words keeps its own: an entry is
  // compared only with a word that begins as it does. 256 for padding.
  static constexpr auto buckets = [] {
    std::array<unsigned, rarer_entries.size()> b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
      b.at(i) = rarer_entries.at(i).name.empty() ? 256 : bucket_of(rarer_entries.at(i).name);
    }
    return b;
  }();
  const unsigned bucket = bucket_of(text, at);
  for (std::size_t i = 0; i < rarer_entries.size(); ++i) {
    const word_entry& entry = rarer_entries.at(i);
    if (buckets.at(i) != bucket) {
      continue;
    }
    if (const std::size_t end = match_name(text, at, entry.name); end != no_match) {
      return {&entry, end};
    }
  }
  const std::size_t end = word_end(text, at);
  if (const text_word joined = joined_to_month_word(text, at, end); joined.known != nullptr) {
    return joined;
  }
  return {abbreviated(text.substr(at, end - at)), end};
}

// The words for the first day, اول and یکم ("first"), read as the number 1.
[[nodiscard]] std::size_t first_day_word_at(std::string_view text, std::size_t at) noexcept {
  for (const std::string_view word : {"اول", "یکم"}) {
    if (const std::size_t end = match_name(text, at, word); end != no_match) {
      return end;
    }
  }
  return no_match;
}

// The pieces of a text, blanks and U+200C between them left out.
enum class piece_kind : std::uint8_t { number, word, comma, plus, minus, dot, other };

struct piece {
  piece_kind kind;
  unsigned value;   // a number's, exact up to number_digits digits
  unsigned digits;  // a number's digits, leading zeros counted
  text_word word;   // a word's: what it is, if known
  [[nodiscard]] bool is(word_kind kind_of_word) const noexcept {
    return kind == piece_kind::word && word.is(kind_of_word);
  }
};

// The longest form has nine pieces: WEEKDAY , D MONTH ماه , YEAR ه . ق.
// One more tells that a text has more than any form.
constexpr std::size_t max_pieces = 10;

struct pieces {
  // Only the first size are set: each is set whole as it is cut, and the
  // rest is not worth clearing on every reading.
  std::array<piece, max_pieces> at;
  std::size_t size = 0;
};

// Where the blanks and U+200C from text[at] on end.
[[nodiscard]] std::size_t blanks_end(std::string_view text, std::size_t at) noexcept {
  for (;;) {
    while (at < text.size() && is_blank(text[at])) {
      ++at;
    }
    if (at >= text.size() || byte_at(text, at) < 0x80) {
      return at;
    }
    const std::size_t blank = text.substr(at).starts_with("\u200c") ? 3 : blank_at(text, at);
    if (blank == 0) {
      return at;
    }
    at += blank;
  }
}

// Reads a number of one or more digits at text[at], as date_reading's
// numbers are read, and counts its digits; gives where it ends.
[[nodiscard]] std::size_t read_number(std::string_view text, std::size_t at, piece& p) noexcept {
  p.kind = piece_kind::number;
  for (digit_read d = read_digit(text, at); d.size != 0; d = read_digit(text, at)) {
    at += d.size;
    ++p.digits;
    p.value = with_digit(p.value, d.value);
  }
  return at;
}

// The English ordinal suffix of a number: st, nd, rd or th.
[[nodiscard]] constexpr std::string_view ordinal_suffix(unsigned n) noexcept {
  if (n % 100 / 10 == 1) {
    return "th";  // 11th, 12th, 13th
  }
  switch (n % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}
static_assert(ordinal_suffix(1) == "st" && ordinal_suffix(12) == "th" &&
              ordinal_suffix(23) == "rd");

// What may follow a number without a blank: an ordinal's ending, 1st, ۱ام,
// ۱-ام (-ام after a U+200C too), which it passes over; or شنبه after a
// digit of 1 to 5, a weekday, which p becomes. Gives where p ends.
[[nodiscard]] std::size_t after_number(std::string_view text, std::size_t at, piece& p) noexcept {
  const std::string_view rest = text.substr(at);
  const std::string_view suffix = ordinal_suffix(p.value);
  if (rest.size() >= 2 && (rest[0] | 0x20) == suffix[0] && (rest[1] | 0x20) == suffix[1] &&
      word_ends_at(text, at + 2)) {
    return at + 2;
  }
  constexpr std::string_view persian_ordinal = "ام";  // ام
  for (const std::string_view before : {"", "-", "‌"}) {
    if (rest.starts_with(before) && rest.substr(before.size()).starts_with(persian_ordinal) &&
        word_ends_at(text, at + before.size() + persian_ordinal.size())) {
      return at + before.size() + persian_ordinal.size();
    }
  }
  constexpr std::string_view saturday = "شنبه";  // شنبه
  if (p.digits == 1 && p.value >= 1 && p.value <= 5 && rest.starts_with(saturday) &&
      word_ends_at(text, at + saturday.size())) {
    p.kind = piece_kind::word;
    p.word = {&digit_weekday_entries.at(p.value - 1), at + saturday.size()};
    return p.word.end;
  }
  return at;
}

// Cuts a text into its pieces, once over its bytes: numbers, words (each
// looked up), commas, signs, and single characters of any other kind.
[[nodiscard]] pieces cut(std::string_view text) noexcept {
  pieces out;
  for (std::size_t at = blanks_end(text, 0); at < text.size() && out.size < max_pieces;
       at = blanks_end(text, at)) {
    piece& p = out.at[out.size++];
    p = piece{piece_kind::other, 0, 0, text_word{}};
    if (read_digit(text, at).size != 0) {
      at = read_number(text, at, p);
      if (at < text.size() && byte_at(text, at) > unsigned{' '}) [[unlikely]] {
        at = after_number(text, at, p);
      }
    } else if (const std::size_t comma = comma_at(text, at); comma != 0) {
      p.kind = piece_kind::comma;
      at += comma;
    } else if (text[at] == '+' || text[at] == '-') {
      p.kind = text[at] == '+' ? piece_kind::plus : piece_kind::minus;
      ++at;
    } else if (text[at] == '.') {
      p.kind = piece_kind::dot;
      ++at;
    } else if (!word_ends_at(text, at)) {
      p.kind = piece_kind::word;
      p.word = word_at(text, at);
      if (p.word.known == nullptr) [[unlikely]] {
        // Lunar months only where no other word is: a line of the other
        // words never pays for them.
        if (const text_word lunar = lunar_month_at(text, at); lunar.known != nullptr) {
          p.word = lunar;
        } else if (const std::size_t first = first_day_word_at(text, at); first != no_match) {
          p = piece{piece_kind::number, 1, 1, text_word{nullptr, first}};
        } else {
          p.word = rarer_word_at(text, at);
        }
      }
      at = p.word.end;
    } else {
      at += folded_at(text, at).length;
    }
  }
  return out;
}

// The pieces as they are read, in order, and the reading so far.
struct reader {
  const pieces& in;
  date_kind kind;
  std::size_t next = 0;
  written_date r{};

  [[nodiscard]] const piece* peek() const noexcept {
    return next < in.size ? &in.at[next] : nullptr;  // next < max_pieces
  }
  [[nodiscard]] bool at(piece_kind kind_of_piece) const noexcept {
    return next < in.size && in.at[next].kind == kind_of_piece;
  }
  [[nodiscard]] bool at_word(word_kind kind_of_word) const noexcept {
    return next < in.size && in.at[next].is(kind_of_word);
  }
  [[nodiscard]] bool at_month() const noexcept {
    return at_word(word_kind::solar_month) || at_word(word_kind::gregorian_month) ||
           at_word(word_kind::lunar_month);
  }
  void skip(piece_kind kind_of_piece) noexcept {
    if (at(kind_of_piece)) {
      ++next;
    }
  }

  written_date refuse(written_form form, written_refusal why) noexcept {
    r.form = form;
    r.why = why;
    return r;
  }
  // The end of a whole date or word: no piece more, but for the weekday
  // after a date, as ICU's full style writes it: "۱۴۰۵ دی ۱, سه‌شنبه".
  written_date finish(written_form form) noexcept {
    if (next != in.size && form == written_form::date && !r.weekday) [[unlikely]] {
      const std::size_t date_end = next;
      skip(piece_kind::comma);
      if (at_word(word_kind::weekday) && next + 1 == in.size) {
        r.weekday = std::chrono::weekday{static_cast<unsigned>(in.at[next++].word.known->value)};
      } else {
        next = date_end;
      }
    }
    return refuse(form, next == in.size ? written_refusal::none : written_refusal::extra_text);
  }

  // Takes the month name at next, and ماه after it, as Persian writes "دی
  // ماه"; gives false for the other calendar's month.
  bool take_month() noexcept {
    const text_word& month = in.at[next++].word;
    r.month = static_cast<unsigned>(month.known->value);
    r.calendar = month.is(word_kind::gregorian_month) ? date_kind::gregorian
                 : month.is(word_kind::lunar_month)   ? date_kind::lunar_hijri
                                                      : date_kind::solar_hijri;
    if (at_word(word_kind::month_suffix)) {
      ++next;
    }
    skip(piece_kind::dot);  // an abbreviation's: "Dec."
    // A lunar month's name is read as a lunar date whatever was asked.
    return r.calendar == kind || r.calendar == date_kind::lunar_hijri;
  }
  bool take_number(unsigned& value, unsigned& digits) noexcept {
    if (!at(piece_kind::number)) {
      return false;
    }
    value = in.at[next].value;
    digits = in.at[next++].digits;
    return true;
  }

  written_date year_and_end() noexcept {
    skip(piece_kind::comma);
    if (!take_number(r.year, r.year_digits)) {
      return refuse(written_form::date, written_refusal::missing_year);
    }
    if (r.calendar == date_kind::lunar_hijri) {
      skip_lunar_era();
    } else if (r.calendar == date_kind::solar_hijri && at_word(word_kind::solar_era)) {
      ++next;
    }
    return finish(written_form::date);
  }

  // AH or ق after a lunar year, or ه‍.ق in three pieces.
  void skip_lunar_era() noexcept {
    if (at_word(word_kind::lunar_era)) {
      ++next;
    } else if (at_word(word_kind::lunar_era_head) && next + 2 < in.size &&
               in.at[next + 1].kind == piece_kind::dot &&
               in.at[next + 2].is(word_kind::lunar_era)) {
      next += 3;
    }
  }
};

// D MONTH YEAR, at the day.
written_date read_day_first(reader& in) noexcept {
  unsigned digits = 0;
  in.take_number(in.r.day, digits);
  if (!in.at_month()) {
    if (in.at(piece_kind::word)) {
      return in.refuse(written_form::date, written_refusal::unknown_month);
    }
    // Digits and no word, as 1405/10/01: a date in numbers, unless a
    // weekday said that a date in words follows.
    return in.r.weekday ? in.refuse(written_form::date, written_refusal::missing_month)
                        : written_date{};
  }
  if (!in.take_month()) {
    return in.refuse(written_form::date, written_refusal::other_calendar_month);
  }
  // YEAR MONTH D, as ICU writes a Persian date (۱۴۰۵ دی ۱): a year's
  // digits first and a day's after the month.
  if (digits > 2 && in.at(piece_kind::number) && in.peek()->digits <= 2) {
    in.r.year = std::exchange(in.r.day, in.peek()->value);
    in.r.year_digits = digits;
    ++in.next;
    return in.finish(written_form::date);
  }
  return in.year_and_end();
}

// MONTH D, YEAR, at the month.
written_date read_month_first(reader& in) noexcept {
  const bool this_calendar = in.take_month();
  unsigned digits = 0;
  if (!in.take_number(in.r.day, digits)) {
    return in.refuse(written_form::date, written_refusal::missing_day);
  }
  if (!this_calendar) {
    return in.refuse(written_form::date, written_refusal::other_calendar_month);
  }
  const std::size_t after_day = in.next;
  in.skip(piece_kind::comma);
  if (!in.at(piece_kind::number) && digits > 2) {
    // "Dey 1405": a year, and the day left out.
    in.r.year = std::exchange(in.r.day, 0);
    in.r.year_digits = digits;
    return in.refuse(written_form::date, written_refusal::missing_day);
  }
  in.next = after_day;
  return in.year_and_end();
}

// A word of no kind known where a date in words may start. Followed by a
// number it is taken for a misspelt month (MONTH D) or, when a month name
// follows the number, a misspelt weekday; alone it is no date in words.
written_date read_unknown_word(reader& in) noexcept {
  if (in.r.weekday) {
    return in.refuse(written_form::date, written_refusal::unknown_month);
  }
  ++in.next;
  in.skip(piece_kind::comma);
  if (!in.at(piece_kind::number)) {
    return {};
  }
  ++in.next;
  return in.refuse(written_form::date, in.at_month() ? written_refusal::unknown_weekday
                                                     : written_refusal::unknown_month);
}

// A word for a day, and a count of days after it: "today", "فردا -2".
written_date read_day_word(reader& in) noexcept {
  in.r.days_from_today = in.in.at[in.next++].word.known->value;
  const bool ahead = in.at(piece_kind::plus);
  if (!ahead && !in.at(piece_kind::minus)) {
    return in.finish(written_form::word);
  }
  ++in.next;
  unsigned count = 0;
  unsigned digits = 0;
  if (!in.take_number(count, digits)) {
    return in.refuse(written_form::word, written_refusal::not_a_day_count);
  }
  in.r.days_from_today += ahead ? std::int64_t{count} : -std::int64_t{count};
  return in.finish(written_form::word);
}

}  // namespace

unsigned solar_month_named(std::string_view word) noexcept {
  if (word.empty()) {
    return 0;
  }
  const unsigned bucket = bucket_of(word);
  // bucket < 256, and the table has 257 starts.
  const std::size_t last = plain_solar_months.bucket_start[bucket + 1];
  for (std::size_t e = plain_solar_months.bucket_start[bucket]; e < last; ++e) {
    const word_entry& entry = plain_solar_months.entries[e];  // e < size
    if (entry.name.size() == word.size() && first_difference(word, entry.name) == word.size()) {
      return static_cast<unsigned>(entry.value);
    }
  }
  return 0;
}

written_date read_written_date(std::string_view text, date_kind kind) noexcept {
  const pieces cut_text = cut(text);
  reader in{cut_text, kind};
  if (in.at_word(word_kind::weekday)) {
    in.r.weekday = std::chrono::weekday{static_cast<unsigned>(in.peek()->word.known->value)};
    ++in.next;
    in.skip(piece_kind::comma);
    if (in.peek() == nullptr) {
      return in.refuse(written_form::date, written_refusal::missing_date);
    }
  }
  if (in.at_word(word_kind::day_word)) {
    return read_day_word(in);
  }
  if (in.at(piece_kind::number)) {
    return read_day_first(in);
  }
  if (in.at_month()) {
    return read_month_first(in);
  }
  if (in.at(piece_kind::word) && in.peek()->word.known == nullptr) {
    return read_unknown_word(in);
  }
  return in.r.weekday ? in.refuse(written_form::date, written_refusal::missing_month)
                      : written_date{};
}

}  // namespace shamsi
