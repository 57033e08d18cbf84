// The operands of the month and year views: a month, a year, or a day for
// the month holding it.
#pragma once

#include <string_view>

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

}  // namespace shamsi
