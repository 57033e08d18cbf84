#include "messages/messages.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#include "language/holidays.hpp"
#include "language/lunar_names.hpp"
#include "language/names.hpp"
#include "output/quote.hpp"
#include "text/digits.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// Every message begins with the program's name.
constexpr std::string_view prefix = "shamsi-weekday: ";
// The start of a message about a line of standard input, in one piece:
// the prefix and "line ".
constexpr auto line_prefix_text = [] {
  constexpr std::string_view line = "line ";
  std::array<char, prefix.size() + line.size()> text{};
  std::copy(prefix.begin(), prefix.end(), text.begin());
  std::copy(line.begin(), line.end(), text.begin() + prefix.size());
  return text;
}();
constexpr std::string_view line_prefix{line_prefix_text.data(), line_prefix_text.size()};
static_assert(line_prefix.starts_with(prefix) && line_prefix.ends_with(": line "));

constexpr std::string_view try_help = "Try 'shamsi-weekday --help' for more information.\n";

// Copies a text of 8 bytes or more to `to` when every byte of it is one of
// - . / and the ASCII digits (0x2D to 0x39), which plain_bytes all takes,
// as most refused dates are written: eight at a time, the last eight
// overlapping; false, with what was copied of no use, for any other.
[[nodiscard]] bool copied_numeric(std::string_view t, char* to) noexcept {
  const auto take = [&](std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, t.data() + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
    return all_within(word, ~std::uint64_t{0}, '-', '9');
  };
  for (std::size_t at = 0; at + 8 < t.size(); at += 8) {
    if (!take(at)) {
      return false;
    }
  }
  return take(t.size() - 8);
}

// Where a reason is written: a line of fixed room, appended to a buffer
// at once when it is done, or a string.
class line_sink {
 public:
  // Inline, so that each copy of the program's own text is of a size the
  // compiler knows.
  [[gnu::always_inline]] void text(std::string_view t) noexcept {
    if (t.size() > line_.size() - size_) {
      return;  // never beyond the room, which every message of the program fits
    }
    std::memcpy(line_.data() + size_, t.data(), t.size());
    size_ += t.size();
  }
  [[gnu::always_inline]] void number(unsigned long v) noexcept {
    if (line_.size() - size_ >= 20) {  // an unsigned long has at most 20 digits
      size_ = static_cast<std::size_t>(put_decimal(line_.data() + size_, v) - line_.data());
    }
  }
  // Copies t as a message shows it when that is t itself, needing no
  // quoting, checked as it is copied; else copies nothing and gives false.
  bool plain_word(std::string_view t) noexcept {
    if (t.empty() || t.size() > line_.size() - size_ || t.front() == '#' || t.front() == '~') {
      return false;
    }
    if (t.size() >= 8 && copied_numeric(t, line_.data() + size_)) [[likely]] {
      size_ += t.size();  // a refused date in numbers
      return true;
    }
    char* at = line_.data() + size_;
    for (const char c : t) {
      if (!plain_bytes[static_cast<unsigned char>(c)]) {
        return false;
      }
      *at++ = c;
    }
    size_ += t.size();
    return true;
  }
  void write_to(output_buffer& out) const noexcept { out.append({line_.data(), size_}); }

 private:
  // The longest line: the prefix, "line " and 20 digits, ": ", a line's
  // text of up to 256 bytes (longest_line) and ": ", the longest reason (71
  // characters: the day reached is outside...) with numbers of up to 10
  // digits in it, and the line feed: below 160 + 258 = 418.
  std::array<char, 420> line_;  // NOLINT(*-member-init): [0, size_) is written before it is read
  std::size_t size_ = 0;
};
struct string_sink {
  std::string& to;
  void text(std::string_view t) { to += t; }
  void number(unsigned long v) {
    std::array<char, 20> digits{};
    to.append(digits.data(), put_decimal(digits.data(), v));
  }
};

// "1405/10/01 is a Tuesday", "2026-12-22 is a Tuesday": a day, written as
// the answer line writes a date of the kind, and its weekday.
template <class sink>
void write_day_and_weekday(sink& s, chrono::sys_days day, date_kind kind) {
  std::array<char, 10> date{};  // YYYY/MM/DD or YYYY-MM-DD
  if (kind == date_kind::solar_hijri) {
    const year_month_day solar{day};
    put_date(date.data(), static_cast<unsigned>(solar.year()), solar.month(), solar.day(), '/');
  } else {
    const chrono::year_month_day g{day};
    put_date(date.data(), static_cast<unsigned>(static_cast<int>(g.year())),
             static_cast<unsigned>(g.month()), static_cast<unsigned>(g.day()), '-');
  }
  s.text({date.data(), date.size()});
  s.text(" is a ");
  s.text(english_names.weekdays[chrono::weekday{day}.c_encoding()]);
}

// The reason a relative date is refused, for one of the relative refusals.
[[nodiscard]] constexpr std::string_view relative_reason(refusal why) noexcept {
  switch (why) {
    case refusal::relative_without_unit:
      return "a count without a unit: give days, weeks, fortnights, months or years after it,"
             " such as +2 weeks, or DATE+N for days";
    case refusal::relative_without_what:
      return "next, last and this need a weekday, or day, week, fortnight, month or year, after"
             " them, such as next friday";
    case refusal::relative_extra_text:
      return "not a relative date: give N UNIT, N UNIT ago, next, last or this UNIT or a"
             " WEEKDAY, such as 3 days ago";
    case refusal::weekday_beside_date:
      return "a weekday beside a date: a weekday counts from today; give the date or the"
             " weekday";
    default:
      return "not a relative date";
  }
}

// The reason a date as people write it is refused: day first, in words,
// or relative, for the refusals of its own.
template <class sink>
void write_reason_in_words(sink& s, const date_reading& reading, refusal why, date_kind kind) {
  const bool solar = kind == date_kind::solar_hijri;
  const std::string_view example = solar ? "1 Dey 1405" : "22 December 2026";
  switch (why) {
    case refusal::day_first:
      s.text(solar ? "the day comes first: write YEAR/MONTH/DAY, such as 1405/10/01"
                   : "the day comes first: write YEAR-MONTH-DAY, such as 2026-12-22");
      return;
    case refusal::unknown_month:
      s.text(solar ? "unknown month name: months are Farvardin to Esfand, or in Persian"
                   : "unknown month name: months are January to December, or in Persian");
      return;
    case refusal::unknown_weekday:
      s.text("unknown weekday name: give one such as Tuesday, or none");
      return;
    case refusal::other_calendar_month:
      s.text(kind == date_kind::lunar_hijri ? "not a lunar month: -H asks for lunar Hijri dates"
             : solar                        ? "a Gregorian month: give -g for a Gregorian date"
                                            : "a Solar Hijri month: -g asks for Gregorian dates");
      return;
    case refusal::missing_day:
    case refusal::missing_month:
    case refusal::missing_year:
    case refusal::extra_text:
      s.text(why == refusal::missing_day     ? "no day: give D MONTH YEAR, such as "
             : why == refusal::missing_month ? "no month name: give D MONTH YEAR, such as "
             : why == refusal::missing_year  ? "no year: give D MONTH YEAR, such as "
                                             : "more after the date: give D MONTH YEAR, such as ");
      s.text(example);
      return;
    case refusal::missing_date:
      s.text("a weekday and no date: give WEEKDAY D MONTH YEAR, such as Tuesday ");
      s.text(example);
      return;
    case refusal::wrong_weekday:
      s.text("not that weekday: ");
      write_day_and_weekday(s, reading.day, kind);
      return;
    case refusal::relative_without_unit:
    case refusal::relative_without_what:
    case refusal::relative_extra_text:
    case refusal::weekday_beside_date:
      s.text(relative_reason(why));
      return;
    case refusal::wrong_gregorian_date: {
      // An answer line's dates: "1405/10/01 is 2026-12-22".
      std::array<char, 10> date{};
      const year_month_day solar_date{reading.day};
      put_date(date.data(), static_cast<unsigned>(solar_date.year()), solar_date.month(),
               solar_date.day(), '/');
      s.text("not that Gregorian date: ");
      s.text({date.data(), date.size()});
      s.text(" is ");
      const chrono::year_month_day g{reading.day};
      put_date(date.data(), static_cast<unsigned>(static_cast<int>(g.year())),
               static_cast<unsigned>(g.month()), static_cast<unsigned>(g.day()), '-');
      s.text({date.data(), date.size()});
      return;
    }
    default:
      return;
  }
}

// The reason a reading is refused, in the words a person can act on, for
// a why that is not none. The reasons are English.
// The reasons particular to a lunar date; false for the others, which are
// worded as for any date.
template <class sink>
bool write_lunar_reason(sink& s, const date_reading& reading, refusal why) {
  switch (why) {
    case refusal::not_a_date:
      s.text("not a date: give a lunar YEAR/MONTH/DAY, such as 1446/01/10");
      return true;
    case refusal::past_month_end:
      s.text("no such date: ");
      s.text(lunar_months.english[reading.month - 1]);  // the month is 1 to 12 here
      s.text(" ");
      s.number(reading.year);
      s.text(" has ");
      s.number(lunar_month_length(static_cast<int>(reading.year), reading.month));
      s.text(" days");
      return true;
    case refusal::unsupported_year:
    case refusal::outside_days:
      s.text("outside the supported days ");
      s.text(served_solar_days.view());
      return true;
    default:
      return false;
  }
}

template <class sink>
void write_reason(sink& s, const date_reading& reading, refusal why, date_kind kind) {
  if ((reading.lunar || kind == date_kind::lunar_hijri) && write_lunar_reason(s, reading, why)) {
    return;
  }
  const bool solar = kind == date_kind::solar_hijri;
  switch (why) {
    case refusal::none:
      return;
    case refusal::not_a_date:
      s.text(solar ? "not a date: give YEAR/MONTH/DAY, such as 1405/10/01"
                   : "not a date: give YEAR-MONTH-DAY, such as 2026-12-22");
      return;
    case refusal::no_such_month:
      if (reading.month == number_too_long) {
        s.text("no such month: the month has more than 9 digits; months are 1 to 12");
        return;
      }
      s.text("no such month: ");
      s.number(reading.month);
      s.text("; months are 1 to 12");
      return;
    case refusal::no_day_zero:
      s.text("no such date: days start at 1");
      return;
    case refusal::past_month_end: {
      // The month is 1 to 12 here.
      const std::size_t index = reading.month - 1;
      s.text("no such date: ");
      if (solar) {
        s.text(english_names.solar_months[index]);
        s.text(" ");
        s.number(reading.year);
        s.text(" has ");
        s.number(month_length(static_cast<int>(reading.year), reading.month));
      } else {
        const chrono::year_month_day_last last{chrono::year{static_cast<int>(reading.year)} /
                                               chrono::month{reading.month} / chrono::last};
        s.text(english_names.gregorian_months[index]);
        s.text(" ");
        s.number(reading.year);
        s.text(" has ");
        s.number(static_cast<unsigned>(last.day()));
      }
      s.text(" days");
      return;
    }
    case refusal::unsupported_year:
      if (!solar) {
        s.text("outside the supported days ");
        s.text(served_gregorian_days.view());
      } else if (reading.year == number_too_long) {
        s.text("the year has more than 9 digits: the supported years are ");
        s.text(served_years.view());
      } else {
        s.text("year ");
        s.number(reading.year);
        s.text(" is outside the supported years ");
        s.text(served_years.view());
      }
      return;
    case refusal::outside_days:
      s.text("the day reached is outside the supported days ");
      s.text(solar ? served_solar_days.view() : served_gregorian_days.view());
      return;
    case refusal::not_a_day_count:
      s.text(solar ? "not a count of days: give DATE+N or DATE-N, such as 1405/10/01+40"
                   : "not a count of days: give DATE+N or DATE-N, such as 2026-12-22+40");
      return;
    case refusal::not_a_range:
      s.text(solar ? "not a range: give FIRST..LAST, such as 1405/10/01..1405/10/07"
                   : "not a range: give FIRST..LAST, such as 2026-12-22..2026-12-28");
      return;
    case refusal::range_not_allowed:
      s.text("a range where one date is due");
      return;
    default:  // from day_first on: the refusals of dates as people write them
      write_reason_in_words(s, reading, why, kind);
      return;
  }
}

// Quoted bytes straight into an output buffer.
class buffer_sink final : public quote_sink {
 public:
  explicit buffer_sink(output_buffer& out) noexcept : out_{&out} {}
  void put(std::string_view bytes) noexcept override { out_->append(bytes); }

 private:
  output_buffer* out_;
};

// "<what>: ", what shown as write_message says.
void write_shown(output_buffer& out, std::string_view what) noexcept {
  if (needs_quoting(what)) {
    buffer_sink to{out};
    put_shell_quoted(what, to);
  } else {
    out.append(what);
  }
  out.append(": ");
}

// "shamsi-weekday: <what>: ".
void write_what(output_buffer& out, std::string_view what) noexcept {
  out.append(prefix);
  write_shown(out, what);
}

// "shamsi-weekday: line <line>: " at the start of a line.
void start_line(line_sink& s, unsigned long line) noexcept {
  s.text(line_prefix);
  s.number(line);
  s.text(": ");
}

// The reason and the line feed after it, to out.
void write_reason_line(output_buffer& out, const date_reading& reading, refusal why,
                       date_kind kind) noexcept {
  line_sink s;
  write_reason(s, reading, why, kind);
  s.text("\n");
  s.write_to(out);
}

// A message about line number line of standard input, its text shown,
// with the reason.
void write_line_reason(output_buffer& out, unsigned long line, std::string_view text,
                       const date_reading& reading, refusal why, date_kind kind) noexcept {
  line_sink s;
  start_line(s, line);
  if (s.plain_word(text)) {  // as it is, and the whole line at once
    s.text(": ");
    write_reason(s, reading, why, kind);
    s.text("\n");
    s.write_to(out);
    return;
  }
  s.write_to(out);
  write_shown(out, text);
  write_reason_line(out, reading, why, kind);
}

// "the instant is outside the supported days " and the served days, in
// either calendar.
constexpr fixed_text instant_outside_solar = [] {
  fixed_text t;
  t << "the instant is outside the supported days " << served_solar_days.view();
  return t;
}();
constexpr fixed_text instant_outside_gregorian = [] {
  fixed_text t;
  t << "the instant is outside the supported days " << served_gregorian_days.view();
  return t;
}();
static_assert(instant_outside_gregorian.size() < fixed_text::room);

// The reason an instant or a time of day is refused, for a why that is
// neither none nor days.
[[nodiscard]] std::string_view instant_reason(const moment_reading& reading,
                                              date_kind kind) noexcept {
  switch (reading.why) {
    case moment_refusal::instant_for_day:
      return "an instant where a day is due: counts and ranges are of days, such as today+3";
    case moment_refusal::day_skipped:
      return "the zone's clocks skipped that day whole: it has no time to write";
    case moment_refusal::outside_days:
      return kind == date_kind::solar_hijri ? instant_outside_solar.view()
                                            : instant_outside_gregorian.view();
    default:
      break;
  }
  switch (reading.time_why) {
    case time_refusal::no_epoch_digits:
      return "no seconds after @: give @SECONDS, such as @1797935400";
    case time_refusal::epoch_too_large:
      return "the instant is outside the supported days";
    case time_refusal::hour_too_large:
      return "no such time: hours are 0 to 23";
    case time_refusal::minute_too_large:
      return "no such time: minutes are 0 to 59";
    case time_refusal::second_too_large:
      return "no such time: seconds are 0 to 59; a leap second :60 is refused";
    case time_refusal::too_many_fraction_digits:
      return "more than 9 digits after the seconds' point: the finest is a nanosecond";
    case time_refusal::offset_too_large:
      return "no such offset: offsets are -24:00 to +24:00, their minutes 0 to 59";
    case time_refusal::malformed_offset:
      return "not an offset: give Z, +HH, +HH:MM or +HHMM, such as +03:30";
    case time_refusal::not_a_gregorian_day:
      return "no such date in the Gregorian calendar: give YYYY-MM-DDTHH:MM:SS";
    default:
      return "not a time: give HH:MM or HH:MM:SS, such as 13:30, or @SECONDS";
  }
}

}  // namespace

void write_refusal(output_buffer& out, std::string_view what, const moment_reading& reading,
                   date_kind kind) noexcept {
  if (reading.why == moment_refusal::days) {
    write_refusal(out, what, reading.days, kind);
  } else {
    write_message(out, what, instant_reason(reading, kind));
  }
}

void write_line_refusal(output_buffer& out, unsigned long line, std::string_view text,
                        const moment_reading& reading, date_kind kind) noexcept {
  if (reading.why == moment_refusal::days) {
    write_line_refusal(out, line, text, reading.days, kind);
    return;
  }
  line_sink s;
  start_line(s, line);
  s.write_to(out);
  write_shown(out, text);
  out.append(instant_reason(reading, kind));
  out.append("\n");
}

void write_file_refusal(output_buffer& out, std::string_view file, int code) noexcept {
  write_message(out, file, std::strerror(code));
}

void write_message(output_buffer& out, std::string_view what, std::string_view reason) noexcept {
  write_what(out, what);
  out.append(reason);
  out.append("\n");
}

void write_refusal(output_buffer& out, std::string_view what, const date_reading& reading,
                   date_kind kind) noexcept {
  write_what(out, what);
  write_reason_line(out, reading, reading.why, kind);
}

void write_refusal(output_buffer& out, std::string_view what, const days_reading& reading,
                   date_kind kind) noexcept {
  write_what(out, what);
  write_reason_line(out, reading.date, reading.why, kind);
}

void write_line_message(output_buffer& out, unsigned long line, std::string_view reason) noexcept {
  line_sink s;
  start_line(s, line);
  s.text(reason);
  s.text("\n");
  s.write_to(out);
}

void write_line_refusal(output_buffer& out, unsigned long line, std::string_view text,
                        const date_reading& reading, date_kind kind) noexcept {
  write_line_reason(out, line, text, reading, reading.why, kind);
}

void write_line_refusal(output_buffer& out, unsigned long line, std::string_view text,
                        const days_reading& reading, date_kind kind) noexcept {
  write_line_reason(out, line, text, reading.date, reading.why, kind);
}

std::string explain(const days_reading& reading, date_kind kind) {
  std::string reason;
  string_sink s{reason};
  write_reason(s, reading.date, reading.why, kind);
  return reason;
}

void note_gregorian_looking_year(output_buffer& err, run_notes& notes, unsigned year) noexcept {
  if (notes.gregorian_looking_year) {
    return;
  }
  notes.gregorian_looking_year = true;
  line_sink s;
  s.text(prefix);
  s.text("note: year ");
  s.number(year);
  s.text(" was read as a Solar Hijri year; give -g for a Gregorian date\n");
  s.write_to(err);
}

void note_solar_looking_timestamp(output_buffer& err, run_notes& notes, int year) noexcept {
  if (notes.solar_looking_timestamp) {
    return;
  }
  notes.solar_looking_timestamp = true;
  line_sink s;
  s.text(prefix);
  s.text("note: the timestamp's year ");
  s.number(static_cast<unsigned long>(year));
  s.text(
      " was read as a Gregorian year; write a Solar Hijri date and time with a blank, such "
      "as 1405-10-01 12:00\n");
  s.write_to(err);
}

namespace {

// Iran's record of the lunar months, as the estimates note names it.
constexpr fixed_text lunar_record = [] {
  fixed_text t;
  t.iso_date(chrono::year_month_day{chrono::sys_days{chrono::days{hijri::detail::table_first_day}}})
      << " to ";
  t.iso_date(
      chrono::year_month_day{chrono::sys_days{chrono::days{hijri::detail::last_official_day}}});
  return t;
}();

}  // namespace

void note_lunar_estimates(output_buffer& err, run_notes& notes) noexcept {
  if (notes.lunar_estimates) {
    return;
  }
  notes.lunar_estimates = true;
  line_sink s;
  s.text(prefix);
  s.text("note: lunar Hijri dates outside Iran's record (");
  s.text(lunar_record.view());
  s.text(") are estimates until Iran's calendar fixes them\n");
  s.write_to(err);
}

std::string explain(const view_operand& operand, date_kind kind) {
  if (operand.reading.why == refusal::not_a_date && kind == date_kind::solar_hijri) {
    return "not a month: give YEAR/MONTH, YEAR or YEAR/MONTH/DAY, such as 1405/10";
  }
  return explain(operand.reading, kind);
}

std::string explain(const moment_reading& reading, date_kind kind) {
  if (reading.why == moment_refusal::days) {
    return explain(reading.days, kind);
  }
  return std::string{instant_reason(reading, kind)};
}

int usage_error(output_buffer& err, std::string_view message) noexcept {
  err.append(prefix);
  err.append(message);
  err.append("\n");
  err.append(try_help);
  err.flush();
  return 2;
}

std::string failure_line(std::string_view what, int code) {
  std::string line{prefix};
  line += what;
  line += " error: ";
  line += code != 0 ? std::strerror(code)
                    : (what == "read" ? "input stream failed" : "output stream failed");
  line += '\n';
  return line;
}

int failure(output_buffer& err, std::string_view what, int code) {
  err.write_last(failure_line(what, code));
  return 1;
}

}  // namespace shamsi
