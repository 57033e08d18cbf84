#include "reading/relative.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include <shamsi/calendar.hpp>

#include "language/names.hpp"
#include "text/blanks.hpp"
#include "text/cursor.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// More words than any phrase and its DATE take, "Tuesday, 1 Dey 1405 +1
// year 2 months 3 days ago" being 11.
constexpr std::size_t max_words = 16;

// A unit, and how many days or months one is.
struct unit {
  bool months = false;
  int size = 0;  // days: 1, 7 or 14; months: 1 or 12
};

// What a word of a phrase is.
enum class word_kind : std::uint8_t {
  other,          // none of these; maybe a part of a DATE
  count,          // [+|-]N
  unit,           // day ... year, روز ... سال
  ordinal,        // last, this, next
  ago,            // ago
  weekday,        // an English or a one-word Persian weekday
  persian_after,  // پیش, قبل, بعد, دیگر, آینده, گذشته
  persian_year    // پارسال, امسال
};

struct token {
  std::string_view text;
  word_kind kind = word_kind::other;
  bool persian = false;       // a Persian unit or weekday
  bool signed_count = false;  // a count written with a sign
  bool too_large = false;     // a count of more than number_digits digits
  unit of{};                  // of a unit
  std::int64_t count = 0;     // of a count
  // An ordinal's [-1, 1]; a weekday's [0, 6], Sunday 0; a persian_after's
  // way after N UNIT, -1 ago, 1 later, 0 where it takes none; a
  // persian_year's months, -12 or 0.
  int value = 0;
  int alone = 0;  // a persian_after's way after a unit alone or a weekday: -1, 0, 1
};

struct word_entry {
  std::string_view word;
  word_kind kind;
  unit of;
  int value;
  int alone;
};

// The English words, lower case, as GNU date reads them: the units and
// their plurals, the weekdays whole and as it shortens them.
constexpr std::array<word_entry, 29> english_words{{
    {"day", word_kind::unit, {false, 1}, 0, 0},
    {"days", word_kind::unit, {false, 1}, 0, 0},
    {"week", word_kind::unit, {false, 7}, 0, 0},
    {"weeks", word_kind::unit, {false, 7}, 0, 0},
    {"fortnight", word_kind::unit, {false, 14}, 0, 0},
    {"fortnights", word_kind::unit, {false, 14}, 0, 0},
    {"month", word_kind::unit, {true, 1}, 0, 0},
    {"months", word_kind::unit, {true, 1}, 0, 0},
    {"year", word_kind::unit, {true, 12}, 0, 0},
    {"years", word_kind::unit, {true, 12}, 0, 0},
    {"ago", word_kind::ago, {}, 0, 0},
    {"last", word_kind::ordinal, {}, -1, 0},
    {"this", word_kind::ordinal, {}, 0, 0},
    {"next", word_kind::ordinal, {}, 1, 0},
    {"sunday", word_kind::weekday, {}, 0, 0},
    {"monday", word_kind::weekday, {}, 1, 0},
    {"tuesday", word_kind::weekday, {}, 2, 0},
    {"wednesday", word_kind::weekday, {}, 3, 0},
    {"thursday", word_kind::weekday, {}, 4, 0},
    {"friday", word_kind::weekday, {}, 5, 0},
    {"saturday", word_kind::weekday, {}, 6, 0},
    {"tues", word_kind::weekday, {}, 2, 0},
    {"wednes", word_kind::weekday, {}, 3, 0},
    {"thur", word_kind::weekday, {}, 4, 0},
    {"thurs", word_kind::weekday, {}, 4, 0},
    {"sun", word_kind::weekday, {}, 0, 0},
    {"mon", word_kind::weekday, {}, 1, 0},
    {"tue", word_kind::weekday, {}, 2, 0},
    {"wed", word_kind::weekday, {}, 3, 0},
}};
constexpr std::array<word_entry, 3> english_short{{
    {"thu", word_kind::weekday, {}, 4, 0},
    {"fri", word_kind::weekday, {}, 5, 0},
    {"sat", word_kind::weekday, {}, 6, 0},
}};

// The Persian words: هفته‌ی and هفتهٔ are هفته as written before the word
// that follows it.
constexpr std::array<word_entry, 14> persian_words{{
    {"روز", word_kind::unit, {false, 1}, 0, 0},
    {"هفته", word_kind::unit, {false, 7}, 0, 0},
    {"هفته\u200cی", word_kind::unit, {false, 7}, 0, 0},
    {"هفته\u0654", word_kind::unit, {false, 7}, 0, 0},
    {"ماه", word_kind::unit, {true, 1}, 0, 0},
    {"سال", word_kind::unit, {true, 12}, 0, 0},
    {"پیش", word_kind::persian_after, {}, -1, 0},
    {"قبل", word_kind::persian_after, {}, -1, -1},
    {"بعد", word_kind::persian_after, {}, 1, 1},
    {"دیگر", word_kind::persian_after, {}, 1, 0},
    {"آینده", word_kind::persian_after, {}, 0, 1},
    {"گذشته", word_kind::persian_after, {}, 0, -1},
    {"پارسال", word_kind::persian_year, {}, -12, 0},
    {"امسال", word_kind::persian_year, {}, 0, 0},
}};

template <std::size_t n>
[[nodiscard]] const word_entry* entry_of(std::string_view word,
                                         const std::array<word_entry, n>& table) noexcept {
  for (const word_entry& e : table) {
    if (e.word == word) {
      return &e;
    }
  }
  return nullptr;
}

// A count: an optional sign and digits of any script, nothing else.
[[nodiscard]] bool read_count(token& t) noexcept {
  text_cursor c{t.text, 0, true};
  const char sign = c.peek();
  t.signed_count = sign == '+' || sign == '-';
  if (t.signed_count) {
    c.skip(sign);
  }
  unsigned n = 0;
  if (!c.number(n) || !c.at_end()) {
    return false;
  }
  t.too_large = n == number_too_long;
  t.count = sign == '-' ? -std::int64_t{n} : std::int64_t{n};
  return true;
}

// A Persian weekday of one word: سه‌شنبه, or سهشنبه as typed without its
// U+200C. Sunday 0, or -1.
[[nodiscard]] int persian_weekday(std::string_view word) noexcept {
  constexpr std::string_view joiner = "\u200c";
  for (std::size_t d = 0; d < persian_weekday_spellings.size(); ++d) {
    const std::string_view name = persian_weekday_spellings[d];
    const std::size_t cut = name.find(joiner);
    if (word == name ||
        (cut != std::string_view::npos && word.size() + joiner.size() == name.size() &&
         word.starts_with(name.substr(0, cut)) &&
         word.ends_with(name.substr(cut + joiner.size())))) {
      return static_cast<int>(d);
    }
  }
  return -1;
}

// A Persian weekday of two words, سه شنبه. Sunday 0, or -1.
[[nodiscard]] int persian_weekday(std::string_view first, std::string_view second) noexcept {
  constexpr std::string_view joiner = "\u200c";
  for (std::size_t d = 0; d < persian_weekday_spellings.size(); ++d) {
    const std::string_view name = persian_weekday_spellings[d];
    const std::size_t cut = name.find(joiner);
    if (cut != std::string_view::npos && name.substr(0, cut) == first &&
        name.substr(cut + joiner.size()) == second) {
      return static_cast<int>(d);
    }
  }
  return -1;
}

// What a word is, told by its first byte: a digit or a sign, an ASCII
// letter, or else a Persian word.
[[nodiscard]] token classify(std::string_view word) noexcept {
  token t{word};
  const auto first = static_cast<unsigned char>(word.empty() ? '\0' : word[0]);
  if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == 0xDB ||
      first == 0xD9) {
    if (read_count(t)) {
      t.kind = word_kind::count;
      return t;
    }
  }
  const word_entry* e = nullptr;
  if ((first | 0x20U) >= 'a' && (first | 0x20U) <= 'z') {
    // In lower case, without the point of an abbreviation: "Fri." is fri.
    std::array<char, 10> lower{};
    const std::size_t size =
        word.size() == 4 && word[3] == '.' ? 3 : std::min(word.size(), lower.size());
    if (word.size() > lower.size() && size != 3) {
      return t;
    }
    for (std::size_t i = 0; i < size; ++i) {
      const char c = word[i];
      lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view folded{lower.data(), size};
    e = entry_of(folded, english_words);
    e = e != nullptr ? e : entry_of(folded, english_short);
    if (e != nullptr && size == 3 && word.size() == 4 && e->kind != word_kind::weekday) {
      e = nullptr;  // "day." is no word
    }
  } else if (first >= 0x80) {
    e = entry_of(word, persian_words);
    if (const int d = e == nullptr ? persian_weekday(word) : -1; d >= 0) {
      t.kind = word_kind::weekday;
      t.persian = true;
      t.value = d;
      return t;
    }
    t.persian = true;
  }
  if (e != nullptr) {
    t.kind = e->kind;
    t.of = e->of;
    t.value = e->value;
    t.alone = e->alone;
  }
  return t;
}

// A phrase's words, each told once.
struct tokens {
  std::array<token, max_words> at{};
  std::size_t size = 0;
};

// Adds count units to the shift.
void add(relative_shift& s, unit u, std::int64_t count) noexcept {
  (u.months ? s.months : s.days) += count * u.size;
}

// Sets the weekday of the shift, Sunday 0, and its ordinal; false when it
// has one already.
bool set_weekday(relative_shift& s, int weekday, int ordinal) noexcept {
  if (s.has_weekday) {
    return false;
  }
  s.has_weekday = true;
  s.weekday = chrono::weekday{static_cast<unsigned>(weekday)};
  s.ordinal = ordinal;
  return true;
}

// An item that starts with a count or an ordinal at t.at[i], moving i
// past it.
refusal read_counted(const tokens& t, std::size_t& i, relative_shift& s) noexcept {
  const token& word = t.at[i];
  const token* next = i + 1 < t.size ? &t.at[i + 1] : nullptr;
  const token* after = i + 2 < t.size ? &t.at[i + 2] : nullptr;
  const bool unit_next = next != nullptr && next->kind == word_kind::unit;
  if (word.kind == word_kind::count) {
    s.too_large = s.too_large || word.too_large;
    if (unit_next && !next->persian) {
      const bool ago = after != nullptr && after->kind == word_kind::ago;
      add(s, next->of, ago ? -word.count : word.count);
      i += ago ? 3 : 2;
      return refusal::none;
    }
    if (unit_next) {
      const int way =
          after != nullptr && after->kind == word_kind::persian_after ? after->value : 0;
      if (way == 0 || word.signed_count) {
        return refusal::relative_extra_text;  // ۳ روز, without ago or later
      }
      add(s, next->of, way * word.count);
      i += 3;
      return refusal::none;
    }
    return refusal::relative_without_unit;
  }
  if (unit_next && !next->persian) {
    add(s, next->of, word.value);
    i += 2;
    return refusal::none;
  }
  if (next != nullptr && next->kind == word_kind::weekday && !next->persian) {
    i += 2;
    return set_weekday(s, next->value, word.value) ? refusal::none : refusal::relative_extra_text;
  }
  return refusal::relative_without_what;
}

// A Persian weekday at t.at[i], of one word or two, and the way after it.
refusal read_weekday(const tokens& t, std::size_t& i, relative_shift& s) noexcept {
  int d = t.at[i].kind == word_kind::weekday ? t.at[i].value : -1;
  std::size_t taken = 1;
  if (d < 0 && t.at[i].persian && i + 1 < t.size) {
    d = persian_weekday(t.at[i].text, t.at[i + 1].text);
    taken = 2;
  }
  if (d < 0) {
    return refusal::relative_extra_text;
  }
  int ordinal = 0;
  if (t.at[i].persian && i + taken < t.size && t.at[i + taken].kind == word_kind::persian_after) {
    ordinal = t.at[i + taken].alone;
    taken += ordinal != 0 ? 1 : 0;
  }
  i += taken;
  return set_weekday(s, d, ordinal) ? refusal::none : refusal::relative_extra_text;
}

// Reads the items of t.at[from, size) into s; gives none when all are
// items, else why they are not.
refusal read_items(const tokens& t, std::size_t from, relative_shift& s) noexcept {
  for (std::size_t i = from; i < t.size;) {
    const token& word = t.at[i];
    refusal why = refusal::none;
    if (word.kind == word_kind::count || word.kind == word_kind::ordinal) {
      why = read_counted(t, i, s);
    } else if (word.kind == word_kind::persian_year) {
      s.months += word.value;
      ++i;
    } else if (word.kind == word_kind::unit && word.persian &&
               (word.of.months || word.of.size != 1)) {
      // هفته بعد, ماه گذشته: a week, a month or a year on or back.
      const int way =
          i + 1 < t.size && t.at[i + 1].kind == word_kind::persian_after ? t.at[i + 1].alone : 0;
      if (way == 0) {
        return refusal::relative_without_what;
      }
      add(s, word.of, way);
      i += 2;
    } else if (word.kind == word_kind::weekday || word.kind == word_kind::other) {
      why = read_weekday(t, i, s);
    } else {
      why = refusal::relative_extra_text;
    }
    if (why != refusal::none) {
      return why;
    }
  }
  return refusal::none;
}

// Whether a told word may end a phrase, or is a count that a unit should
// follow: only texts whose last word is one are read as phrases.
[[nodiscard]] constexpr bool ends_phrase(const token& t) noexcept {
  return t.kind == word_kind::count ? t.signed_count : t.kind != word_kind::other;
}

// The words of a trimmed text between its blanks, each told; false for
// more than max_words.
[[nodiscard]] bool split(std::string_view text, tokens& t) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && blank_at(text, i) == 0) {
      ++i;
    }
    if (t.size == max_words) {
      return false;
    }
    t.at[t.size++] = classify(text.substr(start, i - start));
    for (std::size_t n = 0; (n = blank_at(text, i)) != 0;) {
      i += n;
    }
  }
  return true;
}

}  // namespace

[[gnu::cold]] relative_reading read_relative(std::string_view text) noexcept {
  relative_reading r;
  // The last word, from the end: a byte that no word of a phrase holds,
  // as the '/' or ':' of a date or a time, ends the look at once, and
  // only bytes beyond ASCII may end a blank of more than one byte.
  std::size_t start = text.size();
  for (; start > 0; --start) {
    const auto c = static_cast<unsigned char>(text[start - 1]);
    if (c == '/' || c == ':' || c == ',') {
      return r;
    }
    if (is_blank(static_cast<char>(c)) || (c >= 0x80 && blank_ending_at(text, start) != 0)) {
      break;
    }
  }
  // A last word of digits, as a date in numbers or in words ends, is
  // told by its first bytes, without a count read.
  const auto lead = static_cast<unsigned char>(start < text.size() ? text[start] : '\0');
  const auto next = static_cast<unsigned char>(start + 1 < text.size() ? text[start + 1] : '\0');
  if ((lead >= '0' && lead <= '9') || (lead == 0xDB && next - 0xB0U < 10) ||
      (lead == 0xD9 && next - 0xA0U < 10) || !ends_phrase(classify(text.substr(start)))) {
    return r;  // told by the last word alone: most texts are no phrase
  }
  tokens t;
  if (!split(text, t)) {
    return r;
  }
  // The phrase is the longest run of items that ends the text; the DATE,
  // what comes before it.
  refusal first_why = refusal::none;  // of the first word that may start an item
  for (std::size_t from = 0; from < t.size; ++from) {
    relative_shift s;
    const refusal why = read_items(t, from, s);
    if (why == refusal::none) {
      r.why = from > 0 && s.has_weekday ? refusal::weekday_beside_date : refusal::none;
      r.shift = s;
      const auto before = static_cast<std::size_t>(t.at[from].text.data() - text.data());
      r.base = trimmed(text.substr(0, before));
      return r;
    }
    if (first_why == refusal::none && t.at[from].kind != word_kind::other) {
      first_why = why;
    }
  }
  // A count without its unit and an ordinal without what it counts say
  // what is missing; of any other text, mentions_relative tells.
  r.why = first_why == refusal::relative_without_unit || first_why == refusal::relative_without_what
              ? first_why
              : refusal::not_a_date;
  return r;
}

[[gnu::cold]] bool mentions_relative(std::string_view text) noexcept {
  // A word that only phrases have, or a unit after a count: "day" alone
  // may be a misspelt word for a day.
  tokens t;
  static_cast<void>(split(text, t));  // the first max_words words tell
  for (std::size_t i = 0; i < t.size; ++i) {
    const word_kind k = t.at[i].kind;
    if (k == word_kind::ago || k == word_kind::ordinal || k == word_kind::persian_after ||
        k == word_kind::persian_year ||
        (k == word_kind::unit && i > 0 && t.at[i - 1].kind == word_kind::count)) {
      return true;
    }
  }
  return false;
}

[[gnu::noinline]] const relative_shift* relative_memo::match(std::string_view text,
                                                             std::string_view& base) noexcept {
  if (size_ != 0 && text.size() >= size_) {
    const std::size_t at = text.size() - size_;
    if (std::memcmp(text.data() + at, phrase_.data(), size_) == 0 &&
        (at == 0 || blank_ending_at(text, at) != 0)) {
      std::size_t end = at;  // the ASCII blanks first, as most lines have them
      while (end > 0 && is_blank(text[end - 1])) {
        --end;
      }
      base = trimmed(text.substr(0, end));
      return &shift_;
    }
  }
  const relative_reading r = read_relative(text);
  const std::size_t phrase =
      text.size() - static_cast<std::size_t>(r.base.empty() ? 0 : r.base.end() - text.begin());
  if (r.why != refusal::none) {
    return nullptr;
  }
  base = r.base;
  shift_ = r.shift;
  // The phrase from its first word: what follows the DATE and its blanks.
  std::string_view words = trimmed(text.substr(text.size() - phrase));
  size_ = words.size() <= phrase_.size() ? words.size() : 0;
  std::copy(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(size_), phrase_.begin());
  return &shift_;
}

[[gnu::cold]] const relative_shift* relative_memo::learn(std::string_view words) noexcept {
  const relative_reading r = read_relative(words);
  if (r.why != refusal::none || !r.base.empty() || words.size() > phrase_.size()) {
    return nullptr;
  }
  shift_ = r.shift;
  size_ = words.size();
  std::copy(words.begin(), words.end(), phrase_.begin());
  return &shift_;
}

[[gnu::noinline]] chrono::sys_days day_of(const year_month_day& date) noexcept { return date; }

bool shift_fields_over_months(year_month_day& date, const relative_shift& shift) noexcept {
  constexpr std::int64_t stepped = 400;  // days: at most 14 months' steps
  if (shift.has_weekday || shift.too_large || shift.days > stepped || shift.days < -stepped) {
    return false;
  }
  int y = date.year();
  unsigned month = date.month();
  std::int64_t day = date.day();
  if (shift.months != 0) {
    // Within a few billion months of year 0, month 0.
    const std::int64_t total = std::int64_t{y} * 12 + month - 1 + shift.months;
    const std::int64_t year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    if (year < min_year || year > max_year) {
      return false;
    }
    y = static_cast<int>(year);
    month = static_cast<unsigned>(total - year * 12 + 1);  // [1, 12]
    day = std::min(date.day(), month_length(y, month));
  }
  day += shift.days;
  while (day > month_length(y, month)) {
    day -= month_length(y, month);
    month = month == 12 ? 1 : month + 1;
    y += month == 1 ? 1 : 0;
  }
  while (day < 1) {
    month = month == 1 ? 12 : month - 1;
    y -= month == 12 ? 1 : 0;
    day += y >= min_year ? month_length(y, month) : 31;
  }
  if (y < min_year || y > max_year) {
    return false;
  }
  date = year_month_day{y, month, static_cast<unsigned>(day)};
  return true;
}

[[gnu::cold]] date_reading shifted(chrono::sys_days from, const relative_shift& shift,
                                   date_kind kind) noexcept {
  date_reading r;
  r.why = refusal::outside_days;
  if (shift.too_large) {
    return r;
  }
  chrono::sys_days day = from;
  if (shift.has_weekday) {
    // GNU date's step: this or a weekday alone is today or the next one;
    // next the first after today; last the one before today.
    const int today = static_cast<int>(chrono::weekday{from}.c_encoding());
    const int wanted = static_cast<int>(shift.weekday.c_encoding());
    const int ahead = (wanted - today + 7) % 7;  // [0, 6]
    const int weeks = shift.ordinal - (shift.ordinal > 0 && ahead != 0 ? 1 : 0);
    day += chrono::days{weeks * 7 + ahead};
  }
  if (shift.months != 0) {
    // Counted from month 0 of year 0; within a few billion months.
    std::int64_t year = 0;
    std::int64_t month = 0;
    unsigned day_of_month = 0;
    if (kind == date_kind::solar_hijri) {
      const year_month_day s{day};
      year = s.year();
      month = s.month() - 1;
      day_of_month = s.day();
    } else {
      const chrono::year_month_day g{day};
      year = static_cast<int>(g.year());
      month = static_cast<unsigned>(g.month()) - 1;
      day_of_month = static_cast<unsigned>(g.day());
    }
    const std::int64_t total = year * 12 + month + shift.months;
    year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const auto m = static_cast<unsigned>(total - year * 12 + 1);  // [1, 12]
    if (year < 1 || year > 9999 || (kind == date_kind::solar_hijri && year > max_year)) {
      return r;
    }
    if (kind == date_kind::solar_hijri) {
      const int y = static_cast<int>(year);
      day = day_of(year_month_day{y, m, std::min(day_of_month, month_length(y, m))});
    } else {
      const chrono::year_month_day_last last{chrono::year{static_cast<int>(year)} /
                                             chrono::month{m} / chrono::last};
      day = chrono::year_month_day{last.year(), last.month(),
                                   std::min(chrono::day{day_of_month}, last.day())};
    }
  }
  const std::int64_t reached = std::int64_t{day.time_since_epoch().count()} + shift.days;
  if (reached < first_day.time_since_epoch().count() ||
      reached > last_day.time_since_epoch().count()) {
    return r;
  }
  r.why = refusal::none;
  r.day = chrono::sys_days{chrono::days{static_cast<chrono::days::rep>(reached)}};
  return r;
}

}  // namespace shamsi
