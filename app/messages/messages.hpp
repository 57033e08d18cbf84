// Every message the program writes to standard error, and their wording:
// the reasons a date is refused, usage errors and the line that reports a
// failed read or write. Each goes through an output_buffer, so that
// messages stand among the answers in their order (see write_message).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <shamsi/calendar.hpp>

#include "output/io.hpp"
#include "text/fixed_text.hpp"
#include "values/readings.hpp"

namespace shamsi {

// The years and days served, as messages and --help state them, made from
// the calendar's constants: min_year "to" max_year, the first and last day
// as YEAR/MONTH/DAY, and as the Gregorian YYYY-MM-DD.
inline constexpr fixed_text served_years = [] {
  fixed_text t;
  t.number(min_year) << " to ";
  t.number(max_year);
  return t;
}();
inline constexpr fixed_text served_solar_days = [] {
  const year_month_day first{first_day};
  const year_month_day last{last_day};
  fixed_text t;
  t.number(first.year()) << "/";
  t.number(first.month()) << "/";
  t.number(first.day()) << " to ";
  t.number(last.year()) << "/";
  t.number(last.month()) << "/";
  t.number(last.day());
  return t;
}();
inline constexpr fixed_text served_gregorian_days = [] {
  fixed_text t;
  t.iso_date(std::chrono::year_month_day{first_day}) << " to ";
  t.iso_date(std::chrono::year_month_day{last_day});
  return t;
}();
static_assert(served_gregorian_days.size() == 24);

// Appends "shamsi-weekday: <what>: <reason>\n" to out, what shown as
// quote.hpp's shown() does. The reason is the program's own text, of
// printable characters; any text of the user's in it must be quoted()
// first. Nothing is flushed: where standard output and standard error
// reach one file, standard error's buffer has joined standard output's,
// so the message stands among the answers in the order of the dates;
// elsewhere no reader can see an order between the two, and neither waits
// for the other.
void write_message(output_buffer& out, std::string_view what, std::string_view reason) noexcept;

// The same with what a person can act on for a refused reading as the
// reason: "shamsi-weekday: 1404/12/30: no such date: Esfand 1404 has 29
// days". Written straight into out, without a string of its own.
void write_refusal(output_buffer& out, std::string_view what, const date_reading& reading,
                   date_kind kind) noexcept;
void write_refusal(output_buffer& out, std::string_view what, const days_reading& reading,
                   date_kind kind) noexcept;

// The same for line number line of standard input, named "line 12",
// and for a refusal the line's text after it, shown as an operand is:
// "shamsi-weekday: line 3: 1405/13/01: no such month: 13; months are 1 to
// 12". The text is what was read of the line, without its line end and
// the blanks around it.
void write_line_message(output_buffer& out, unsigned long line, std::string_view reason) noexcept;
void write_line_refusal(output_buffer& out, unsigned long line, std::string_view text,
                        const date_reading& reading, date_kind kind) noexcept;
void write_line_refusal(output_buffer& out, unsigned long line, std::string_view text,
                        const days_reading& reading, date_kind kind) noexcept;

// The same for a refused instant, time of day or days.
void write_refusal(output_buffer& out, std::string_view what, const moment_reading& reading,
                   date_kind kind) noexcept;
void write_line_refusal(output_buffer& out, unsigned long line, std::string_view text,
                        const moment_reading& reading, date_kind kind) noexcept;

// A file that -r could not read: "shamsi-weekday: notes.txt: No such file
// or directory", the reason the C library's for code, an errno.
void write_file_refusal(output_buffer& out, std::string_view file, int code) noexcept;

// The reason alone, for a message that words its own.
[[nodiscard]] std::string explain(const days_reading& reading, date_kind kind);
// The reason an operand of the views was refused, as a person can act on it.
[[nodiscard]] std::string explain(const view_operand& operand, date_kind kind);

// The notes a run writes once however many dates draw them.
struct run_notes {
  bool gregorian_looking_year = false;   // written: a Solar Hijri year looked Gregorian
  bool solar_looking_timestamp = false;  // written: a timestamp's year looked Solar Hijri
  bool lunar_estimates = false;          // written: a lunar date was an estimate
};

// The note, once per run, that a lunar Hijri date read or written lies
// outside Iran's record and is an estimate: "shamsi-weekday: note: lunar
// Hijri dates outside Iran's record (1848-11-28 to 2026-04-18) are
// estimates until Iran's calendar fixes them". The status stays as it is.
void note_lunar_estimates(output_buffer& err, run_notes& notes) noexcept;

// The note, once per run, that a Solar Hijri year of
// gregorian_looking_year or more was read as Solar Hijri and that -g reads
// Gregorian dates: "shamsi-weekday: note: year 2026 was read as a Solar
// Hijri year; give -g for a Gregorian date".
void note_gregorian_looking_year(output_buffer& err, run_notes& notes, unsigned year) noexcept;

// The note, once per run, that a T timestamp's year that looks Solar
// Hijri was read as Gregorian: "shamsi-weekday: note: the timestamp's year
// 1405 was read as a Gregorian year; write a Solar Hijri date and time
// with a blank, such as 1405-10-01 12:00".
void note_solar_looking_timestamp(output_buffer& err, run_notes& notes, int year) noexcept;

// The notes a reading draws, each once per run: of a Gregorian-looking
// Solar Hijri year, of a Solar Hijri-looking timestamp's year, and of a
// lunar date that is an estimate.
inline void note_years(output_buffer& err, run_notes& notes, const moment_reading& reading) {
  if (reading.days.gregorian_looking != 0) [[unlikely]] {
    note_gregorian_looking_year(err, notes, reading.days.gregorian_looking);
  }
  if (reading.solar_looking != 0) [[unlikely]] {
    note_solar_looking_timestamp(err, notes, reading.solar_looking);
  }
  if (reading.days.estimated) [[unlikely]] {
    note_lunar_estimates(err, notes);
  }
}
[[nodiscard]] std::string explain(const moment_reading& reading, date_kind kind);

// Writes a usage error, the line that points to --help after it, flushes
// err and gives status 2.
int usage_error(output_buffer& err, std::string_view message) noexcept;

// The line that reports a failed read or write, what being "read" or
// "write" and code the errno of the failure (0 when none was given):
// "shamsi-weekday: read error: Is a directory\n".
[[nodiscard]] std::string failure_line(std::string_view what, int code);

// Reports a failed read or write and gives status 1: the line goes
// straight to standard error, even when the buffer it shares with
// standard output can write no more.
int failure(output_buffer& err, std::string_view what, int code);

}  // namespace shamsi
