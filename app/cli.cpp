#include "cli.hpp"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <shamsi/hijri.hpp>

#include "batch.hpp"
#include "dialogue.hpp"
#include "language/holidays.hpp"
#include "language/languages.hpp"
#include "messages/messages.hpp"
#include "output/quote.hpp"
#include "reading/dates.hpp"
#include "reading/moment.hpp"
#include "reading/view_operand.hpp"
#include "time/zone.hpp"
#include "views.hpp"
#include "writing/days.hpp"
#include "writing/format.hpp"
#include "writing/span.hpp"

#ifndef SHAMSI_WEEKDAY_VERSION
#error "the build defines SHAMSI_WEEKDAY_VERSION"
#endif

namespace shamsi {
namespace {

// --help, in parts between the texts made from the calendar's constants
// and the conversions' table. The synopsis is the one the manual page and
// the README show, line for line (the synopsis_agrees test).
constexpr std::string_view usage_synopsis =
    "Usage: shamsi-weekday [-y YEAR]\n"
    "  or:  shamsi-weekday [-g|-H] [-u] [--placeholder[=TEXT]] [+FORMAT] DATE...|-\n"
    "  or:  shamsi-weekday [-g|-H] [-u] [+FORMAT] -d STRING\n"
    "  or:  shamsi-weekday [-g|-H] [-u] [--placeholder[=TEXT]] [+FORMAT] -f FILE\n"
    "  or:  shamsi-weekday [-u] -r FILE [+FORMAT]\n"
    "  or:  shamsi-weekday [-g|-H] --between [--workdays] DATE DATE [+FORMAT]\n"
    "  or:  shamsi-weekday --holidays [YEAR]...\n"
    "  or:  shamsi-weekday -m|-3 [-g|-H] [-u] [--color[=WHEN]] [MONTH|YEAR|DATE]...\n"
    "  or:  shamsi-weekday -h|-V\n"
    "Without a DATE, ask for a month and day of the Solar Hijri year 1402, or\n"
    "of YEAR, and tell its weekday. With DATEs, write for each the Solar Hijri\n"
    "date, its weekday and the Gregorian date, one line each:\n"
    "  1405/10/01 Tuesday 2026-12-22\n"
    "\n";
constexpr std::string_view usage_options =
    "  -g, --gregorian   the DATEs are Gregorian\n"
    "  -H, --hijri       the DATEs are lunar Hijri dates as Iran keeps them\n"
    "  -u, --utc, --universal  read and write times in UTC, not in TZ\n"
    "  -r, --reference=FILE  the instant FILE was last modified, as the DATE\n"
    "  -d, --date=STRING  STRING is the one DATE, even one that starts with +\n"
    "  -f, --file=FILE   the DATEs are the lines of FILE, or of standard input\n"
    "                    for -, as with DATE -\n"
    "      --placeholder[=TEXT]  write TEXT (an empty line by default) on\n"
    "                    standard output in the place of each refused line\n"
    "      --between     write the number of days from the first DATE to the\n"
    "                    second, negative when the second is earlier; with\n"
    "                    +FORMAT the span in years (%Y), months (%m) and\n"
    "                    days (%d), each negative when the second is earlier\n"
    "      --workdays    with --between, count only the days that are neither\n"
    "                    Fridays nor Iran's holidays\n"
    "      --holidays    list Iran's official holidays of each YEAR, or of\n"
    "                    this year: the answer line, then the day's names\n"
    "  -m, --month       show months as grids of weeks, Saturday first:\n"
    "                    YEAR/MONTH (1405/10), the month of a DATE (1405/10/15),\n"
    "                    a whole YEAR (1405), or without an operand this month\n"
    "  -3, --three       show the month before and the month after beside each\n"
    "                    month, each titled with its year\n"
    "      --color[=WHEN]  colour the months: Fridays red, today in reverse\n"
    "                    video; WHEN is always (--color alone), never, or auto,\n"
    "                    the default: on a terminal, unless NO_COLOR is set or\n"
    "                    TERM is dumb\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "      --            end the options: all that follows is an operand\n"
    "\n"
    "Options may come before or among the operands; with POSIXLY_CORRECT set,\n"
    "only before them, as getopt then stops at the first operand.\n"
    "\n"
    "A DATE is YEAR/MONTH/DAY or YEAR-MONTH-DAY, in ASCII, Persian or\n"
    "Arabic-Indic digits, or the word today, yesterday or tomorrow. DATE+N and\n"
    "DATE-N are N days after and before DATE: 1405/10/01+40 is the fortieth\n"
    "day after 1405/10/01. A..B stands for every day from A to B, counting\n"
    "down when B is earlier: 1405/10/01..1405/10/01+6 is a week. With DATE -,\n";
constexpr std::string_view usage_dates =
    "A DATE may also be written in words, a weekday before it or not, in\n"
    "English, Persian or Dari: 1 Dey 1405, Tuesday, 1 Dey 1405, and with -g\n"
    "22 December 2026 or December 22, 2026; a weekday must be the date's.\n"
    "The words for days are also Persian (\u0627\u0645\u0631\u0648\u0632, "
    "\u0641\u0631\u062f\u0627, ...), in any letter case.\n"
    "A DATE may be relative, alone (from today) or after a DATE, as date(1)\n"
    "reads it: 3 days ago, +2 weeks, next friday, last month, this year, and\n"
    "in Persian \u06f3 \u0631\u0648\u0632 \u067e\u06cc\u0634, "
    "\u062c\u0645\u0639\u0647 \u0622\u06cc\u0646\u062f\u0647, "
    "\u067e\u0627\u0631\u0633\u0627\u0644; months and years move the\n"
    "calendar's fields, the day clamped to the month's end.\n"
    "A year of two digits is read through a window: Solar Hijri 00-49 is\n"
    "1400-1449 and 50-99 is 1350-1399; Gregorian 00-68 is 2000-2068 and\n"
    "69-99 is 1969-1999. One digit or three (5/10/1, 005/10/01) is the year\n"
    "itself. A date written day first (10/01/1405) is refused: write\n"
    "YEAR/MONTH/DAY. A Solar Hijri year of 1800 to 2199 draws a note naming -g.\n"
    "\n"
    "A DATE may be an instant too: now; @SECONDS[.FRACTION] since 1970-01-01\n"
    "UTC; a Gregorian timestamp 2026-12-22T10:30:00Z, its offset Z, +03:30,\n"
    "+0330 or none; or a DATE then a blank or comma and HH:MM[:SS[.FRACTION]],\n"
    "an offset after it or not. A time without an offset is local to TZ: one\n"
    "that occurs twice is the earlier, one that clocks skip is moved forward\n"
    "by the gap. An instant's answer line adds its local time and offset:\n"
    "  1405/10/01 Tuesday 2026-12-22 14:00:00 +03:30\n"
    "\n"
    "With -m, the month of each operand, or each month of a YEAR; for 1405/10:\n"
    "        Dey 1405\n"
    "  Sa Su Mo Tu We Th Fr\n"
    "            1  2  3  4\n"
    "   5  6  7  8  9 10 11\n"
    "  12 13 14 15 16 17 18\n"
    "  19 20 21 22 23 24 25\n"
    "  26 27 28 29 30\n"
    "Names and digits are Persian when LC_ALL, LC_TIME or LANG names fa, and\n"
    "the months are Dari's for fa_AF; each Persian line is then one\n"
    "right-to-left run between two U+200F marks, so that a terminal applying\n"
    "the bidi algorithm shows Saturday on the right.\n"
    "\n"
    "With +FORMAT, write FORMAT for each date instead, its conversions\n"
    "expanded, and for now when no DATE is given. Of the Solar Hijri date:\n";
constexpr std::string_view usage_end =
    "%p and %P are the language's day periods, ق.ظ. and ب.ظ. in Persian.\n"
    "Between % and a letter may come the flags - (no padding), _ (blanks),\n"
    "0 (zeros), + (zeros, and a '+' before a year padded past its digits),\n"
    "^ (upper case) and # (upper-cased names, lower-cased %p and %Z), then a\n"
    "width of at most 99 screen columns, in which U+200C and combining marks\n"
    "take none, and for z one to three colons; %% takes no flag or width;\n"
    "shamsi-weekday(1) tells each conversion in full. Names are Persian when\n"
    "the first of LC_ALL, LC_TIME and LANG that is set names the language fa,\n"
    "such as fa_IR.UTF-8; Dari, whose months are those of Afghanistan (Hamal\n"
    "to Hut), for fa_AF or prs; Pashto for ps; Sorani Kurdish for ckb; else\n"
    "English.\n"
    "\n"
    "Exit status: 0 when every date was answered, 1 when a date was refused or\n"
    "reading or writing failed, 2 for a usage error.\n";

// The whole of --help.
[[gnu::cold]] std::string usage() {
  return std::string{usage_synopsis} + "  -y, --year=YEAR   the year the dialogue asks about (" +
         std::string{served_years.view()} + ")\n" + std::string{usage_options} +
         "read these from standard input, one a line. The years served are " +
         std::string{served_years.view()} + "\n(Gregorian " +
         std::string{served_gregorian_days.view()} + ").\n" + std::string{usage_dates} +
         date_format::help() + std::string{usage_end};
}

// Ends a run that has written all it will: status 0, or 1 when something
// was refused or what is held could not be written.
int finish(output_buffer& out, output_buffer& err, bool any_refused) {
  if (!out.flush()) {
    return failure(err, "write", out.error());
  }
  if (!err.flush()) {
    return failure(err, "write", err.error());
  }
  return any_refused ? 1 : 0;
}

// Writes a fixed text and ends: status 0, or 1 when it could not be written.
int say(output_buffer& out, output_buffer& err, std::string_view text) {
  out.append(text);
  return out.flush() ? 0 : failure(err, "write", out.error());
}

int run_dialogue(byte_input& in, output_buffer& out, output_buffer& err, int year) {
  static std::array<char, std::size_t{1} << 16> block;  // 64 KiB, static: see run()
  output_streambuf out_buf{out};
  output_streambuf err_buf{err};
  input_streambuf in_buf{in, block, out, &err};
  std::istream in_stream{&in_buf};
  std::ostream out_stream{&out_buf};
  std::ostream err_stream{&err_buf};
  const int status = dialogue(in_stream, out_stream, err_stream, year);
  err.flush();
  return status;
}

struct options {
  date_kind kind = date_kind::solar_hijri;
  int year = 0;  // 0: none given
  // --between: the days from one DATE to another, instead of answers
  bool between = false;
  bool workdays = false;  // --workdays: with --between, the working days
  bool holidays = false;  // --holidays: the operands are years
  bool month = false;
  bool three = false;  // -3: the months before and after beside each
  colour_when colour = colour_when::automatic;
  bool utc = false;                 // -u: UTC for reading and writing times
  const char* reference = nullptr;  // -r FILE: its modification time is the instant
  const char* date = nullptr;       // -d STRING: the one DATE, even one that starts with +
  const char* file = nullptr;       // -f FILE: the DATEs, one a line, - for standard input
  // --placeholder[=TEXT]: written in the place of each refused line
  std::optional<std::string_view> placeholder;
};

// getopt_long's values for the long options without a short form.
constexpr int between_option = 256;
constexpr int color_option = 257;
constexpr int universal_option = 258;
constexpr int placeholder_option = 259;
constexpr int workdays_option = 260;
constexpr int holidays_option = 261;

// Reads the options into chosen, leaving ::optind at the first operand.
// Gives an exit status when the run ends with them: --help, --version or
// a usage error.
// What getopt_long found wrong, said as the C library says it, but with
// what was typed quoted when it must be, so that no option can break the
// message's line or reach a terminal as a control sequence. found is ':'
// for a missing argument, '?' for anything else; last is the argument
// getopt_long took last.
std::string option_error(int found, std::string_view last, std::span<const ::option> known) {
  if (last.starts_with("--")) {
    const std::string_view name = last.substr(2, last.find('=') - 2);
    const ::option* meant = nullptr;  // the option an abbreviation names
    for (const ::option& o : known) {
      if (o.name != nullptr && std::string_view{o.name}.starts_with(name)) {
        meant = &o;
      }
    }
    // A long option's own fault; else a short one's, after a long option.
    if (::optopt == 0) {
      return "unrecognized option " + quoted(last);
    }
    if (meant != nullptr && meant->val == ::optopt) {
      const std::string full = "--" + std::string{meant->name};
      return "option " + quoted(full) +
             (found == ':' ? " requires an argument" : " doesn't allow an argument");
    }
  }
  const char letter = static_cast<char>(::optopt);
  return (found == ':' ? "option requires an argument -- " : "invalid option -- ") +
         quoted({&letter, 1});
}

// The long options, for getopt_long: the last entry ends them.
// clang-format off
constexpr std::array<::option, 18> long_options{{
    {"year", required_argument, nullptr, 'y'},
    {"gregorian", no_argument, nullptr, 'g'},
    {"hijri", no_argument, nullptr, 'H'},
    {"between", no_argument, nullptr, between_option},
    {"workdays", no_argument, nullptr, workdays_option},
    {"holidays", no_argument, nullptr, holidays_option},
    {"month", no_argument, nullptr, 'm'},
    {"three", no_argument, nullptr, '3'},
    {"color", optional_argument, nullptr, color_option},
    {"utc", no_argument, nullptr, 'u'},
    {"universal", no_argument, nullptr, universal_option},
    {"reference", required_argument, nullptr, 'r'},
    {"date", required_argument, nullptr, 'd'},
    {"file", required_argument, nullptr, 'f'},
    {"placeholder", optional_argument, nullptr, placeholder_option},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
}};
// clang-format on

// -y YEAR: the dialogue's year, of the served ones; a status for a usage
// error.
std::optional<int> read_year_option(output_buffer& err, options& chosen) {
  unsigned year = 0;
  if (!read_number(::optarg, year)) {
    return usage_error(err, "invalid year " + quoted(::optarg) + ": not a number");
  }
  if (year < unsigned{min_year} || year > unsigned{max_year}) {
    return usage_error(err, "invalid year " + quoted(::optarg) + ": years are " +
                                std::string{served_years.view()});
  }
  chosen.year = static_cast<int>(year);
  return std::nullopt;
}

std::optional<int> read_options(int argc, char** argv, output_buffer& out, output_buffer& err,
                                options& chosen) {
  // ':' first: a missing argument is told apart, and getopt_long says
  // nothing itself.
  constexpr const char* short_options = ":y:gHm3hVur:d:f:";
  ::optind = 0;  // a full restart of getopt's scan, for every call
  ::opterr = 0;
  for (int option = 0;
       (option = ::getopt_long(argc, argv, short_options, long_options.data(), nullptr)) != -1;) {
    switch (option) {
      case 'y':
        if (const std::optional<int> status = read_year_option(err, chosen)) {
          return status;
        }
        break;
      case 'g':
        chosen.kind = date_kind::gregorian;
        break;
      case 'H':
        chosen.kind = date_kind::lunar_hijri;
        break;
      case between_option:
        chosen.between = true;
        break;
      case workdays_option:
        chosen.workdays = true;
        break;
      case holidays_option:
        chosen.holidays = true;
        break;
      case 'm':
        chosen.month = true;
        break;
      case 'u':
      case universal_option:
        chosen.utc = true;
        break;
      case 'r':
        chosen.reference = ::optarg;
        break;
      case 'd':
        chosen.date = ::optarg;
        break;
      case 'f':
        chosen.file = ::optarg;
        break;
      case placeholder_option:
        chosen.placeholder = ::optarg == nullptr ? std::string_view{} : std::string_view{::optarg};
        break;
      case '3':
        chosen.three = true;
        break;
      case color_option: {
        // --color alone is always, as ls --color is.
        const std::optional<colour_when> when =
            ::optarg == nullptr ? colour_when::always : read_colour_when(::optarg);
        if (!when) {
          return usage_error(
              err, "invalid --color " + quoted(::optarg) + ": WHEN is always, never or auto");
        }
        chosen.colour = *when;
        break;
      }
      case 'h':
        return say(out, err, usage());
      case 'V':
        return say(out, err, "shamsi-weekday " SHAMSI_WEEKDAY_VERSION "\n");
      default:
        return usage_error(err, option_error(option, argv[::optind - 1], long_options));
    }
  }
  return std::nullopt;
}

// How a run answers its DATEs: in which context and style, with which
// notes, and what it writes in the place of a refused line of input.
struct answering {
  const moment_context& context;
  answer_style style;
  run_notes& notes;
  std::optional<std::string_view> placeholder;
};

// The answer lines for each line of in; false when the run ends here, with
// status as its exit status.
bool answer_input(byte_input& in, output_buffer& out, output_buffer& err, const answering& how,
                  bool& any_refused, int& status) {
  const batch_outcome outcome =
      answer_lines(in, out, err, how.context, how.style, &how.notes, how.placeholder);
  any_refused = any_refused || outcome.any_refused;
  if (outcome.end == batch_end::input_ended) {
    return true;
  }
  out.flush();
  status = failure(err, outcome.end == batch_end::read_failed ? "read" : "write", outcome.error);
  return false;
}

// The answer for one DATE; false when it was refused.
bool answer_date(std::string_view text, output_buffer& out, output_buffer& err,
                 const answering& how) {
  const moment_reading reading = read_moment(text, how.context);
  if (reading.why != moment_refusal::none) {
    write_refusal(err, text, reading, how.context.kind);
    return false;
  }
  note_years(err, how.notes, reading);
  if (reading.is_instant) {
    answer_moment(out, how.style, reading.at);
  } else {
    answer_days(out, how.style, reading.days);
  }
  return true;
}

// The estimates note for a FORMAT that wrote a lunar date past the record.
void note_written_estimates(output_buffer& err, const answering& how) {
  if (how.style.format != nullptr && how.style.format->wrote_estimate()) {
    note_lunar_estimates(err, how.notes);
  }
}

// One answer line for each operand, and for each line of standard input
// where an operand is "-".
int answer_operands(std::span<char* const> operands, const answering& how, byte_input& in,
                    output_buffer& out, output_buffer& err) {
  bool any_refused = false;
  for (const std::string_view operand : operands) {
    if (operand.starts_with('+')) {
      continue;  // the FORMAT
    }
    if (operand == "-") {
      if (int status = 0; !answer_input(in, out, err, how, any_refused, status)) {
        return status;
      }
      continue;
    }
    any_refused = !answer_date(operand, out, err, how) || any_refused;
    if (out.error() != 0) {
      break;  // nothing more is answered once an answer could not be written
    }
  }
  note_written_estimates(err, how);
  return finish(out, err, any_refused);
}

// -d STRING: the answer for the one DATE.
int answer_date_option(std::string_view text, const answering& how, output_buffer& out,
                       output_buffer& err) {
  const bool answered = answer_date(text, out, err, how);
  note_written_estimates(err, how);
  return finish(out, err, !answered);
}

// -f FILE: the answers for the lines of FILE, or of standard input for -.
int answer_file(const char* file, const answering& how, byte_input& in, output_buffer& out,
                output_buffer& err) {
  bool any_refused = false;
  int status = 0;
  if (std::string_view{file} == "-") {
    const bool ended = answer_input(in, out, err, how, any_refused, status);
    note_written_estimates(err, how);
    return ended ? finish(out, err, any_refused) : status;
  }
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    write_file_refusal(err, file, errno);
    return finish(out, err, true);
  }
  fd_input lines{fd};
  const bool ended = answer_input(lines, out, err, how, any_refused, status);
  note_written_estimates(err, how);
  ::close(fd);
  return ended ? finish(out, err, any_refused) : status;
}

// Whether some day of [first, end) has a lunar date that is an estimate:
// Iran's record is one span, so either end tells.
[[nodiscard]] bool touches_estimates(std::chrono::sys_days first,
                                     std::chrono::sys_days end) noexcept {
  return first < end &&
         (!hijri::is_official(first) || !hijri::is_official(end - std::chrono::days{1}));
}

// --between A B: one line, the signed number of days from A to B; with
// --workdays, of the working days; with a +FORMAT, the span in years,
// months and days.
[[gnu::cold]] int tell_days_between(std::span<char* const> operands, date_kind kind,
                                    today_source today, bool workdays, output_buffer& out,
                                    output_buffer& err) {
  // One +FORMAT among them writes the span in years, months and days.
  std::array<char*, 2> dates{};
  std::size_t date_count = 0;
  std::optional<span_format> format;
  for (char* const operand : operands) {
    if (operand[0] != '+') {
      if (date_count < dates.size()) {
        dates[date_count] = operand;
      }
      ++date_count;
      continue;
    }
    if (format) {
      return usage_error(err, "--between takes one +FORMAT at most");
    }
    if (workdays) {
      return usage_error(err, "--workdays takes no +FORMAT: it counts days");
    }
    std::string error;
    format = span_format::compile(operand + 1, error);
    if (!format) {
      return usage_error(err, error);
    }
  }
  if (date_count != 2) {
    return usage_error(err, "--between takes two DATEs");
  }
  operands = dates;
  if (std::string_view{operands[0]} == "-" || std::string_view{operands[1]} == "-") {
    return usage_error(err, "--between takes two DATEs, not -");
  }
  std::array<std::chrono::sys_days, 2> days{};
  bool any_refused = false;
  bool range_given = false;  // a usage error, told as the other refusals are
  run_notes notes;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::string_view operand = operands[i];
    const days_reading reading = read_one_day(operand, kind, today);
    if (reading.why != refusal::none && names_instant(operand)) {
      // --between counts days: an instant is a usage error, as a range is.
      any_refused = true;
      range_given = true;
      moment_reading instant_given;
      instant_given.why = moment_refusal::instant_for_day;
      write_refusal(err, operand, instant_given, kind);
    } else if (reading.why != refusal::none) {
      any_refused = true;
      range_given = range_given || reading.why == refusal::range_not_allowed;
      write_refusal(err, operand, reading, kind);
    } else if (reading.gregorian_looking != 0) {
      note_gregorian_looking_year(err, notes, reading.gregorian_looking);
    }
    days[i] = reading.first;
  }
  if (!any_refused && workdays) {
    if (touches_estimates(std::min(days[0], days[1]), std::max(days[0], days[1]))) {
      note_lunar_estimates(err, notes);
    }
    out.append(std::to_string(working_days(days[0], days[1])));
    out.append("\n");
  } else if (!any_refused && format) {
    format->write(span_between(days[0], days[1], kind), out);
  } else if (!any_refused) {
    out.append(std::to_string((days[1] - days[0]).count()));
    out.append("\n");
  }
  const int status = finish(out, err, any_refused);
  return range_given ? 2 : status;
}

// --holidays [YEAR]...: the holidays of each Solar Hijri year, or of this
// year, one line a day: the answer line and the day's names.
int list_holidays(std::span<char* const> operands, const surroundings& around, output_buffer& out,
                  output_buffer& err) {
  std::vector<int> years;
  for (const std::string_view operand : operands) {
    unsigned year = 0;
    if (!read_number(operand, year)) {
      return usage_error(err, "invalid year " + quoted(operand) + ": not a number");
    }
    if (year < unsigned{min_year} || year > unsigned{max_year}) {
      return usage_error(err, "invalid year " + quoted(operand) + ": years are " +
                                  std::string{served_years.view()});
    }
    years.push_back(static_cast<int>(year));
  }
  if (years.empty()) {
    years.push_back(year_month_day{around.today()}.year());
  }
  const language lang = language_from_environment(around.getenv);
  run_notes notes;
  for (const int year : years) {
    const std::chrono::sys_days first{year_month_day{year, 1, 1}};
    const std::chrono::sys_days end = first + std::chrono::days{is_leap(year) ? 366 : 365};
    if (touches_estimates(first, end)) {
      note_lunar_estimates(err, notes);
    }
    for (const std::chrono::sys_days day : holiday_days(first, end)) {
      char* const at = out.reserve(answer_room);
      out.commit(write_answer(day, at) - 1);  // the answer line without its line feed
      out.append(" ");
      out.append(holiday_names(holidays_on(day), lang));
      out.append("\n");
    }
  }
  return finish(out, err, false);
}

// The month or year view of each operand, or of this month; with -3, the
// months before and after beside each month.
int show_views(std::span<char* const> operands, const options& chosen, output_buffer& out,
               output_buffer& err, const surroundings& around) {
  const std::string_view option = chosen.three ? "--three" : "--month";
  if (chosen.year != 0) {
    return usage_error(
        err, std::string{option} + " takes no --year: give the year as an operand, such as 1405");
  }
  // Each operand read once, here, for -3 to refuse a whole year before any
  // view is shown and for the views to show; today's month when none is
  // given.
  std::vector<read_operand> read;
  read.reserve(std::max<std::size_t>(operands.size(), 1));
  // cal's MONTH YEAR, "-m 10 1405": one month.
  if (const std::optional<view_operand> month =
          operands.size() == 2 ? read_month_and_year(operands[0], operands[1], chosen.kind)
                               : std::nullopt) {
    read.push_back({operands[1], *month});
    operands = {};
  }
  for (const std::string_view operand : operands) {
    if (operand.starts_with('+')) {
      return usage_error(err, std::string{option} + " takes no +FORMAT");
    }
    if (operand == "-") {
      return usage_error(
          err, std::string{option} + " reads no standard input: give its months as operands");
    }
    read.push_back({operand, read_view_operand(operand, chosen.kind, around.today)});
    const view_operand& last = read.back().read;
    if (chosen.three && last.reading.why == refusal::none && last.month == 0) {
      return usage_error(err, "--three shows months, not the whole year " + quoted(operand) +
                                  ": give YEAR/MONTH, such as 1405/10");
    }
  }
  if (read.empty()) {
    read.push_back({"today", read_view_operand("today", chosen.kind, around.today)});
  }
  // Asked once, and only here: the other modes need neither.
  view_style style{language_from_environment(around.getenv), false, std::nullopt};
  style.colour = chosen.colour == colour_when::always ||
                 (chosen.colour == colour_when::automatic &&
                  colours_automatically(around.stdout_is_terminal(), around.getenv("NO_COLOR"),
                                        around.getenv("TERM")));
  if (style.colour) {
    style.today = around.today();
  }
  const view_span span = chosen.three ? view_span::three_months : view_span::month;
  const bool all_shown = write_views(read, chosen.kind, span, style, out, err);
  return finish(out, err, !all_shown);
}

// Compiles the operand that starts with '+', if there is one, into format,
// for the language the environment names. Gives a status when the run ends
// with a usage error: a second such operand, or a FORMAT it cannot take.
std::optional<int> read_format(std::span<char* const> operands, output_buffer& err,
                               const char* (*getenv)(const char*) noexcept,
                               std::optional<date_format>& format) {
  const char* text = nullptr;
  for (const char* operand : operands) {
    if (operand[0] != '+') {
      continue;
    }
    if (text != nullptr) {
      return usage_error(err, "one +FORMAT at most: " + quoted(text) + " and " + quoted(operand));
    }
    text = operand;
  }
  if (text == nullptr) {
    return std::nullopt;
  }
  std::string error;
  format = date_format::compile(text + 1, language_from_environment(getenv), error);
  if (!format) {
    return usage_error(err, error);
  }
  return std::nullopt;
}

// Today in UTC, for -u: the day of the clock's instant.
std::chrono::sys_days utc_today() noexcept {
  const std::int64_t seconds = system_now().seconds;
  return std::chrono::sys_days{
      std::chrono::days{seconds / seconds_per_day - (seconds % seconds_per_day < 0 ? 1 : 0)}};
}

// -r FILE: the answer for the instant the file was last modified.
int answer_reference(const char* file, zone_on_demand& zone, date_kind kind, output_buffer& out,
                     output_buffer& err, answer_style style) {
  struct stat status {};
  if (::stat(file, &status) != 0) {
    write_file_refusal(err, file, errno);
    return finish(out, err, true);
  }
  const instant modified{std::int64_t{status.st_mtim.tv_sec},
                         static_cast<std::uint32_t>(status.st_mtim.tv_nsec)};
  const moment_reading reading = moment_of(modified, zone);
  if (reading.why != moment_refusal::none) {
    write_refusal(err, file, reading, kind);
    return finish(out, err, true);
  }
  answer_moment(out, style, reading.at);
  return finish(out, err, false);
}

// The answer lines, or a FORMAT's, of the operands, of -r FILE or of now;
// or the dialogue. join_if_one_file joins the streams, for the modes that
// do not keep them apart.
template <class joiner>
int answer(std::span<char* const> operands, const options& chosen, byte_input& in,
           output_buffer& out, output_buffer& err, const surroundings& around,
           const joiner& join_if_one_file) {
  std::optional<date_format> format;
  if (const std::optional<int> status = read_format(operands, err, around.getenv, format)) {
    return *status;
  }
  zone_on_demand zone{chosen.utc ? zone_mode::utc : zone_mode::system};
  // Under -u, today is UTC's, unless the caller gives its own.
  const today_source today = chosen.utc && around.today == local_today ? utc_today : around.today;
  const moment_context context{chosen.kind, today, around.now, &zone,
                               format && format->writes_time()};
  if (format) {
    format->use_zone(&zone);
  }
  const answer_style style{format ? &*format : nullptr};
  if (chosen.reference != nullptr || chosen.date != nullptr || chosen.file != nullptr) {
    const std::string_view option = chosen.reference != nullptr ? "--reference"
                                    : chosen.date != nullptr    ? "--date"
                                                                : "--file";
    if (chosen.year != 0 || operands.size() != (format ? 1U : 0U)) {
      return usage_error(err, std::string{option} + " takes no DATE and no --year");
    }
    join_if_one_file();
    run_notes notes;
    const answering how{context, style, notes, chosen.placeholder};
    if (chosen.date != nullptr) {
      return answer_date_option(chosen.date, how, out, err);
    }
    if (chosen.file != nullptr) {
      return answer_file(chosen.file, how, in, out, err);
    }
    return answer_reference(chosen.reference, zone, chosen.kind, out, err, style);
  }
  static char today_word[] = "today";              // NOLINT(*-avoid-c-arrays)
  static char* const only_today[] = {today_word};  // NOLINT(*-avoid-c-arrays)
  static char now_word[] = "now";                  // NOLINT(*-avoid-c-arrays)
  static char* const only_now[] = {now_word};      // NOLINT(*-avoid-c-arrays)
  std::span<char* const> dates = operands;
  if (format) {
    if (chosen.year != 0) {
      return usage_error(err, "--year is for the dialogue and takes no +FORMAT");
    }
    if (operands.size() == 1) {
      // +FORMAT alone formats now, as date(1) does; a FORMAT of the date
      // alone writes the same for today, read without the clock.
      dates = format->writes_time() ? only_now : only_today;
    }
  } else if (operands.empty()) {
    if (chosen.utc) {
      return usage_error(err, "--utc needs a DATE, - or +FORMAT");
    }
    if (chosen.kind == date_kind::gregorian) {
      return usage_error(err, chosen.year != 0 ? "--gregorian does not apply to the dialogue's year"
                                               : "--gregorian needs a DATE or -");
    }
    return run_dialogue(in, out, err, chosen.year != 0 ? chosen.year : dialogue_year);
  } else if (chosen.year != 0) {
    return usage_error(err, "--year is for the dialogue and takes no DATE");
  }
  join_if_one_file();
  run_notes notes;
  const answering how{context, style, notes, chosen.placeholder};
  return answer_operands(dates, how, in, out, err);
}

}  // namespace

int run(int argc, char** argv, byte_input& in, byte_output& out_sink, byte_output& err_sink,
        const surroundings& around) {
  // The blocks in static storage, zero pages until used: the program
  // runs in every mode on a 64 KiB stack, and starts no slower.
  static output_buffer::block out_block;
  static output_buffer::block err_block;
  static output_buffer::placements err_placements;
  output_buffer out{out_sink, out_block};
  output_buffer err{err_sink, err_block};
  options chosen;
  if (const std::optional<int> status = read_options(argc, argv, out, err, chosen)) {
    return *status;
  }
  const std::span<char* const> operands{argv + ::optind, argv + argc};
  // Where both streams reach one file (a terminal, `> f 2>&1`), messages go
  // into the answers' block, each where its date was, at no write call of
  // its own. Elsewhere messages follow the answers: a message stands after
  // the answers to the lines before its own, so that once an answer is
  // lost, no message about a later line goes out.
  // The dialogue keeps its streams apart: its one message is its last.
  const auto join_if_one_file = [&] {
    if (out_sink.shares_file_with(err_sink)) {
      err.join(out);
    } else {
      err.follow(out, err_placements);
    }
  };
  const int naming_dates = static_cast<int>(chosen.reference != nullptr) +
                           static_cast<int>(chosen.date != nullptr) +
                           static_cast<int>(chosen.file != nullptr);
  if (naming_dates > 1) {
    return usage_error(err, "--date, --file and --reference each name the DATEs: give one");
  }
  if ((chosen.reference != nullptr || chosen.date != nullptr || chosen.file != nullptr) &&
      (chosen.between || chosen.month || chosen.three)) {
    return usage_error(err, chosen.reference != nullptr
                                ? "--reference goes with the answer line or +FORMAT only"
                                : "--date and --file go with the answer line or +FORMAT only");
  }
  if (chosen.holidays && chosen.between) {
    return usage_error(err, "--holidays and --between do not go together");
  }
  if (chosen.between && (chosen.month || chosen.three)) {
    return usage_error(err, chosen.month ? "--between and --month do not go together"
                                         : "--between and --three do not go together");
  }
  if (chosen.between) {
    if (chosen.year != 0) {
      return usage_error(err, "--year is for the dialogue, not --between");
    }
    join_if_one_file();
    return tell_days_between(operands, chosen.kind, around.today, chosen.workdays, out, err);
  }
  if (chosen.workdays) {
    return usage_error(err, "--workdays goes with --between only");
  }
  if (chosen.holidays) {
    if (chosen.month || chosen.three || chosen.year != 0 || chosen.kind != date_kind::solar_hijri) {
      return usage_error(err, "--holidays takes Solar Hijri YEARs and no other option");
    }
    join_if_one_file();
    return list_holidays(operands, around, out, err);
  }
  if (chosen.month || chosen.three) {
    join_if_one_file();
    return show_views(operands, chosen, out, err, around);
  }
  return answer(operands, chosen, in, out, err, around, join_if_one_file);
}

}  // namespace shamsi
