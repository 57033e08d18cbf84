// Relative dates, as GNU date reads its relative items: "3 days ago",
// "+2 weeks", "next friday", "last month", alone or after a DATE, and their
// Persian forms ("۳ روز پیش", "هفته‌ی بعد", "جمعه آینده",
// "پارسال").
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "values/readings.hpp"

namespace shamsi {

// What a relative phrase moves a day by: first to a weekday, then by
// whole months on the calendar's fields, the day clamped to the month's
// end, then by days.
struct relative_shift {
  // Years times 12 and months, summed over the items: each count has at
  // most number_digits digits, and a text at most 16 words.
  std::int64_t months = 0;
  std::int64_t days = 0;  // days, weeks times 7 and fortnights times 14
  bool has_weekday = false;
  std::chrono::weekday weekday{};
  int ordinal = 0;         // [-1, 1]: last, this or alone, next
  bool too_large = false;  // a count of more than number_digits digits
};

// A text read as a relative phrase, alone or after a DATE.
struct relative_reading {
  // none: base and shift are the reading. not_a_date: the text is no
  // relative phrase, and no other refusal applies. Else one of the
  // relative refusals that say what is missing, or weekday_beside_date.
  refusal why = refusal::not_a_date;
  std::string_view base;  // the DATE before the phrase, trimmed; empty for today
  relative_shift shift{};
};

// Reads a trimmed text that ends in a relative phrase: blank-separated
// items, each one of
//   [+|-]N UNIT [ago]        UNIT day, week, fortnight, month or year, or
//                            their plurals; ago negates the item
//   next|last|this UNIT      +1, -1 or 0 of UNIT
//   [next|last|this] WEEKDAY a weekday, English, whole or as GNU date
//                            shortens it (fri, tues, thurs, ...)
//   N روز|هفته|ماه|سال پیش|قبل|بعد|دیگر   N ago (پیش, قبل) or later
//   هفته|ماه|سال بعد|آینده|گذشته|قبل     next or last week, month or year
//   پارسال  امسال           last year, this year
//   WEEKDAY [آینده|بعد|گذشته|قبل]         a Persian weekday, next or last
// English words in any letter case, N in any digits. A weekday stands
// alone: beside a DATE it is refused. Only the last word of the text is
// looked at unless it is one a phrase may end with, so a text of another
// form costs little.
[[nodiscard]] relative_reading read_relative(std::string_view text) noexcept;

// Whether a trimmed text holds a word of a relative phrase anywhere, for
// a text that no reader takes: it is then refused as a relative date.
[[nodiscard]] bool mentions_relative(std::string_view text) noexcept;

// The phrase of the last text that ended in one, kept so that a column of
// lines that end in the same phrase reads it once: the line loop asks it
// for every line that its fast path does not take.
class relative_memo {
 public:
  // The shift of the phrase a trimmed text ends in, with base set to the
  // trimmed text before it, or nullptr when it ends in none that
  // read_relative reads without a refusal. The phrase kept is compared
  // first; else the text is read, and its phrase kept.
  [[nodiscard]] const relative_shift* match(std::string_view text, std::string_view& base) noexcept;
  // The same for a text that is a whole phrase, "+2 weeks", of no more
  // than 64 bytes. The phrase kept is compared here, inline, eight bytes
  // at a time, as a phrase is a few bytes: less than a call costs.
  [[nodiscard]] const relative_shift* phrase(std::string_view words) noexcept {
    if (words.size() != size_ || size_ == 0) {
      return learn(words);
    }
    std::size_t i = 0;
    for (; i + 8 <= size_; i += 8) {
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::memcpy(&a, words.data() + i, 8);
      std::memcpy(&b, phrase_.data() + i, 8);
      if (a != b) {
        return learn(words);
      }
    }
    for (; i < size_; ++i) {
      if (words[i] != phrase_[i]) {
        return learn(words);
      }
    }
    return &shift_;
  }

 private:
  // Reads a whole phrase and keeps it; nullptr for any other text.
  [[nodiscard]] const relative_shift* learn(std::string_view words) noexcept;

  std::array<char, 64> phrase_{};  // the longest phrase kept: 64 bytes
  std::size_t size_ = 0;           // [0, 64]; 0 for none
  relative_shift shift_{};
};

// The same on a Solar Hijri date's own fields, without a conversion: the
// months moved and the day clamped, then the day of the month counted on
// or back through the months' lengths, a few steps. false, and the date
// as it was, for a shift with a weekday, of more than 400 days either way
// or too large, and for a date outside the years served: shifted() then
// tells.
[[nodiscard]] bool shift_fields_over_months(year_month_day& date,
                                            const relative_shift& shift) noexcept;
[[nodiscard]] inline bool shift_solar_fields(year_month_day& date,
                                             const relative_shift& shift) noexcept {
  // Days that leave the day of the month within 1 to 29, which every
  // month has, are the common case, and need no month's length.
  if (shift.months == 0 && !shift.has_weekday && shift.days > -29 && shift.days < 29) {
    const std::int64_t day = std::int64_t{date.day()} + shift.days;
    if (day >= 1 && day <= 29) {
      date = year_month_day{date.year(), date.month(), static_cast<unsigned>(day)};
      return true;
    }
  }
  return shift_fields_over_months(date, shift);
}

// The day of a Solar Hijri date, out of line, for the readers of phrases
// and the line loop's paths for them: the plain path keeps its own
// conversion inlined.
[[nodiscard]] std::chrono::sys_days day_of(const year_month_day& date) noexcept;

// The day a shift reaches from a day, on the fields of the kind's
// calendar; outside_days when that is not a served day.
[[nodiscard]] date_reading shifted(std::chrono::sys_days from, const relative_shift& shift,
                                   date_kind kind) noexcept;

}  // namespace shamsi
