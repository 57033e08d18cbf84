// +FORMAT: a day written as date(1) writes one, with the conversions of
// strftime for the Solar Hijri date, E for the Gregorian date beside it, L
// for the lunar Hijri date as Iran keeps it, O for the language's digits
// (Persian in English), and %Q for the day's holidays. Weeks of the Solar
// Hijri year (%V %G %g) are Iran's: from Saturday, week 1 the one that
// holds 1 Farvardin. A FORMAT is
// compiled once and then expanded for
// each day straight into the output buffer.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <shamsi/calendar.hpp>

#include "language/languages.hpp"
#include "output/io.hpp"
#include "text/digits.hpp"
#include "time/zone.hpp"

namespace shamsi {

// A name as a FORMAT writes it, in 16 bytes so that one fixed copy moves
// any of them: Persian's longest, اردیبهشت and چهارشنبه, are 16 bytes of
// UTF-8. A longer one (Sorani's) is written from its own text, and its
// padded copy gives its columns.
struct padded_name {
  std::array<char, 16> text;  // the name, then zero bytes
  std::uint8_t size;          // [1, 16]: bytes
  std::uint8_t columns;       // [1, 16]: screen columns, which a width counts
};

class date_format {
 public:
  date_format(const date_format&) = delete;
  date_format& operator=(const date_format&) = delete;
  date_format(date_format&&) noexcept = default;
  date_format& operator=(date_format&&) noexcept = default;
  ~date_format() = default;

  // Compiles text, a FORMAT without its leading '+', for names in lang.
  // For a conversion it does not know, or a modifier or width that the
  // conversion does not take, gives nothing and sets error to a message
  // that names the conversion.
  [[nodiscard]] static std::optional<date_format> compile(std::string_view text, language lang,
                                                          std::string& error);

  // Writes the expansion for a day, which the calendar serves, and a line
  // feed to out; solar is the day's Solar Hijri date.
  // Of a FORMAT that writes no time (see writes_time()); the time of one
  // that does is written as midnight UTC, for the callers below to avoid.
  void write(const year_month_day& solar, std::chrono::sys_days day,
             output_buffer& out) const noexcept;
  // The same for an instant, whose local day is day.
  void write(const year_month_day& solar, std::chrono::sys_days day, const moment& at,
             output_buffer& out) const noexcept;

  // The zone in which a day's first instant is found; it must outlive
  // the format.
  void use_zone(zone_on_demand* zone) noexcept { zone_ = zone; }
  // Whether some conversion writes a time of day, an offset or a zone.
  [[nodiscard]] bool writes_time() const noexcept { return writes_time_; }
  // The first instant of a day, which a day stands for where a FORMAT
  // writes a time: in the zone given to use_zone(), or in UTC.
  [[nodiscard]] moment first_instant(std::chrono::sys_days day) const noexcept;

  // The numbers of a day that steps write, as indexes into its values;
  // the first eight are of the Solar Hijri date, the rest of the Gregorian.
  // A name is indexed by a value too: 0 for the first month or Sunday.
  enum class field : std::uint8_t {
    year,                 // %Y: [min_year, max_year]
    year_of_century,      // %y: [0, 99]
    month,                // %m: [1, 12]
    day,                  // %d %e: [1, 31]
    day_of_year,          // %j: [1, 366]
    weekday_from_monday,  // %u: [1, 7], Monday 1
    weekday_from_sunday,  // %w, %A and %a: [0, 6], Sunday 0
    month_index,          // %B %b %h: month - 1
    gregorian_year,       // %EY: the Gregorian years of first_day to last_day
    gregorian_year_of_century,
    gregorian_month,
    gregorian_day,
    gregorian_day_of_year,
    gregorian_month_index,       // %EB %Eb %Eh
    century,                     // %C: [0, 31], the Solar Hijri year / 100
    gregorian_century,           // %EC: [6, 37]
    hour,                        // %H %k: [0, 23]
    hour12,                      // %I %l: [1, 12]
    minute,                      // %M: [0, 59]
    second,                      // %S: [0, 59]
    nanoseconds,                 // %N: [0, 999'999'999]
    period,                      // %p %P: 0 before noon, 1 after
    lunar_year,                  // %LY: [0, 3277], Iran's lunar Hijri calendar
    lunar_year_of_century,       // %Ly: [0, 99]
    lunar_month,                 // %Lm: [1, 12]
    lunar_day,                   // %Ld %Le: [1, 30]
    lunar_day_of_year,           // %Lj: [1, 355]
    lunar_month_index,           // %LB %Lb: month - 1
    holidays,                    // %Q: the day's holiday_set
    quarter,                     // %q: [1, 4], the season: Farvardin to Khordad 1
    week_of_year,                // %V: [1, 53], weeks from Saturday, week 1 holds 1 Farvardin
    week_year,                   // %G: [min_year, max_year + 1], the year of that week
    week_year_of_century,        // %g: [0, 99]
    week_from_sunday,            // %U: [0, 53], days before the first Sunday in week 0
    week_from_monday,            // %W: [0, 53], the same from Monday
    gregorian_quarter,           // %Eq
    iso_week,                    // %EV: [1, 53], ISO 8601's weeks, as GNU date's %V
    iso_year,                    // %EG: the ISO years of the days served and one before
    iso_year_of_century,         // %Eg
    gregorian_week_from_sunday,  // %EU
    gregorian_week_from_monday,  // %EW
  };

  // What a conversion is compiled into: a number, a name, a composite
  // date of three numbers (%F, %x), a FORMAT of its own (%c, %D), or a
  // fixed text (%n, %t, %%).
  // Of an instant: a composite time of numbers (%T %R %r), the
  // nanoseconds, the seconds since the epoch, the offset, the zone's name.
  enum class shape : std::uint8_t {
    number,
    name,
    iso_date,
    answer_date,
    pattern,
    text,
    clock,
    fraction,
    epoch,
    offset,
    zone_name
  };
  // The names a name conversion writes, in the FORMAT's language.
  enum class name_list : std::uint8_t {
    none,
    months,                // %B: Solar Hijri, or Gregorian with E
    months_abbreviated,    // %b %h: Gregorian with E; the Solar Hijri have none
    weekdays,              // %A
    weekdays_abbreviated,  // %a
    periods,               // %p: AM and PM
    periods_lower,         // %P: am and pm; the same as %p where the language has no case
    holidays,              // %Q: the names of the day's holidays
  };
  // One conversion of a FORMAT, as compile() reads and builds it and as
  // --help tells it.
  struct conversion {
    char letter;
    shape how;
    field solar;            // what it writes, or a composite's year
    field gregorian;        // the same with E; == solar where E is not taken
    std::uint8_t digits;    // a number's width when none is given: [0, 4]
    char fill;              // a number's pad when no flag is given: '0' or ' '
    name_list names;        // for a name
    char text;              // for a fixed text: '\n', '\t' or '%'; 'y' for a yearish number
    bool takes_flags;       // the flags - _ 0 ^ and a width
    bool takes_e;           // E: of the Gregorian date
    bool takes_o;           // O: in the language's digits
    std::string_view help;  // its entry in --help; empty where another's names it
  };
  // Every conversion, in the order of --help.
  static const std::array<conversion, 44> conversions;

  // Whether a conversion takes L, of the lunar Hijri date: %LY %Ly %Lm %Ld
  // %Le %Lj %LB %Lb %LF %Lx.
  [[nodiscard]] static constexpr bool takes_l(const conversion& c) noexcept {
    return std::string_view{"YymdejBbFx"}.find(c.letter) != std::string_view::npos;
  }
  // The field that L makes of a Solar Hijri one; the field itself where
  // there is none.
  [[nodiscard]] static constexpr field lunar_of(field f) noexcept {
    switch (f) {
      case field::year:
        return field::lunar_year;
      case field::year_of_century:
        return field::lunar_year_of_century;
      case field::month:
        return field::lunar_month;
      case field::day:
        return field::lunar_day;
      case field::day_of_year:
        return field::lunar_day_of_year;
      case field::month_index:
        return field::lunar_month_index;
      default:
        return f;
    }
  }

  // Whether a line written so far wrote of a day whose lunar date is an
  // estimate, past Iran's record (hijri::is_official): for the note that
  // says so, once a run.
  [[nodiscard]] bool wrote_estimate() const noexcept { return wrote_estimate_; }

  // Whether a conversion writes of the time: of an instant, or a time of
  // day's field.
  [[nodiscard]] static constexpr bool of_time(const conversion& c) noexcept {
    return c.how >= shape::clock || (c.solar >= field::hour && c.solar <= field::period);
  }

  // The conversions' part of --help, made from the table: those of the
  // date, then under a head of their own those of the time, two to a line
  // where the first fits its column, then the fixed texts on one line, and
  // the letters that take E and O.
  [[nodiscard]] static std::string help();

 private:
  static constexpr std::size_t field_count = 41;
  [[nodiscard]] static constexpr std::uint64_t bit(field f) noexcept {
    return std::uint64_t{1} << static_cast<unsigned>(f);
  }
  static constexpr std::uint64_t weekday_fields = 0b110'0000;               // %u %w %A %a
  static constexpr std::uint64_t gregorian_fields = 0b1011'1111'0000'0000;  // E
  // L and %Q: the fields that need the day's lunar date.
  static constexpr std::uint64_t lunar_fields = std::uint64_t{0b111'1111}
                                                << static_cast<unsigned>(field::lunar_year);
  // %q and the weeks, of the Solar Hijri year and of the Gregorian.
  static constexpr std::uint64_t week_fields = std::uint64_t{0b11'1111}
                                               << static_cast<unsigned>(field::quarter);
  static constexpr std::uint64_t gregorian_week_fields =
      std::uint64_t{0b11'1111} << static_cast<unsigned>(field::gregorian_quarter);

  // How a step writes its conversion, chosen when it is compiled: a name
  // with or without a width to pad to; a field below 100 in 2 digits, or
  // in 1 below 10 after a blank or nothing, and one below 10000 in 4
  // zero-padded digits, from the digits' table of 00 to 99; any number.
  // literal is none, for the text before the first conversion.
  // Of an instant: the nanoseconds' digits, the signed seconds since the
  // epoch, an offset and the zone's abbreviation.
  enum class writer : std::uint8_t {
    literal,
    name,
    padded_name,
    long_name,  // a name of a list with one too long for a padded name
    text_name,  // a name of any length from full_names alone: %LB %Lb
    holidays,   // %Q: the names of a day's holidays, joined
    pair,
    short_pair,
    quad,
    number,
    group,       // a pattern's steps, padded as a whole: %30c
    of_instant,  // one of the four below, out of the line of the others
    fraction,
    epoch,
    offset,
    zone_name
  };

  // One conversion and the literal text after it; composite conversions
  // such as %F are compiled into the steps they are made of. The last
  // step's text ends in the line's line feed.
  struct step {
    writer how = writer::literal;
    field what = field::year;
    std::uint8_t width = 0;  // [0, 99]: columns the field fills at least
    char pad = ' ';          // what fills them: ' ' or '0'; none: '\0' for a short pair, '-' for %N
    writer instant_how = writer::fraction;                  // of_instant: which of the four
    offset_style offset_how = offset_style::hours_minutes;  // offset: %z, %:z or %::z
    bool fewest_colons = false;  // offset: %:::z, the colon style to the precision needed
    bool lower = false;          // zone_name: lower-cased, %#Z
    digit_script digits = digit_script::ascii;     // O: the language's own
    const padded_name* names = nullptr;            // name: its table, in its language and case
    const std::string_view* full_names = nullptr;  // long_name, text_name: the names themselves
    language lang = language::english;             // holidays: the names' language
    const digit_pair_table* pairs = nullptr;       // pair, quad: 00 to 99 in its digits
    const step* group = nullptr;                   // group: its first step in group_steps_
    std::uint32_t group_size = 0;                  // group: its steps
    std::uint32_t size = 0;                        // [0, 16]: the length of the text after it
    std::uint32_t offset = 0;                      // where that text is in literals_
    std::array<char, 16> text{};                   // the text: at most 16 bytes a step
  };
  using values = std::array<unsigned, field_count>;

  // Builds the steps of a FORMAT.
  class compiler;

  date_format() = default;
  // Writes the conversion of a step at out, which has room for its
  // conversion_room() bytes, and gives the end of what was written.
  static char* write_conversion(const step& s, const values& v, const moment& at,
                                char* out) noexcept;
  static char* write_long_text(const step& s, unsigned value, char* out) noexcept;
  static char* write_group(const step& s, const values& v, const moment& at, char* out) noexcept;
  // The values of %q and the weeks, of the calendars some step writes them of.
  void set_weeks(const year_month_day& solar, std::chrono::sys_days day, values& v) const noexcept;
  // The values of L and %Q, of the day's lunar date.
  void set_lunar(const year_month_day& solar, std::chrono::sys_days day, values& v) const noexcept;
  static char* write_of_instant(const step& s, const values& v, const moment& at,
                                char* out) noexcept;
  // timed: some step writes a time, of at.
  template <bool timed>
  void write_line(const year_month_day& solar, std::chrono::sys_days day, const moment& at,
                  output_buffer& out) const noexcept;

  [[nodiscard]] static std::size_t conversion_room(const step& s) noexcept;

  std::vector<step> steps_;
  std::string literals_;  // the text between conversions
  std::size_t room_ = 1;  // bytes a line may take, with the fixed copies' slack
  // The steps of the patterns padded as a whole, which group steps point
  // into: a format is moved, never copied, and a move keeps them.
  std::vector<step> group_steps_;
  std::uint64_t used_ = 0;  // bit(field) for each field some step writes
  bool writes_time_ = false;
  bool rare_ = false;  // some step writes L, %Q, %q or a week
  mutable bool wrote_estimate_ = false;
  zone_on_demand* zone_ = nullptr;
};

// How answers are written: the answer line, or a FORMAT's expansion.
// Passed by value to every path that answers a date.
struct answer_style {
  const date_format* format = nullptr;  // nullptr: the answer line
};

}  // namespace shamsi
