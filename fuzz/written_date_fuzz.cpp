// Feeds arbitrary bytes to the reader of dates in words. The first byte
// chooses the calendar (bit 0: Gregorian), the rest is the text. For any
// text it must hold that:
//   - the reader ends, without a fault the sanitizers see;
//   - a text of none of the forms carries no numbers and no refusal;
//   - a date read without refusal has a month 1 to 12 of the calendar
//     asked for, and a year written with at least one digit;
//   - a word's count of days is within what a count can say;
//   - the letter case of ASCII letters changes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "reading/written_dates.hpp"

namespace {

using fuzz_support::require;

bool same(const shamsi::written_date& a, const shamsi::written_date& b) {
  return a.form == b.form && a.why == b.why && a.calendar == b.calendar && a.year == b.year &&
         a.month == b.month && a.day == b.day && a.year_digits == b.year_digits &&
         a.weekday == b.weekday && a.days_from_today == b.days_from_today;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const shamsi::date_kind kind =
      (data[0] & 1U) != 0 ? shamsi::date_kind::gregorian : shamsi::date_kind::solar_hijri;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): bytes as text
  const std::string text{reinterpret_cast<const char*>(data + 1), size - 1};
  const shamsi::written_date r = shamsi::read_written_date(text, kind);

  if (r.form == shamsi::written_form::none) {
    require(r.why == shamsi::written_refusal::none);
    require(r.year == 0 && r.month == 0 && r.day == 0 && !r.weekday);
  }
  if (r.form == shamsi::written_form::date && r.why == shamsi::written_refusal::none) {
    require(r.month >= 1 && r.month <= 12);
    require(r.calendar == kind);
    require(r.year_digits >= 1);
  }
  if (r.weekday) {
    require(r.weekday->ok());
  }
  constexpr std::int64_t most_days = std::int64_t{shamsi::number_too_long} + 2;
  require(r.days_from_today >= -most_days && r.days_from_today <= most_days);

  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  require(same(shamsi::read_written_date(upper, kind), r));
  return 0;
}
