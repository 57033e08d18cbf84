// The month and year views of the operands of -m and -3: each operand, as
// read, shown as its view, or a message for a refused one. Above the view
// writers and the messages it joins.
#pragma once

#include <span>
#include <string_view>

#include "output/io.hpp"
#include "values/readings.hpp"
#include "writing/month_view.hpp"

namespace shamsi {

// What a view of an operand's month shows: that month, or that month with
// the months before and after it.
enum class view_span { month, three_months };

// An operand of a view as it was written, for its message, and as it was
// read, once, by read_view_operand.
struct read_operand {
  std::string_view text;
  view_operand read;
};

// Writes the view of each operand, one empty line between views; a refused
// operand gets a message on err and the rest are still shown. A whole YEAR
// is shown as the year view for view_span::month; for three_months the
// caller refuses it first. A view with a lunar date past Iran's record
// draws the run's one note that such dates are estimates. kind is the calendar the operands were
// read in. Gives true when every operand was shown; a failed write is for the caller to find in
// out.error().
[[nodiscard]] bool write_views(std::span<const read_operand> operands, date_kind kind,
                               view_span span, const view_style& style, output_buffer& out,
                               output_buffer& err);

}  // namespace shamsi
