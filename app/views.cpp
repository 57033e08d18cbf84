#include "views.hpp"

#include <string_view>

#include "messages/messages.hpp"
#include "reading/view_operand.hpp"

namespace shamsi {

bool write_views(std::span<char* const> operands, date_kind kind, view_span span,
                 const view_style& style, today_source today, output_buffer& out,
                 output_buffer& err) {
  bool all_shown = true;
  bool any_shown = false;
  const auto show = [&](std::string_view text) {
    const view_operand operand = read_view_operand(text, kind, today);
    if (operand.reading.why != refusal::none) {
      all_shown = false;
      write_message(err, text, explain(operand, kind));
      return;
    }
    if (any_shown) {
      out.append("\n");
    }
    any_shown = true;
    if (operand.month == 0) {
      write_year_view(out, operand.year, style);
    } else if (span == view_span::three_months) {
      write_three_months(out, operand.year, operand.month, style);
    } else {
      write_month_view(out, operand.year, operand.month, style);
    }
  };
  if (operands.empty()) {
    show("today");  // the current month
  }
  for (const std::string_view operand : operands) {
    show(operand);
    if (out.error() != 0) {
      break;
    }
  }
  return all_shown;
}

}  // namespace shamsi
