/*
 * Turns text into a checked day, and a day into its answer line. read_date parses the digits, then
 * check_date applies the rules of the given kind and sets either day or why. The numbers stay in
 * the reading, so explain can quote them; it must be given the same kind as the check. In the
 * other direction, write_answer puts down the Solar Hijri date and write_answer_tail the rest,
 * both into the caller's buffer without checking its size.
 */
#include "dates.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

#include <shamsi/calendar.hpp>

#include "names.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// Far above every accepted year, month and day, so a number cut down to it is still refused:
// 12345678 reads as 999999. One more step gives at most 9999999, which fits an unsigned.
constexpr unsigned saturation = 999999;

// The first and last day that the calendar serves: 1/1/1 and 3177/12/29.
constexpr chrono::sys_days first_day = year_month_day{min_year, 1, 1};
constexpr chrono::sys_days last_day = year_month_day{max_year, 12, 29};
// Ties the calendar's conversion to the Gregorian limits that explain spells out as text; a change
// to either range stops the build here.
static_assert(chrono::year_month_day{first_day} == chrono::year{622} / chrono::March / 22);
static_assert(chrono::year_month_day{last_day} == chrono::year{3799} / chrono::March / 19);

// Takes a day for the reading when the calendar serves it.
void take_if_served(date_reading& r, chrono::sys_days day) noexcept {
  if (day < first_day || day > last_day) {
    r.why = refusal::unsupported_year;
  } else {
    r.day = day;
  }
}

// Reads a decimal number of one or more digits at text[at], moving at past
// it. A digit is ASCII, or a two-byte UTF-8 Persian (DB B0 to DB B9) or
// Arabic-Indic (D9 A0 to D9 A9) digit.
bool read_digits(std::string_view text, std::size_t& at, unsigned& value) noexcept {
  const std::size_t start = at;
  unsigned v = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    unsigned digit = 0;
    // The subtraction is unsigned, so one comparison tests both ends: '/' lies one below '0' and
    // wraps to a huge value instead of -1.
    if (c - unsigned{'0'} < 10) {
      digit = c - unsigned{'0'};
      at += 1;
    } else if ((c == 0xDB || c == 0xD9) && at + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[at + 1]);
      const unsigned zero = c == 0xDB ? 0xB0 : 0xA0;
      // Leaves at on the first byte of the pair, so the caller meets a character that is no digit.
      // DB B5 passes and gives 5.
      if (next - zero >= 10) {
        break;
      }
      digit = next - zero;
      at += 2;
    } else {
      break;
    }
    v = std::min(v * 10 + digit, saturation);  // v <= saturation before: no overflow
  }
  value = v;
  return at != start;
}

// The answer line and the reasons are English.
constexpr const auto& solar_months = english_names.solar_months;
constexpr const auto& gregorian_months = english_names.gregorian_months;
constexpr const auto& weekdays = english_names.weekdays;

// The weekdays between their blanks, each in 16 bytes so that one fixed
// copy moves any of them; the line then goes on after its length.
struct padded_name {
  std::array<char, 16> text;
  std::size_t size;
};
// Indexed by the C encoding of a weekday, so the names must start with Sunday. Bytes after the
// second blank stay zero.
constexpr auto padded_weekdays = [] {
  std::array<padded_name, 7> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i].text[0] = ' ';
    for (std::size_t j = 0; j < weekdays[i].size(); ++j) {
      names[i].text[j + 1] = weekdays[i][j];
    }
    names[i].text[weekdays[i].size() + 1] = ' ';
    names[i].size = weekdays[i].size() + 2;
  }
  return names;
}();
// The longest line: 10 + " Wednesday " + 10 + "\n" = 32, and the fixed
// copy of a name from offset 10 ends within the room.
static_assert(10 + 11 + 10 + 1 == max_answer_size && 10 + 16 <= answer_room);

// The order matters: month_length is asked only once the year and month are in range. The reading
// is a copy, returned with its numbers intact whatever the outcome.
date_reading check_solar_hijri(date_reading r) noexcept {
  if (r.year < unsigned{min_year} || r.year > unsigned{max_year}) {
    r.why = refusal::unsupported_year;
  } else if (r.month < 1 || r.month > 12) {
    r.why = refusal::no_such_month;
  } else if (r.day_of_month == 0) {
    r.why = refusal::no_day_zero;
  } else if (r.day_of_month > month_length(static_cast<int>(r.year), r.month)) {
    r.why = refusal::past_month_end;
  } else {
    r.day = year_month_day{static_cast<int>(r.year), r.month, r.day_of_month};
  }
  return r;
}

date_reading check_gregorian(date_reading r) noexcept {
  // Keeps the value within what chrono::year can hold. Years from 3800 to 9999 go on to the month
  // and day checks, so 5000-02-30 is refused for its day, not its year.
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

// "00" to "99", two characters a number, indexed by 2 x number.
constexpr auto digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Two digits, zero-padded: [0, 99].
char* put2(char* out, unsigned v) noexcept {
  // For 7 this copies the two characters at offset 14, "07". A value above 99 would read past the
  // table.
  std::memcpy(out, &digit_pairs[2 * std::size_t{v}], 2);
  return out + 2;
}

// Four digits, zero-padded: [0, 9999].
char* put4(char* out, unsigned v) noexcept { return put2(put2(out, v / 100), v % 100); }

}  // namespace

bool read_number(std::string_view text, unsigned& value) noexcept {
  std::size_t at = 0;
  // The whole text must be used up: "1405x" gives false, although value has by then been set to
  // 1405.
  return read_digits(text, at, value) && at == text.size();
}

date_reading read_date(std::string_view text, date_kind kind, today_source today) noexcept {
  date_reading r;
  if (text == "today") {
    // The clock's date passes the same range check as a typed one; year, month and day_of_month
    // stay 0.
    take_if_served(r, today());
    return r;
  }
  std::size_t at = 0;
  // The test for the end comes before text[at] is read, so "1405" alone is refused without reading
  // past the view.
  if (!read_digits(text, at, r.year) || at == text.size() || (text[at] != '/' && text[at] != '-')) {
    r.why = refusal::not_a_date;
    return r;
  }
  const char separator = text[at++];
  // Evaluated left to right, with at moving along: the second separator is stepped over only when
  // a character is there, and must equal the first, so "1405/10-01" is refused.
  if (!read_digits(text, at, r.month) || at == text.size() || text[at++] != separator ||
      !read_digits(text, at, r.day_of_month) || at != text.size()) {
    r.why = refusal::not_a_date;
    return r;
  }
  return check_date(r, kind);
}

date_reading check_date(date_reading reading, date_kind kind) noexcept {
  return kind == date_kind::solar_hijri ? check_solar_hijri(reading) : check_gregorian(reading);
}

std::string explain(const date_reading& reading, date_kind kind) {
  const bool solar = kind == date_kind::solar_hijri;
  switch (reading.why) {
    case refusal::none:
      return {};
    case refusal::not_a_date:
      return solar ? "not a date: give YEAR/MONTH/DAY, such as 1405/10/01"
                   : "not a date: give YEAR-MONTH-DAY, such as 2026-12-22";
    case refusal::no_such_month:
      return "no such month: " + std::to_string(reading.month) + "; months are 1 to 12";
    case refusal::no_day_zero:
      return "no such date: days start at 1";
    case refusal::past_month_end: {
      // The month is 1 to 12 here.
      const std::size_t index = reading.month - 1;
      if (solar) {
        return "no such date: " + std::string{solar_months[index]} + " " +
               std::to_string(reading.year) + " has " +
               std::to_string(month_length(static_cast<int>(reading.year), reading.month)) +
               " days";
      }
      // The length is worked out again because the reading doesn't keep it. The year is at most
      // 9999 here, as check_gregorian refused larger ones earlier.
      const chrono::year_month_day_last last{chrono::year{static_cast<int>(reading.year)} /
                                             chrono::month{reading.month} / chrono::last};
      return "no such date: " + std::string{gregorian_months[index]} + " " +
             std::to_string(reading.year) + " has " +
             std::to_string(static_cast<unsigned>(last.day())) + " days";
    }
    case refusal::unsupported_year:
      return solar ? "year " + std::to_string(reading.year) +
                         " is outside the supported years 1 to 3177"
                   : std::string{"outside the supported days 0622-03-22 to 3799-03-19"};
  }
  return {};
}

std::size_t write_answer(chrono::sys_days day, char* out) noexcept {
  return write_answer(year_month_day{day}, day, out);
}

// solar and day must name the same day; nothing here compares them, and a mismatch would print two
// different dates.
std::size_t write_answer(const year_month_day& solar, chrono::sys_days day, char* out) noexcept {
  char* p = put4(out, static_cast<unsigned>(solar.year()));
  *p++ = '/';
  p = put2(p, solar.month());
  *p++ = '/';
  p = put2(p, solar.day());
  return 10 + write_answer_tail(day, p);
}

std::size_t write_answer_tail(chrono::sys_days day, char* out) noexcept {
  const chrono::year_month_day gregorian{day};
  const padded_name& weekday = padded_weekdays[chrono::weekday{day}.c_encoding()];
  // Copies all 16 bytes whatever the name's length. For " Wednesday " p then moves on by 11, and
  // the date overwrites the 5 bytes of padding.
  std::memcpy(out, weekday.text.data(), weekday.text.size());
  char* p = out + weekday.size;
  p = put4(p, static_cast<unsigned>(static_cast<int>(gregorian.year())));
  *p++ = '-';
  p = put2(p, static_cast<unsigned>(gregorian.month()));
  *p++ = '-';
  p = put2(p, static_cast<unsigned>(gregorian.day()));
  *p++ = '\n';
  return static_cast<std::size_t>(p - out);
}

chrono::sys_days local_today() noexcept {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Without a local time, falls back to the current date in UTC.
  if (::localtime_r(&now, &local) == nullptr) {
    return chrono::floor<chrono::days>(chrono::system_clock::now());
  }
  // tm_year counts from 1900 and tm_mon from 0, so 126, 11 and 22 become 2026-12-22.
  return chrono::year_month_day{chrono::year{local.tm_year + 1900},
                                chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace shamsi
