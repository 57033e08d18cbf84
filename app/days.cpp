/*
 * Walks a span of days one step at a time, answering each before testing whether it was the last.
 */
#include "days.hpp"

namespace shamsi {

void answer_days(output_buffer& out, std::chrono::sys_days first,
                 std::chrono::sys_days last) noexcept {
  const std::chrono::days step{first <= last ? 1 : -1};
  for (std::chrono::sys_days day = first;; day += step) {
    answer_day(out, day);
    if (day == last || out.error() != 0) {
      return;
    }
  }
}

}  // namespace shamsi
