#include "writing/days.hpp"

namespace shamsi {
namespace {

// The loop of answer_days in one direction, so that its step is no
// branch, and with a FORMAT or without, so that the answer line's loop
// holds no other path.
template <bool up, bool formatted>
void answer_each_day(output_buffer& out, answer_style style, std::chrono::sys_days first,
                     std::chrono::sys_days last) noexcept {
  for (dated_day day = date_of(first);; day = up ? next_day(day) : previous_day(day)) {
    if constexpr (formatted) {
      style.format->write(day.solar, day.day, out);
    } else {
      out.commit(write_answer(day, out.reserve(answer_room)));
    }
    if (day.day == last || out.error() != 0) {
      return;
    }
  }
}

// A FORMAT that writes a time, for each day's first instant: out of the
// line of the loops above, whose every instruction counts.
[[gnu::noinline]] void answer_first_instants(output_buffer& out, answer_style style,
                                             std::chrono::sys_days first,
                                             std::chrono::sys_days last) noexcept {
  const std::chrono::days step{first <= last ? 1 : -1};
  for (std::chrono::sys_days day = first;; day += step) {
    answer_moment(out, style, style.format->first_instant(day));
    if (day == last || out.error() != 0) {
      return;
    }
  }
}

}  // namespace

void answer_days(output_buffer& out, answer_style style, std::chrono::sys_days first,
                 std::chrono::sys_days last) noexcept {
  if (style.format != nullptr && style.format->writes_time()) [[unlikely]] {
    answer_first_instants(out, style, first, last);
    return;
  }
  const bool up = first <= last;
  if (style.format == nullptr) {
    (up ? answer_each_day<true, false> : answer_each_day<false, false>)(out, style, first, last);
  } else {
    (up ? answer_each_day<true, true> : answer_each_day<false, true>)(out, style, first, last);
  }
}

void answer_moment(output_buffer& out, answer_style style, const moment& at) noexcept {
  if (style.format == nullptr) {
    out.commit(write_instant_answer(at.local.day, at.local.second_of_day, at.local.offset,
                                    out.reserve(instant_answer_room), unknown_offset(at.local),
                                    at.local.leap_second));
  } else {
    // The FORMAT works out what else it writes of the day.
    style.format->write(year_month_day{at.local.day}, at.local.day, at, out);
  }
}

}  // namespace shamsi
