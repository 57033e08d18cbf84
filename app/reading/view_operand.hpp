// The operands of the month and year views: a month, a year, or a day for
// the month holding it.
#pragma once

#include <optional>
#include <string_view>

#include "reading/dates.hpp"

namespace shamsi {

// Reads an operand of --month: one day as read_days reads it (a DATE, a
// word, DATE+N; no range), for the month holding it; else, for Solar Hijri
// operands only, YEAR/MONTH or YEAR-MONTH for that month and a bare YEAR
// for the whole year, in any of the digits a date takes. A YEAR of two
// digits before a MONTH is read through the window of year_as_meant, as in
// a full date; a bare YEAR is the year itself. A month and year in words,
// "Dey 1405", "دی ۱۴۰۵", is that month.
[[nodiscard]] view_operand read_view_operand(std::string_view text, date_kind kind,
                                             today_source today) noexcept;

// Reads two operands in cal(1)'s order, MONTH YEAR ("10 1405"), as one
// month: the first a number of 1 to 12, of one or two digits, and the
// second a number. Nothing when they are not, or the dates are not Solar
// Hijri ones; the year is checked as a view operand's.
[[nodiscard]] std::optional<view_operand> read_month_and_year(std::string_view month,
                                                              std::string_view year,
                                                              date_kind kind) noexcept;

}  // namespace shamsi
