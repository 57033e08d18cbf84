#include "reading/relative.hpp"

#include <array>
#include <cstddef>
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

struct words {
  std::array<std::string_view, max_words> at{};
  std::size_t size = 0;  // [0, max_words]
  bool too_many = false;
};

// The words of a trimmed text between its blanks; where in the text each
// starts is kept by the views.
[[nodiscard]] words split(std::string_view text) noexcept {
  words w;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    while (i < text.size() && blank_at(text, i) == 0) {
      ++i;
    }
    if (w.size == max_words) {
      w.too_many = true;
      return w;
    }
    w.at[w.size++] = text.substr(start, i - start);
    for (std::size_t n = 0; (n = blank_at(text, i)) != 0;) {
      i += n;
    }
  }
  return w;
}

// ASCII letters compared in any case with a word in lower case.
[[nodiscard]] constexpr bool same_word(std::string_view text, std::string_view lower) noexcept {
  if (text.size() != lower.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) {
      return false;
    }
  }
  return true;
}
static_assert(same_word("FriDay", "friday") && !same_word("fri", "friday"));

template <std::size_t n>
[[nodiscard]] constexpr int index_in(std::string_view text,
                                     const std::array<std::string_view, n>& list) noexcept {
  for (std::size_t i = 0; i < n; ++i) {
    if (same_word(text, list[i])) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// A unit, and how many days or months one is.
struct unit {
  bool months = false;
  int size = 0;  // days: 1, 7 or 14; months: 1 or 12
};

// The English units, singular and plural, as GNU date reads them.
[[nodiscard]] std::optional<unit> english_unit(std::string_view w) noexcept {
  constexpr std::array<std::string_view, 10> names{"day",       "days",       "week",  "weeks",
                                                   "fortnight", "fortnights", "month", "months",
                                                   "year",      "years"};
  constexpr std::array<unit, 5> units{{{false, 1}, {false, 7}, {false, 14}, {true, 1}, {true, 12}}};
  const int i = index_in(w, names);
  if (i < 0) {
    return std::nullopt;
  }
  return units[static_cast<std::size_t>(i / 2)];
}

// The Persian units روز, هفته (also هفته‌ی and هفتهٔ, as written before
// the word that follows), ماه and سال.
[[nodiscard]] std::optional<unit> persian_unit(std::string_view w) noexcept {
  constexpr std::array<std::string_view, 6> names{"روز",        "هفته", "هفته\u200cی",
                                                  "هفته\u0654", "ماه",  "سال"};
  constexpr std::array<unit, 6> units{
      {{false, 1}, {false, 7}, {false, 7}, {false, 7}, {true, 1}, {true, 12}}};
  const int i = index_in(w, names);
  if (i < 0) {
    return std::nullopt;
  }
  return units[static_cast<std::size_t>(i)];
}

// An English weekday as GNU date reads it: whole, in three letters with
// or without a point, or tues, wednes, thur and thurs. Sunday 0.
[[nodiscard]] int english_weekday(std::string_view w) noexcept {
  constexpr std::array<std::string_view, 7> whole{"sunday",   "monday", "tuesday", "wednesday",
                                                  "thursday", "friday", "saturday"};
  if (const int i = index_in(w, whole); i >= 0) {
    return i;
  }
  if (w.size() == 4 && w[3] == '.') {
    w.remove_suffix(1);
  }
  if (w.size() == 3) {
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (same_word(w, whole[i].substr(0, 3))) {
        return static_cast<int>(i);
      }
    }
  }
  constexpr std::array<std::string_view, 4> others{"tues", "wednes", "thur", "thurs"};
  constexpr std::array<int, 4> days{2, 3, 4, 4};
  const int i = index_in(w, others);
  return i < 0 ? -1 : days[static_cast<std::size_t>(i)];
}

// A Persian weekday of one word or two (سه‌شنبه, سه شنبه, سهشنبه), from
// words[i]; sets taken to the words it takes. Sunday 0.
[[nodiscard]] int persian_weekday(const words& w, std::size_t i, std::size_t& taken) noexcept {
  constexpr std::string_view joiner = "\u200c";
  for (std::size_t d = 0; d < persian_weekday_spellings.size(); ++d) {
    const std::string_view name = persian_weekday_spellings[d];
    const std::size_t cut = name.find(joiner);
    if (cut == std::string_view::npos) {
      if (w.at[i] == name) {
        taken = 1;
        return static_cast<int>(d);
      }
      continue;
    }
    const std::string_view first = name.substr(0, cut);
    const std::string_view second = name.substr(cut + joiner.size());
    const std::string_view word = w.at[i];
    if (word == name || (word.size() == first.size() + second.size() && word.starts_with(first) &&
                         word.ends_with(second))) {
      taken = 1;
      return static_cast<int>(d);
    }
    if (word == first && i + 1 < w.size && w.at[i + 1] == second) {
      taken = 2;
      return static_cast<int>(d);
    }
  }
  return -1;
}

// Persian words after a unit or a weekday: +1 for later or next, -1 for
// ago or last, 0 for none. with_count: after N UNIT, where پیش, قبل, بعد
// and دیگر are taken; else after a unit alone or a weekday, where بعد,
// آینده, گذشته and قبل are.
[[nodiscard]] int persian_direction(std::string_view w, bool with_count) noexcept {
  if (w == "قبل" || w == "بعد") {
    return w == "بعد" ? 1 : -1;
  }
  if (with_count) {
    return w == "پیش" ? -1 : w == "دیگر" ? 1 : 0;
  }
  return w == "گذشته" ? -1 : w == "آینده" ? 1 : 0;
}

// A count: an optional sign and digits of any script, nothing else.
[[nodiscard]] bool count_of(std::string_view w, std::int64_t& value, bool& too_large,
                            bool& signed_count) noexcept {
  text_cursor c{w, 0, true};
  const char sign = c.peek();
  signed_count = sign == '+' || sign == '-';
  if (signed_count) {
    c.skip(sign);
  }
  unsigned n = 0;
  if (!c.number(n) || !c.at_end()) {
    return false;
  }
  too_large = too_large || n == number_too_long;
  value = sign == '-' ? -std::int64_t{n} : std::int64_t{n};
  return true;
}

// Sets the weekday of the shift, Sunday 0, and its ordinal.
void set_weekday(relative_shift& s, int weekday, int ordinal) noexcept {
  s.has_weekday = true;
  s.weekday = chrono::weekday{static_cast<unsigned>(weekday)};
  s.ordinal = ordinal;
}

// Adds count units to the shift.
void add(relative_shift& s, unit u, std::int64_t count) noexcept {
  (u.months ? s.months : s.days) += count * u.size;
}

// Reads the items of words [from, w.size) into s; gives none when all
// are items, else why they are not.
refusal read_items(const words& w, std::size_t from, relative_shift& s) noexcept;

// One item at words[i], moving i past it; gives why it is none.
refusal read_item(const words& w, std::size_t& i, relative_shift& s) noexcept {
  const std::string_view word = w.at[i];
  const bool more = i + 1 < w.size;
  const std::string_view next = more ? w.at[i + 1] : std::string_view{};
  std::int64_t count = 0;
  bool signed_count = false;
  if (count_of(word, count, s.too_large, signed_count)) {
    if (const std::optional<unit> u = more ? english_unit(next) : std::nullopt) {
      const bool ago = i + 2 < w.size && same_word(w.at[i + 2], "ago");
      add(s, *u, ago ? -count : count);
      i += ago ? 3 : 2;
      return refusal::none;
    }
    if (const std::optional<unit> u = more ? persian_unit(next) : std::nullopt) {
      const int way = i + 2 < w.size ? persian_direction(w.at[i + 2], true) : 0;
      if (way == 0 || signed_count) {
        return refusal::relative_extra_text;  // ۳ روز without ago or later
      }
      add(s, *u, way * count);
      i += 3;
      return refusal::none;
    }
    return refusal::relative_without_unit;
  }
  constexpr std::array<std::string_view, 3> ordinals{"last", "this", "next"};
  if (const int o = index_in(word, ordinals); o >= 0) {
    const int ordinal = o - 1;
    if (const std::optional<unit> u = more ? english_unit(next) : std::nullopt) {
      add(s, *u, ordinal);
      i += 2;
      return refusal::none;
    }
    const int d = more ? english_weekday(next) : -1;
    if (d < 0 || s.has_weekday) {
      return d < 0 ? refusal::relative_without_what : refusal::relative_extra_text;
    }
    set_weekday(s, d, ordinal);
    i += 2;
    return refusal::none;
  }
  return refusal::not_a_date;  // for read_other_item
}

// The items read_item does not start with a count or an ordinal.
refusal read_other_item(const words& w, std::size_t& i, relative_shift& s) noexcept {
  const std::string_view word = w.at[i];
  if (word == "پارسال" || word == "امسال") {
    s.months -= word == "پارسال" ? 12 : 0;
    ++i;
    return refusal::none;
  }
  if (const std::optional<unit> u = persian_unit(word); u && (u->months || u->size != 1)) {
    const int way = i + 1 < w.size ? persian_direction(w.at[i + 1], false) : 0;
    if (way == 0) {
      return refusal::relative_without_what;
    }
    add(s, *u, way);
    i += 2;
    return refusal::none;
  }
  std::size_t taken = 1;
  int d = english_weekday(word);
  int ordinal = 0;
  if (d < 0) {
    d = persian_weekday(w, i, taken);
    if (d >= 0 && i + taken < w.size) {
      ordinal = persian_direction(w.at[i + taken], false);
      taken += ordinal != 0 ? 1 : 0;
    }
  }
  if (d < 0 || s.has_weekday) {
    return refusal::relative_extra_text;
  }
  set_weekday(s, d, ordinal);
  i += taken;
  return refusal::none;
}

refusal read_items(const words& w, std::size_t from, relative_shift& s) noexcept {
  for (std::size_t i = from; i < w.size;) {
    refusal why = read_item(w, i, s);
    if (why == refusal::not_a_date) {
      why = read_other_item(w, i, s);
    }
    if (why != refusal::none) {
      return why;
    }
  }
  return refusal::none;
}

// The length of a blank or mark that ends at text[end), 0 for none.
[[nodiscard]] constexpr std::size_t blank_ending_at(std::string_view text,
                                                    std::size_t end) noexcept {
  for (const std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    if (end >= n && blank_at(text, end - n) == n) {
      return n;
    }
  }
  return 0;
}
static_assert(blank_ending_at("a b", 2) == 1 && blank_ending_at("a\u00a0b", 3) == 2 &&
              blank_ending_at("\u06af", 2) == 0);

// Whether a word may end a relative phrase, or is a count that a unit
// should follow: only texts whose last word is one are read as phrases.
[[nodiscard]] bool ends_phrase(std::string_view w) noexcept {
  std::int64_t count = 0;
  bool too_large = false;
  bool signed_count = false;
  if (english_unit(w) || persian_unit(w) || english_weekday(w) >= 0 || same_word(w, "ago") ||
      same_word(w, "next") || same_word(w, "last") || same_word(w, "this")) {
    return true;
  }
  if (persian_direction(w, true) != 0 || persian_direction(w, false) != 0 || w == "پارسال" ||
      w == "امسال") {
    return true;
  }
  // Every Persian weekday but جمعه ends in شنبه, whole or as its second part.
  if (w == persian_weekday_spellings[5] || w.ends_with(persian_weekday_spellings[6])) {
    return true;
  }
  return count_of(w, count, too_large, signed_count) && signed_count;
}

// Whether a word may start an item: a count, or a word of a phrase.
[[nodiscard]] bool starts_item(std::string_view w) noexcept {
  std::int64_t count = 0;
  bool too_large = false;
  bool signed_count = false;
  return ends_phrase(w) || count_of(w, count, too_large, signed_count);
}

}  // namespace

relative_reading read_relative(std::string_view text) noexcept {
  relative_reading r;
  std::size_t start = text.size();  // of the last word
  while (start > 0 && blank_ending_at(text, start) == 0) {
    --start;
  }
  const std::string_view last_word = text.substr(start);
  if (!ends_phrase(last_word)) {
    return r;  // checked on the last bytes alone: most texts are no phrase
  }
  const words w = split(text);
  if (w.too_many || w.size == 0) {
    return r;
  }
  // The phrase is the longest run of items that ends the text; the DATE,
  // what comes before it.
  refusal first_why = refusal::none;  // of the first word that may start an item
  for (std::size_t from = 0; from < w.size; ++from) {
    relative_shift s;
    const refusal why = read_items(w, from, s);
    if (why == refusal::none) {
      r.why = from > 0 && s.has_weekday ? refusal::weekday_beside_date : refusal::none;
      r.shift = s;
      const auto before = static_cast<std::size_t>(w.at[from].data() - text.data());
      r.base = trimmed(text.substr(0, before));
      return r;
    }
    if (first_why == refusal::none && starts_item(w.at[from])) {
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

bool mentions_relative(std::string_view text) noexcept {
  // A word that only phrases have, or a unit after a count: "day" alone
  // may be a misspelt word for a day.
  constexpr std::array<std::string_view, 4> english{"ago", "next", "last", "this"};
  const words w = split(text);
  for (std::size_t i = 0; i < w.size; ++i) {
    const std::string_view word = w.at[i];
    std::int64_t count = 0;
    bool too_large = false;
    bool signed_count = false;
    if (index_in(word, english) >= 0 || persian_direction(word, true) != 0 ||
        persian_direction(word, false) != 0 || word == "پارسال" || word == "امسال") {
      return true;
    }
    if ((english_unit(word) || persian_unit(word)) && i > 0 &&
        count_of(w.at[i - 1], count, too_large, signed_count)) {
      return true;
    }
  }
  return false;
}

date_reading shifted(chrono::sys_days from, const relative_shift& shift, date_kind kind) noexcept {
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
      day = year_month_day{y, m, std::min(day_of_month, month_length(y, m))};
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
