#include "written_dates.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "names.hpp"

namespace shamsi {
namespace {

constexpr std::size_t no_match = std::string_view::npos;
constexpr char32_t zero_width_non_joiner = U'\u200c';
constexpr char32_t hamza_above = U'\u0654';
// ۀ, heh with yeh above: the hamza above a final ه in one character, as
// some keyboards type it.
constexpr char32_t heh_with_hamza = U'\u06c0';

// A character of a name or a text as the names are compared: ASCII letters
// in lower case, and the Arabic yeh, kaf and teh marbuta as the Persian
// yeh, keheh and heh they stand for. length is its UTF-8 length, 1 for a
// byte that starts no character (read as U+FFFD).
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
    default:
      return c;
  }
}

[[nodiscard]] constexpr folded_char folded_at(std::string_view s, std::size_t at) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    return {folded(lead), 1};
  }
  // 110xxxxx, 1110xxxx, 11110xxx: two, three or four bytes in all.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > s.size()) {
    return {U'\ufffd', 1};
  }
  char32_t code = lead & (0x7FU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0U) != 0x80) {
      return {U'\ufffd', 1};
    }
    code = (code << 6U) | (byte(i) & 0x3FU);
  }
  return {folded(code), length};
}

// The length of the blank or mark at text[at], 0 for none. Blanks are
// space, tab, U+00A0 and U+202F; the marks U+200E, U+200F and U+061C,
// which Persian text carries around its words, count as blanks.
[[nodiscard]] std::size_t blank_at(std::string_view text, std::size_t at) noexcept {
  const std::string_view rest = text.substr(at);
  if (rest.starts_with(' ') || rest.starts_with('\t')) {
    return 1;
  }
  if (rest.starts_with("\u00a0") || rest.starts_with("\u061c")) {
    return 2;
  }
  const bool three =
      rest.starts_with("\u202f") || rest.starts_with("\u200e") || rest.starts_with("\u200f");
  return three ? 3 : 0;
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

// The length of the digit at text[at], 0 for none, and its value: ASCII, or
// two-byte Persian (DB B0 to DB B9) or Arabic-Indic (D9 A0 to D9 A9).
[[nodiscard]] std::size_t digit_at(std::string_view text, std::size_t at,
                                   unsigned& value) noexcept {
  if (at >= text.size()) {
    return 0;
  }
  const auto c = static_cast<unsigned char>(text[at]);
  if (c - unsigned{'0'} < 10) {
    value = c - unsigned{'0'};
    return 1;
  }
  if ((c != 0xDB && c != 0xD9) || at + 1 >= text.size()) {
    return 0;
  }
  const unsigned next = static_cast<unsigned char>(text[at + 1]) - (c == 0xDB ? 0xB0U : 0xA0U);
  value = next;
  return next < 10 ? 2 : 0;
}

// Whether a word ends before text[at]: the text ends, or what follows is no
// letter. Any character from U+0080 up is taken for a letter but the blanks,
// commas, digits and U+200C (which ends a month before ماه).
[[nodiscard]] bool word_ends_at(std::string_view text, std::size_t at) noexcept {
  if (at >= text.size()) {
    return true;
  }
  const auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) {
    return folded(c) < U'a' || folded(c) > U'z';
  }
  unsigned digit = 0;
  return blank_at(text, at) != 0 || comma_at(text, at) != 0 || digit_at(text, at, digit) != 0 ||
         text.substr(at).starts_with("\u200c");
}

// Where a name written at text[at] ends, or no_match. Both sides are
// compared folded. A U+200C in the text is passed over; one in the name
// stands for a U+200C, blanks or nothing. A hamza above in the name may be
// left out, and one may follow it in the text; ۀ stands for ه and a hamza.
// The name must end a word.
[[nodiscard]] std::size_t match_name(std::string_view text, std::size_t at,
                                     std::string_view name) noexcept {
  std::size_t i = at;
  std::size_t j = 0;
  while (j < name.size()) {
    const folded_char n = folded_at(name, j);
    const folded_char t = i < text.size() ? folded_at(text, i) : folded_char{0, 0};
    if (t.code == zero_width_non_joiner) {
      i += t.length;
    } else if (n.code == zero_width_non_joiner) {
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
enum class word_kind : std::uint8_t { solar_month, gregorian_month, weekday, day_word };

struct word_entry {
  std::string_view name;
  word_kind kind = word_kind::solar_month;
  int value = 0;  // month 1 to 12, weekday 0 (Sunday) to 6, or days from today: -2 to 2
};

// The words are kept by the low byte of their first character, folded:
// a text's word is compared with the few that begin alike. Collisions
// (ASCII against U+06xx) cost a comparison, never a wrong match.
[[nodiscard]] constexpr unsigned bucket_of(std::string_view name, std::size_t at = 0) noexcept {
  return folded_at(name, at).code & 0xFFU;
}

// The words in the order of their buckets, each once.
template <std::size_t N>
struct word_table {
  std::array<word_entry, N> entries{};
  std::size_t size = 0;
  std::array<std::uint16_t, 257> bucket_start{};  // entries of bucket b: [start[b], start[b + 1])

  constexpr void add(std::string_view name, word_kind kind, int value) {
    if (name.empty() || std::any_of(entries.begin(), entries.begin() + size,
                                    [&](const word_entry& e) { return e.name == name; })) {
      return;  // a row's padding, or a name two languages share
    }
    entries.at(size++) = {name, kind, value};
  }
  template <std::size_t M>
  constexpr void add_all(const std::array<std::string_view, M>& names, word_kind kind, int first,
                         int step = 1) {
    for (std::size_t i = 0; i < M; ++i) {
      add(names.at(i), kind, first + (step * static_cast<int>(i)));
    }
  }
};

// Every name counted once per place it is listed (the Gregorian months
// twice, wide and abbreviated, in three languages); duplicates leave room.
constexpr std::size_t listed_words =
    (solar_month_spellings.size() * solar_month_spellings[0].size()) +
    (2 * english_names.solar_months.size()) + (6 * english_names.gregorian_months.size()) +
    (2 * english_names.weekdays.size()) + persian_weekday_spellings.size() + day_words.size();

constexpr auto known_words = [] {
  word_table<listed_words> t;
  for (std::size_t month = 0; month < solar_month_spellings.size(); ++month) {
    t.add_all(solar_month_spellings.at(month), word_kind::solar_month, static_cast<int>(month) + 1,
              0);
  }
  for (const calendar_names* names : {&persian_names, &dari_names}) {
    t.add_all(names->solar_months, word_kind::solar_month, 1);
  }
  for (const calendar_names* names : {&english_names, &persian_names, &dari_names}) {
    t.add_all(names->gregorian_months, word_kind::gregorian_month, 1);
    t.add_all(names->gregorian_months_abbreviated, word_kind::gregorian_month, 1);
  }
  t.add_all(english_names.weekdays, word_kind::weekday, 0);
  t.add_all(english_names.weekdays_abbreviated, word_kind::weekday, 0);
  t.add_all(persian_weekday_spellings, word_kind::weekday, 0);
  for (const day_word& word : day_words) {
    t.add(word.word, word_kind::day_word, word.days_from_today);
  }
  std::sort(t.entries.begin(), t.entries.begin() + t.size,
            [](const word_entry& a, const word_entry& b) {
              return bucket_of(a.name) < bucket_of(b.name);
            });
  std::size_t e = 0;
  for (unsigned b = 0; b <= 256; ++b) {
    while (e < t.size && bucket_of(t.entries.at(e).name) < b) {
      ++e;
    }
    t.bucket_start.at(b) = static_cast<std::uint16_t>(e);
  }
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
  [[nodiscard]] bool is_month() const noexcept {
    return is(word_kind::solar_month) || is(word_kind::gregorian_month);
  }
};

[[nodiscard]] text_word word_at(std::string_view text, std::size_t at) noexcept {
  if (word_ends_at(text, at)) {
    return {nullptr, at};
  }
  const unsigned bucket = bucket_of(text, at);
  for (std::size_t e = known_words.bucket_start.at(bucket);
       e < known_words.bucket_start.at(bucket + 1); ++e) {
    const word_entry& entry = known_words.entries.at(e);
    if (const std::size_t end = match_name(text, at, entry.name); end != no_match) {
      return {&entry, end};
    }
  }
  std::size_t end = at + folded_at(text, at).length;
  while (!word_ends_at(text, end)) {
    end += folded_at(text, end).length;
  }
  return {nullptr, end};
}

// The text as it is read, from its start, and the reading so far.
struct reader {
  std::string_view text;
  date_kind kind;
  std::size_t at = 0;
  written_date r{};

  void skip_blanks() noexcept {
    for (std::size_t n = 0; (n = blank_at(text, at)) != 0;) {
      at += n;
    }
  }
  // Passes over blanks, a comma if there is one, and blanks after it.
  void skip_separator() noexcept {
    skip_blanks();
    at += comma_at(text, at);
    skip_blanks();
  }
  [[nodiscard]] bool at_digit() const noexcept {
    unsigned digit = 0;
    return digit_at(text, at, digit) != 0;
  }
  [[nodiscard]] text_word word() const noexcept { return word_at(text, at); }

  // Reads a number of one or more digits, as date_reading's numbers are
  // read, and counts its digits.
  bool number(unsigned& value, unsigned& digits) noexcept {
    constexpr unsigned largest = 999'999'999;  // number_digits nines
    static_assert(largest / 100'000'000 == 9 && number_digits == 9);
    unsigned v = 0;
    unsigned count = 0;
    unsigned digit = 0;
    for (std::size_t n = 0; (n = digit_at(text, at, digit)) != 0; at += n) {
      ++count;
      // number_too_long is above largest, so it stays once reached.
      v = v > (largest - digit) / 10 ? number_too_long : (v * 10) + digit;
    }
    value = v;
    digits = count;
    return count != 0;
  }

  written_date refuse(written_form form, written_refusal why) noexcept {
    r.form = form;
    r.why = why;
    return r;
  }
  // The end of a whole date or word: nothing more but blanks.
  written_date finish(written_form form) noexcept {
    skip_blanks();
    return refuse(form, at == text.size() ? written_refusal::none : written_refusal::extra_text);
  }

  // Takes a month name, and ماه after it, after a U+200C or blanks, as
  // Persian writes "دی ماه"; gives false for the other calendar's month.
  bool take_month(const text_word& month) noexcept {
    r.month = static_cast<unsigned>(month.known->value);
    r.calendar =
        month.is(word_kind::gregorian_month) ? date_kind::gregorian : date_kind::solar_hijri;
    at = month.end;
    std::size_t after = at;
    while (blank_at(text, after) != 0 || text.substr(after).starts_with("\u200c")) {
      after += blank_at(text, after) != 0 ? blank_at(text, after) : 3;
    }
    if (after != at) {
      if (const std::size_t end = match_name(text, after, "ماه"); end != no_match) {
        at = end;
      }
    }
    return r.calendar == kind;
  }

  written_date year_and_end() noexcept {
    skip_separator();
    if (!number(r.year, r.year_digits)) {
      return refuse(written_form::date, written_refusal::missing_year);
    }
    return finish(written_form::date);
  }
};

// D MONTH YEAR, at the day.
written_date read_day_first(reader& in) noexcept {
  unsigned digits = 0;
  in.number(in.r.day, digits);
  in.skip_blanks();
  const text_word month = in.word();
  if (!month.is_month()) {
    if (month.end != in.at) {
      return in.refuse(written_form::date, written_refusal::unknown_month);
    }
    // Digits and no word, as 1405/10/01: a date in numbers, unless a
    // weekday said that a date in words follows.
    return in.r.weekday ? in.refuse(written_form::date, written_refusal::missing_month)
                        : written_date{};
  }
  if (!in.take_month(month)) {
    return in.refuse(written_form::date, written_refusal::other_calendar_month);
  }
  return in.year_and_end();
}

// MONTH D, YEAR, at the month.
written_date read_month_first(reader& in, const text_word& month) noexcept {
  const bool this_calendar = in.take_month(month);
  in.skip_blanks();
  unsigned digits = 0;
  if (!in.number(in.r.day, digits)) {
    return in.refuse(written_form::date, written_refusal::missing_day);
  }
  if (!this_calendar) {
    return in.refuse(written_form::date, written_refusal::other_calendar_month);
  }
  const std::size_t after_day = in.at;
  in.skip_separator();
  if (!in.at_digit() && digits > 2) {
    // "Dey 1405": a year, and the day left out.
    in.r.year = std::exchange(in.r.day, 0);
    in.r.year_digits = digits;
    return in.refuse(written_form::date, written_refusal::missing_day);
  }
  in.at = after_day;
  return in.year_and_end();
}

// A word of no kind known where a date in words may start. Followed by a
// number it is taken for a misspelt month (MONTH D) or, when a month name
// follows the number, a misspelt weekday; alone it is no date in words.
written_date read_unknown_word(reader& in, const text_word& word) noexcept {
  if (in.r.weekday) {
    return in.refuse(written_form::date, written_refusal::unknown_month);
  }
  in.at = word.end;
  in.skip_separator();
  if (!in.at_digit()) {
    return {};
  }
  unsigned day = 0;
  unsigned digits = 0;
  in.number(day, digits);
  in.skip_blanks();
  return in.refuse(written_form::date, in.word().is_month() ? written_refusal::unknown_weekday
                                                            : written_refusal::unknown_month);
}

// A word for a day, and a count of days after it: "today", "فردا -2".
written_date read_day_word(reader& in, const text_word& word) noexcept {
  in.r.days_from_today = word.known->value;
  in.at = word.end;
  in.skip_blanks();
  const bool ahead = in.text.substr(in.at).starts_with('+');
  if (!ahead && !in.text.substr(in.at).starts_with('-')) {
    return in.finish(written_form::word);
  }
  ++in.at;
  in.skip_blanks();
  unsigned count = 0;
  unsigned digits = 0;
  if (!in.number(count, digits)) {
    return in.refuse(written_form::word, written_refusal::not_a_day_count);
  }
  in.r.days_from_today += ahead ? std::int64_t{count} : -std::int64_t{count};
  return in.finish(written_form::word);
}

}  // namespace

written_date read_written_date(std::string_view text, date_kind kind) noexcept {
  reader in{text, kind};
  text_word word = in.word();
  if (word.is(word_kind::weekday)) {
    in.r.weekday = std::chrono::weekday{static_cast<unsigned>(word.known->value)};
    in.at = word.end;
    in.skip_separator();
    if (in.at == text.size()) {
      return in.refuse(written_form::date, written_refusal::missing_date);
    }
    word = in.word();
  }
  if (word.is(word_kind::day_word)) {
    return read_day_word(in, word);
  }
  if (in.at_digit()) {
    return read_day_first(in);
  }
  if (word.is_month()) {
    return read_month_first(in, word);
  }
  if (word.end != in.at) {
    return read_unknown_word(in, word);
  }
  return in.r.weekday ? in.refuse(written_form::date, written_refusal::missing_month)
                      : written_date{};
}

}  // namespace shamsi
