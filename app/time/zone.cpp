#include "time/zone.hpp"

#include <cstdlib>
#include <cstring>
#include <ctime>  // tzset and localtime_r, POSIX; tm_gmtoff and tm_zone, glibc's
#include <limits>
#include <utility>

namespace shamsi {

namespace {

[[nodiscard]] bool same_state(const zone_span& a, const zone_span& b) noexcept {
  return a.offset == b.offset && a.abbreviation == b.abbreviation;
}

// A name the C library keeps for the run (tm_zone), or a literal.
[[nodiscard]] zone_abbreviation abbreviation_of(const char* name) noexcept {
  return name == nullptr ? zone_abbreviation{} : zone_abbreviation{name, std::strlen(name)};
}

// UTC throughout: every second, offset 0, written "UTC".
[[nodiscard]] zone_span utc_span() noexcept {
  return {std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max(),
          0,
          0,
          false,
          abbreviation_of("UTC")};
}

// Through the C library, for a zone the reader refuses: a span is found by
// asking localtime_r about the instant and then every probe_step seconds
// out to search_reach on either side, and bisecting to the second where
// the offset or abbreviation changes. So it takes for granted that no two
// transitions lie closer than probe_step while leading back to the same
// offset and abbreviation.
constexpr std::int64_t probe_step = seconds_per_day;
constexpr std::int64_t search_reach = 32 * seconds_per_day;
// How far a local time may lie from its instant, taken for a zone read
// through the C library: beyond any offset of tzdata (Pacific/Kiritimati's
// +14, LMT of Alaska's +15:02, the -12 of Etc/GMT+12).
constexpr std::int64_t c_library_reach = std::int64_t{26} * 3600;

// The offset and abbreviation at one second, as a span of that second.
[[nodiscard]] zone_span probe(std::int64_t seconds) noexcept {
  static_assert(sizeof(time_t) == sizeof(std::int64_t), "a 64-bit time_t");
  const time_t t = seconds;
  tm fields{};
  if (::localtime_r(&t, &fields) == nullptr) {
    return {seconds, seconds + 1, 0, 0, false, abbreviation_of("UTC")};
  }
  return {seconds, seconds + 1, static_cast<std::int32_t>(fields.tm_gmtoff),
          0,       false,       abbreviation_of(fields.tm_zone)};
}

// The last second, going from same toward other, that has state: same's
// state holds at same and not at other.
[[nodiscard]] std::int64_t bisect(std::int64_t same, std::int64_t other,
                                  const zone_span& state) noexcept {
  while (same - other > 1 || other - same > 1) {
    const std::int64_t middle = same + (other - same) / 2;
    (same_state(probe(middle), state) ? same : other) = middle;
  }
  return same;
}

[[nodiscard]] zone_span search(std::int64_t seconds) noexcept {
  zone_span found = probe(seconds);
  // Out to search_reach on either side, a probe each probe_step, until the
  // state changes; between the last probe that agrees and the first that
  // does not lies the transition.
  for (const std::int64_t step : {probe_step, -probe_step}) {
    std::int64_t agrees = seconds;
    std::int64_t edge = 0;
    bool changed = false;
    for (std::int64_t reach = step; reach <= search_reach && -reach <= search_reach;
         reach += step) {
      if (!same_state(probe(seconds + reach), found)) {
        edge = bisect(agrees, seconds + reach, found);
        changed = true;
        break;
      }
      agrees = seconds + reach;
    }
    if (!changed) {
      edge = agrees;
    }
    if (step > 0) {
      found.end = edge + 1;
    } else {
      found.begin = edge;
    }
  }
  return found;
}

[[nodiscard]] instant shifted(const instant& written, std::int64_t seconds) noexcept {
  return {seconds, written.nanoseconds};
}

}  // namespace

zone::zone(zone_mode mode) noexcept : mode_{mode} {
  if (mode_ == zone_mode::utc) {
    span_ = utc_span();
    return;
  }
  table_ = load_tz(std::getenv("TZ"));  // NOLINT(concurrency-mt-unsafe): one thread
  if (table_) {
    least_shift_ = table_->least_shift();
    greatest_shift_ = table_->greatest_shift();
  } else {
    ::tzset();
    least_shift_ = -c_library_reach;
    greatest_shift_ = c_library_reach;
  }
}

zone::zone(tz_table table) noexcept
    : mode_{zone_mode::system},
      table_{std::move(table)},
      least_shift_{table_->least_shift()},
      greatest_shift_{table_->greatest_shift()} {}

zone_span zone::find(std::int64_t seconds) const noexcept {
  if (mode_ == zone_mode::utc) {
    return utc_span();
  }
  return table_ ? table_->state_at(seconds) : search(seconds);
}

// The span of a second outside the last one found: the one before it, or
// one found anew.
const zone_span& zone::span_elsewhere(std::int64_t seconds) noexcept {
  if (seconds >= previous_.begin && seconds < previous_.end) {
    std::swap(span_, previous_);
  } else {
    previous_ = span_;
    span_ = find(seconds);
  }
  return span_;
}

local_time zone::local(const instant& when) noexcept {
  const zone_span& span = span_at(when.seconds);
  const std::int64_t local_seconds = when.seconds + span.offset - span.leap;
  // Days rounded down, so that times before the epoch fall in their day.
  const std::int64_t day =
      local_seconds / seconds_per_day - (local_seconds % seconds_per_day < 0 ? 1 : 0);
  return {std::chrono::sys_days{std::chrono::days{day}},
          static_cast<std::int32_t>(local_seconds - day * seconds_per_day),
          when.nanoseconds,
          span.offset,
          span.abbreviation,
          span.leap_hit};
}

local_instants zone::instants_of(std::int64_t local_seconds) noexcept {
  // Far enough from the last span's ends that no other span can show the
  // time: the instant is the span's own.
  if (local_seconds - greatest_shift_ >= span_.begin && local_seconds - least_shift_ < span_.end) {
    const std::int64_t t = local_seconds - (std::int64_t{span_.offset} - span_.leap);
    return {local_kind::unique, t, t};
  }
  // Every span that may hold an instant showing the time, in order: those
  // from local_seconds - greatest_shift_ to local_seconds - least_shift_.
  local_instants found{local_kind::skipped, 0, 0};
  int count = 0;
  std::int64_t gap_shift = 0;
  zone_span s = span_at(local_seconds - greatest_shift_);
  for (;;) {
    const std::int64_t shift = std::int64_t{s.offset} - s.leap;
    const std::int64_t t = local_seconds - shift;
    if (t >= s.begin && t < s.end) {
      (count == 0 ? found.first : found.second) = t;
      ++count;
    } else if (t >= s.end) {
      // The span's local times all lie before: a gap may follow it.
      gap_shift = shift;
      found.second = s.end;
    }
    if (s.end > local_seconds - least_shift_ || s.end == std::numeric_limits<std::int64_t>::max()) {
      break;
    }
    s = span_at(s.end);
  }
  if (count == 0) {
    found.first = local_seconds - gap_shift;
    return found;
  }
  if (count == 1) {
    return {local_kind::unique, found.first, found.first};
  }
  found.kind = local_kind::repeated;
  return found;
}

instant zone::resolve(const civil_time& t) noexcept {
  const instant written = instant_of({t.day, {t.time.second_of_day, t.time.nanoseconds}});
  if (t.time.has_offset) {
    return {written.seconds - t.time.offset, written.nanoseconds};
  }
  return shifted(written, instants_of(written.seconds).first);
}

std::optional<instant> zone::first_instant_of(std::chrono::sys_days day) noexcept {
  const std::int64_t midnight = day.time_since_epoch().count() * seconds_per_day;
  const local_instants at = instants_of(midnight);
  if (at.kind != local_kind::skipped) {
    return instant{at.first, 0};
  }
  // The first instant after the gap, when it shows the same day.
  const instant after{at.second, 0};
  if (local(after).day != day) {
    return std::nullopt;
  }
  return after;
}

instant zone::start_of_day(std::chrono::sys_days day) noexcept {
  const std::optional<instant> first = first_instant_of(day);
  if (first) {
    return *first;
  }
  return {instants_of(day.time_since_epoch().count() * seconds_per_day).second, 0};
}

}  // namespace shamsi
