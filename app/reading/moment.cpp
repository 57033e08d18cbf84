#include "reading/moment.hpp"

#include <cstddef>

#include "reading/forms.hpp"

namespace shamsi {
namespace {

// Whether a refusal of days says only that the text is of no form the day
// readers know, rather than what is wrong with a date of one.
[[nodiscard]] constexpr bool shapeless(refusal why) noexcept {
  switch (why) {
    case refusal::not_a_date:
    case refusal::not_a_day_count:
    case refusal::not_a_range:
    case refusal::unknown_month:
    case refusal::unknown_weekday:
    case refusal::other_calendar_month:
    case refusal::missing_day:
    case refusal::missing_month:
    case refusal::missing_year:
    case refusal::missing_date:
    case refusal::extra_text:
    case refusal::relative_without_unit:
    case refusal::relative_without_what:
    case refusal::relative_extra_text:
    case refusal::weekday_beside_date:
      return true;
    default:
      return false;
  }
}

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

void read_other_form(moment_reading& r, std::string_view text,
                     const moment_context& context) noexcept;

// The days a text names, or its refusal; a refused text is tried as the
// other forms (forms.hpp).
[[nodiscard]] moment_reading days_or_refusal(std::string_view text,
                                             const moment_context& context) noexcept {
  moment_reading r;
  r.days = read_days(text, context.kind, context.today);
  if (r.days.why != refusal::none) {
    r.why = names_instant(text) ? moment_refusal::instant_for_day : moment_refusal::days;
    read_other_form(r, text, context);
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

namespace {

// Whether a refusal of the main readers leaves the text to the other
// forms: those that say no form was read, never those of a date or time
// that was read and is wrong (1404/12/30, 25:00), which cost a refused
// line nothing more.
[[nodiscard]] bool other_forms_may_read(const moment_reading& r) noexcept {
  if (r.why == moment_refusal::time || r.why == moment_refusal::instant_for_day) {
    return true;
  }
  return r.why == moment_refusal::days && shapeless(r.days.why);
}

[[nodiscard]] moment_reading days_refused(refusal why, std::chrono::sys_days day) noexcept {
  moment_reading r;
  r.why = moment_refusal::days;
  r.days.why = why;
  r.days.date.why = why;
  r.days.date.day = day;
  r.days.first = r.days.last = day;
  return r;
}

// The day of an answer line: its Solar Hijri date, whatever the kind, as
// the line writes it first, with its weekday and Gregorian date agreeing.
[[nodiscard]] moment_reading answer_day(const answer_shape& shape,
                                        const moment_context& context) noexcept {
  moment_reading r;
  r.days = read_one_day(shape.solar, date_kind::solar_hijri, context.today);
  if (r.days.why != refusal::none) {
    r.why = moment_refusal::days;
    return r;
  }
  const std::chrono::sys_days day = r.days.first;
  if (std::chrono::weekday{day} != shape.weekday) {
    return days_refused(refusal::wrong_weekday, day);
  }
  if (!shape.gregorian.ok() || std::chrono::sys_days{shape.gregorian} != day) {
    return days_refused(refusal::wrong_gregorian_date, day);
  }
  r.days.gregorian_looking = 0;  // the line says which calendar is which
  return r;
}

// The instant of a Linux timestamp, its zone's name read: UTC's, or else
// the local zone's, whose abbreviation picks the instant where a local
// time occurs twice (EDT or EST); a name the zone never shows is read as
// local time.
[[nodiscard]] moment_reading linux_moment(const linux_stamp& s, const civil_reading& stamp,
                                          zone_on_demand& zone) noexcept {
  civil_time civil = stamp.civil;
  const std::chrono::weekday weekday{civil.day};
  if (s.weekday && *s.weekday != weekday) {
    return days_refused(refusal::wrong_weekday, civil.day);
  }
  if (!s.zone_name.empty() && names_utc(s.zone_name)) {
    civil.time.has_offset = true;
    civil.time.offset = 0;
  }
  moment_reading r = resolve_served(civil, zone);
  if (r.why == moment_refusal::none && !s.zone_name.empty() && !civil.time.has_offset &&
      r.at.local.abbreviation.view() != s.zone_name) {
    const std::int64_t local_seconds =
        (civil.day.time_since_epoch().count() * seconds_per_day) + civil.time.second_of_day;
    const local_instants both = zone.get().instants_of(local_seconds);
    const instant later{both.second, civil.time.nanoseconds};
    if (both.kind == local_kind::repeated &&
        zone.get().local(later).abbreviation.view() == s.zone_name) {
      r = moment_of(later, zone);
    }
  }
  if (const int year = static_cast<int>(std::chrono::year_month_day{civil.day}.year());
      looks_solar_hijri(year)) {
    r.solar_looking = year;
  }
  return r;
}

// A date and time apart: the date an answer line's or one the day readers
// take, then the time. Nothing when the date is of no form read.
[[nodiscard]] std::optional<moment_reading> date_then_time(const date_and_time& parts,
                                                           const moment_context& context) noexcept {
  moment_reading r;
  if (const std::optional<answer_shape> shape = answer_line_shape(parts.date)) {
    r = answer_day(*shape, context);
  } else {
    r.days = read_one_day(parts.date, context.kind, context.today);
    r.why = r.days.why == refusal::none ? moment_refusal::none : moment_refusal::days;
  }
  if (r.why != moment_refusal::none) {
    return shapeless(r.days.why) ? std::nullopt : std::optional{r};
  }
  const time_reading time = read_time_of_day(parts.time.view());
  if (time.why != time_refusal::none) {
    return time_refused(time.why);
  }
  moment_reading at = resolve_served({r.days.first, time.time}, *context.zone);
  at.days.gregorian_looking = r.days.gregorian_looking;
  return at;
}

// The forms of forms.hpp, for a text the main readers refused; nothing
// when it is none of them.
[[nodiscard]] std::optional<moment_reading> read_other_moment(
    std::string_view text, const moment_context& context) noexcept {
  if (text.starts_with('@')) {
    const instant_reading epoch = read_long_epoch(text);
    if (epoch.why != time_refusal::none) {
      return std::nullopt;
    }
    return moment_of(epoch.when, *context.zone);
  }
  if (const std::optional<linux_stamp> s = rewrite_linux_stamp(text)) {
    const civil_reading stamp = read_timestamp(s->stamp.view());
    if (stamp.why == time_refusal::not_a_time) {
      return std::nullopt;
    }
    if (stamp.why != time_refusal::none) {
      return time_refused(stamp.why);
    }
    return linux_moment(*s, stamp, *context.zone);
  }
  if (const std::optional<date_and_time> parts = part_date_and_time(text)) {
    if (std::optional<moment_reading> r = date_then_time(*parts, context)) {
      return r;
    }
  }
  if (const std::optional<answer_shape> shape = answer_line_shape(text)) {
    return answer_day(*shape, context);
  }
  return std::nullopt;
}

// Reads a text the main readers refused, r their refusal, as one of the
// other forms when it is one, into r. Out of line: read_moment keeps the
// frame it had, and a text the main readers take costs what it did.
[[gnu::noinline]] void read_other_form(moment_reading& r, std::string_view text,
                                       const moment_context& context) noexcept {
  if (!other_forms_may_read(r)) {
    return;
  }
  if (const std::optional<moment_reading> other = read_other_moment(text, context)) {
    r = *other;
  }
}

// A time's refusal, or the text as one of the other forms; out of line,
// as read_other_form.
[[gnu::noinline]] moment_reading time_refused_or_other(time_refusal why, std::string_view text,
                                                       const moment_context& context) noexcept {
  moment_reading r = time_refused(why);
  read_other_form(r, text, context);
  return r;
}

// The refusal of the date before a time, or the text as one of the other
// forms.
[[gnu::noinline]] moment_reading days_refused_or_other(const days_reading& days,
                                                       std::string_view text,
                                                       const moment_context& context) noexcept {
  moment_reading r;
  r.days = days;
  r.why = moment_refusal::days;
  read_other_form(r, text, context);
  return r;
}

}  // namespace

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
    return time_refused_or_other(epoch.why, text, context);
  }
  if (text == "now") {
    return moment_of(read_now(text, context.now).when, *context.zone);
  }
  const date_time_split split = split_date_time(text);
  if (!split.has_time) {
    return days_or_refusal(text, context);
  }
  if (split.why != time_refusal::none) {
    return time_refused_or_other(split.why, text, context);
  }
  moment_reading r;
  r.days = read_one_day(split.date, context.kind, context.today);
  if (r.days.why != refusal::none) {
    return days_refused_or_other(r.days, text, context);
  }
  moment_reading at = resolve_served({r.days.first, split.time}, *context.zone);
  at.days.gregorian_looking = r.days.gregorian_looking;  // its note, as for the day alone
  return at;
}

}  // namespace shamsi
