#include "format.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "dates.hpp"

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
    std::uint8_t characters = 0;
    for (std::size_t j = 0; j < name.size() && j < name_room; ++j) {
      char c = name[j];
      if (upper && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
      table[i].text[j] = c;
      // A code point starts at every byte but UTF-8's continuation bytes.
      if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
        ++characters;
      }
    }
    table[i].size = static_cast<std::uint8_t>(std::min(name.size(), name_room));
    table[i].characters = characters;
  }
  return table;
}

template <std::size_t N>
constexpr bool fit(const std::array<std::string_view, N>& names) {
  return std::all_of(names.begin(), names.end(),
                     [](std::string_view name) { return !name.empty() && name.size() <= 16; });
}
constexpr bool fit(const calendar_names& n) {
  return fit(n.solar_months) && fit(n.gregorian_months) && fit(n.gregorian_months_abbreviated) &&
         fit(n.weekdays) && fit(n.weekdays_abbreviated);
}
static_assert(fit(english_names) && fit(persian_names), "a name is longer than a padded name");

struct name_tables {
  std::array<padded_name, 12> solar_months;  // index month - 1
  std::array<padded_name, 12> gregorian_months;
  std::array<padded_name, 12> gregorian_months_abbreviated;
  std::array<padded_name, 7> weekdays;  // index: 0 Sunday to 6 Saturday
  std::array<padded_name, 7> weekdays_abbreviated;
};

constexpr name_tables tables_of(const calendar_names& n, bool upper) {
  return {padded(n.solar_months, upper), padded(n.gregorian_months, upper),
          padded(n.gregorian_months_abbreviated, upper), padded(n.weekdays, upper),
          padded(n.weekdays_abbreviated, upper)};
}

// Index 2 x persian + upper.
constexpr std::array<name_tables, 4> all_tables{
    tables_of(english_names, false), tables_of(english_names, true),
    tables_of(persian_names, false), tables_of(persian_names, true)};
static_assert(all_tables[1].weekdays[2].size == 7 && all_tables[1].weekdays[2].text[1] == 'U');
// سه‌شنبه: six letters of two bytes, and the non-joiner of three after سه.
static_assert(all_tables[2].weekdays[2].size == 15 && all_tables[2].weekdays[2].characters == 7);

// Days of the Solar Hijri year before a month: six months of 31 days, then
// months of 30. Takes month in [1, 12]; gives [0, 336].
[[nodiscard]] constexpr unsigned days_before(unsigned month) noexcept {
  return month <= 7 ? 31 * (month - 1) : 186 + 30 * (month - 7);
}
static_assert(days_before(10) + 1 == 277);  // 1405/10/01 is day 277
static_assert(days_before(12) + 30 == 366);

// "00" to "99", two characters a number, indexed by 2 x number.
constexpr auto digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The Persian digit zero, U+06F0, is DB B0 in UTF-8; the others follow it
// up to U+06F9, DB B9.
constexpr char persian_lead = '\xDB';
constexpr unsigned persian_zero = 0xB0;

}  // namespace

struct date_format::fields {
  year_month_day solar;
  unsigned weekday;  // [0, 6]: 0 Sunday
  chrono::year_month_day gregorian{};
  unsigned gregorian_day_of_year = 0;  // [1, 366], when needs_gregorian_
};

namespace {

// A number: value in its digits, after width minus their count of the step's
// pad, and in Persian digits where the step says so; a zero pad is then
// Persian zeros too. value < 10000 for every field here.
char* put_number(char* out, unsigned value, std::uint8_t width, char pad, bool persian) noexcept {
  if (!persian && pad == '0') {
    if (width == 2 && value < 100) {
      std::memcpy(out, &digit_pairs[2 * std::size_t{value}], 2);
      return out + 2;
    }
    if (width == 4 && value < 10000) {
      std::memcpy(out, &digit_pairs[2 * std::size_t{value / 100}], 2);
      std::memcpy(out + 2, &digit_pairs[2 * std::size_t{value % 100}], 2);
      return out + 4;
    }
  }
  std::array<unsigned char, 10> digits{};  // lowest first; an unsigned has at most 10
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<unsigned char>(value % 10);
    value /= 10;
  } while (value != 0);
  if (width > count) {
    const std::size_t fill = width - count;
    if (persian && pad == '0') {
      for (std::size_t i = 0; i < fill; ++i) {
        *out++ = persian_lead;
        *out++ = static_cast<char>(persian_zero);
      }
    } else {
      std::memset(out, pad, fill);
      out += fill;
    }
  }
  while (count > 0) {
    const unsigned digit = digits[--count];
    if (persian) {
      *out++ = persian_lead;
      *out++ = static_cast<char>(persian_zero + digit);
    } else {
      *out++ = static_cast<char>('0' + digit);
    }
  }
  return out;
}

// A name after width minus its characters of pad. Copies all 16 bytes of
// the padded name: out has room for them.
char* put_name(char* out, const padded_name& name, std::uint8_t width, char pad) noexcept {
  if (width > name.characters) {
    const std::size_t fill = width - name.characters;
    std::memset(out, pad, fill);
    out += fill;
  }
  std::memcpy(out, name.text.data(), name_room);
  return out + name.size;
}

}  // namespace

std::size_t date_format::step_room(const step& s) noexcept {
  switch (s.what) {
    case conversion::literal:
      return s.size;
    case conversion::month_name:
    case conversion::gregorian_month_name:
    case conversion::gregorian_month_abbreviated:
    case conversion::weekday_name:
    case conversion::weekday_abbreviated:
      return std::size_t{s.width} + name_room;
    default:
      // At most 4 digits, or width; two bytes each in Persian digits.
      return 2 * std::max(std::size_t{s.width}, std::size_t{4});
  }
}

char* date_format::write_step(const step& s, const fields& f, char* out) const noexcept {
  const auto number = [&](unsigned value) {
    return put_number(out, value, s.width, s.pad, s.persian_digits);
  };
  switch (s.what) {
    case conversion::literal:
      // Literals are followed by at least 16 bytes in literals_, and a
      // short one is copied whole in one fixed move, as a name is.
      if (s.size <= name_room) {
        std::memcpy(out, literals_.data() + s.offset, name_room);
      } else {
        std::memcpy(out, literals_.data() + s.offset, s.size);
      }
      return out + s.size;
    case conversion::year:
      return number(static_cast<unsigned>(f.solar.year()));
    case conversion::year_of_century:
      return number(static_cast<unsigned>(f.solar.year()) % 100);
    case conversion::month:
      return number(f.solar.month());
    case conversion::day:
      return number(f.solar.day());
    case conversion::day_of_year:
      return number(days_before(f.solar.month()) + f.solar.day());
    case conversion::gregorian_year:
      return number(static_cast<unsigned>(static_cast<int>(f.gregorian.year())));
    case conversion::gregorian_year_of_century:
      return number(static_cast<unsigned>(static_cast<int>(f.gregorian.year())) % 100);
    case conversion::gregorian_month:
      return number(static_cast<unsigned>(f.gregorian.month()));
    case conversion::gregorian_day:
      return number(static_cast<unsigned>(f.gregorian.day()));
    case conversion::gregorian_day_of_year:
      return number(f.gregorian_day_of_year);
    case conversion::weekday_from_monday:
      return number(f.weekday == 0 ? 7 : f.weekday);
    case conversion::weekday_from_sunday:
      return number(f.weekday);
    case conversion::month_name:
      return put_name(out, s.names[f.solar.month() - 1], s.width, s.pad);
    case conversion::gregorian_month_name:
    case conversion::gregorian_month_abbreviated:
      return put_name(out, s.names[static_cast<unsigned>(f.gregorian.month()) - 1], s.width, s.pad);
    case conversion::weekday_name:
    case conversion::weekday_abbreviated:
      return put_name(out, s.names[f.weekday], s.width, s.pad);
  }
  return out;
}

void date_format::write(const year_month_day& solar, chrono::sys_days day,
                        output_buffer& out) const noexcept {
  fields f{solar, chrono::weekday{day}.c_encoding()};
  if (needs_gregorian_) {
    f.gregorian = chrono::year_month_day{day};
    f.gregorian_day_of_year = static_cast<unsigned>(
        (day - chrono::sys_days{f.gregorian.year() / chrono::January / 1}).count() + 1);
  }
  if (room_ <= output_buffer::capacity) {
    char* const start = out.reserve(room_);
    char* p = start;
    for (const step& s : steps_) {
      p = write_step(s, f, p);
    }
    *p++ = '\n';
    out.commit(static_cast<std::size_t>(p - start));
    return;
  }
  // A line that may be longer than the buffer: a step at a time.
  for (const step& s : steps_) {
    if (s.what == conversion::literal && s.size > name_room) {
      out.append({literals_.data() + s.offset, s.size});
      continue;
    }
    char* const start = out.reserve(step_room(s) + name_room);
    out.commit(static_cast<std::size_t>(write_step(s, f, start) - start));
  }
  out.append("\n");
}

std::optional<date_format> date_format::compile(std::string_view text, language lang,
                                                std::string& error) {
  date_format format;
  std::string pending;  // literal text not yet in a step
  const auto end_literal = [&] {
    if (pending.empty()) {
      return;
    }
    step s;
    s.offset = static_cast<std::uint32_t>(format.literals_.size());
    s.size = static_cast<std::uint32_t>(pending.size());
    format.literals_ += pending;
    pending.clear();
    format.steps_.push_back(s);
  };
  const auto add = [&](const step& s) {
    end_literal();
    format.steps_.push_back(s);
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      pending += text[i++];
      continue;
    }
    const std::size_t start = i++;
    // Flags, as GNU date reads them: the last of - _ 0 wins; ^ upper-cases.
    char flag = 0;
    bool upper = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '^') {
        upper = true;
      } else if (c == '-' || c == '_' || c == '0') {
        flag = c;
      } else {
        break;
      }
    }
    int width = -1;  // -1: none given; saturates at 1000
    if (i < text.size() && text[i] >= '1' && text[i] <= '9') {
      width = 0;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        width = std::min(width * 10 + (text[i] - '0'), 1000);
      }
    }
    bool other_calendar = false;  // E
    bool persian_digits = false;  // O
    bool repeated = false;
    for (; i < text.size() && (text[i] == 'E' || text[i] == 'O'); ++i) {
      bool& modifier = text[i] == 'E' ? other_calendar : persian_digits;
      repeated = repeated || modifier;
      modifier = true;
    }
    if (i == text.size()) {
      error =
          "incomplete conversion '" + std::string{text.substr(start)} + "' at the end of FORMAT";
      return std::nullopt;
    }
    // The conversion named in a message ends with its character, all of it
    // where that is a UTF-8 sequence.
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
      ++end;
    }
    const char letter = text[i];
    const std::string named = "'" + std::string{text.substr(start, end - start)} + "'";
    i = end;
    const std::string_view with_e = "YymdejBbhFx";
    const std::string_view with_o = "Yymdejuw";
    if (std::string_view{"YymdejBbhAauwFxnt%"}.find(letter) == std::string_view::npos || repeated) {
      error = "invalid conversion " + named + " in FORMAT";
      return std::nullopt;
    }
    if (other_calendar && with_e.find(letter) == std::string_view::npos) {
      error = "invalid conversion " + named + " in FORMAT: E goes only with Y y m d e j B b h F x";
      return std::nullopt;
    }
    if (persian_digits && with_o.find(letter) == std::string_view::npos) {
      error = "invalid conversion " + named + " in FORMAT: O goes only with Y y m d e j u w";
      return std::nullopt;
    }
    if (width > 99) {
      error = "invalid conversion " + named + " in FORMAT: a width is at most 99";
      return std::nullopt;
    }
    if (letter == '%' && end - start != 2) {
      error = "invalid conversion " + named + " in FORMAT: %% takes no flag or width";
      return std::nullopt;
    }

    // A number of at least digits digits unless a width says otherwise,
    // padded with fill unless a flag says otherwise, as strftime does.
    const auto add_number = [&](conversion what, int digits, char fill) {
      step s;
      s.what = what;
      s.width = static_cast<std::uint8_t>(flag == '-' ? 0 : width >= 0 ? width : digits);
      s.pad = flag == '_' ? ' ' : flag == '0' ? '0' : fill;
      s.persian_digits = persian_digits;
      add(s);
    };
    const name_tables& names =
        all_tables[2 * (lang == language::persian ? 1U : 0U) + (upper ? 1 : 0)];
    const auto add_name = [&](conversion what, const padded_name* table) {
      step s;
      s.what = what;
      s.width = static_cast<std::uint8_t>(flag == '-' || width < 0 ? 0 : width);
      s.pad = flag == '0' ? '0' : ' ';
      s.names = table;
      add(s);
    };
    // Text of a fixed number of characters, padded to the width as a whole.
    const auto pad_to_width = [&](int characters) {
      if (flag != '-' && width > characters) {
        pending.append(static_cast<std::size_t>(width - characters), flag == '0' ? '0' : ' ');
      }
    };
    // %F as GNU date writes it: the year takes what width the month and day
    // leave, and without flag or width it has at least 4 digits.
    const auto add_iso = [&](conversion year, conversion month, conversion day, char separator) {
      step s;
      s.what = year;
      s.pad = flag == '_' ? ' ' : '0';
      if (flag == 0 && width < 0) {
        s.width = 4;
      } else {
        s.width = static_cast<std::uint8_t>(flag == '-' ? 0 : std::max(width - 6, 0));
      }
      add(s);
      pending += separator;
      step two;
      two.width = 2;
      two.pad = '0';
      two.what = month;
      add(two);
      pending += separator;
      two.what = day;
      add(two);
    };
    const bool e = other_calendar;
    switch (letter) {
      case 'Y':
        add_number(e ? conversion::gregorian_year : conversion::year, 4, '0');
        break;
      case 'y':
        add_number(e ? conversion::gregorian_year_of_century : conversion::year_of_century, 2, '0');
        break;
      case 'm':
        add_number(e ? conversion::gregorian_month : conversion::month, 2, '0');
        break;
      case 'd':
        add_number(e ? conversion::gregorian_day : conversion::day, 2, '0');
        break;
      case 'e':
        add_number(e ? conversion::gregorian_day : conversion::day, 2, ' ');
        break;
      case 'j':
        add_number(e ? conversion::gregorian_day_of_year : conversion::day_of_year, 3, '0');
        break;
      case 'u':
        add_number(conversion::weekday_from_monday, 1, '0');
        break;
      case 'w':
        add_number(conversion::weekday_from_sunday, 1, '0');
        break;
      case 'B':
        if (e) {
          add_name(conversion::gregorian_month_name, names.gregorian_months.data());
        } else {
          add_name(conversion::month_name, names.solar_months.data());
        }
        break;
      case 'b':
      case 'h':
        // CLDR has no abbreviations of the Solar Hijri months: the names.
        if (e) {
          add_name(conversion::gregorian_month_abbreviated,
                   names.gregorian_months_abbreviated.data());
        } else {
          add_name(conversion::month_name, names.solar_months.data());
        }
        break;
      case 'A':
        add_name(conversion::weekday_name, names.weekdays.data());
        break;
      case 'a':
        add_name(conversion::weekday_abbreviated, names.weekdays_abbreviated.data());
        break;
      case 'F':
        if (e) {
          add_iso(conversion::gregorian_year, conversion::gregorian_month,
                  conversion::gregorian_day, '-');
        } else {
          add_iso(conversion::year, conversion::month, conversion::day, '-');
        }
        break;
      case 'x': {
        // Always 10 characters: the answer line's Solar Hijri date, or
        // with E its Gregorian date, and years of 4 digits both.
        pad_to_width(10);
        step s;
        s.pad = '0';
        s.width = 4;
        s.what = e ? conversion::gregorian_year : conversion::year;
        add(s);
        const char separator = e ? '-' : '/';
        pending += separator;
        s.width = 2;
        s.what = e ? conversion::gregorian_month : conversion::month;
        add(s);
        pending += separator;
        s.what = e ? conversion::gregorian_day : conversion::day;
        add(s);
        break;
      }
      case 'n':
        pad_to_width(1);
        pending += '\n';
        break;
      case 't':
        pad_to_width(1);
        pending += '\t';
        break;
      default:  // '%'
        pending += '%';
        break;
    }
    format.needs_gregorian_ = format.needs_gregorian_ || e;
  }
  end_literal();
  format.literals_.append(name_room, '\0');

  std::size_t room = 1 + name_room;  // the line feed, and the fixed copies' slack
  for (const step& s : format.steps_) {
    room += step_room(s);
  }
  format.room_ = room;
  return format;
}

void write_day(answer_style style, chrono::sys_days day, output_buffer& out) noexcept {
  write_day(style, year_month_day{day}, day, out);
}

void write_day(answer_style style, const year_month_day& solar, chrono::sys_days day,
               output_buffer& out) noexcept {
  if (style.format == nullptr) {
    out.commit(write_answer(solar, day, out.reserve(answer_room)));
    return;
  }
  style.format->write(solar, day, out);
}

}  // namespace shamsi
