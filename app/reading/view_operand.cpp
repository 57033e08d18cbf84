#include "reading/view_operand.hpp"

#include <shamsi/calendar.hpp>

#include "reading/written_dates.hpp"
#include "text/blanks.hpp"
#include "text/digits.hpp"

namespace shamsi {
namespace {

// The digits of a text that read_number took as a number, marks and
// blanks among them aside: [1, text.size()].
[[nodiscard]] unsigned digits_in(std::string_view text) noexcept {
  unsigned count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const digit_read d = read_digit(text, at);
    count += d.size != 0 ? 1 : 0;
    at += d.size != 0 ? d.size : 1;
  }
  return count;
}

// Checks a Solar Hijri year and month, 0 for the whole year, as a view's.
[[nodiscard]] view_operand checked_month(view_operand operand, unsigned year,
                                         unsigned month) noexcept {
  date_reading& numbers = operand.reading.date;
  numbers.year = year;
  numbers.month = month;
  if (year < unsigned{min_year} || year > unsigned{max_year}) {
    numbers.why = refusal::unsupported_year;
  } else if (month > 12) {
    numbers.why = refusal::no_such_month;
  } else {
    numbers.why = refusal::none;
    operand.year = static_cast<int>(year);
    operand.month = month;
  }
  operand.reading.why = numbers.why;
  return operand;
}

}  // namespace

std::optional<view_operand> read_month_and_year(std::string_view month, std::string_view year,
                                                date_kind kind) noexcept {
  unsigned m = 0;
  unsigned y = 0;
  if (kind != date_kind::solar_hijri || !read_number(month, m) || digits_in(month) > 2 || m < 1 ||
      m > 12 || !read_number(year, y)) {
    return std::nullopt;
  }
  return checked_month(view_operand{}, y, m);
}

view_operand read_view_operand(std::string_view text, date_kind kind, today_source today) noexcept {
  view_operand operand;
  operand.reading = read_one_day(text, kind, today);  // a range names no one month
  if (operand.reading.why == refusal::none) {
    const year_month_day date{operand.reading.first};
    operand.year = date.year();
    operand.month = date.month();
    return operand;
  }
  // "Dey 1405": a month and its year in words, without a day.
  if (operand.reading.why == refusal::missing_day && kind == date_kind::solar_hijri) {
    const written_date w = read_written_date(trimmed(text), kind);
    if (w.why == written_refusal::missing_day && w.calendar == kind && w.month != 0 &&
        w.year_digits != 0) {
      return checked_month(operand, year_as_meant(w.year, w.year_digits, kind), w.month);
    }
    return operand;
  }
  // A Gregorian month spans two Solar Hijri ones: only full dates then.
  if (operand.reading.why != refusal::not_a_date || kind != date_kind::solar_hijri) {
    return operand;
  }
  date_reading numbers;
  const std::size_t separator = text.find_first_of("/-");
  const bool has_month = separator != std::string_view::npos;
  const bool read = has_month ? read_number(text.substr(0, separator), numbers.year) &&
                                    read_number(text.substr(separator + 1), numbers.month)
                              : read_number(text, numbers.year);
  if (!read) {
    return operand;  // not a date, nor a month or a year
  }
  // The year of YEAR/MONTH through the same window as that of a full
  // date: 05/10 is Dey 1405, as 05/10/01 is its first day. A bare YEAR
  // is the year itself, as cal(1) reads one.
  if (has_month) {
    numbers.year =
        year_as_meant(numbers.year, digits_in(text.substr(0, separator)), date_kind::solar_hijri);
  }
  if (numbers.year < unsigned{min_year} || numbers.year > unsigned{max_year}) {
    numbers.why = refusal::unsupported_year;
  } else if (has_month && (numbers.month < 1 || numbers.month > 12)) {
    numbers.why = refusal::no_such_month;
  }
  operand.reading.why = numbers.why;
  operand.reading.date = numbers;
  if (numbers.why == refusal::none) {
    operand.year = static_cast<int>(numbers.year);
    operand.month = has_month ? numbers.month : 0;
  }
  return operand;
}

}  // namespace shamsi
