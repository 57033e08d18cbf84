// +FORMAT: a day written as date(1) writes one, with the conversions of
// strftime for the Solar Hijri date, E for the Gregorian date beside it and
// O for Persian digits. A FORMAT is compiled once and then expanded for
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

#include "io.hpp"
#include "names.hpp"

namespace shamsi {

// A name as a FORMAT writes it, in 16 bytes so that one fixed copy moves
// any of them: the longest, اردیبهشت and چهارشنبه, are 16 bytes of UTF-8.
struct padded_name {
  std::array<char, 16> text;  // the name, then zero bytes
  std::uint8_t size;          // [1, 16]: bytes
  std::uint8_t characters;    // [1, 16]: code points, which a width counts
};

class date_format {
 public:
  // Compiles text, a FORMAT without its leading '+', for names in lang.
  // For a conversion the table does not have, gives nothing and sets
  // error to a message that names it.
  [[nodiscard]] static std::optional<date_format> compile(std::string_view text, language lang,
                                                          std::string& error);

  // Writes the expansion for a day, which the calendar serves, and a line
  // feed to out; solar is the day's Solar Hijri date.
  void write(const year_month_day& solar, std::chrono::sys_days day,
             output_buffer& out) const noexcept;

 private:
  // What a step writes. The numbers and names are of the Solar Hijri date
  // unless they say gregorian.
  enum class conversion : std::uint8_t {
    literal,
    year,                         // %Y
    year_of_century,              // %y
    month,                        // %m
    day,                          // %d %e
    day_of_year,                  // %j
    gregorian_year,               // %EY
    gregorian_year_of_century,    // %Ey
    gregorian_month,              // %Em
    gregorian_day,                // %Ed %Ee
    gregorian_day_of_year,        // %Ej
    weekday_from_monday,          // %u: 1 to 7, Monday 1
    weekday_from_sunday,          // %w: 0 to 6, Sunday 0
    month_name,                   // %B %b %h
    gregorian_month_name,         // %EB
    gregorian_month_abbreviated,  // %Eb %Eh
    weekday_name,                 // %A
    weekday_abbreviated,          // %a
  };
  // One conversion, or a run of literal text; composite conversions such
  // as %F are compiled into the steps they are made of.
  struct step {
    conversion what = conversion::literal;
    std::uint8_t width = 0;              // [0, 99]: characters the field fills at least
    char pad = ' ';                      // what fills them: ' ' or '0'
    bool persian_digits = false;         // O: U+06F0 to U+06F9
    const padded_name* names = nullptr;  // a name's table, in its language and case
    std::uint32_t offset = 0;            // literal: its text in literals_
    std::uint32_t size = 0;              // literal: its length
  };
  struct fields;

  date_format() = default;
  // Writes one step at out, which has room for its step_room() bytes, and
  // gives the end of what was written.
  char* write_step(const step& s, const fields& f, char* out) const noexcept;
  [[nodiscard]] static std::size_t step_room(const step& s) noexcept;

  std::vector<step> steps_;
  std::string literals_;  // the text between conversions, then 16 zero bytes
  std::size_t room_ = 1;  // bytes a line may take, with the fixed copies' slack
  bool needs_gregorian_ = false;
};

// How answers are written: the answer line, or a FORMAT's expansion.
// Passed by value to every path that answers a date.
struct answer_style {
  const date_format* format = nullptr;  // nullptr: the answer line
};

// Writes the answer for a day the calendar serves, in the style, to out.
void write_day(answer_style style, std::chrono::sys_days day, output_buffer& out) noexcept;
// The same, for a day whose Solar Hijri date is known already.
void write_day(answer_style style, const year_month_day& solar, std::chrono::sys_days day,
               output_buffer& out) noexcept;

}  // namespace shamsi
