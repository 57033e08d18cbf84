// Month and year views: the days of a Solar Hijri month in the grid that
// cal(1) draws, one line a week from Saturday to Friday, and the twelve
// months of a year in four rows of three.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "language/languages.hpp"
#include "output/io.hpp"
#include "values/readings.hpp"

namespace shamsi {

// How the views are written: the language of names and digits, and
// whether in colour: Fridays, the weekend in Iran and Afghanistan, and
// Iran's official holidays in red, and today, when given, in reverse
// video.
struct view_style {
  language lang = language::english;
  bool colour = false;
  std::optional<std::chrono::sys_days> today;
};

// When --color=WHEN colours: never, always, or (auto) when standard output
// is a terminal that shows colour.
enum class colour_when { never, always, automatic };

// Reads WHEN: "never", "always" or "auto", nothing else.
[[nodiscard]] constexpr std::optional<colour_when> read_colour_when(
    std::string_view text) noexcept {
  if (text == "never") {
    return colour_when::never;
  }
  if (text == "always") {
    return colour_when::always;
  }
  if (text == "auto") {
    return colour_when::automatic;
  }
  return std::nullopt;
}

// Whether auto colours, as GNU ls and util-linux cal decide it: on a
// terminal, with NO_COLOR unset or empty, and a TERM that is set, not empty
// and not "dumb" (no_color and term are the variables, nullptr when unset).
[[nodiscard]] constexpr bool colours_automatically(bool terminal, const char* no_color,
                                                   const char* term) noexcept {
  return terminal && (no_color == nullptr || *no_color == '\0') && term != nullptr &&
         *term != '\0' && std::string_view{term} != "dumb";
}
static_assert(colours_automatically(true, "", "xterm") &&
              !colours_automatically(true, "1", "xterm"));
static_assert(!colours_automatically(true, nullptr, "dumb") &&
              !colours_automatically(false, nullptr, "xterm"));

// In a language written right to left (Persian, Dari, Pashto, Sorani
// Kurdish), every line of a view but the empty ones starts and ends with
// U+200F RIGHT-TO-LEFT MARK and is padded with blanks to the block's full
// width in between: each line is then one right-to-left run of one width,
// which a terminal applying the Unicode bidi algorithm shows with Saturday
// on the right and every day under its weekday, whatever the paragraph's
// direction; a terminal without bidi shows the grid from the left as in
// English. A cell of one digit or letter holds its blank and its character
// in a left-to-right isolate (U+2066 ... U+2069), so that the bidi
// algorithm keeps the blank on the left and the units line up as they do
// without bidi. English lines carry no marks and end at their last
// character.
//
// Under each month's grid, its lunar line names the lunar Hijri months it
// spans, in Iran's calendar, with their years ("Dhu al-Hijjah 1445 –
// Muharram 1446"), then a line for each of Iran's official holidays in it
// gives the day and the names of its events ("25 Tasua"). Under a row of
// months, each month's lines follow in turn, each led by the month's name
// ("Tir: Dhu al-Hijjah ...", "25 Tir: Tasua"). A lunar line of a month
// with a day past Iran's record of the lunar months, and a holiday line of
// a lunar event dated by the estimate, end in " *".
//
// Each writer gives true when it showed a lunar date that is an estimate,
// for the run's note.

// Writes the view of a month of a supported year: its name and year
// centred over the block's 20 columns, the weekday heads, a line for each
// week, and the lines under the grid.
[[nodiscard]] bool write_month_view(output_buffer& out, int year, unsigned month,
                                    const view_style& style) noexcept;

// Writes the view of a supported year: the year centred over 64 columns,
// an empty line, and four rows of three months, each titled by its name
// alone, with an empty line between the rows.
[[nodiscard]] bool write_year_view(output_buffer& out, int year, const view_style& style) noexcept;

// Writes the months before and after a supported month beside it, as a
// row of the year view lays out three, each titled by its name and year;
// a month outside the supported years is left blank.
[[nodiscard]] bool write_three_months(output_buffer& out, int year, unsigned month,
                                      const view_style& style) noexcept;

}  // namespace shamsi
