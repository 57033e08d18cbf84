// The values of time: an instant on the time line, a time of day as
// written, a date and time, and the fields and offsets a local time is
// written with. Below both the readers of instants and the zone.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace shamsi {

inline constexpr std::int64_t seconds_per_day = 86'400;
inline constexpr std::uint32_t nanoseconds_per_second = 1'000'000'000;

// A point on the time line: whole seconds since 1970-01-01 00:00:00 UTC,
// counted as POSIX time is (no leap seconds), and the nanoseconds after
// them, [0, 999'999'999]. So 1.5 s before the epoch is {-2, 500'000'000}.
struct instant {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;

  friend constexpr bool operator==(const instant&, const instant&) noexcept = default;
  // clang-tidy 14 takes the 0 of a defaulted <=> for a null pointer.
  // NOLINTBEGIN(modernize-use-nullptr)
  friend constexpr auto operator<=>(const instant&, const instant&) noexcept = default;
  // NOLINTEND(modernize-use-nullptr)
};

// A time of day as written, and the offset from UTC that may follow it.
struct time_of_day {
  std::int32_t second_of_day = 0;  // [0, 86'399]
  std::uint32_t nanoseconds = 0;   // [0, 999'999'999]
  bool has_offset = false;         // written with Z or an offset; else a local time
  std::int32_t offset = 0;         // seconds east of UTC, [-86'400, 86'400]; Z is 0
};

// A date and time without a zone's help: the day and time as written, read
// as UTC when it carries an offset and as the zone's local time when not.
struct civil_time {
  std::chrono::sys_days day{};
  time_of_day time{};
};

// The instant of a date and time that carries its offset.
[[nodiscard]] constexpr instant instant_of(const civil_time& t) noexcept {
  return {t.day.time_since_epoch().count() * seconds_per_day + t.time.second_of_day - t.time.offset,
          t.time.nanoseconds};
}

// The values of a local time's numeric conversions, each in its range, for
// the writer of FORMAT to pad and convert.
struct time_fields {
  std::int32_t hour = 0;           // %H %k: [0, 23]
  std::int32_t hour12 = 12;        // %I %l: [1, 12]
  std::int32_t minute = 0;         // %M: [0, 59]
  std::int32_t second = 0;         // %S: [0, 59]
  std::uint32_t nanoseconds = 0;   // %N: [0, 999'999'999]
  bool after_noon = false;         // %p %P: PM and pm, else AM and am
  std::int64_t epoch_seconds = 0;  // %s: whole seconds since the epoch, rounded down
};

[[nodiscard]] constexpr time_fields fields_of(std::int32_t second_of_day,
                                              const instant& when) noexcept {
  const std::int32_t hour = second_of_day / 3600;
  return {hour,
          hour % 12 == 0 ? 12 : hour % 12,
          second_of_day / 60 % 60,
          second_of_day % 60,
          when.nanoseconds,
          hour >= 12,
          when.seconds};
}
static_assert(fields_of(0, {}).hour12 == 12 && !fields_of(0, {}).after_noon);
static_assert(fields_of(12 * 3600, {}).hour12 == 12 && fields_of(12 * 3600, {}).after_noon);
static_assert(fields_of(86'399, {}).hour12 == 11 && fields_of(86'399, {}).second == 59);

// How an offset from UTC is written: +0330 (%z), +03:30 (%:z), +03:30:00
// (%::z). As GNU date does, %z and %:z leave off an offset's odd seconds
// (a local mean time's +03:25:44 is +0325), a zero offset is +0000, or
// -0000 where the offset is not known (a zone's "-00"), and hours past 99
// are written whole (+10030 for 100:30).
enum class offset_style { hours_minutes, colon, colon_seconds };

// The longest offset written: "-596523:14:08", of -2^31 seconds, the
// least a zone file holds.
inline constexpr std::size_t max_offset_size = 13;

// Writes offset (seconds east of UTC, any int32) into out, which has room
// for max_offset_size bytes, and gives its length. unknown writes a zero
// offset with a minus sign.
std::size_t write_offset(std::int32_t offset, offset_style style, char* out,
                         bool unknown = false) noexcept;

}  // namespace shamsi
