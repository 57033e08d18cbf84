// The operands of the month and year views: a month, a year, or a day for
// the month holding it.
#pragma once

#include <string_view>

#include "reading/dates.hpp"

namespace shamsi {

// Reads an operand of --month: one day as read_days reads it (a DATE, a
// word, DATE+N; no range), for the month holding it; else, for Solar Hijri
// operands only, YEAR/MONTH or YEAR-MONTH for that month and a bare YEAR
// for the whole year, in any of the digits a date takes. A YEAR of two
// digits before a MONTH is read through the window of year_as_meant, as in
// a full date; a bare YEAR is the year itself.
[[nodiscard]] view_operand read_view_operand(std::string_view text, date_kind kind,
                                             today_source today) noexcept;

}  // namespace shamsi
