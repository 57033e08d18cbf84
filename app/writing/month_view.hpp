// Month and year views: the days of a Solar Hijri month in the grid that
// cal(1) draws, one line a week from Saturday to Friday, and the twelve
// months of a year in four rows of three.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "names.hpp"
#include "output/io.hpp"
#include "reading/dates.hpp"

namespace shamsi {

// What an operand of --month names: a month, or a whole year.
struct view_operand {
  days_reading reading;  // why it was refused, and the numbers read
  int year = 0;          // [min_year, max_year] when shown
  unsigned month = 0;    // [1, 12], or 0 for the whole year
};

// Reads an operand of --month: one day as read_days reads it (a DATE, a
// word, DATE+N; no range), for the month holding it; else, for Solar Hijri
// operands only, YEAR/MONTH or YEAR-MONTH for that month and a bare YEAR
// for the whole year, in any of the digits a date takes.
[[nodiscard]] view_operand read_view_operand(std::string_view text, date_kind kind,
                                             today_source today) noexcept;

// The reason an operand was refused, as a person can act on it.
[[nodiscard]] std::string explain(const view_operand& operand, date_kind kind);

// How the views are written: the language of names and digits, and the
// day to show in reverse video, if any.
struct view_style {
  language lang = language::english;
  std::optional<std::chrono::sys_days> today;
};

// True when a terminal of this TERM shows reverse video: any but none,
// an empty one or "dumb".
[[nodiscard]] constexpr bool shows_reverse_video(const char* term) noexcept {
  return term != nullptr && *term != '\0' && std::string_view{term} != "dumb";
}

// Writes the view of a month of a supported year: its name and year
// centred over the block's 20 columns, the weekday heads, and a line for
// each week.
void write_month_view(output_buffer& out, int year, unsigned month,
                      const view_style& style) noexcept;

// Writes the view of a supported year: the year centred over 64 columns,
// an empty line, and four rows of three months, each titled by its name
// alone, with an empty line between the rows.
void write_year_view(output_buffer& out, int year, const view_style& style) noexcept;

// Writes the view of each operand, or of the current month when there is
// none, one empty line between views; a refused operand gets a message on
// err and the rest are still shown. Gives true when every operand was
// shown; a failed write is for the caller to find in out.error().
[[nodiscard]] bool write_views(std::span<char* const> operands, date_kind kind,
                               const view_style& style, today_source today, output_buffer& out,
                               output_buffer& err);

}  // namespace shamsi
