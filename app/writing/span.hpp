// The span from one day to another in years, months and days, counted on a
// calendar's fields, and the FORMAT of --between that writes it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/io.hpp"
#include "values/readings.hpp"

namespace shamsi {

// Whole years, then whole months, then days; all three of the sign of the
// span, so that from 1405/10/01 back to 1369/06/31 is -36, -3 and -1.
struct calendar_span {
  std::int64_t years = 0;   // [-max_year, max_year]
  std::int64_t months = 0;  // [-11, 11]
  std::int64_t days = 0;    // [-30, 30]
};

// Counts as Temporal's until() does with years as the largest unit: the
// years while the month and day of from, in the year reached, are not past
// to; then the months while the day of from, in the month reached, is not
// past to; then the days from that day, clamped to its month's end, to
// to. On Solar Hijri fields, or Gregorian ones for the kind gregorian.
[[nodiscard]] calendar_span span_between(std::chrono::sys_days from, std::chrono::sys_days to,
                                         date_kind kind) noexcept;

// A FORMAT of a span: %Y the years, %m the months and %d the days, with
// the flags - (no padding), _ (blanks) and 0 (zeros), ^ (no effect on a
// number), a width of at most 99, and O for Persian digits; and %n, %t
// and %%. %Y is written in 4 digits at least, %m and %d in 2, as in a
// FORMAT of a date. A negative number has its '-' before its digits and
// within its width, as printf pads one: -1 in %d is "-1", in %3d "-01".
class span_format {
 public:
  // Compiles text, a FORMAT without its '+'; for any other conversion
  // gives nothing and sets error to a message that names it.
  [[nodiscard]] static std::optional<span_format> compile(std::string_view text,
                                                          std::string& error);
  // Writes the span as the FORMAT lays it out, and a line feed.
  void write(const calendar_span& span, output_buffer& out) const;

 private:
  struct step {
    char field = 0;  // 'Y', 'm', 'd', or 0 for text
    int width = 0;   // [0, 99]
    char pad = '0';  // '0', ' ', or 0 for none
    bool persian = false;
    std::string text;  // of a text step
  };
  std::vector<step> steps_;
};

}  // namespace shamsi
