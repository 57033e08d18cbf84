#include "writing/format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <utility>

#include <shamsi/hijri.hpp>

#include "language/holidays.hpp"
#include "language/lunar_names.hpp"
#include "output/quote.hpp"
#include "text/columns.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

constexpr std::size_t name_room = sizeof(padded_name::text);  // 16

// A table of names made into padded names, upper-cased (in ASCII: the
// Persian script has no case) where upper is set.
template <std::size_t N>
constexpr std::array<padded_name, N> padded(const std::array<std::string_view, N>& names,
                                            bool upper) {
  std::array<padded_name, N> table{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = names[i];
    for (std::size_t j = 0; j < name.size() && j < name_room; ++j) {
      char c = name[j];
      if (upper && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
      table[i].text[j] = c;
    }
    table[i].size = static_cast<std::uint8_t>(std::min(name.size(), name_room));
    table[i].columns = static_cast<std::uint8_t>(screen_columns(name));
  }
  return table;
}

// The most bytes of any name: longer than a padded name holds, a name is
// written from its own text (Sorani's کانوونی دووەم has 25 bytes).
constexpr std::size_t long_name_room = 32;

template <std::size_t N>
constexpr bool fit(const std::array<std::string_view, N>& names) {
  return std::all_of(names.begin(), names.end(), [](std::string_view name) {
    // A name too long for a padded one has no ASCII letter, which ^
    // would upper-case in the padded copy alone.
    return !name.empty() && name.size() <= long_name_room &&
           (name.size() <= name_room || std::none_of(name.begin(), name.end(), [](char c) {
              return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            }));
  });
}
constexpr bool fit(const language_description& d) {
  const calendar_names& n = *d.names;
  return fit(n.solar_months) && fit(n.gregorian_months) && fit(n.gregorian_months_abbreviated) &&
         fit(n.weekdays) && fit(n.weekdays_abbreviated) && fit(d.periods) && fit(d.periods_lower);
}
static_assert(std::all_of(languages.begin(), languages.end(),
                          [](const language_description& d) { return fit(d); }),
              "a name is longer than long_name_room");

// A list of names as a step writes them: padded, and the names themselves
// where one of them is longer than a padded name holds.
struct name_table {
  const padded_name* padded;
  const std::string_view* full;  // nullptr when every name fits a padded one
};

template <std::size_t N>
constexpr const std::string_view* long_names(const std::array<std::string_view, N>& names) {
  const bool any = std::any_of(names.begin(), names.end(),
                               [](std::string_view name) { return name.size() > name_room; });
  return any ? names.data() : nullptr;
}

struct name_tables {
  std::array<padded_name, 12> solar_months;  // index month - 1
  std::array<padded_name, 12> gregorian_months;
  std::array<padded_name, 12> gregorian_months_abbreviated;
  std::array<padded_name, 7> weekdays;  // index: 0 Sunday to 6 Saturday
  std::array<padded_name, 7> weekdays_abbreviated;
  std::array<padded_name, 2> periods;  // index 0 before noon
  std::array<padded_name, 2> periods_lower;
};

constexpr name_tables tables_of(const language_description& d, bool upper) {
  const calendar_names& n = *d.names;
  // ^ leaves %p and %P as they are, as GNU date has it.
  return {padded(n.solar_months, upper),
          padded(n.gregorian_months, upper),
          padded(n.gregorian_months_abbreviated, upper),
          padded(n.weekdays, upper),
          padded(n.weekdays_abbreviated, upper),
          padded(d.periods, false),
          padded(d.periods_lower, false)};
}

// Each language's tables, index [language][upper].
constexpr auto all_tables = [] {
  std::array<std::array<name_tables, 2>, language_count> tables{};
  for (std::size_t i = 0; i < language_count; ++i) {
    tables[i] = {tables_of(languages[i], false), tables_of(languages[i], true)};
  }
  return tables;
}();
static_assert(all_tables[0][1].weekdays[2].size == 7 &&
              all_tables[0][1].weekdays[2].text[1] == 'U');
// سه‌شنبه: six letters of two bytes, and the non-joiner of three after سه,
// which takes no column.
static_assert(all_tables[1][0].weekdays[2].size == 15 && all_tables[1][0].weekdays[2].columns == 6);
// ب.ظ.: two letters of two bytes and two points.
static_assert(all_tables[1][0].periods[1].size == 6 && all_tables[1][0].periods[1].columns == 4);

// Days of the Solar Hijri year before a month, as the calendar counts them.
using detail::days_before;
static_assert(days_before(10) + 1 == 277);  // 1405/10/01 is day 277
static_assert(days_before(12) + 30 == 366);

}  // namespace

namespace {

// A number: value in its digits, after width minus their count of the step's
// pad, in the script's digits; a zero pad is then of the script's zeros
// too. value < 10000 for every field here.
char* put_number(char* out, unsigned value, std::uint8_t width, char pad,
                 digit_script script) noexcept {
  std::array<unsigned char, 10> digits{};  // lowest first; an unsigned has at most 10
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<unsigned char>(value % 10);
    value /= 10;
  } while (value != 0);
  if (width > count) {
    const std::size_t fill = width - count;
    if (script != digit_script::ascii && pad == '0') {
      for (std::size_t i = 0; i < fill; ++i) {
        out = put_digit(out, 0, script);
      }
    } else {
      std::memset(out, pad, fill);
      out += fill;
    }
  }
  while (count > 0) {
    out = put_digit(out, digits[--count], script);
  }
  return out;
}

// A name after width minus its columns of pad. Copies all 16 bytes of
// the padded name: out has room for them.
char* put_name(char* out, const padded_name& name, std::uint8_t width, char pad) noexcept {
  if (width > name.columns) {
    const std::size_t fill = width - name.columns;
    std::memset(out, pad, fill);
    out += fill;
  }
  std::memcpy(out, name.text.data(), name_room);
  return out + name.size;
}

// The same for a name longer than a padded one holds, from its own text.
char* put_long_name(char* out, const padded_name& name, std::string_view text, std::uint8_t width,
                    char pad) noexcept {
  if (width > name.columns) {
    const std::size_t fill = width - name.columns;
    std::memset(out, pad, fill);
    out += fill;
  }
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The nanoseconds' first width digits, zeros after the ninth; pad '-'
// leaves off the zeros at the end and ' ' makes them blanks, as GNU date
// does, keeping the first digit.
char* put_fraction(char* out, unsigned nanoseconds, std::uint8_t width, char pad,
                   digit_script script) noexcept {
  std::array<char, 99> digits{};
  const std::size_t count = width == 0 ? 9 : width;
  for (std::size_t i = 0, scale = 100'000'000; i < count; ++i, scale /= 10) {
    digits[i] = static_cast<char>(i < 9 ? nanoseconds / scale % 10 : 0);
  }
  std::size_t kept = count;
  while (pad != '0' && kept > 1 && digits[kept - 1] == 0) {
    --kept;
  }
  for (std::size_t i = 0; i < kept; ++i) {
    out = put_digit(out, static_cast<unsigned>(digits[i]), script);
  }
  if (pad == ' ') {
    std::memset(out, ' ', count - kept);
    out += count - kept;
  }
  return out;
}

// A sign, if any ('\0' for none), then digits, within width characters
// at least: zeros after the sign, or blanks before it.
char* put_signed(char* out, char sign, std::string_view digits, std::uint8_t width,
                 char pad) noexcept {
  const std::size_t size = digits.size() + (sign != '\0' ? 1 : 0);
  const std::size_t fill = width > size ? width - size : 0;
  if (pad == ' ') {
    std::memset(out, ' ', fill);
    out += fill;
  }
  if (sign != '\0') {
    *out++ = sign;
  }
  if (pad == '0') {
    std::memset(out, '0', fill);
    out += fill;
  }
  std::memcpy(out, digits.data(), digits.size());
  return out + digits.size();
}

// %s: the seconds since the epoch, -9'223'372'036'854'775'808 at the
// least, so that the magnitude is counted unsigned.
char* put_epoch(char* out, std::int64_t seconds, std::uint8_t width, char pad) noexcept {
  std::array<char, 20> digits{};
  std::uint64_t magnitude =
      seconds < 0 ? ~static_cast<std::uint64_t>(seconds) + 1 : static_cast<std::uint64_t>(seconds);
  std::size_t at = digits.size();
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return put_signed(out, seconds < 0 ? '-' : '\0', {digits.data() + at, digits.size() - at}, width,
                    pad);
}

// %z %:z %::z: the sign, the hours, then the minutes and seconds as the
// style has them; fewest, of %:::z, leaves off the seconds when they are
// zero, and the minutes too when they are (+03:30, -05, -00:44:30). The
// hours have 2 digits unless a width is given (GNU date's %5:z is +3:30);
// pad '-' leaves them their own digits, and ' ' puts a blank for their
// zero before the sign (%_z is " +330").
char* put_offset(char* out, std::int32_t offset, offset_style style, bool fewest, int width,
                 char pad, bool unknown) noexcept {
  std::array<char, max_offset_size> full{};
  bool hours_alone = false;
  if (fewest) {
    style = offset % 60 != 0 ? offset_style::colon_seconds : offset_style::colon;
    hours_alone = offset % 3600 == 0;
  }
  std::size_t size = write_offset(offset, style, full.data(), unknown);
  if (hours_alone) {
    size -= 3;  // ":00"
  }
  // full is +HH..., hours of two digits; a leading zero goes when the
  // width or the pad asks for fewer.
  std::string_view digits{full.data() + 1, size - 1};
  // Of %z, the hours and minutes are one number to GNU date: +0 for a
  // zero offset unpadded.
  const std::size_t keep = style == offset_style::hours_minutes || hours_alone ? 1 : 3;
  while (digits.size() > keep && digits[0] == '0' && (pad != '0' || width >= 0)) {
    digits.remove_prefix(1);
    if (style != offset_style::hours_minutes) {
      break;
    }
  }
  const int natural = width >= 0 ? width : pad == '-' ? 0 : static_cast<int>(size);
  return put_signed(out, full[0], digits, static_cast<std::uint8_t>(natural),
                    pad == '-' ? '0' : pad);
}

// %Z: the zone's abbreviation after blanks, or zeros, to the width;
// lower-cased in ASCII for %#Z, as GNU date does.
char* put_zone_name(char* out, std::string_view name, std::uint8_t width, char pad,
                    bool lower) noexcept {
  if (width > name.size()) {
    std::memset(out, pad, width - name.size());
    out += width - name.size();
  }
  for (const char c : name) {
    *out++ = lower && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

// The lunar months of each language upper-cased, for %^LB: in ASCII, as
// the other names are; the Persian script has no case, so its names stay
// as they are.
struct upper_names {
  std::array<std::array<char, 32>, 12> text{};
  std::array<std::string_view, 12> names{};
};
constexpr std::size_t longest(const std::array<std::string_view, 12>& names) {
  std::size_t size = 0;
  for (const std::string_view name : names) {
    size = std::max(size, name.size());
  }
  return size;
}
const std::array<upper_names, language_count> lunar_months_upper = [] {
  std::array<upper_names, language_count> all;
  for (std::size_t l = 0; l < language_count; ++l) {
    const std::array<std::string_view, 12>& row = *languages.at(l).lunar_months;
    upper_names& u = all.at(l);
    for (std::size_t i = 0; i < 12; ++i) {
      const std::string_view name = row.at(i);
      const std::size_t size = std::min(name.size(), u.text.at(i).size());
      for (std::size_t j = 0; j < size; ++j) {
        const char c = name[j];
        u.text.at(i).at(j) = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      }
      u.names.at(i) = {u.text.at(i).data(), size};
    }
  }
  return all;
}();

// The most bytes a lunar month's name or a day's holidays take: the
// longest name, and three of the longest holiday names with two
// separators, since a day holds at most one Solar event and two lunar ones
// (17 Rabi' al-awwal; the last day of Safar is none of the others).
constexpr std::size_t lunar_name_room = [] {
  std::size_t size = 0;
  for (const language_description& d : languages) {
    size = std::max(size, longest(*d.lunar_months));
  }
  return size;
}();
static_assert(lunar_name_room <= 32, "a lunar month's name is longer than its upper-cased copy");
constexpr std::size_t holidays_room = [] {
  std::size_t size = 0;
  for (std::size_t i = 0; i < iran_holiday_data::events.size(); ++i) {
    for (const language_description& d : languages) {
      size = std::max(size, d.holiday_names->at(i).size());
    }
  }
  return 3 * size + 4;
}();
constexpr bool at_most_three_a_day() {
  int solar = 0;
  int lunar = 0;
  for (unsigned date = 0; date < 12 * 32; ++date) {
    const holiday_set last = detail::holidays_by_date.lunar.at(std::size_t{date / 32} * 32);
    solar = std::max(solar, std::popcount(detail::holidays_by_date.solar.at(date)));
    lunar = std::max(lunar, std::popcount(detail::holidays_by_date.lunar.at(date) |
                                          (date % 32 >= 29 ? last : 0)));
  }
  return solar + lunar <= 3;
}
static_assert(at_most_three_a_day());

}  // namespace

std::size_t date_format::conversion_room(const step& s) noexcept {
  switch (s.how) {
    case writer::literal:
      return 0;
    case writer::name:
    case writer::padded_name:
      return std::size_t{s.width} + name_room;
    case writer::long_name:
      return std::size_t{s.width} + long_name_room;
    case writer::text_name:
      return std::size_t{s.width} + lunar_name_room;
    case writer::holidays:
      return std::size_t{s.width} + holidays_room;
    case writer::group: {
      // Its steps, their texts, and a pad of up to two bytes a column.
      std::size_t room = 2 * std::size_t{s.width} + name_room;
      for (const step& g : std::span{s.group, s.group_size}) {
        room += conversion_room(g) + g.size;
      }
      return room;
    }
    case writer::of_instant:
    case writer::fraction:
    case writer::epoch:
    case writer::offset:
    case writer::zone_name:
      // At most 20 characters (a sign and 19 digits), or width; two
      // bytes a digit in Persian or Arabic-Indic digits.
      return 2 * std::max(std::size_t{s.width}, std::size_t{20});
    default:
      // At most 4 digits, or width; two bytes each in Persian or
      // Arabic-Indic digits.
      return 2 * std::max(std::size_t{s.width}, std::size_t{4});
  }
}

[[gnu::always_inline]] inline char* date_format::write_conversion(const step& s, const values& v,
                                                                  const moment& at,
                                                                  char* out) noexcept {
  const unsigned value = v[static_cast<std::size_t>(s.what)];
  switch (s.how) {
    case writer::literal:
      return out;
    case writer::name: {
      const padded_name& name = s.names[value];
      std::memcpy(out, name.text.data(), name_room);
      return out + name.size;
    }
    case writer::padded_name:
      return put_name(out, s.names[value], s.width, s.pad);
    case writer::long_name:
      return put_long_name(out, s.names[value], s.full_names[value], s.width, s.pad);
    case writer::pair: {                          // a field below 100 in two digits
      std::memcpy(out, s.pairs->pair(value), 4);  // within the table's slack
      return out + s.pairs->pair_size;
    }
    case writer::short_pair: {  // the same, below 10 in one, after a blank pad or none
      const digit_pair_table& t = *s.pairs;
      if (value >= 10) {
        std::memcpy(out, t.pair(value), 4);
        return out + t.pair_size;
      }
      if (s.pad == ' ') {
        *out++ = ' ';
      }
      std::memcpy(out, t.pair(value) + t.digit_size, 4);
      return out + t.digit_size;
    }
    case writer::quad: {  // a field below 10000, zero-padded to 4 digits
      const digit_pair_table& t = *s.pairs;
      std::memcpy(out, t.pair(value / 100), 4);
      out += t.pair_size;
      std::memcpy(out, t.pair(value % 100), 4);
      return out + t.pair_size;
    }
    case writer::number:
      return put_number(out, value, s.width, s.pad, s.digits);
    case writer::text_name:
    case writer::holidays:
      return write_long_text(s, value, out);
    case writer::group:
      return write_group(s, v, at, out);
    default:
      return write_of_instant(s, v, at, out);
  }
  return out;
}

// A lunar month's name, or the names of a day's holidays joined by "; ",
// after width minus their columns of pad.
[[gnu::noinline]] char* date_format::write_long_text(const step& s, unsigned value,
                                                     char* out) noexcept {
  const auto put = [&](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  };
  if (s.how == writer::text_name) {
    const std::string_view name = s.full_names[value];
    const std::size_t columns =
        s.width == 0 ? std::size_t{0} : static_cast<std::size_t>(screen_columns(name));
    if (s.width > columns) {
      std::memset(out, s.pad, s.width - columns);
      out += s.width - columns;
    }
    put(name);
    return out;
  }
  if (value == 0) {
    if (s.width > 0) {
      std::memset(out, s.pad, s.width);
      out += s.width;
    }
    return out;
  }
  char* const start = out;
  for (holiday_set set = value; set != 0; set &= set - 1) {
    if (out != start) {
      put("; ");
    }
    put(holiday_name_of(static_cast<std::size_t>(std::countr_zero(set)), s.lang));
  }
  const std::size_t columns = s.width == 0 ? std::size_t{0}
                                           : static_cast<std::size_t>(screen_columns(
                                                 {start, static_cast<std::size_t>(out - start)}));
  if (s.width > columns) {
    // The pad goes before the names: moved up to make room.
    const std::size_t fill = s.width - columns;
    std::memmove(start + fill, start, static_cast<std::size_t>(out - start));
    std::memset(start, s.pad, fill);
    out += fill;
  }
  return out;
}

// A pattern's steps, then the pad before them to the width, by columns:
// blanks, or zeros in the step's digits.
[[gnu::noinline]] char* date_format::write_group(const step& s, const values& v, const moment& at,
                                                 char* out) noexcept {
  char* const start = out;
  for (const step& g : std::span{s.group, s.group_size}) {
    out = write_conversion(g, v, at, out);
    std::memcpy(out, g.text.data(), name_room);  // every step's text is within it
    out += g.size;
  }
  const auto columns =
      static_cast<std::size_t>(screen_columns({start, static_cast<std::size_t>(out - start)}));
  if (s.width <= columns) {
    return out;
  }
  const std::size_t fill = s.width - columns;
  const digit_zero zero = s.pad == '0' ? zero_of(s.digits) : digit_zero{{' '}, 1};
  const std::size_t bytes = fill * zero.size;
  std::memmove(start + bytes, start, static_cast<std::size_t>(out - start));
  for (std::size_t i = 0; i < fill; ++i) {
    std::memcpy(start + i * zero.size, zero.bytes.data(), zero.size);
  }
  return out + bytes;
}

[[gnu::noinline]] char* date_format::write_of_instant(const step& s, const values& v,
                                                      const moment& at, char* out) noexcept {
  switch (s.instant_how) {
    case writer::fraction:
      return put_fraction(out, v[static_cast<std::size_t>(field::nanoseconds)], s.width, s.pad,
                          s.digits);
    case writer::epoch:
      return put_epoch(out, at.when.seconds, s.width, s.pad);
    case writer::offset:
      // The width of an offset is kept one above the one given: 0 is none.
      return put_offset(out, at.local.offset, s.offset_how, s.fewest_colons, s.width - 1, s.pad,
                        unknown_offset(at.local));
    default:
      return put_zone_name(out, at.local.abbreviation.view(), s.width, s.pad, s.lower);
  }
}

void date_format::write(const year_month_day& solar, chrono::sys_days day,
                        output_buffer& out) const noexcept {
  static constexpr moment no_moment{};
  if (writes_time_) [[unlikely]] {
    write_line<true>(solar, day, no_moment, out);
    return;
  }
  write_line<false>(solar, day, no_moment, out);
}

void date_format::write(const year_month_day& solar, chrono::sys_days day, const moment& at,
                        output_buffer& out) const noexcept {
  write_line<true>(solar, day, at, out);
}

void date_format::set_lunar(const year_month_day& solar, chrono::sys_days day,
                            values& v) const noexcept {
  const hijri::year_month_day lunar = lunar_date(day);
  if (!hijri::is_official(day)) {
    wrote_estimate_ = true;
  }
  const auto year = static_cast<unsigned>(lunar.year());
  v[static_cast<std::size_t>(field::lunar_year)] = year;
  v[static_cast<std::size_t>(field::lunar_year_of_century)] = year % 100;
  v[static_cast<std::size_t>(field::lunar_month)] = lunar.month();
  v[static_cast<std::size_t>(field::lunar_day)] = lunar.day();
  v[static_cast<std::size_t>(field::lunar_month_index)] = lunar.month() - 1;
  if ((used_ & bit(field::lunar_day_of_year)) != 0) {
    const chrono::sys_days first = lunar_day(lunar.year(), 1, 1);
    v[static_cast<std::size_t>(field::lunar_day_of_year)] =
        static_cast<unsigned>((day - first).count() + 1);
  }
  if ((used_ & bit(field::holidays)) != 0) {
    v[static_cast<std::size_t>(field::holidays)] = holidays_on(solar, lunar);
  }
}

namespace {

// %U and %W of a day of the year, [1, 366], whose weekday from the week's
// first day is from_first, [0, 6]: the days before the year's first such
// weekday are in week 0, as strftime counts. [0, 53]
[[nodiscard]] constexpr unsigned week_from(unsigned day_of_year, unsigned from_first) noexcept {
  return (day_of_year + 6 - from_first) / 7;
}
static_assert(week_from(1, 0) == 1 && week_from(1, 1) == 0 && week_from(7, 6) == 1);

// Iran's week of a day, as CLDR has it for IR and AF: weeks from
// Saturday, and week 1 the one that holds 1 Farvardin, so that the days of
// Esfand in the week of the next 1 Farvardin are in week 1 of the next
// year. from_saturday: [0, 6]; length: 365 or 366. Gives the week, [1, 53],
// and whether it is of the next year.
struct iran_week {
  unsigned week;
  bool next_year;
};
[[nodiscard]] constexpr iran_week week_of_iran(unsigned day_of_year, unsigned from_saturday,
                                               unsigned length) noexcept {
  if (day_of_year + 6 - from_saturday > length) {
    return {1, true};  // the week's last day, Friday, is past the year's end
  }
  // 1 Farvardin's weekday from Saturday, [0, 6]; 371 is a multiple of 7
  // above any day of the year.
  const unsigned first = (from_saturday + 371 - (day_of_year - 1)) % 7;
  return {(day_of_year - 1 + first) / 7 + 1, false};
}
// 1 Farvardin 1404 is a Friday, so 1403/12/25 to 30 are in week 1 of 1404
// and 1404/12/29, a Friday too, ends week 53.
static_assert(week_of_iran(1, 6, 365).week == 1 && week_of_iran(2, 0, 365).week == 2);
static_assert(week_of_iran(366, 5, 366).next_year && week_of_iran(361, 0, 366).next_year);
static_assert(week_of_iran(365, 6, 365).week == 53 && !week_of_iran(360, 6, 366).next_year);

}  // namespace

[[gnu::noinline]] void date_format::set_weeks(const year_month_day& solar, chrono::sys_days day,
                                              values& v) const noexcept {
  const auto at = [&](field f) -> unsigned& { return v[static_cast<std::size_t>(f)]; };
  const unsigned from_sunday = chrono::weekday{day}.c_encoding();  // [0, 6]
  const unsigned from_monday = (from_sunday + 6) % 7;
  if ((used_ & week_fields) != 0) {
    const unsigned day_of_year = days_before(solar.month()) + solar.day();
    const iran_week w = week_of_iran(day_of_year, (from_sunday + 1) % 7, year_length(solar.year()));
    const auto year = static_cast<unsigned>(solar.year()) + (w.next_year ? 1 : 0);
    at(field::quarter) = (solar.month() + 2) / 3;
    at(field::week_of_year) = w.week;
    at(field::week_year) = year;
    at(field::week_year_of_century) = year % 100;
    at(field::week_from_sunday) = week_from(day_of_year, from_sunday);
    at(field::week_from_monday) = week_from(day_of_year, from_monday);
  }
  if ((used_ & gregorian_week_fields) != 0) {
    const chrono::year_month_day gregorian{day};
    const auto day_of_year = static_cast<unsigned>(
        (day - chrono::sys_days{gregorian.year() / chrono::January / 1}).count() + 1);
    // ISO 8601: a week is of the year that holds its Thursday.
    const chrono::sys_days thursday = day + chrono::days{3 - static_cast<int>(from_monday)};
    const chrono::year iso_year = chrono::year_month_day{thursday}.year();
    const auto year = static_cast<unsigned>(static_cast<int>(iso_year));
    at(field::gregorian_quarter) = (static_cast<unsigned>(gregorian.month()) + 2) / 3;
    at(field::iso_week) = static_cast<unsigned>(
        (thursday - chrono::sys_days{iso_year / chrono::January / 1}).count() / 7 + 1);
    at(field::iso_year) = year;
    at(field::iso_year_of_century) = year % 100;
    at(field::gregorian_week_from_sunday) = week_from(day_of_year, from_sunday);
    at(field::gregorian_week_from_monday) = week_from(day_of_year, from_monday);
  }
}

moment date_format::first_instant(chrono::sys_days day) const noexcept {
  static zone_on_demand utc{zone_mode::utc};
  zone_on_demand& zone = zone_ != nullptr ? *zone_ : utc;
  return zone.at(zone.get().start_of_day(day));
}

template <bool timed>
void date_format::write_line(const year_month_day& solar, chrono::sys_days day, const moment& at,
                             output_buffer& out) const noexcept {
  // The fields that some step writes; the others are left unset.
  values v;  // NOLINT(*-member-init)
  const auto set = [&](field f, auto value_of) {
    if ((used_ & bit(f)) != 0) {
      v[static_cast<std::size_t>(f)] = value_of();
    }
  };
  const auto year = static_cast<unsigned>(solar.year());
  const unsigned month = solar.month();
  v[static_cast<std::size_t>(field::year)] = year;
  v[static_cast<std::size_t>(field::month)] = month;
  v[static_cast<std::size_t>(field::day)] = solar.day();
  v[static_cast<std::size_t>(field::month_index)] = month - 1;
  set(field::year_of_century, [&] { return year % 100; });
  set(field::day_of_year, [&] { return days_before(month) + solar.day(); });
  set(field::century, [&] { return year / 100; });
  if constexpr (timed) {
    const time_fields t = fields_of(at.local.second_of_day, at.when);
    v[static_cast<std::size_t>(field::hour)] = static_cast<unsigned>(t.hour);
    v[static_cast<std::size_t>(field::minute)] = static_cast<unsigned>(t.minute);
    // A right/ zone's leap second is :60.
    v[static_cast<std::size_t>(field::second)] =
        static_cast<unsigned>(t.second + (at.local.leap_second ? 1 : 0));
    set(field::hour12, [&] { return static_cast<unsigned>(t.hour12); });
    set(field::nanoseconds, [&] { return t.nanoseconds; });
    set(field::period, [&] { return t.after_noon ? 1U : 0U; });
  }
  if ((used_ & weekday_fields) != 0) {
    const unsigned weekday = chrono::weekday{day}.c_encoding();
    v[static_cast<std::size_t>(field::weekday_from_monday)] = weekday == 0 ? 7 : weekday;
    v[static_cast<std::size_t>(field::weekday_from_sunday)] = weekday;
  }
  if ((used_ & gregorian_fields) != 0) {
    const chrono::year_month_day gregorian{day};
    const auto gregorian_year = static_cast<unsigned>(static_cast<int>(gregorian.year()));
    const auto gregorian_month = static_cast<unsigned>(gregorian.month());
    v[static_cast<std::size_t>(field::gregorian_year)] = gregorian_year;
    v[static_cast<std::size_t>(field::gregorian_year_of_century)] = gregorian_year % 100;
    v[static_cast<std::size_t>(field::gregorian_century)] = gregorian_year / 100;
    v[static_cast<std::size_t>(field::gregorian_month)] = gregorian_month;
    v[static_cast<std::size_t>(field::gregorian_day)] = static_cast<unsigned>(gregorian.day());
    v[static_cast<std::size_t>(field::gregorian_day_of_year)] = static_cast<unsigned>(
        (day - chrono::sys_days{gregorian.year() / chrono::January / 1}).count() + 1);
    v[static_cast<std::size_t>(field::gregorian_month_index)] = gregorian_month - 1;
  }
  if (rare_) [[unlikely]] {  // one test a line for all of them
    if ((used_ & lunar_fields) != 0) {
      set_lunar(solar, day, v);
    }
    if ((used_ & (week_fields | gregorian_week_fields)) != 0) {
      set_weeks(solar, day, v);
    }
  }
  const char* const literals = literals_.data();
  if (room_ <= output_buffer::capacity) {
    char* const start = out.reserve(room_);
    char* p = start;
    for (const step& s : steps_) {
      p = write_conversion(s, v, at, p);
      // The text is copied whole from the step in one fixed move, as a
      // name is: no step's text is longer.
      std::memcpy(p, s.text.data(), name_room);
      p += s.size;
    }
    out.commit(static_cast<std::size_t>(p - start));
    return;
  }
  // A line that may be longer than the buffer: a step at a time.
  for (const step& s : steps_) {
    char* const start = out.reserve(conversion_room(s) + name_room);
    out.commit(static_cast<std::size_t>(write_conversion(s, v, at, start) - start));
    out.append({literals + s.offset, s.size});
  }
}

// Y y m d e j: the fields of the Solar Hijri date and, with E, of the
// Gregorian; the rest write the same field with or without E.
constinit const std::array<date_format::conversion, 44> date_format::conversions = [] {
  using f = field;
  using s = shape;
  using n = name_list;
  return std::array<conversion, 44>{{
      {'Y', s::number, f::year, f::gregorian_year, 4, '0', n::none, 'y', true, true, true,
       "year, at least 4 digits"},
      {'y', s::number, f::year_of_century, f::gregorian_year_of_century, 2, '0', n::none, 'y', true,
       true, true, "year of the century, 2 digits"},
      {'m', s::number, f::month, f::gregorian_month, 2, '0', n::none, 0, true, true, true,
       "month, 2 digits"},
      {'d', s::number, f::day, f::gregorian_day, 2, '0', n::none, 0, true, true, true,
       "day of the month, 2 digits"},
      {'e', s::number, f::day, f::gregorian_day, 2, ' ', n::none, 0, true, true, true,
       "day, padded with a blank"},
      {'j', s::number, f::day_of_year, f::gregorian_day_of_year, 3, '0', n::none, 0, true, true,
       true, "day of the year, 3 digits"},
      {'B', s::name, f::month_index, f::gregorian_month_index, 0, ' ', n::months, 0, true, true,
       false, "month name; %b, %h too"},
      {'b', s::name, f::month_index, f::gregorian_month_index, 0, ' ', n::months_abbreviated, 0,
       true, true, false, ""},
      {'h', s::name, f::month_index, f::gregorian_month_index, 0, ' ', n::months_abbreviated, 0,
       true, true, false, ""},
      {'A', s::name, f::weekday_from_sunday, f::weekday_from_sunday, 0, ' ', n::weekdays, 0, true,
       false, false, "weekday name"},
      {'a', s::name, f::weekday_from_sunday, f::weekday_from_sunday, 0, ' ',
       n::weekdays_abbreviated, 0, true, false, false, "abbreviated weekday name"},
      {'u', s::number, f::weekday_from_monday, f::weekday_from_monday, 1, '0', n::none, 0, true,
       false, true, "weekday, Monday 1 to Sunday 7"},
      {'w', s::number, f::weekday_from_sunday, f::weekday_from_sunday, 1, '0', n::none, 0, true,
       false, true, "weekday, Sunday 0 to 6"},
      {'F', s::iso_date, f::year, f::gregorian_year, 4, '0', n::none, 0, true, true, true,
       "%Y-%m-%d"},
      {'x', s::answer_date, f::year, f::gregorian_year, 4, '0', n::none, 0, true, true, true,
       "%Y/%m/%d, as the answer line writes it"},
      {'Q', s::name, f::holidays, f::holidays, 0, ' ', n::holidays, 0, true, false, false,
       "the day's holidays in Iran"},
      {'C', s::number, f::century, f::gregorian_century, 2, '0', n::none, 'y', true, true, true,
       "century, 2 digits"},
      {'q', s::number, f::quarter, f::gregorian_quarter, 1, '0', n::none, 0, true, true, true,
       "quarter, the season, 1 to 4"},
      {'V', s::number, f::week_of_year, f::iso_week, 2, '0', n::none, 0, true, true, true,
       "Iran's week, 01 to 53"},
      {'G', s::number, f::week_year, f::iso_year, 4, '0', n::none, 'y', true, true, true,
       "year of %V's week"},
      {'g', s::number, f::week_year_of_century, f::iso_year_of_century, 2, '0', n::none, 'y', true,
       true, true, "%G's last 2 digits"},
      {'U', s::number, f::week_from_sunday, f::gregorian_week_from_sunday, 2, '0', n::none, 0, true,
       true, true, "week from Sunday, 00 to 53"},
      {'W', s::number, f::week_from_monday, f::gregorian_week_from_monday, 2, '0', n::none, 0, true,
       true, true, "week from Monday, 00 to 53"},
      {'D', s::pattern, f::year, f::gregorian_year, 0, '0', n::none, 0, true, true, true,
       "%m/%d/%y"},
      {'c', s::pattern, f::year, f::gregorian_year, 0, '0', n::none, 0, true, true, true,
       "the language's date and time"},
      {'H', s::number, f::hour, f::hour, 2, '0', n::none, 0, true, false, true, "hour, 00 to 23"},
      {'k', s::number, f::hour, f::hour, 2, ' ', n::none, 0, true, false, true,
       "hour, padded with a blank"},
      {'I', s::number, f::hour12, f::hour12, 2, '0', n::none, 0, true, false, true,
       "hour, 01 to 12"},
      {'l', s::number, f::hour12, f::hour12, 2, ' ', n::none, 0, true, false, true,
       "hour, 1 to 12, blank-padded"},
      {'M', s::number, f::minute, f::minute, 2, '0', n::none, 0, true, false, true,
       "minute, 2 digits"},
      {'S', s::number, f::second, f::second, 2, '0', n::none, 0, true, false, true,
       "second, 2 digits"},
      {'N', s::fraction, f::nanoseconds, f::nanoseconds, 9, '0', n::none, 0, true, false, true,
       "nanoseconds, 9 digits"},
      {'p', s::name, f::period, f::period, 0, ' ', n::periods, 0, true, false, false, "AM or PM"},
      {'P', s::name, f::period, f::period, 0, ' ', n::periods_lower, 0, true, false, false,
       "am or pm"},
      {'T', s::clock, f::hour, f::hour, 0, '0', n::none, 0, true, false, true, "%H:%M:%S; %X too"},
      {'X', s::clock, f::hour, f::hour, 0, '0', n::none, 0, true, false, true, ""},
      {'R', s::clock, f::hour, f::hour, 0, '0', n::none, 0, true, false, true, "%H:%M"},
      {'r', s::clock, f::hour12, f::hour12, 0, '0', n::none, 0, true, false, true, "%I:%M:%S %p"},
      {'s', s::epoch, f::year, f::year, 0, '0', n::none, 0, true, false, false,
       "seconds since 1970-01-01 00:00:00 UTC"},
      {'z', s::offset, f::year, f::year, 0, '0', n::none, 0, true, false, false,
       "offset from UTC, +0330; %:z +03:30, %::z +03:30:00, %:::z -05"},
      {'Z', s::zone_name, f::year, f::year, 0, ' ', n::none, 0, true, false, false,
       "time zone abbreviation, +0330 or EST"},
      {'n', s::text, f::year, f::year, 0, ' ', n::none, '\n', true, false, false, "line feed"},
      {'t', s::text, f::year, f::year, 0, ' ', n::none, '\t', true, false, false, "tab"},
      {'%', s::text, f::year, f::year, 0, ' ', n::none, '%', false, false, false, "a percent sign"},
  }};
}();

namespace {

// A conversion as written in a FORMAT: "%-_0^", a width, "EO", a letter.
struct written_conversion {
  std::size_t start = 0;        // the '%'
  std::size_t end = 0;          // past the letter, all of it where it is UTF-8
  char flag = 0;                // the last of - _ 0 +, or 0; + is read as 0, and plus set
  bool plus = false;            // +: a year of more digits than its own has a '+'
  bool upper = false;           // ^
  bool swap_case = false;       // #: names upper-cased, %p and %Z lower-cased
  int width = -1;               // -1: none given; saturates at 1000
  bool other_calendar = false;  // E
  bool own_digits = false;      // O
  bool lunar = false;           // L
  bool repeated = false;        // E, O or L written twice
  int colons = 0;               // the colons of %:z and %::z, [0, 3]
  char letter = 0;
};

// Reads the conversion at text[start], a '%'; false when the text ends
// before its letter.
bool read_conversion(std::string_view text, std::size_t start, written_conversion& w) noexcept {
  w.start = start;
  std::size_t i = start + 1;
  // Flags, as GNU date reads them: the last of - _ 0 + wins; ^
  // upper-cases, # swaps the case where it can.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '^') {
      w.upper = true;
    } else if (c == '#') {
      w.swap_case = true;
    } else if (c == '-' || c == '_' || c == '0' || c == '+') {
      w.flag = c == '+' ? '0' : c;
      w.plus = c == '+';
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] >= '1' && text[i] <= '9') {
    w.width = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      w.width = std::min(w.width * 10 + (text[i] - '0'), 1000);
    }
  }
  for (; i < text.size() && (text[i] == 'E' || text[i] == 'O' || text[i] == 'L'); ++i) {
    bool& modifier = text[i] == 'E' ? w.other_calendar : text[i] == 'O' ? w.own_digits : w.lunar;
    w.repeated = w.repeated || modifier;
    modifier = true;
  }
  for (; i < text.size() && text[i] == ':' && w.colons < 3; ++i) {
    ++w.colons;
  }
  if (i == text.size()) {
    return false;
  }
  w.letter = text[i];
  w.end = i + 1;
  while (w.end < text.size() && (static_cast<unsigned char>(text[w.end]) & 0xC0U) == 0x80U) {
    ++w.end;
  }
  return true;
}

// The letters of the conversions that take a modifier, E or O, as a
// message names them: "Y y m d e j u w"; but for the letter except.
std::string letters_taking(bool date_format::conversion::*modifier, char except = 0) {
  std::string letters;
  for (const date_format::conversion& c : date_format::conversions) {
    if (c.*modifier && c.letter != except) {
      letters += letters.empty() ? "" : " ";
      letters += c.letter;
    }
  }
  return letters;
}

// The conversion of a letter, or nullptr for a letter of none.
const date_format::conversion* conversion_of(char letter) noexcept {
  for (const date_format::conversion& c : date_format::conversions) {
    if (c.letter == letter) {
      return &c;
    }
  }
  return nullptr;
}

// ASCII text in lines of at most 74 characters, broken at blanks, each
// ended by a line feed.
std::string wrapped(std::string_view text) {
  constexpr std::size_t width = 74;
  std::string lines;
  while (text.size() > width) {
    std::size_t cut = text.rfind(' ', width);
    cut = cut == std::string_view::npos || cut == 0 ? text.find(' ') : cut;
    if (cut == std::string_view::npos) {
      break;
    }
    lines.append(text.substr(0, cut)).append("\n");
    text.remove_prefix(cut + 1);
  }
  return lines.append(text).append("\n");
}

// A conversion's entry in --help: "%Y  year, at least 4 digits".
std::string help_entry(const date_format::conversion& c) {
  return std::string{"%"} + c.letter + "  " + std::string{c.help};
}

}  // namespace

std::string date_format::help() {
  // An entry of the left column takes 32 columns: one of up to 30
  // characters leaves two blanks before the right one.
  constexpr std::size_t column = 32;
  std::string text;
  std::string fixed_texts;  // %n %t %%, on a line of their own
  std::string left;         // an entry waiting for a right one
  bool time_told = false;
  const auto end_line = [&] {
    if (!left.empty()) {
      text.append("  ").append(left).append("\n");
      left.clear();
    }
  };
  for (const conversion& c : conversions) {
    if (c.help.empty()) {
      continue;  // told in another's entry: "%b, %h too"
    }
    if (c.how == shape::text) {
      fixed_texts += (fixed_texts.empty() ? "  " : "   ") + help_entry(c);
      continue;
    }
    if (of_time(c) && !time_told) {
      end_line();
      text += "Of the time, a DATE's being its first instant:\n";
      time_told = true;
    }
    const std::string entry = help_entry(c);
    if (!left.empty()) {
      text.append("  ").append(left).append(column - left.size(), ' ').append(entry).append("\n");
      left.clear();
    } else if (entry.size() + 2 <= column) {
      left = entry;
    } else {
      text += "  " + entry + "\n";
    }
  }
  end_line();
  // %Ex is told on its own.
  return text + fixed_texts + "\n" +
         wrapped(
             "Iran's weeks (%V) begin on Saturday, and week 01 is the one that holds 1 "
             "Farvardin. %c is the C locale's %a %b %e %H:%M:%S %Y in English, and "
             "CLDR's medium date and time in the other languages. "
             "E before " +
             letters_taking(&conversion::takes_e, 'x') +
             " takes them of the Gregorian date instead (%EV is ISO 8601's week), and "
             "%Ex is the Gregorian date as %EF, but a width pads it whole. "
             "L before Y y m d e j B b F x takes them of the lunar Hijri date as Iran "
             "keeps it (%LF, %LB); past Iran's published calendar they are estimates. "
             "O before " +
             letters_taking(&conversion::takes_o) +
             " writes the language's digits (Persian in English), with E too (%EOx).");
}

namespace {

// Why a conversion as written cannot be compiled, or "" when it can; c is
// that of its letter, or nullptr.
std::string fault_of(const written_conversion& w, const date_format::conversion* c,
                     std::string_view text) {
  const auto named = [&] {
    return "invalid conversion " + quoted(text.substr(w.start, w.end - w.start)) + " in FORMAT";
  };
  if (c == nullptr || w.repeated || (w.colons > 0 && c->letter != 'z')) {
    return named();
  }
  if (w.other_calendar && !c->takes_e) {
    return named() + ": E goes only with " + letters_taking(&date_format::conversion::takes_e);
  }
  if (w.lunar && (w.other_calendar || !date_format::takes_l(*c))) {
    return named() + ": L goes only with Y y m d e j B b F x, and not with E";
  }
  if (w.own_digits && !c->takes_o) {
    return named() + ": O goes only with " + letters_taking(&date_format::conversion::takes_o);
  }
  if (w.width > 99) {
    return named() + ": a width is at most 99";
  }
  if (!c->takes_flags && w.end - w.start != 2) {
    return named() + ": %% takes no flag or width";
  }
  return {};
}

}  // namespace

// Builds a FORMAT's steps, a conversion at a time, and the literal text
// between them.
class date_format::compiler {
 public:
  explicit compiler(language lang) noexcept : lang_{lang} {}

  std::optional<date_format> compile(std::string_view text, std::string& error) {
    if (!add_text(text, nullptr, error)) {
      return std::nullopt;
    }
    pending_ += '\n';  // every line ends in one
    end_literal();
    for (const auto& [at, first] : group_starts_) {
      format_.steps_[at].group = format_.group_steps_.data() + first;
    }
    std::size_t room = name_room;  // the fixed copies' slack
    for (const step& s : format_.steps_) {
      room += conversion_room(s) + s.size;
    }
    format_.room_ = room;
    format_.rare_ = (format_.used_ & (lunar_fields | week_fields | gregorian_week_fields)) != 0;
    return std::move(format_);
  }

 private:
  // The conversions and the text of a FORMAT, or of a pattern that stands
  // for the conversion outer; false, with error set, for one not compiled.
  bool add_text(std::string_view text, const written_conversion* outer, std::string& error) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] != '%') {
        pending_ += text[i++];
        continue;
      }
      written_conversion w;
      if (!read_conversion(text, i, w)) {
        error = "incomplete conversion " + quoted(text.substr(i)) + " at the end of FORMAT";
        return false;
      }
      const conversion* c = conversion_of(w.letter);
      error = fault_of(w, c, text);
      if (!error.empty()) {
        return false;
      }
      if (outer != nullptr) {
        // A pattern's conversions take the case, the digits and the
        // calendar of the conversion it stands for, where they take them.
        w.upper = w.upper || outer->upper;
        w.own_digits = w.own_digits || (outer->own_digits && c->takes_o);
        w.other_calendar = w.other_calendar || (outer->other_calendar && c->takes_e);
        // GNU date hands %D's flag to its year, of no flag of its own: %-D
        // is 01/02/5.
        if (w.flag == 0 && c->text == 'y') {
          w.flag = outer->flag;
        }
      }
      add_conversion(*c, w);
      i = w.end;
    }
    return true;
  }

  // %D and %c: a pattern of other conversions, %c's the language's own;
  // a width pads it as a whole, as GNU date pads them, by the columns it
  // takes on the day.
  void add_pattern(char letter, const written_conversion& w) {
    const language_description& d = describe(lang_);
    const std::string_view pattern = letter == 'D'      ? std::string_view{"%m/%d/%y"}
                                     : w.other_calendar ? d.gregorian_date_time
                                                        : d.date_time;
    std::string error;  // the patterns are the program's own, and compile
    if (w.flag == '-' || w.width <= 0) {
      add_text(pattern, &w, error);
      return;
    }
    compiler group{lang_};
    group.add_text(pattern, &w, error);
    group.end_literal();
    end_literal();
    step s;
    s.how = writer::group;
    s.width = static_cast<std::uint8_t>(w.width);
    s.pad = w.flag == '0' ? '0' : ' ';
    s.digits = digits_of(w);
    // Where its steps begin, until the last of them are in: then a pointer.
    const std::vector<step>& steps = group.format_.steps_;
    group_starts_.emplace_back(format_.steps_.size(), format_.group_steps_.size());
    s.group_size = static_cast<std::uint32_t>(steps.size());
    format_.group_steps_.insert(format_.group_steps_.end(), steps.begin(), steps.end());
    format_.used_ |= group.format_.used_;
    format_.writes_time_ = format_.writes_time_ || group.format_.writes_time_;
    format_.steps_.push_back(s);
  }

  // The literal text not yet in a step goes after the last step's
  // conversion, or, before the first conversion, in a step of its own.
  void end_literal() {
    if (pending_.empty()) {
      return;
    }
    if (format_.steps_.empty()) {
      format_.steps_.emplace_back();
    }
    // Every step's text is within its fixed copy, so that a line copies
    // each in one move: a longer text goes on in steps of their own, which
    // write nothing before it.
    for (std::size_t at = 0; at < pending_.size(); at += name_room) {
      if (at > 0) {
        format_.steps_.emplace_back();
      }
      step& last = format_.steps_.back();
      const std::size_t size = std::min(name_room, pending_.size() - at);
      last.offset = static_cast<std::uint32_t>(format_.literals_.size() + at);
      last.size = static_cast<std::uint32_t>(size);
      std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(at), size, last.text.begin());
    }
    format_.literals_ += pending_;
    pending_.clear();
  }

  // Whether a field is below 100 on every day.
  [[nodiscard]] static constexpr bool below_100(field f) noexcept {
    return f != field::year && f != field::day_of_year && f != field::gregorian_year &&
           f != field::gregorian_day_of_year && f != field::lunar_year &&
           f != field::lunar_day_of_year && f != field::week_year && f != field::iso_year;
  }

  // A step, with the writer that its names, width and pad call for.
  void add(step s) {
    end_literal();
    if (s.full_names != nullptr) {
      s.how = writer::long_name;
    } else if (s.names != nullptr) {
      s.how = s.width == 0 ? writer::name : writer::padded_name;
    } else if (s.width <= 2 && below_100(s.what)) {
      // The other fields are below 100: at most two digits, padded to two
      // or, without a width of two, not at all.
      s.how = s.width == 2 && s.pad == '0' ? writer::pair : writer::short_pair;
      s.pad = s.width < 2 ? '\0' : s.pad;
      s.pairs = &pairs_of(s.digits);
    } else if (s.width == 4 && s.pad == '0') {
      s.how = writer::quad;  // every field is below 10000
      s.pairs = &pairs_of(s.digits);
    } else {
      s.how = writer::number;
    }
    if (s.how != writer::literal) {
      format_.used_ |= bit(s.what);
    }
    format_.steps_.push_back(s);
  }

  void add_conversion(const conversion& c, const written_conversion& w) {
    const field what = w.other_calendar ? c.gregorian : w.lunar ? lunar_of(c.solar) : c.solar;
    switch (c.how) {
      case shape::number:
        add_number(what, c.digits, c.fill, w, c.text == 'y');
        break;
      case shape::name:
        if (w.lunar || c.names == name_list::holidays) {
          add_long_text(what, w);
        } else {
          add_name(what, names_of(c.names, w), w);
        }
        break;
      case shape::iso_date:
        add_iso(w);
        break;
      case shape::answer_date:
        add_answer_date(w);
        break;
      case shape::pattern:
        add_pattern(c.letter, w);
        break;
      case shape::text:
        if (c.takes_flags) {
          pad_to_width(1, w);
        }
        pending_ += c.text;
        break;
      case shape::clock:
        add_clock(c.letter, w);
        break;
      case shape::fraction:
      case shape::epoch:
      case shape::offset:
      case shape::zone_name:
        add_of_instant(c.how, w);
        break;
    }
    if (of_time(c)) {
      format_.writes_time_ = true;
    }
  }

  // %T %R: the 24-hour time, padded as a whole; %r the 12-hour time and
  // its day period, padded as a whole too: "12:00:00 AM", or with the
  // columns of the language's day period (four of ق.ظ.).
  void add_clock(char letter, const written_conversion& w) {
    const digit_script digits = digits_of(w);
    if (letter == 'r') {
      // "12:00:00 " and the language's day period: 11 columns in English.
      pad_to_width(9 + screen_columns(describe(lang_).periods[0]), w);
      step s;
      s.width = 2;
      s.pad = '0';
      s.digits = digits;
      s.what = field::hour12;
      add(s);
    } else {
      pad_to_width(letter == 'R' ? 5 : 8, w);  // %T %X: 8
      step s;
      s.width = 2;
      s.pad = '0';
      s.digits = digits;
      s.what = field::hour;
      add(s);
    }
    pending_ += ':';
    step two;
    two.width = 2;
    two.pad = '0';
    two.digits = digits;
    two.what = field::minute;
    add(two);
    if (letter == 'R') {
      return;
    }
    pending_ += ':';
    two.what = field::second;
    add(two);
    if (letter == 'r') {
      pending_ += ' ';
      step period;
      period.what = field::period;
      period.names = all_tables[static_cast<std::size_t>(lang_)][0].periods.data();
      add(period);
    }
  }

  // %N, %s, %z and %Z, each with a writer of its own.
  void add_of_instant(shape how, const written_conversion& w) {
    end_literal();
    step s;
    s.digits = digits_of(w);
    const int width = w.flag == '-' ? -1 : w.width;
    switch (how) {
      case shape::fraction:
        s.instant_how = writer::fraction;
        s.what = field::nanoseconds;
        s.width = static_cast<std::uint8_t>(w.width >= 0 ? w.width : 9);
        // GNU date blanks the zeros at the end with _, and leaves them off
        // with - only of a width given.
        s.pad = w.flag == '_' ? ' ' : w.width < 0 ? '0' : w.flag == '-' ? '-' : '0';
        break;
      case shape::epoch:
        s.instant_how = writer::epoch;
        s.width = static_cast<std::uint8_t>(std::max(width, 0));
        s.pad = w.flag == '_' ? ' ' : '0';
        break;
      case shape::offset:
        s.instant_how = writer::offset;
        s.offset_how = w.colons == 0   ? offset_style::hours_minutes
                       : w.colons == 1 ? offset_style::colon
                                       : offset_style::colon_seconds;
        s.fewest_colons = w.colons == 3;
        s.width = static_cast<std::uint8_t>(width + 1);  // 0: none given
        s.pad = w.flag == '-' ? '-' : w.flag == '_' ? ' ' : '0';
        break;
      default:
        s.instant_how = writer::zone_name;
        s.width = static_cast<std::uint8_t>(std::max(width, 0));
        s.pad = w.flag == '0' ? '0' : ' ';
        s.lower = w.swap_case;
        break;
    }
    s.how = writer::of_instant;
    if (s.instant_how == writer::fraction) {
      format_.used_ |= bit(s.what);
    }
    format_.steps_.push_back(s);
  }

  // A number of at least digits digits unless a width says otherwise,
  // padded with fill unless a flag says otherwise, as strftime does.
  // A year's number (yearish) takes a '+' under the flag + when a width
  // gives it more than its digits, as GNU date writes one: %+6Y is +01405.
  void add_number(field what, int digits, char fill, const written_conversion& w, bool yearish) {
    step s;
    s.what = what;
    s.width = static_cast<std::uint8_t>(w.flag == '-' ? 0 : w.width >= 0 ? w.width : digits);
    if (yearish && w.plus && w.width > digits) {
      pending_ += '+';
      --s.width;
    }
    s.pad = w.flag == '_' ? ' ' : w.flag == '0' ? '0' : fill;
    s.digits = digits_of(w);
    add(s);
  }

  // The digits of a number as written: O for the language's own.
  [[nodiscard]] digit_script digits_of(const written_conversion& w) const noexcept {
    return w.own_digits ? describe(lang_).o_digits : digit_script::ascii;
  }

  // The table of a name conversion, in the FORMAT's language and case.
  [[nodiscard]] name_table names_of(name_list list, const written_conversion& w) const noexcept {
    // # upper-cases the names as ^ does, and lower-cases %p, as GNU date.
    const name_tables& t =
        all_tables[static_cast<std::size_t>(lang_)][w.upper || w.swap_case ? 1 : 0];
    const calendar_names& n = names_of_language();
    const language_description& d = describe(lang_);
    switch (list) {
      case name_list::months:
        return w.other_calendar
                   ? name_table{t.gregorian_months.data(), long_names(n.gregorian_months)}
                   : name_table{t.solar_months.data(), long_names(n.solar_months)};
      case name_list::months_abbreviated:
        // CLDR has no abbreviations of the Solar Hijri months: the names.
        return w.other_calendar ? name_table{t.gregorian_months_abbreviated.data(),
                                             long_names(n.gregorian_months_abbreviated)}
                                : name_table{t.solar_months.data(), long_names(n.solar_months)};
      case name_list::weekdays:
        return {t.weekdays.data(), long_names(n.weekdays)};
      case name_list::periods:
        return w.swap_case ? name_table{t.periods_lower.data(), long_names(d.periods_lower)}
                           : name_table{t.periods.data(), long_names(d.periods)};
      case name_list::periods_lower:
        return {t.periods_lower.data(), long_names(d.periods_lower)};
      default:
        return {t.weekdays_abbreviated.data(), long_names(n.weekdays_abbreviated)};
    }
  }
  [[nodiscard]] const calendar_names& names_of_language() const noexcept {
    return *describe(lang_).names;
  }

  // %LB %Lb, the lunar months, whose Persian names are longer than a
  // padded name; %Q, the day's holidays.
  void add_long_text(field what, const written_conversion& w) {
    end_literal();
    step s;
    s.what = what;
    s.width = static_cast<std::uint8_t>(w.flag == '-' || w.width < 0 ? 0 : w.width);
    s.pad = w.flag == '0' ? '0' : ' ';
    s.lang = lang_;
    s.how = what == field::holidays ? writer::holidays : writer::text_name;
    s.full_names = w.upper || w.swap_case
                       ? lunar_months_upper.at(static_cast<std::size_t>(lang_)).names.data()
                       : lunar_months_of(lang_).data();
    format_.used_ |= bit(s.what);
    format_.steps_.push_back(s);
  }

  void add_name(field what, name_table table, const written_conversion& w) {
    step s;
    s.what = what;
    s.width = static_cast<std::uint8_t>(w.flag == '-' || w.width < 0 ? 0 : w.width);
    s.pad = w.flag == '0' ? '0' : ' ';
    s.names = table.padded;
    s.full_names = table.full;
    add(s);
  }

  // Text of a fixed number of characters, padded to the width as a whole;
  // with O, a zero pad is of the language's zeros, as a number's is.
  void pad_to_width(int characters, const written_conversion& w) {
    if (w.flag == '-' || w.width <= characters) {
      return;
    }
    const auto fill = static_cast<std::size_t>(w.width - characters);
    if (w.flag == '0' && w.own_digits) {
      const digit_zero zero = zero_of(describe(lang_).o_digits);
      for (std::size_t i = 0; i < fill; ++i) {
        pending_.append(zero.bytes.data(), zero.size);
      }
    } else {
      pending_.append(fill, w.flag == '0' ? '0' : ' ');
    }
  }

  // The field of a composite date's part, of the calendar a modifier asks for.
  [[nodiscard]] static field part(field solar, const written_conversion& w) noexcept {
    if (w.lunar) {
      return lunar_of(solar);
    }
    if (!w.other_calendar) {
      return solar;
    }
    return solar == field::year    ? field::gregorian_year
           : solar == field::month ? field::gregorian_month
                                   : field::gregorian_day;
  }

  // %F as GNU date writes it: the year takes what width the month and day
  // leave, and without flag or width it has at least 4 digits.
  void add_iso(const written_conversion& w) {
    step s;
    s.what = part(field::year, w);
    s.pad = w.flag == '_' ? ' ' : '0';
    s.digits = digits_of(w);
    if (w.flag == 0 && w.width < 0) {
      s.width = 4;
    } else {
      s.width = static_cast<std::uint8_t>(w.flag == '-' ? 0 : std::max(w.width - 6, 0));
    }
    if (w.plus && s.width > 4) {
      pending_ += '+';
      --s.width;
    }
    add(s);
    pending_ += '-';
    step two;
    two.width = 2;
    two.pad = '0';
    two.digits = digits_of(w);
    two.what = part(field::month, w);
    add(two);
    pending_ += '-';
    two.what = part(field::day, w);
    add(two);
  }

  // %x: always 10 characters, the answer line's Solar Hijri date, or with
  // E its Gregorian date, and years of 4 digits both.
  void add_answer_date(const written_conversion& w) {
    const bool e = w.other_calendar;
    pad_to_width(10, w);
    step s;
    s.pad = '0';
    s.width = 4;
    s.digits = digits_of(w);
    s.what = part(field::year, w);
    add(s);
    const char separator = e ? '-' : '/';
    pending_ += separator;
    s.width = 2;
    s.what = part(field::month, w);
    add(s);
    pending_ += separator;
    s.what = part(field::day, w);
    add(s);
  }

  date_format format_;
  // Literal text not yet in a step.
  std::string pending_;
  language lang_;
  // Of each group step, its index in steps_ and its first in group_steps_.
  std::vector<std::pair<std::size_t, std::size_t>> group_starts_;
};

[[gnu::cold]] std::optional<date_format> date_format::compile(std::string_view text, language lang,
                                                              std::string& error) {
  return compiler{lang}.compile(text, error);
}

}  // namespace shamsi
