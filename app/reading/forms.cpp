#include "reading/forms.hpp"

#include <algorithm>
#include <string_view>

#include "language/names.hpp"
#include "text/blanks.hpp"
#include "text/digits.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// A text's words between blanks, at most max_words of them; one more
// tells that there are more.
constexpr std::size_t max_words = 8;
struct words {
  std::array<std::string_view, max_words> at{};
  std::size_t size = 0;  // [0, max_words]
};

[[nodiscard]] words split_words(std::string_view text) noexcept {
  words out;
  std::size_t at = 0;
  while (at < text.size() && out.size < max_words) {
    while (at < text.size() && blank_at(text, at) != 0) {
      at += blank_at(text, at);
    }
    const std::size_t start = at;
    while (at < text.size() && blank_at(text, at) == 0) {
      ++at;
    }
    if (at > start) {
      out.at.at(out.size++) = text.substr(start, at - start);
    }
  }
  return out;
}

[[nodiscard]] constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

[[nodiscard]] constexpr bool same_letters(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
           };
           return lower(x) == lower(y);
         });
}
static_assert(same_letters("TUE", "Tue") && !same_letters("Tue", "Tu"));

// The English weekday a word names, full or abbreviated.
[[nodiscard]] std::optional<chrono::weekday> english_weekday(std::string_view word) noexcept {
  for (unsigned i = 0; i < 7; ++i) {
    if (same_letters(word, english_names.weekdays.at(i)) ||
        same_letters(word, english_names.weekdays_abbreviated.at(i))) {
      return chrono::weekday{i};
    }
  }
  return std::nullopt;
}

// The Gregorian month, 1 to 12, of an English abbreviation; 0 for none.
[[nodiscard]] unsigned english_month(std::string_view word) noexcept {
  for (unsigned i = 0; i < 12; ++i) {
    if (same_letters(word, english_names.gregorian_months_abbreviated.at(i))) {
      return i + 1;
    }
  }
  return 0;
}

// The value of a word of ASCII digits of the given sizes; -1 for any other.
[[nodiscard]] int ascii_number(std::string_view word, std::size_t min_size,
                               std::size_t max_size) noexcept {
  if (word.size() < min_size || word.size() > max_size ||
      !std::ranges::all_of(word, is_ascii_digit)) {
    return -1;
  }
  int value = 0;
  for (const char c : word) {
    value = (value * 10) + (c - '0');
  }
  return value;
}

// YYYY-MM-DD in ASCII digits.
[[nodiscard]] bool iso_date_shaped(std::string_view word) noexcept {
  return word.size() == 10 && word[4] == '-' && word[7] == '-' &&
         ascii_number(word.substr(0, 4), 4, 4) >= 0 && ascii_number(word.substr(5, 2), 2, 2) >= 0 &&
         ascii_number(word.substr(8, 2), 2, 2) >= 0;
}

// A sign and two digits, then more digits or a colon: +03:30, +0330, -05.
[[nodiscard]] bool offset_shaped(std::string_view word) noexcept {
  return word.size() >= 3 && word.size() <= 6 && (word[0] == '+' || word[0] == '-') &&
         is_ascii_digit(word[1]) && is_ascii_digit(word[2]);
}

// A zone's name: one to six ASCII letters.
[[nodiscard]] bool zone_name_shaped(std::string_view word) noexcept {
  return !word.empty() && word.size() <= 6 && std::ranges::all_of(word, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// HH:MM:SS[.F] or [,F] in ASCII, as the timestamps write a time.
[[nodiscard]] bool clock_shaped(std::string_view word) noexcept {
  return word.size() >= 8 && word[2] == ':' && word[5] == ':' &&
         ascii_number(word.substr(0, 2), 2, 2) >= 0 && ascii_number(word.substr(3, 2), 2, 2) >= 0 &&
         ascii_number(word.substr(6, 2), 2, 2) >= 0;
}

// Appends a number of two digits, [0, 99].
bool append_two(built_text& out, int value) noexcept {
  const std::array<char, 2> digits{static_cast<char>('0' + (value / 10)),
                                   static_cast<char>('0' + (value % 10))};
  return out.append({digits.data(), digits.size()});
}

// Appends a time, its fraction after a point whichever mark it had.
bool append_clock(built_text& out, std::string_view clock) noexcept {
  if (clock.size() > 8 && clock[8] == ',') {
    return out.append(clock.substr(0, 8)) && out.append(".") && out.append(clock.substr(9));
  }
  return out.append(clock);
}

// The zone word after a time: an offset goes into the stamp, a name apart.
bool take_zone(linux_stamp& s, std::string_view word) noexcept {
  if (offset_shaped(word)) {
    return s.stamp.append(word);
  }
  if (zone_name_shaped(word)) {
    s.zone_name = word;
    return true;
  }
  return false;
}

// YYYY-MM-DD HH:MM:SS[.F] ZONE, or YYYY-MM-DDTHH:MM:SS,F[OFFSET].
std::optional<linux_stamp> iso_stamp(const words& w) noexcept {
  linux_stamp s;
  if (w.size == 3 && iso_date_shaped(w.at[0]) && clock_shaped(w.at[1])) {
    if (s.stamp.append(w.at[0]) && s.stamp.append("T") && append_clock(s.stamp, w.at[1]) &&
        take_zone(s, w.at[2])) {
      return s;
    }
    return std::nullopt;
  }
  const std::string_view t = w.at[0];
  if (w.size == 1 && t.size() > 20 && iso_date_shaped(t.substr(0, 10)) &&
      (t[10] == 'T' || t[10] == 't') && clock_shaped(t.substr(11)) && t[19] == ',') {
    if (s.stamp.append(t.substr(0, 19)) && s.stamp.append(".") && s.stamp.append(t.substr(20))) {
      return s;
    }
  }
  return std::nullopt;
}

// The date and time of date(1) and date -R, their parts found: D, MMM and
// YYYY as numbers.
std::optional<linux_stamp> build_stamp(int year, unsigned month, int day, std::string_view clock,
                                       std::string_view zone,
                                       std::optional<chrono::weekday> weekday) noexcept {
  if (year < 0 || month == 0 || day < 0 || !clock_shaped(clock)) {
    return std::nullopt;
  }
  linux_stamp s;
  s.weekday = weekday;
  const bool built = append_two(s.stamp, year / 100) && append_two(s.stamp, year % 100) &&
                     s.stamp.append("-") && append_two(s.stamp, static_cast<int>(month)) &&
                     s.stamp.append("-") && append_two(s.stamp, day) && s.stamp.append("T") &&
                     append_clock(s.stamp, clock) && (zone.empty() || take_zone(s, zone));
  return built ? std::optional{s} : std::nullopt;
}

}  // namespace

bool built_text::append(std::string_view text) noexcept {
  if (text.size() > bytes.size() - size) {
    return false;
  }
  std::ranges::copy(text, bytes.begin() + static_cast<std::ptrdiff_t>(size));
  size += text.size();
  return true;
}

std::optional<answer_shape> answer_line_shape(std::string_view text) noexcept {
  const words w = split_words(text);
  if (w.size != 3 || !iso_date_shaped(w.at[2])) {
    return std::nullopt;
  }
  const std::optional<chrono::weekday> weekday = english_weekday(w.at[1]);
  if (!weekday) {
    return std::nullopt;
  }
  const std::string_view g = w.at[2];
  return answer_shape{w.at[0], *weekday,
                      chrono::year_month_day{
                          chrono::year{ascii_number(g.substr(0, 4), 4, 4)},
                          chrono::month{static_cast<unsigned>(ascii_number(g.substr(5, 2), 2, 2))},
                          chrono::day{static_cast<unsigned>(ascii_number(g.substr(8, 2), 2, 2))}}};
}

std::optional<linux_stamp> rewrite_linux_stamp(std::string_view text) noexcept {
  const words w = split_words(text);
  if (w.size == 0 || w.size == max_words) {
    return std::nullopt;
  }
  if (is_ascii_digit(w.at[0][0])) {
    return iso_stamp(w);
  }
  // date -R: "Tue, 22 Dec 2026 14:00:00 +0330".
  if (w.at[0].ends_with(',') && (w.size == 5 || w.size == 6)) {
    const std::optional<chrono::weekday> weekday =
        english_weekday(w.at[0].substr(0, w.at[0].size() - 1));
    if (!weekday) {
      return std::nullopt;
    }
    return build_stamp(ascii_number(w.at[3], 4, 4), english_month(w.at[2]),
                       ascii_number(w.at[1], 1, 2), w.at[4], w.size == 6 ? w.at[5] : "", weekday);
  }
  // date: "Tue Dec 22 14:00:00 +0330 2026", its zone left out or a name.
  if (w.size == 5 || w.size == 6) {
    const std::optional<chrono::weekday> weekday = english_weekday(w.at[0]);
    if (!weekday) {
      return std::nullopt;
    }
    return build_stamp(ascii_number(w.at[w.size - 1], 4, 4), english_month(w.at[1]),
                       ascii_number(w.at[2], 1, 2), w.at[3], w.size == 6 ? w.at[4] : "", weekday);
  }
  return std::nullopt;
}

namespace {

// The word for "at" before a time in Persian, ساعت.
constexpr std::string_view persian_at = "\u0633\u0627\u0639\u062a";
constexpr std::string_view persian_comma = "\u060c";

// Where the last word of text begins: after its last blank or comma, ','
// or the Persian comma. 0 when it has none.
[[nodiscard]] std::size_t last_word_start(std::string_view text) noexcept {
  for (std::size_t at = text.size(); at > 0; --at) {
    const char c = text[at - 1];
    if (is_blank(c) || c == ',') {
      return at;
    }
    if (text.substr(0, at).ends_with(persian_comma)) {
      return at;
    }
  }
  return 0;
}

// The text without what may part a date from its time at its end: blanks,
// commas, dashes and ساعت, in any number.
[[nodiscard]] std::string_view without_parting(std::string_view text) noexcept {
  for (;;) {
    const std::size_t blank = blank_before_end(text);
    if (blank != 0) {
      text.remove_suffix(blank);
    } else if (text.ends_with(',') || text.ends_with('-')) {
      text.remove_suffix(1);
    } else if (text.ends_with(persian_comma)) {
      text.remove_suffix(persian_comma.size());
    } else if (text.ends_with(persian_at)) {
      text.remove_suffix(persian_at.size());
    } else {
      return text;
    }
  }
}

}  // namespace

std::optional<date_and_time> part_date_and_time(std::string_view text) noexcept {
  date_and_time out;
  std::size_t start = last_word_start(text);
  std::string_view offset;
  if (start > 0 && offset_shaped(text.substr(start)) && text[start - 1] != ',') {
    offset = text.substr(start);
    std::string_view before = text.substr(0, start);
    for (std::size_t blank = 0; (blank = blank_before_end(before)) != 0;) {
      before.remove_suffix(blank);
    }
    start = last_word_start(before);
    text = before;
  }
  if (start == 0) {
    return std::nullopt;
  }
  const std::string_view time = text.substr(start);
  if (read_digit(time, 0).size == 0 || time.find(':') == std::string_view::npos ||
      !out.time.append(time) || !out.time.append(offset)) {
    return std::nullopt;
  }
  out.date = without_parting(text.substr(0, start));
  if (out.date.empty()) {
    return std::nullopt;
  }
  return out;
}

instant_reading read_long_epoch(std::string_view text) noexcept {
  const std::size_t point = text.find('.');
  constexpr std::size_t kept = 9;  // nanoseconds
  if (point == std::string_view::npos || text.size() - point - 1 <= kept) {
    return read_epoch(text);
  }
  const std::string_view dropped = text.substr(point + 1 + kept);
  if (!std::ranges::all_of(dropped, is_ascii_digit)) {
    return read_epoch(text);
  }
  built_text shorter;
  if (!shorter.append(text.substr(0, point + 1 + kept))) {
    return read_epoch(text);
  }
  instant_reading r = read_epoch(shorter.view());
  // Before the epoch the digits dropped lie further in the past: one
  // nanosecond more back, as GNU date rounds them.
  const bool negative = text.size() > 1 && text[1] == '-';
  if (r.why == time_refusal::none && negative &&
      std::ranges::any_of(dropped, [](char c) { return c != '0'; })) {
    if (r.when.nanoseconds == 0) {
      --r.when.seconds;
      r.when.nanoseconds = nanoseconds_per_second - 1;
    } else {
      --r.when.nanoseconds;
    }
  }
  return r;
}

bool names_utc(std::string_view zone_name) noexcept {
  return same_letters(zone_name, "utc") || same_letters(zone_name, "ut") ||
         same_letters(zone_name, "gmt") || same_letters(zone_name, "z");
}

}  // namespace shamsi
