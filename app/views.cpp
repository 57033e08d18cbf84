/*
 * Sends each operand down one of two paths, a refusal explained on err or a view written to out,
 * with state kept across the loop for separators and notes.
 */
#include "views.hpp"

#include <string_view>

#include "messages/messages.hpp"

namespace shamsi {

bool write_views(std::span<const read_operand> operands, date_kind kind, view_span span,
                 const view_style& style, output_buffer& out, output_buffer& err) {
  bool all_shown = true;
  bool any_shown = false;
  // Outlives the loop because the estimates note is given once a run, not once a view.
  run_notes notes;
  for (const read_operand& each : operands) {
    const view_operand& operand = each.read;
    if (operand.reading.why != refusal::none) {
      all_shown = false;
      write_message(err, each.text, explain(operand, kind));
    } else {
      // Set only by shown views, so a refused first operand leaves no leading empty line.
      if (any_shown) {
        out.append("\n");
      }
      any_shown = true;
      bool estimated = false;
      // Month 0 means a whole year, whatever span says.
      if (operand.month == 0) {
        estimated = write_year_view(out, operand.year, style);
      } else if (span == view_span::three_months) {
        estimated = write_three_months(out, operand.year, operand.month, style);
      } else {
        estimated = write_month_view(out, operand.year, operand.month, style);
      }
      if (estimated) {
        note_lunar_estimates(err, notes);
      }
    }
    // After a lost view, no message about a later operand.
    if (out.error() != 0) {
      break;
    }
  }
  return all_shown;
}

}  // namespace shamsi
