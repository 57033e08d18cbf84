// The answers for the days a text names: one line a day, whether it names
// one day or a range of them.
#pragma once

#include <chrono>

#include "dates.hpp"
#include "io.hpp"

namespace shamsi {

// The answer for one day. Every answer line, for a day alone or in a range,
// is made here.
inline void answer_day(output_buffer& out, std::chrono::sys_days day) noexcept {
  out.commit(write_answer(day, out.reserve(answer_room)));
}

// Answers every day from first to last, both included, counting down when
// last is before first. Holds nothing but the day at hand, so a range of
// any length runs in the memory of one day; stops once a write has failed.
void answer_days(output_buffer& out, std::chrono::sys_days first,
                 std::chrono::sys_days last) noexcept;

// Answers the days of a reading that names days.
inline void answer_days(output_buffer& out, const days_reading& reading) noexcept {
  answer_days(out, reading.first, reading.last);
}

}  // namespace shamsi
