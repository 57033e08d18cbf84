// The time zone of TZ, through the C library's reading of the system's
// tzdata as GNU date reads it, or UTC throughout: an instant's local date,
// time, offset and abbreviation, and the instant of a local time.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "time/instant.hpp"

namespace shamsi {

enum class zone_mode {
  system,  // TZ, as tzset reads it; a TZ that names no zone is UTC, as the C library has it
  utc      // UTC for reading and writing, %Z written "UTC", as date -u
};

// A zone's abbreviation, such as "+0330", "IRST" or "LMT", as tm_zone
// gives it; cut at its room, longer than any tzdata abbreviation.
struct zone_abbreviation {
  std::array<char, 15> text{};
  std::uint8_t size = 0;

  [[nodiscard]] std::string_view view() const noexcept { return {text.data(), size}; }
  friend bool operator==(const zone_abbreviation&, const zone_abbreviation&) noexcept = default;
};

// The seconds [begin, end) in which one offset and abbreviation hold: no
// transition lies between them. It may be shorter than the zone's own
// span between transitions, as far as it was searched.
struct zone_span {
  std::int64_t begin = 0;
  std::int64_t end = 0;     // empty when begin == end
  std::int32_t offset = 0;  // seconds east of UTC
  zone_abbreviation abbreviation{};
};

// An instant as the zone shows it.
struct local_time {
  std::chrono::sys_days day{};     // the local date
  std::int32_t second_of_day = 0;  // [0, 86'399]
  std::uint32_t nanoseconds = 0;   // [0, 999'999'999]
  std::int32_t offset = 0;         // seconds east of UTC
  zone_abbreviation abbreviation{};
};

// An instant and how the zone shows it: all that its answer writes.
struct moment {
  instant when{};
  local_time local{};
};

// One zone, asked about many instants. It keeps the last two spans it
// found, so that a stream of nearby instants, or of local times around a
// transition, costs a comparison each and calls no C library function.
//
// A span is found by asking localtime_r about the instant and then every
// probe_step seconds out to search_reach on either side, and bisecting to
// the second where the offset or abbreviation changes. So it takes for
// granted that no two transitions of tzdata lie closer than probe_step
// while leading back to the same offset and abbreviation: the closest two
// such, over every zone from 1800 to 2100, are Africa/Freetown's of
// 1939-09, 95 hours apart (zdump -v). A miss costs about 2 x 32 probes and
// two bisections of a day (17 probes each). The first instant asked about
// is only probed: a run that meets one instant asks localtime_r once.
//
// Instants asked about lie within near_served_days.
class zone {
 public:
  static constexpr std::int64_t probe_step = seconds_per_day;
  static constexpr std::int64_t search_reach = 32 * seconds_per_day;

  // Reads TZ (tzset) in zone_mode::system.
  explicit zone(zone_mode mode) noexcept;

  // The span that holds the second.
  [[nodiscard]] const zone_span& span_at(std::int64_t seconds) noexcept {
    return seconds >= span_.begin && seconds < span_.end ? span_ : span_elsewhere(seconds);
  }

  // The local date, time, offset and abbreviation of an instant.
  [[nodiscard]] local_time local(const instant& when) noexcept;

  // The instant of a date and time: by its offset when it has one, else as
  // the zone's local time. A local time that occurs twice, where clocks go
  // back, is the earlier instant; one that never occurs, where they go
  // forward, is moved forward by the gap (Temporal's 'compatible').
  [[nodiscard]] instant resolve(const civil_time& t) noexcept;

  // A day's first instant: its local midnight, or where a gap covers
  // midnight, the end of the gap (Tehran's 2021-03-22 began at 01:00 +0430).
  [[nodiscard]] instant start_of_day(std::chrono::sys_days day) noexcept {
    return resolve({day, {}});
  }

 private:
  [[nodiscard]] const zone_span& span_elsewhere(std::int64_t seconds) noexcept;
  [[nodiscard]] std::int32_t offset_at(std::int64_t seconds) noexcept {
    return span_at(seconds).offset;
  }

  zone_mode mode_;
  bool probed_ = false;   // some second has been asked about
  zone_span span_{};      // the last span found
  zone_span previous_{};  // the one before it
};

// The zone of a run, made when first asked for: a run that meets no
// instant, and writes no time, reads no tzdata.
class zone_on_demand {
 public:
  explicit zone_on_demand(zone_mode mode) noexcept : mode_{mode} {}

  [[nodiscard]] zone& get() noexcept {
    if (!zone_) {
      zone_.emplace(mode_);
    }
    return *zone_;
  }
  // An instant with its local time.
  [[nodiscard]] moment at(const instant& when) noexcept { return {when, get().local(when)}; }

 private:
  zone_mode mode_;
  std::optional<zone> zone_;
};

}  // namespace shamsi
