// A POSIX TZ string, as in a TZ that names no file and in a TZif file's
// footer (RFC 8536, section 3.3): std offset [dst [offset] ,start[/time],end[/time]].
// Its rules give the offset at any instant, year by year, as glibc's
// tzset does: each instant is weighed against the two changes of its UTC
// year.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace shamsi {

// The day of a change: Jn (1-based, February 29 never counted), n
// (0-based, counted) or Mm.w.d (day d of week w of month m, 5 the last).
struct posix_day {
  enum class kind : std::uint8_t { julian, zero_based, month_week };
  kind how = kind::month_week;
  std::uint16_t number = 0;  // Jn: [1, 365]; n: [0, 365]
  std::uint8_t month = 3;    // [1, 12]
  std::uint8_t week = 2;     // [1, 5]
  std::uint8_t weekday = 0;  // [0, 6], 0 Sunday
  std::int32_t time = 7200;  // local seconds after midnight, [-167 h, 167 h]; 02:00 unless given
};

struct posix_tz {
  std::string_view std_name;    // into the text parsed
  std::string_view dst_name;    // empty when the zone keeps no summer time
  std::int32_t std_offset = 0;  // seconds east of UTC, [-24 h, 24 h]
  std::int32_t dst_offset = 0;  // the same; std_offset + 1 h unless given
  posix_day start{};            // of summer time, in standard time
  posix_day end{};              // of summer time, in summer time

  [[nodiscard]] bool has_dst() const noexcept { return !dst_name.empty(); }
};

// The string read whole, or nothing: a name of fewer than three
// characters, a field out of its range, summer time without its rules
// (which glibc takes from a posixrules file) or anything after the rules.
[[nodiscard]] std::optional<posix_tz> parse_posix_tz(std::string_view text) noexcept;

// The seconds [begin, end) around an instant in which the rules keep one
// state, and whether it is summer time: bounded by the instant's UTC year
// within 2^40 s of the epoch (about 34,800 years each way), beyond which
// the state at 2^40 s holds for ever.
struct posix_state {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  bool dst = false;
};
[[nodiscard]] posix_state posix_state_at(const posix_tz& tz, std::int64_t seconds) noexcept;

inline constexpr std::int64_t posix_reach = std::int64_t{1} << 40;

// A year of the rules: its first second and the next year's (UTC), and the
// instants of its two changes, which may lie outside it.
struct posix_year {
  std::int64_t begin = 0;
  std::int64_t next = 0;
  std::int64_t start = 0;  // of summer time
  std::int64_t end = 0;    // of summer time
};
[[nodiscard]] posix_year posix_year_of(const posix_tz& tz, std::int32_t year) noexcept;
// The state of a second of the year, as posix_state_at gives it.
[[nodiscard]] posix_state posix_state_in(const posix_year& year, std::int64_t seconds) noexcept;
// The UTC year of a second, within posix_reach.
[[nodiscard]] std::int32_t utc_year_of(std::int64_t seconds) noexcept;

}  // namespace shamsi
