// The month and year views of the operands of -m and -3: each operand read
// as a month or a year, then its view written, or a message for a refused
// one. Above the readers, the view writers and the messages it joins.
#pragma once

#include <span>

#include "output/io.hpp"
#include "values/readings.hpp"
#include "writing/month_view.hpp"

namespace shamsi {

// What a view of an operand's month shows: that month, or that month with
// the months before and after it.
enum class view_span { month, three_months };

// Writes the view of each operand, or of the current month when there is
// none, one empty line between views; a refused operand gets a message on
// err and the rest are still shown. A whole YEAR is shown as the year view
// for view_span::month; for three_months the caller refuses it first.
// Gives true when every operand was shown; a failed write is for the
// caller to find in out.error().
[[nodiscard]] bool write_views(std::span<char* const> operands, date_kind kind, view_span span,
                               const view_style& style, today_source today, output_buffer& out,
                               output_buffer& err);

}  // namespace shamsi
