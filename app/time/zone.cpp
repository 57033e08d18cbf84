#include "time/zone.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>  // tzset and localtime_r, POSIX; tm_gmtoff and tm_zone, glibc's
#include <limits>
#include <utility>

namespace shamsi {

namespace {

[[nodiscard]] bool same_state(const zone_span& a, const zone_span& b) noexcept {
  return a.offset == b.offset && a.abbreviation == b.abbreviation;
}

[[nodiscard]] zone_abbreviation abbreviation_of(const char* name) noexcept {
  zone_abbreviation a;
  if (name == nullptr) {
    return a;
  }
  const std::size_t size = std::min(std::strlen(name), a.text.size());
  std::memcpy(a.text.data(), name, size);
  a.size = static_cast<std::uint8_t>(size);
  return a;
}

// UTC throughout: every second, offset 0, written "UTC".
[[nodiscard]] zone_span utc_span() noexcept {
  return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 0,
          abbreviation_of("UTC")};
}

// The offset and abbreviation at one second, as a span of that second.
[[nodiscard]] zone_span probe(std::int64_t seconds) noexcept {
  static_assert(sizeof(time_t) == sizeof(std::int64_t), "a 64-bit time_t");
  const time_t t = seconds;
  tm fields{};
  if (::localtime_r(&t, &fields) == nullptr) {
    return {seconds, seconds + 1, 0, abbreviation_of("UTC")};
  }
  return {seconds, seconds + 1, static_cast<std::int32_t>(fields.tm_gmtoff),
          abbreviation_of(fields.tm_zone)};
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
  for (const std::int64_t step : {zone::probe_step, -zone::probe_step}) {
    std::int64_t agrees = seconds;
    std::int64_t edge = 0;
    bool changed = false;
    for (std::int64_t reach = step; reach <= zone::search_reach && -reach <= zone::search_reach;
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

}  // namespace

zone::zone(zone_mode mode) noexcept : mode_{mode} {
  if (mode_ == zone_mode::utc) {
    span_ = utc_span();
  } else {
    ::tzset();
  }
}

// The span of a second outside the last one found: the one before it, or
// one searched anew.
const zone_span& zone::span_elsewhere(std::int64_t seconds) noexcept {
  if (mode_ == zone_mode::system && !probed_) {
    probed_ = true;
    span_ = probe(seconds);
  } else if (mode_ == zone_mode::system) {
    std::swap(span_, previous_);
    if (seconds < span_.begin || seconds >= span_.end) {
      span_ = search(seconds);
    }
  }
  return span_;
}

local_time zone::local(const instant& when) noexcept {
  const zone_span& span = span_at(when.seconds);
  const std::int64_t local_seconds = when.seconds + span.offset;
  // Days rounded down, so that times before the epoch fall in their day.
  const std::int64_t day =
      local_seconds / seconds_per_day - (local_seconds % seconds_per_day < 0 ? 1 : 0);
  return {std::chrono::sys_days{std::chrono::days{day}},
          static_cast<std::int32_t>(local_seconds - day * seconds_per_day), when.nanoseconds,
          span.offset, span.abbreviation};
}

instant zone::resolve(const civil_time& t) noexcept {
  const instant written = instant_of({t.day, {t.time.second_of_day, t.time.nanoseconds}});
  if (t.time.has_offset) {
    return {written.seconds - t.time.offset, written.nanoseconds};
  }
  const std::int64_t local_seconds = written.seconds;
  // The offsets a day before and a day after the time, read as UTC, are
  // the ones in force on either side of any transition near it.
  const std::int32_t before = offset_at(local_seconds - seconds_per_day);
  const std::int32_t after = offset_at(local_seconds + seconds_per_day);
  const std::int64_t earlier_candidate = local_seconds - std::max(before, after);
  const std::int64_t later_candidate = local_seconds - std::min(before, after);
  const auto holds = [&](std::int64_t candidate) {
    return local_seconds - offset_at(candidate) == candidate;
  };
  if (holds(earlier_candidate)) {
    return {earlier_candidate, written.nanoseconds};
  }
  if (holds(later_candidate)) {
    return {later_candidate, written.nanoseconds};
  }
  // In a gap: the time read with the offset before it, which lands as far
  // past the gap's end as the time was past its start.
  return {local_seconds - before, written.nanoseconds};
}

}  // namespace shamsi
