#include "reading/moment.hpp"

#include <cstddef>

namespace shamsi {
namespace {

// The shape of an ISO 8601 timestamp: a Gregorian date, then T or t.
[[nodiscard]] constexpr bool timestamp_shaped(std::string_view text) noexcept {
  return text.size() >= 16 && text[4] == '-' && (text[10] == 'T' || text[10] == 't');
}
static_assert(timestamp_shaped("2026-12-22T10:00") && !timestamp_shaped("2026-12-22 10:00"));

// Whether a whole text is one instant, read without a refusal (its day
// aside).
[[nodiscard]] bool one_instant(std::string_view text) noexcept {
  if (text == "now") {
    return true;
  }
  if (text.starts_with('@')) {
    return read_epoch(text).why == time_refusal::none;
  }
  if (timestamp_shaped(text)) {
    return read_timestamp(text).why == time_refusal::none;
  }
  const date_time_split split = split_date_time(text);
  return split.has_time && split.why == time_refusal::none;
}

[[nodiscard]] moment_reading time_refused(time_refusal why) noexcept {
  moment_reading r;
  r.why =
      why == time_refusal::epoch_too_large ? moment_refusal::outside_days : moment_refusal::time;
  r.time_why = why;
  return r;
}

[[nodiscard]] moment_reading days_or_refusal(std::string_view text,
                                             const moment_context& context) noexcept {
  moment_reading r;
  r.days = read_days(text, context.kind, context.today);
  if (r.days.why != refusal::none) {
    r.why = names_instant(text) ? moment_refusal::instant_for_day : moment_refusal::days;
  } else if (context.days_have_times) [[unlikely]] {
    if (const std::optional<std::chrono::sys_days> skipped =
            skipped_day(r.days.first, r.days.last, context.zone->get())) {
      r.why = moment_refusal::day_skipped;
      r.days.first = *skipped;
    }
  }
  return r;
}

// The instant of a date and time, where its day lies within a day of the
// days served, so that the zone is asked about no instant far from them.
[[nodiscard]] moment_reading resolve_served(const civil_time& civil,
                                            zone_on_demand& zone) noexcept {
  if (civil.day < first_day - std::chrono::days{1} || civil.day > last_day + std::chrono::days{1}) {
    moment_reading r;
    r.why = moment_refusal::outside_days;
    return r;
  }
  return moment_of(zone.get().resolve(civil), zone);
}

}  // namespace

std::optional<std::chrono::sys_days> skipped_day(std::chrono::sys_days first,
                                                 std::chrono::sys_days last, zone& zone) noexcept {
  const std::chrono::days step{first <= last ? 1 : -1};
  for (std::chrono::sys_days day = first;; day += step) {
    if (!zone.first_instant_of(day)) {
      return day;
    }
    if (day == last) {
      return std::nullopt;
    }
  }
}

bool names_instant(std::string_view text) noexcept {
  if (one_instant(text)) {
    return true;
  }
  // A range with an instant at either end.
  if (const std::size_t dots = text.find(".."); dots != std::string_view::npos) {
    return one_instant(text.substr(0, dots)) || one_instant(text.substr(dots + 2));
  }
  // A count of days after an instant: the text before a last sign and its
  // digits.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] >= '0' && text[end - 1] <= '9') {
    --end;
  }
  if (end > 1 && end < text.size() && (text[end - 1] == '+' || text[end - 1] == '-')) {
    return one_instant(text.substr(0, end - 1));
  }
  return false;
}

moment_reading moment_of(const instant& when, zone_on_demand& zone) noexcept {
  moment_reading r;
  if (!near_served_days(when)) {
    r.why = moment_refusal::outside_days;
    return r;
  }
  r.at = zone.at(when);
  if (!served_day(r.at.local.day)) {
    r.why = moment_refusal::outside_days;
    return r;
  }
  r.is_instant = true;
  return r;
}

moment_reading read_moment(std::string_view text, const moment_context& context) noexcept {
  if (timestamp_shaped(text)) {
    const civil_reading stamp = read_timestamp(text);
    if (stamp.why == time_refusal::none) {
      moment_reading r = resolve_served(stamp.civil, *context.zone);
      if (const int year = static_cast<int>(std::chrono::year_month_day{stamp.civil.day}.year());
          looks_solar_hijri(year)) {
        r.solar_looking = year;
      }
      return r;
    }
    if (stamp.why != time_refusal::not_a_time) {
      return time_refused(stamp.why);
    }
    return days_or_refusal(text, context);
  }
  if (text.starts_with('@')) {
    const instant_reading epoch = read_epoch(text);
    if (epoch.why == time_refusal::none) {
      return moment_of(epoch.when, *context.zone);
    }
    if (epoch.why == time_refusal::not_a_time && names_instant(text)) {
      moment_reading r;
      r.why = moment_refusal::instant_for_day;
      return r;
    }
    return time_refused(epoch.why);
  }
  if (text == "now") {
    return moment_of(read_now(text, context.now).when, *context.zone);
  }
  const date_time_split split = split_date_time(text);
  if (!split.has_time) {
    return days_or_refusal(text, context);
  }
  if (split.why != time_refusal::none) {
    return time_refused(split.why);
  }
  moment_reading r;
  r.days = read_one_day(split.date, context.kind, context.today);
  if (r.days.why != refusal::none) {
    r.why = moment_refusal::days;
    return r;
  }
  moment_reading at = resolve_served({r.days.first, split.time}, *context.zone);
  at.days.gregorian_looking = r.days.gregorian_looking;  // its note, as for the day alone
  return at;
}

}  // namespace shamsi
