// Instants on the time line, and the texts that name them: now, @N[.F],
// ISO 8601 timestamps and a time of day after a date.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include <shamsi/calendar.hpp>

#include "time/instant.hpp"

namespace shamsi {

// Gives the current instant; asked only for the word "now", so that tests
// may fix it as they fix today.
using clock_source = instant (*)() noexcept;

// The system's real-time clock.
[[nodiscard]] instant system_now() noexcept;

// The days served: Solar Hijri 1/1/1 to 3177/12/29, which are the
// Gregorian 622-03-22 and 3799-03-19.
inline constexpr std::chrono::sys_days first_served_day = year_month_day{min_year, 1, 1};
inline constexpr std::chrono::sys_days last_served_day = year_month_day{max_year, 12, 29};
static_assert(first_served_day ==
              std::chrono::sys_days{std::chrono::year{622} / std::chrono::March / 22});
static_assert(last_served_day ==
              std::chrono::sys_days{std::chrono::year{3799} / std::chrono::March / 19});

// Whether a local day is one of the days served. An instant is served when
// its local day is: the caller checks after the zone has given that day.
[[nodiscard]] constexpr bool served_day(std::chrono::sys_days day) noexcept {
  return day >= first_served_day && day <= last_served_day;
}

// Whether an instant lies within a day of the days served on either side.
// Local days differ from UTC ones by under a day (offsets are within
// ±24:00), so only these instants can have a served local day, and the zone
// is asked about none other: its arithmetic stays far from overflow.
[[nodiscard]] constexpr bool near_served_days(const instant& when) noexcept {
  constexpr std::int64_t first =
      (first_served_day.time_since_epoch().count() - 1) * seconds_per_day;
  constexpr std::int64_t end = (last_served_day.time_since_epoch().count() + 2) * seconds_per_day;
  return when.seconds >= first && when.seconds < end;
}

// Why a text names no instant or time of day.
enum class time_refusal {
  none,
  not_a_time,                // not one of the forms read
  no_epoch_digits,           // "@" or "@-" with no digits, or "@N." with none after the point
  epoch_too_large,           // @N beyond the instants served (more than 18 digits)
  hour_too_large,            // an hour of 24 or more
  minute_too_large,          // a minute of 60 or more
  second_too_large,          // a second of 60 or more; :60 is refused, as GNU date does
  too_many_fraction_digits,  // more than 9 digits after the seconds' point
  offset_too_large,          // an offset beyond ±24:00, or its minutes 60 or more
  malformed_offset,          // a sign after the time not followed by HH, HH:MM or HHMM alone
  not_a_gregorian_day        // the date of a timestamp is not a real Gregorian date
};

struct instant_reading {
  time_refusal why = time_refusal::none;
  instant when{};  // when why is none
};

// Reads "now": the instant the clock gives. Any other text is not_a_time.
[[nodiscard]] instant_reading read_now(std::string_view text, clock_source now) noexcept;

// Reads @N or @N.F: N seconds after the epoch (before it, for -N), N of 1
// to 18 ASCII digits and F of 1 to 9. The fraction counts in N's direction:
// @-1.5 is 1.5 s before the epoch. Exact: no floating point.
[[nodiscard]] instant_reading read_epoch(std::string_view text) noexcept;

struct civil_reading {
  time_refusal why = time_refusal::none;
  civil_time civil{};  // when why is none
};

// Reads an ISO 8601 / RFC 3339 timestamp YYYY-MM-DDTHH:MM:SS[.F][OFFSET],
// always a Gregorian date: T may be t, and OFFSET is Z, z, +HH:MM, -HH:MM,
// +HHMM or -HHMM. Without an offset the time is local, as GNU date reads it.
[[nodiscard]] civil_reading read_timestamp(std::string_view text) noexcept;

// Reads a whole text as a time of day, HH:MM or HH:MM:SS[.F], the hour of
// one or two digits and the rest of two, with an OFFSET as above after it
// or none. Digits are ASCII, Persian (U+06F0 to U+06F9) or Arabic-Indic
// (U+0660 to U+0669), UTF-8 encoded.
struct time_reading {
  time_refusal why = time_refusal::none;
  time_of_day time{};  // when why is none
};
[[nodiscard]] time_reading read_time_of_day(std::string_view text) noexcept;

// A text parted into a date and the time of day after it.
struct date_time_split {
  time_refusal why = time_refusal::none;  // the time's refusal, when it has one
  std::string_view date;                  // the text before the time, or all of it
  bool has_time = false;                  // a time followed the date
  time_of_day time{};                     // when has_time and why is none
};

// Parts "DATE TIME" or "DATE,TIME" (blanks may stand around the comma):
// the last word after a blank or comma is a time when it opens with a
// digit and holds a colon; it is read with read_time_of_day, and the date
// is what stands before its blanks and comma, for the date readers. A text
// with no such word is all date. Trailing blanks are left off the time.
[[nodiscard]] date_time_split split_date_time(std::string_view text) noexcept;

}  // namespace shamsi
