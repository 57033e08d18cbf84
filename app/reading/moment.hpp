// What an operand or a line of standard input names: an instant (now,
// @N[.F], an ISO 8601 timestamp, a date and a time of day), or else the
// days that the day readers read.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "reading/dates.hpp"
#include "reading/instants.hpp"
#include "time/zone.hpp"

namespace shamsi {

// What a run reads its moments with: the kind of its dates, its today, its
// clock and its zone, which local times are read in.
struct moment_context {
  date_kind kind = date_kind::solar_hijri;
  today_source today = local_today;
  clock_source now = system_now;
  zone_on_demand* zone = nullptr;
  // The FORMAT writes a time: each day stands for its first instant, and
  // a day without one in the zone (Pacific/Apia's 2011-12-30) is refused.
  bool days_have_times = false;
};

// The first day of [first, last], either way, that has no instant in the
// zone, which its clocks skipped whole.
[[nodiscard]] std::optional<std::chrono::sys_days> skipped_day(std::chrono::sys_days first,
                                                               std::chrono::sys_days last,
                                                               zone& zone) noexcept;

// Reads a whole text as an instant or as days. "now" is the clock's
// instant; @N[.F] seconds since the epoch; YYYY-MM-DDTHH:MM[:SS[.F]][OFFSET]
// a Gregorian date and time whatever the kind; DATE TIME a date as the day
// readers read it, of the kind, then a time of day. A date and time
// without an offset is the zone's local time: the earlier instant where
// it occurs twice, moved forward by the gap where it never occurs. Any
// other text is read by read_days.
[[nodiscard]] moment_reading read_moment(std::string_view text,
                                         const moment_context& context) noexcept;

// Whether a text, refused as days, names an instant, or a count or range
// of days from one: such text is refused as an instant where a day is due.
[[nodiscard]] bool names_instant(std::string_view text) noexcept;

// The moment of a reading of an instant, or why it is outside the days
// served: the instant's local day must be one of them.
[[nodiscard]] moment_reading moment_of(const instant& when, zone_on_demand& zone) noexcept;

}  // namespace shamsi
