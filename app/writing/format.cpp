#include "writing/format.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "output/quote.hpp"
#include "reading/dates.hpp"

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

// The Persian digit zero, U+06F0, is DB B0 in UTF-8; the others follow it
// up to U+06F9, DB B9.
constexpr char persian_lead = '\xDB';
constexpr unsigned persian_zero = 0xB0;

// The texts of the numbers 0 to 99 in ASCII or Persian digits, those
// below 10 padded with a zero, a blank or nothing.
enum class number_pad { zero, blank, none };
constexpr std::array<number_text, 100> number_texts(bool persian, number_pad pad) {
  std::array<number_text, 100> table{};
  for (unsigned v = 0; v < 100; ++v) {
    number_text& t = table[v];
    const auto put_digit = [&](unsigned digit) {
      if (persian) {
        t.text[t.size++] = persian_lead;
        t.text[t.size++] = static_cast<char>(persian_zero + digit);
      } else {
        t.text[t.size++] = static_cast<char>('0' + digit);
      }
    };
    if (v >= 10) {
      put_digit(v / 10);
    } else if (pad == number_pad::zero) {
      put_digit(0);
    } else if (pad == number_pad::blank) {
      t.text[t.size++] = ' ';
    }
    put_digit(v % 10);
  }
  return table;
}

// Index 3 x persian + pad.
constexpr std::array<std::array<number_text, 100>, 6> all_number_texts{
    number_texts(false, number_pad::zero), number_texts(false, number_pad::blank),
    number_texts(false, number_pad::none), number_texts(true, number_pad::zero),
    number_texts(true, number_pad::blank), number_texts(true, number_pad::none)};
static_assert(all_number_texts[1][7].text[0] == ' ' && all_number_texts[1][7].size == 2);
static_assert(all_number_texts[4][7].size == 3 && all_number_texts[3][42].size == 4);

}  // namespace

namespace {

// A number: value in its digits, after width minus their count of the step's
// pad, and in Persian digits where the step says so; a zero pad is then
// Persian zeros too. value < 10000 for every field here.
char* put_number(char* out, unsigned value, std::uint8_t width, char pad, bool persian) noexcept {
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

std::size_t date_format::conversion_room(const step& s) noexcept {
  switch (s.how) {
    case writer::literal:
      return 0;
    case writer::name:
    case writer::padded_name:
      return std::size_t{s.width} + name_room;
    default:
      // At most 4 digits, or width; two bytes each in Persian digits.
      return 2 * std::max(std::size_t{s.width}, std::size_t{4});
  }
}

[[gnu::always_inline]] inline char* date_format::write_conversion(const step& s, const values& v,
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
    case writer::pair: {  // a field below 100
      const number_text& t = s.numbers[value];
      std::memcpy(out, t.text.data(), t.text.size());
      return out + t.size;
    }
    case writer::quad: {  // a field below 10000
      const number_text& high = s.numbers[value / 100];
      std::memcpy(out, high.text.data(), high.text.size());
      out += high.size;
      const number_text& low = s.numbers[value % 100];
      std::memcpy(out, low.text.data(), low.text.size());
      return out + low.size;
    }
    case writer::number:
      return put_number(out, value, s.width, s.pad, s.persian_digits);
  }
  return out;
}

void date_format::write(const year_month_day& solar, chrono::sys_days day,
                        output_buffer& out) const noexcept {
  // The fields that some step writes; the others are left unset.
  values v;  // NOLINT(*-member-init)
  const auto set = [&](field f, auto value_of) {
    if ((used_ & (1U << static_cast<unsigned>(f))) != 0) {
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
    v[static_cast<std::size_t>(field::gregorian_month)] = gregorian_month;
    v[static_cast<std::size_t>(field::gregorian_day)] = static_cast<unsigned>(gregorian.day());
    v[static_cast<std::size_t>(field::gregorian_day_of_year)] = static_cast<unsigned>(
        (day - chrono::sys_days{gregorian.year() / chrono::January / 1}).count() + 1);
    v[static_cast<std::size_t>(field::gregorian_month_index)] = gregorian_month - 1;
  }
  const char* const literals = literals_.data();
  if (room_ <= output_buffer::capacity) {
    char* const start = out.reserve(room_);
    char* p = start;
    for (const step& s : steps_) {
      p = write_conversion(s, v, p);
      // A short text is copied whole from the step in one fixed move, as
      // a name is.
      if (s.size <= name_room) [[likely]] {
        std::memcpy(p, s.text.data(), name_room);
      } else {
        std::memcpy(p, literals + s.offset, s.size);
      }
      p += s.size;
    }
    out.commit(static_cast<std::size_t>(p - start));
    return;
  }
  // A line that may be longer than the buffer: a step at a time.
  for (const step& s : steps_) {
    char* const start = out.reserve(conversion_room(s) + name_room);
    out.commit(static_cast<std::size_t>(write_conversion(s, v, start) - start));
    out.append({literals + s.offset, s.size});
  }
}

[[gnu::cold]] std::optional<date_format> date_format::compile(std::string_view text, language lang,
                                                              std::string& error) {
  date_format format;
  // Literal text not yet in a step. It goes after the last step's
  // conversion, or, before the first conversion, in a step of its own.
  std::string pending;
  const auto end_literal = [&] {
    if (pending.empty()) {
      return;
    }
    if (format.steps_.empty()) {
      format.steps_.emplace_back();
    }
    step& last = format.steps_.back();
    last.offset = static_cast<std::uint32_t>(format.literals_.size());
    last.size = static_cast<std::uint32_t>(pending.size());
    std::copy_n(pending.begin(), std::min(pending.size(), last.text.size()), last.text.begin());
    format.literals_ += pending;
    pending.clear();
  };
  const auto add = [&](step s) {
    end_literal();
    if (s.names != nullptr) {
      s.how = s.width == 0 ? writer::name : writer::padded_name;
    } else if (s.width <= 2 && s.what != field::year && s.what != field::day_of_year &&
               s.what != field::gregorian_year && s.what != field::gregorian_day_of_year) {
      // The other fields are below 100: at most two digits, padded to two
      // or not at all.
      const number_pad pad = s.width < 2    ? number_pad::none
                             : s.pad == '0' ? number_pad::zero
                                            : number_pad::blank;
      s.how = writer::pair;
      s.numbers =
          all_number_texts[3 * (s.persian_digits ? 1U : 0U) + static_cast<unsigned>(pad)].data();
    } else if (s.width == 4 && s.pad == '0') {
      s.how = writer::quad;  // every field is below 10000
      s.numbers = all_number_texts[s.persian_digits ? 3 : 0].data();
    } else {
      s.how = writer::number;
    }
    if (s.how != writer::literal) {
      format.used_ |= 1U << static_cast<unsigned>(s.what);
    }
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
      error = "incomplete conversion " + quoted(text.substr(start)) + " at the end of FORMAT";
      return std::nullopt;
    }
    // The conversion named in a message ends with its character, all of it
    // where that is a UTF-8 sequence.
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
      ++end;
    }
    const char letter = text[i];
    const std::string named = quoted(text.substr(start, end - start));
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
    const auto add_number = [&](field what, int digits, char fill) {
      step s;
      s.what = what;
      s.width = static_cast<std::uint8_t>(flag == '-' ? 0 : width >= 0 ? width : digits);
      s.pad = flag == '_' ? ' ' : flag == '0' ? '0' : fill;
      s.persian_digits = persian_digits;
      add(s);
    };
    const name_tables& names =
        all_tables[2 * (lang == language::persian ? 1U : 0U) + (upper ? 1 : 0)];
    const auto add_name = [&](field what, const padded_name* table) {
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
    const auto add_iso = [&](field year, field month, field day, char separator) {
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
        add_number(e ? field::gregorian_year : field::year, 4, '0');
        break;
      case 'y':
        add_number(e ? field::gregorian_year_of_century : field::year_of_century, 2, '0');
        break;
      case 'm':
        add_number(e ? field::gregorian_month : field::month, 2, '0');
        break;
      case 'd':
        add_number(e ? field::gregorian_day : field::day, 2, '0');
        break;
      case 'e':
        add_number(e ? field::gregorian_day : field::day, 2, ' ');
        break;
      case 'j':
        add_number(e ? field::gregorian_day_of_year : field::day_of_year, 3, '0');
        break;
      case 'u':
        add_number(field::weekday_from_monday, 1, '0');
        break;
      case 'w':
        add_number(field::weekday_from_sunday, 1, '0');
        break;
      case 'B':
        if (e) {
          add_name(field::gregorian_month_index, names.gregorian_months.data());
        } else {
          add_name(field::month_index, names.solar_months.data());
        }
        break;
      case 'b':
      case 'h':
        // CLDR has no abbreviations of the Solar Hijri months: the names.
        if (e) {
          add_name(field::gregorian_month_index, names.gregorian_months_abbreviated.data());
        } else {
          add_name(field::month_index, names.solar_months.data());
        }
        break;
      case 'A':
        add_name(field::weekday_from_sunday, names.weekdays.data());
        break;
      case 'a':
        add_name(field::weekday_from_sunday, names.weekdays_abbreviated.data());
        break;
      case 'F':
        if (e) {
          add_iso(field::gregorian_year, field::gregorian_month, field::gregorian_day, '-');
        } else {
          add_iso(field::year, field::month, field::day, '-');
        }
        break;
      case 'x': {
        // Always 10 characters: the answer line's Solar Hijri date, or
        // with E its Gregorian date, and years of 4 digits both.
        pad_to_width(10);
        step s;
        s.pad = '0';
        s.width = 4;
        s.what = e ? field::gregorian_year : field::year;
        add(s);
        const char separator = e ? '-' : '/';
        pending += separator;
        s.width = 2;
        s.what = e ? field::gregorian_month : field::month;
        add(s);
        pending += separator;
        s.what = e ? field::gregorian_day : field::day;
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
  }
  pending += '\n';  // every line ends in one
  end_literal();

  std::size_t room = name_room;  // the fixed copies' slack
  for (const step& s : format.steps_) {
    room += conversion_room(s) + s.size;
  }
  format.room_ = room;
  return format;
}

}  // namespace shamsi
