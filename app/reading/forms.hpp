// Lines that other programs, and this one, write about a moment, in shapes
// the main readers refuse: the program's own answer lines, timestamps of
// stat, git, date, date -R and date -Ins, and a date and time apart with a
// Persian comma, ساعت or a dash between them. Read only where the main
// readers refuse a text, so a line they take never pays for these.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "reading/instants.hpp"

namespace shamsi {

// The parts of a text shaped as the program's answer line for a day:
// DATE WEEKDAY YYYY-MM-DD, "1405/10/01 Tuesday 2026-12-22", the weekday in
// English, full or abbreviated, any letter case. The Solar Hijri date is
// left for the day readers; the Gregorian one is read here, not checked.
struct answer_shape {
  std::string_view solar;
  std::chrono::weekday weekday;
  std::chrono::year_month_day gregorian;
};
[[nodiscard]] std::optional<answer_shape> answer_line_shape(std::string_view text) noexcept;

// A text a few bytes long, built in place: a timestamp or a time of day
// rewritten in the shape the main readers take.
struct built_text {
  std::array<char, 80> bytes{};
  std::size_t size = 0;  // [0, 80]
  [[nodiscard]] std::string_view view() const noexcept { return {bytes.data(), size}; }
  // Appends text; false when it does not fit.
  bool append(std::string_view text) noexcept;
};

// A Gregorian timestamp as Linux's tools write it, rewritten as
// YYYY-MM-DDTHH:MM:SS[.F][OFFSET] for read_timestamp:
//   YYYY-MM-DD HH:MM:SS[.F] OFFSET       stat -c %y, git log --date=iso,
//                                        date --rfc-3339 (one blank or more)
//   YYYY-MM-DDTHH:MM:SS,F[OFFSET]        date -Ins: a comma before the fraction
//   WWW MMM D HH:MM:SS [ZONE] YYYY       date, in the C locale
//   WWW, D MMM YYYY HH:MM:SS ZONE        date -R
// where ZONE is an offset (+0330, +03:30) or a zone's name of letters
// (IRST, UTC), given apart in zone_name; WWW and MMM are English
// abbreviations in any letter case, and the weekday is given for the
// caller to check.
struct linux_stamp {
  built_text stamp;
  std::string_view zone_name;
  std::optional<std::chrono::weekday> weekday;
};
[[nodiscard]] std::optional<linux_stamp> rewrite_linux_stamp(std::string_view text) noexcept;

// A date and a time of day the main readers do not part: DATE SEP TIME
// [OFFSET], SEP any of blanks, ',', the Persian comma U+060C, '-' and
// ساعت ("at", as Persian writes a time), and OFFSET after a blank. The
// time and its offset are joined for read_time_of_day.
struct date_and_time {
  std::string_view date;
  built_text time;
};
[[nodiscard]] std::optional<date_and_time> part_date_and_time(std::string_view text) noexcept;

// Reads @N.F as read_epoch does, with any number of fraction digits: those
// past nanoseconds are dropped towards the past, as GNU date drops them
// (find -printf %T@ writes ten). Refuses what read_epoch refuses but for
// their number.
[[nodiscard]] instant_reading read_long_epoch(std::string_view text) noexcept;

// Whether a zone's name after a time is UTC's: UTC, UT, GMT or Z, any
// letter case.
[[nodiscard]] bool names_utc(std::string_view zone_name) noexcept;

}  // namespace shamsi
