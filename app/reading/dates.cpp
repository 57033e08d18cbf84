#include "reading/dates.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#include "language/holidays.hpp"
#include "language/languages.hpp"
#include "reading/relative.hpp"
#include "reading/written_dates.hpp"
#include "text/blanks.hpp"
#include "text/cursor.hpp"
#include "text/digits.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// Takes a day for the reading when the calendar serves it.
void take_if_served(date_reading& r, chrono::sys_days day) noexcept {
  if (day < first_day || day > last_day) {
    r.why = refusal::unsupported_year;
  } else {
    r.day = day;
  }
}

// Sets r to the day count days after from, or refuses it as outside_days
// when that day is not served. from is within a few million days of 1970
// and count within a few billion: no overflow.
void reach(date_reading& r, chrono::sys_days from, std::int64_t count) noexcept {
  const std::int64_t reached = std::int64_t{from.time_since_epoch().count()} + count;
  if (reached < first_day.time_since_epoch().count() ||
      reached > last_day.time_since_epoch().count()) {
    r.why = refusal::outside_days;
  } else {
    r.day = chrono::sys_days{chrono::days{static_cast<chrono::days::rep>(reached)}};
  }
}

// One end of what a text names, as written: a date or a word for a day
// around today, and a count of days after or before it.
struct end_form {
  bool word = false;
  int word_offset = 0;  // [-1, 1]: yesterday, today, tomorrow
  date_reading numbers{};
  bool counted = false;
  bool back = false;   // the count is of days before
  unsigned count = 0;  // [0, 999999999] or number_too_long
};

// Reads a date and a count at c, up to what follows them.
refusal read_end(text_cursor& c, end_form& e, date_kind kind) noexcept {
  // English's words, read here without the reader of dates in words; the
  // others' are its.
  const char first = c.peek();
  for (const day_word& w : describe(language::english).day_words) {
    if (first == w.word[0] && c.take(w.word)) {
      e.word = true;
      e.word_offset = w.days_from_today;
      break;
    }
  }
  if (!e.word) {
    if (!c.number(e.numbers.year)) {
      return refusal::not_a_date;
    }
    const unsigned year_digits = c.digits;
    const char separator = c.peek();
    if ((separator != '/' && separator != '-') || !c.skip(separator) ||
        !c.number(e.numbers.month) || !c.skip(separator) || !c.number(e.numbers.day_of_month)) {
      return refusal::not_a_date;
    }
    // 10/01/1405: a day's digits first and a year's last. Read through
    // the window it would be a day 1405 of the year 1410; it is refused.
    if (year_digits <= 2 && c.digits >= 3) {
      return refusal::day_first;
    }
    e.numbers.year = year_as_meant(e.numbers.year, year_digits, kind);
  }
  const char sign = c.peek();
  if (sign == '+' || sign == '-') {
    c.skip(sign);
    e.counted = true;
    e.back = sign == '-';
    if (!c.number(e.count)) {
      return refusal::not_a_day_count;
    }
  }
  return refusal::none;
}

// The day an end names: its date checked, then counted on from.
date_reading day_of_end(const end_form& e, date_kind kind, today_source today) noexcept {
  date_reading r = e.numbers;
  if (e.word) {
    take_if_served(r, today() + chrono::days{e.word_offset});
  } else {
    r = check_date(r, kind);
  }
  if (r.why != refusal::none || !e.counted) {
    return r;
  }
  // Both within a few million days of 1970: no overflow.
  const std::int64_t count = e.back ? -std::int64_t{e.count} : std::int64_t{e.count};
  reach(r, r.day, count);
  return r;
}

date_reading check_lunar_hijri(date_reading r) noexcept {
  r.lunar = true;
  if (r.year > unsigned{hijri::max_year}) {
    r.why = refusal::unsupported_year;
  } else if (r.month < 1 || r.month > 12) {
    r.why = refusal::no_such_month;
  } else if (r.day_of_month == 0) {
    r.why = refusal::no_day_zero;
  } else if (r.day_of_month > lunar_month_length(static_cast<int>(r.year), r.month)) {
    r.why = refusal::past_month_end;
  } else {
    take_if_served(r, lunar_day(static_cast<int>(r.year), r.month, r.day_of_month));
  }
  return r;
}

// Whether a reading is of a lunar date that is an estimate.
[[nodiscard]] bool estimated(const date_reading& r) noexcept {
  return r.lunar && r.why == refusal::none && !hijri::is_official(r.day);
}

date_reading check_gregorian(date_reading r) noexcept {
  if (r.year > 9999) {
    r.why = refusal::unsupported_year;
    return r;
  }
  // std::chrono::month and day keep a byte: check their range first.
  if (r.month < 1 || r.month > 12) {
    r.why = refusal::no_such_month;
    return r;
  }
  if (r.day_of_month == 0) {
    r.why = refusal::no_day_zero;
    return r;
  }
  const chrono::year_month_day_last last{chrono::year{static_cast<int>(r.year)} /
                                         chrono::month{r.month} / chrono::last};
  if (r.day_of_month > static_cast<unsigned>(last.day())) {
    r.why = refusal::past_month_end;
    return r;
  }
  take_if_served(r, chrono::year_month_day{last.year(), last.month(), chrono::day{r.day_of_month}});
  return r;
}

}  // namespace

bool read_number(std::string_view text, unsigned& value) noexcept {
  text_cursor c{trimmed(text), 0, true};
  return c.number(value) && c.at_end();
}

namespace {

// The days a text in numbers names, as read_days says, the text trimmed.
days_reading read_numeric_days(std::string_view text, date_kind kind, today_source today) noexcept {
  days_reading r;
  const auto refuse = [&r](refusal why) {
    r.why = why;
    r.date.why = why;
    return r;
  };
  text_cursor c{text, 0, true};
  if (c.take("..")) {
    return refuse(refusal::not_a_range);
  }
  std::array<end_form, 2> ends{};
  for (end_form& e : ends) {
    if (const refusal why = read_end(c, e, kind); why != refusal::none) {
      return refuse(why);
    }
    if (c.at_end()) {
      break;
    }
    if (r.range || !c.take("..")) {
      // What follows is neither the end nor a range's second end.
      return refuse(c.take("..") ? refusal::not_a_range
                    : e.counted  ? refusal::not_a_day_count
                                 : refusal::not_a_date);
    }
    r.range = true;
    if (c.at_end()) {
      return refuse(refusal::not_a_range);
    }
  }
  for (std::size_t i = 0; i < (r.range ? 2 : 1); ++i) {
    const date_reading end = day_of_end(ends[i], kind, today);
    if (end.why != refusal::none) {
      r.date = end;
      r.why = end.why;
      return r;
    }
    (i == 0 ? r.first : r.last) = end.day;
    r.estimated = r.estimated || estimated(end);
    if (kind == date_kind::solar_hijri && !ends[i].word && looks_gregorian(end.year)) {
      r.gregorian_looking = end.year;
    }
  }
  if (!r.range) {
    r.last = r.first;
  }
  return r;
}

// The refusal of a date in words for the reason the words reader gives.
// Indexed by written_refusal, from none.
constexpr std::array<refusal, 10> refusal_in_words{refusal::none,
                                                   refusal::unknown_month,
                                                   refusal::unknown_weekday,
                                                   refusal::other_calendar_month,
                                                   refusal::missing_day,
                                                   refusal::missing_month,
                                                   refusal::missing_year,
                                                   refusal::missing_date,
                                                   refusal::not_a_day_count,
                                                   refusal::extra_text};
static_assert(refusal_in_words[static_cast<std::size_t>(written_refusal::extra_text)] ==
              refusal::extra_text);
static_assert(refusal_in_words[static_cast<std::size_t>(written_refusal::not_a_day_count)] ==
              refusal::not_a_day_count);

// The day a date or a word in words names, checked as a DATE is; a
// weekday written with it must be its own. Sets looking to a Solar Hijri
// year that looks Gregorian.
date_reading day_in_words(const written_date& w, date_kind kind, today_source today,
                          unsigned& looking) noexcept {
  date_reading r;
  r.why = refusal_in_words[static_cast<std::size_t>(w.why)];
  if (r.why != refusal::none) {
    return r;
  }
  if (w.form == written_form::word) {
    // Both within a few billion days of 1970: no overflow.
    reach(r, today(), w.days_from_today);
    return r;
  }
  // A lunar month's name makes a lunar date, with -H or without it.
  const date_kind calendar = w.calendar == date_kind::lunar_hijri ? w.calendar : kind;
  r.year = year_as_meant(w.year, w.year_digits, calendar);
  r.month = w.month;
  r.day_of_month = w.day;
  r = check_date(r, calendar);
  if (r.why != refusal::none) {
    return r;
  }
  if (calendar == date_kind::solar_hijri && looks_gregorian(r.year)) {
    looking = r.year;
  }
  if (w.weekday && *w.weekday != chrono::weekday{r.day}) {
    r.why = refusal::wrong_weekday;  // r.day stays, for the message to name its weekday
  }
  return r;
}

std::optional<date_reading> one_end(std::string_view text, date_kind kind, today_source today,
                                    bool whole, unsigned& looking) noexcept;

// The day a relative phrase reaches from its DATE, or from today.
[[gnu::cold]] date_reading relative_day(const relative_reading& relative, date_kind kind,
                                        today_source today, unsigned& looking) noexcept {
  date_reading from;
  if (relative.base.empty()) {
    take_if_served(from, today());
  } else if (const std::optional<date_reading> base =
                 one_end(relative.base, kind, today, false, looking)) {
    from = *base;
  } else {
    from.why = refusal::not_a_date;
  }
  return from.why == refusal::none ? shifted(from.day, relative.shift, kind) : from;
}

// One end of a range, a trimmed text: a DATE in numbers, a relative date
// or one in words; nothing when it is none. A whole text already read as
// numbers is not read as numbers again.
std::optional<date_reading> one_end(std::string_view text, date_kind kind, today_source today,
                                    bool whole, unsigned& looking) noexcept {
  text_cursor c{text, 0, true};
  end_form e;
  const refusal why = whole ? refusal::not_a_date : read_end(c, e, kind);
  if (why == refusal::none && c.at_end()) {
    if (kind == date_kind::solar_hijri && !e.word && looks_gregorian(e.numbers.year)) {
      looking = e.numbers.year;
    }
    return day_of_end(e, kind, today);
  }
  if (why == refusal::day_first) {
    return date_reading{why};
  }
  const relative_reading relative = read_relative(text);
  if (relative.why == refusal::none) {
    return relative_day(relative, kind, today, looking);
  }
  const written_date w = read_written_date(text, kind);
  // "1405/10/01 friday" is refused, and "friday monday" has no date before
  // its weekday; but a date in words with its weekday after a comma, as
  // ICU's full style writes it, is the words'.
  if (relative.why == refusal::weekday_beside_date &&
      (w.form == written_form::none || w.why != written_refusal::none)) {
    const std::optional<date_reading> base = one_end(relative.base, kind, today, false, looking);
    return date_reading{base && base->why == refusal::none ? refusal::weekday_beside_date
                                                           : refusal::relative_extra_text};
  }
  // What no reader takes and holds a word of a relative phrase is refused
  // as one, "next" or "3 fortnights later"; "today -3" is the words'.
  if (w.form == written_form::none || w.why != written_refusal::none) {
    if (relative.why != refusal::not_a_date) {
      return date_reading{relative.why};
    }
    if (mentions_relative(text)) {
      return date_reading{refusal::relative_extra_text};
    }
  }
  if (w.form == written_form::none) {
    return std::nullopt;
  }
  // A name misspelt stands among other parts, "1 Dye 1405"; a text of one
  // part, "bad2", is no date at all.
  if ((w.why == written_refusal::unknown_month || w.why == written_refusal::unknown_weekday) &&
      !has_inner_blank(text)) {
    return std::nullopt;
  }
  return day_in_words(w, kind, today, looking);
}

// The days a trimmed text names with a date in words at one end or both;
// nothing when it has none.
std::optional<days_reading> read_days_in_words(std::string_view text, date_kind kind,
                                               today_source today) noexcept {
  days_reading r;
  const std::size_t dots = text.find("..");  // no date in words holds ".."
  r.range = dots != std::string_view::npos;
  const std::array<std::string_view, 2> sides{
      r.range ? trimmed(text.substr(0, dots)) : text,
      r.range ? trimmed(text.substr(dots + 2)) : std::string_view{}};
  if (r.range && (sides[0].empty() || sides[1].empty())) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < (r.range ? 2 : 1); ++i) {
    const std::optional<date_reading> end =
        one_end(sides[i], kind, today, !r.range, r.gregorian_looking);
    if (!end) {
      return std::nullopt;
    }
    if (end->why != refusal::none) {
      r.why = end->why;
      r.date = *end;
      return r;
    }
    (i == 0 ? r.first : r.last) = end->day;
    r.estimated = r.estimated || estimated(*end);
  }
  if (!r.range) {
    r.last = r.first;
  }
  return r;
}

}  // namespace

days_reading read_days(std::string_view text, date_kind kind, today_source today) noexcept {
  const std::string_view t = trimmed(text);
  const days_reading r = read_numeric_days(t, kind, today);
  // Numbers are read first, and a date in words only where they are not:
  // a line in numbers never pays for the words reader.
  if (r.why == refusal::not_a_date || r.why == refusal::not_a_day_count ||
      r.why == refusal::not_a_range) [[unlikely]] {
    if (const std::optional<days_reading> words = read_days_in_words(t, kind, today)) {
      return *words;
    }
  }
  return r;
}

days_reading read_one_day(std::string_view text, date_kind kind, today_source today) noexcept {
  days_reading r = read_days(text, kind, today);
  if (r.why == refusal::none && r.range) {
    r.why = refusal::range_not_allowed;
  }
  return r;
}

date_reading check_other_date(date_reading reading, date_kind kind) noexcept {
  return kind == date_kind::lunar_hijri ? check_lunar_hijri(reading) : check_gregorian(reading);
}

chrono::sys_days local_today() noexcept {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) {
    return chrono::floor<chrono::days>(chrono::system_clock::now());
  }
  return chrono::year_month_day{chrono::year{local.tm_year + 1900},
                                chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace shamsi
