// The time zone of TZ, read from the zone's own TZif file, or from TZ as a
// POSIX TZ string, as glibc reads them (time/tzif.hpp); through the C
// library only where that reader refuses what TZ names; or UTC
// throughout: an instant's local date, time, offset and abbreviation, and
// the instants of a local time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "time/instant.hpp"
#include "time/tzif.hpp"

namespace shamsi {

enum class zone_mode {
  system,  // TZ, as glibc reads it
  utc      // UTC for reading and writing, %Z written "UTC", as date -u
};

// An instant as the zone shows it.
struct local_time {
  std::chrono::sys_days day{};     // the local date
  std::int32_t second_of_day = 0;  // [0, 86'399]; a leap second is the :59 before it
  std::uint32_t nanoseconds = 0;   // [0, 999'999'999]
  std::int32_t offset = 0;         // seconds east of UTC
  zone_abbreviation abbreviation{};
  bool leap_second = false;  // written :60
};

// Whether a local time's offset is not known, a zero one whose
// abbreviation is "-00" or begins with '-' (as GNU date has it): written
// -0000.
[[nodiscard]] inline bool unknown_offset(const local_time& t) noexcept {
  return t.offset == 0 && t.abbreviation.view().starts_with('-');
}

// An instant and how the zone shows it: all that its answer writes.
struct moment {
  instant when{};
  local_time local{};
};

// How often a local time occurs in the zone.
enum class local_kind : std::uint8_t {
  unique,
  skipped,  // in a gap, where clocks go forward
  repeated  // in a fold, where clocks go back
};

// The instants of a local time (seconds as if it were UTC). unique: first
// == second. repeated: the earliest and the latest. skipped: first is
// the time moved forward by the gap, second the end of the gap, the first
// instant after it.
struct local_instants {
  local_kind kind = local_kind::unique;
  std::int64_t first = 0;
  std::int64_t second = 0;
};

// One zone, asked about many instants. Its transitions are read once into
// a table and searched by bisection; the last span found is kept, so that
// a sorted column of instants costs a comparison each.
class zone {
 public:
  // Reads the zone TZ names in zone_mode::system.
  explicit zone(zone_mode mode) noexcept;
  // The zone of a table already read.
  explicit zone(tz_table table) noexcept;

  // The span that holds the second.
  [[nodiscard]] const zone_span& span_at(std::int64_t seconds) noexcept {
    return seconds >= span_.begin && seconds < span_.end ? span_ : span_elsewhere(seconds);
  }

  // The local date, time, offset and abbreviation of an instant.
  [[nodiscard]] local_time local(const instant& when) noexcept;

  // The instants at which the zone's clocks show a local time.
  [[nodiscard]] local_instants instants_of(std::int64_t local_seconds) noexcept;

  // The instant of a date and time: by its offset when it has one, else as
  // the zone's local time. A local time that occurs twice, where clocks go
  // back, is the earlier instant; one that never occurs, where they go
  // forward, is moved forward by the gap (Temporal's 'compatible').
  [[nodiscard]] instant resolve(const civil_time& t) noexcept;

  // A day's first instant: its local midnight, or where a gap covers
  // midnight, the end of the gap (Tehran's 2021-03-22 began at 01:00
  // +0430, Toronto's 1919-03-31 at 00:30 -0400); nothing when the gap
  // covers the whole day (Pacific/Apia's 2011-12-30).
  [[nodiscard]] std::optional<instant> first_instant_of(std::chrono::sys_days day) noexcept;

  // The same, or for a day the zone skipped, the first instant after it.
  [[nodiscard]] instant start_of_day(std::chrono::sys_days day) noexcept;

  // Whether the zone was read by this program's own reader, rather than
  // through the C library (a file or string the reader refuses).
  [[nodiscard]] bool read_whole() const noexcept { return table_.has_value(); }

 private:
  [[nodiscard]] const zone_span& span_elsewhere(std::int64_t seconds) noexcept;
  [[nodiscard]] zone_span find(std::int64_t seconds) const noexcept;

  zone_mode mode_;
  std::optional<tz_table> table_;  // none in zone_mode::utc and for the C library
  std::int64_t least_shift_ = 0;   // of offset - leap, over every span
  std::int64_t greatest_shift_ = 0;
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
