#include "cli.hpp"

#include <getopt.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "batch.hpp"
#include "dates.hpp"
#include "days.hpp"
#include "dialogue.hpp"
#include "format.hpp"
#include "month_view.hpp"
#include "names.hpp"

#ifndef SHAMSI_WEEKDAY_VERSION
#error "the build defines SHAMSI_WEEKDAY_VERSION"
#endif

namespace shamsi {
namespace {

constexpr std::string_view usage =
    "Usage: shamsi-weekday [-y YEAR]\n"
    "  or:  shamsi-weekday [-g] [+FORMAT] DATE...\n"
    "  or:  shamsi-weekday [-g] [+FORMAT] -\n"
    "  or:  shamsi-weekday +FORMAT\n"
    "  or:  shamsi-weekday [-g] --between DATE DATE\n"
    "  or:  shamsi-weekday -m [-g] [MONTH|YEAR|DATE]...\n"
    "Without a DATE, ask for a month and day of the Solar Hijri year 1402, or\n"
    "of YEAR, and tell its weekday. With DATEs, write for each the Solar Hijri\n"
    "date, its weekday and the Gregorian date, one line each:\n"
    "  1405/10/01 Tuesday 2026-12-22\n"
    "\n"
    "  -y, --year=YEAR   the year the dialogue asks about (1 to 3177)\n"
    "  -g, --gregorian   the DATEs are Gregorian\n"
    "      --between     write the number of days from the first DATE to the\n"
    "                    second, negative when the second is earlier\n"
    "  -m, --month       show months as grids of weeks, Saturday first:\n"
    "                    YEAR/MONTH (1405/10), the month of a DATE (1405/10/15),\n"
    "                    a whole YEAR (1405), or without an operand this month\n"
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
    "down when B is earlier: 1405/10/01..1405/10/01+6 is a week. With DATE -,\n"
    "read these from standard input, one a line. The years served are 1 to\n"
    "3177 (Gregorian 0622-03-22 to 3799-03-19).\n"
    "\n"
    "With -m, the month of each operand, or each month of a YEAR; for 1405/10:\n"
    "        Dey 1405\n"
    "  Sa Su Mo Tu We Th Fr\n"
    "            1  2  3  4\n"
    "   5  6  7  8  9 10 11\n"
    "  12 13 14 15 16 17 18\n"
    "  19 20 21 22 23 24 25\n"
    "  26 27 28 29 30\n"
    "Names and digits are Persian when LC_ALL, LC_TIME or LANG names fa.\n"
    "\n"
    "With +FORMAT, write FORMAT for each date instead, its conversions\n"
    "expanded, and for today when no DATE is given. Of the Solar Hijri date:\n"
    "  %Y  year, 4 digits              %y  year of the century, 2 digits\n"
    "  %m  month, 2 digits             %d  day of the month, 2 digits\n"
    "  %e  day, padded with a blank    %j  day of the year, 3 digits\n"
    "  %B  month name; %b, %h too      %A  weekday name\n"
    "  %a  abbreviated weekday name    %u  weekday, Monday 1 to Sunday 7\n"
    "  %w  weekday, Sunday 0 to 6      %F  %Y-%m-%d\n"
    "  %x  %Y/%m/%d, as the answer line writes it\n"
    "  %n  line feed   %t  tab   %%  a percent sign\n"
    "E before Y y m d e j B b h F takes them of the Gregorian date instead,\n"
    "and %Ex is the Gregorian date as %EF; O before Y y m d e j u w writes\n"
    "Persian digits. Between % and those may come the flags - (no padding),\n"
    "_ (blanks), 0 (zeros) and ^ (upper case), then a width of at most 99\n"
    "characters. Names are Persian when the first of LC_ALL, LC_TIME and LANG\n"
    "that is set names the language fa, such as fa_IR.UTF-8, else English.\n"
    "\n"
    "Exit status: 0 when every date was answered, 1 when a date was refused or\n"
    "reading or writing failed, 2 for a usage error.\n";

constexpr std::string_view try_help = "Try 'shamsi-weekday --help' for more information.\n";

// Writes a usage error and gives status 2.
int usage_error(output_buffer& err, std::string_view message) {
  if (!message.empty()) {
    err.append("shamsi-weekday: ");
    err.append(message);
    err.append("\n");
  }
  err.append(try_help);
  err.flush();
  return 2;
}

// Reports a failed read or write, what being "read" or "write".
int failure(output_buffer& err, std::string_view what, int code) {
  err.append(failure_line(what, code));
  err.flush();
  return 1;
}

// Writes a fixed text and ends: status 0, or 1 when it could not be written.
int say(output_buffer& out, output_buffer& err, std::string_view text) {
  out.append(text);
  return out.flush() ? 0 : failure(err, "write", out.error());
}

int run_dialogue(byte_input& in, output_buffer& out, output_buffer& err, int year) {
  output_streambuf out_buf{out};
  output_streambuf err_buf{err};
  input_streambuf in_buf{in, out, &err};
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
  bool month = false;
};

// getopt_long's value for --between, which has no short form.
constexpr int between_option = 256;

// Reads the options into chosen, leaving ::optind at the first operand.
// Gives an exit status when the run ends with them: --help, --version or
// a usage error.
std::optional<int> read_options(int argc, char** argv, output_buffer& out, output_buffer& err,
                                options& chosen) {
  static char program_name[] = "shamsi-weekday";  // NOLINT(*-avoid-c-arrays)
  argv[0] = program_name;  // for getopt_long's messages, however it was called
  constexpr const char* short_options = "y:gmhV";
  // clang-format off
  const ::option long_options[] = {// NOLINT(*-avoid-c-arrays)
                                   {"year", required_argument, nullptr, 'y'},
                                   {"gregorian", no_argument, nullptr, 'g'},
                                   {"between", no_argument, nullptr, between_option},
                                   {"month", no_argument, nullptr, 'm'},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
  // clang-format on
  ::optind = 0;  // a full restart of getopt's scan, for every call
  ::opterr = 1;
  for (int option = 0;
       (option = ::getopt_long(argc, argv, short_options, long_options, nullptr)) != -1;) {
    switch (option) {
      case 'y': {
        unsigned year = 0;
        if (!read_number(::optarg, year) || year < unsigned{min_year} ||
            year > unsigned{max_year}) {
          return usage_error(err,
                             "invalid year '" + std::string{::optarg} + "': years are 1 to 3177");
        }
        chosen.year = static_cast<int>(year);
        break;
      }
      case 'g':
        chosen.kind = date_kind::gregorian;
        break;
      case between_option:
        chosen.between = true;
        break;
      case 'm':
        chosen.month = true;
        break;
      case 'h':
        return say(out, err, usage);
      case 'V':
        return say(out, err, "shamsi-weekday " SHAMSI_WEEKDAY_VERSION "\n");
      default:
        return usage_error(err, {});  // getopt_long has said what is wrong
    }
  }
  return std::nullopt;
}

// One answer line for each operand, and for each line of standard input
// where an operand is "-".
int answer_operands(std::span<char* const> operands, date_kind kind, byte_input& in,
                    output_buffer& out, output_buffer& err, today_source today,
                    answer_style style) {
  bool any_refused = false;
  for (const std::string_view operand : operands) {
    if (operand.starts_with('+')) {
      continue;  // the FORMAT
    }
    if (operand == "-") {
      const batch_outcome outcome = answer_lines(in, out, err, kind, today, style);
      any_refused = any_refused || outcome.any_refused;
      if (outcome.end == batch_end::read_failed) {
        err.flush();
        out.flush();
        return failure(err, "read", outcome.error);
      }
      if (outcome.end == batch_end::write_failed) {
        return failure(err, "write", outcome.error);
      }
      continue;
    }
    const days_reading reading = read_days(operand, kind, today);
    if (reading.why != refusal::none) {
      any_refused = true;
      complain(out, err, operand, explain(reading, kind));
      continue;
    }
    answer_days(out, style, reading);
    if (out.error() != 0) {
      break;
    }
  }
  err.flush();
  if (!out.flush()) {
    return failure(err, "write", out.error());
  }
  return any_refused ? 1 : 0;
}

// --between A B: one line, the signed number of days from A to B.
int tell_days_between(std::span<char* const> operands, date_kind kind, today_source today,
                      output_buffer& out, output_buffer& err) {
  for (const std::string_view operand : operands) {
    if (operand.starts_with('+')) {
      return usage_error(err, "--between takes no +FORMAT");
    }
  }
  if (operands.size() != 2) {
    return usage_error(err, "--between takes two DATEs");
  }
  if (std::string_view{operands[0]} == "-" || std::string_view{operands[1]} == "-") {
    return usage_error(err, "--between takes two DATEs, not -");
  }
  std::array<std::chrono::sys_days, 2> days{};
  bool any_refused = false;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::string_view operand = operands[i];
    days_reading reading = read_days(operand, kind, today);
    if (reading.why == refusal::none && reading.range) {
      reading.why = refusal::range_not_allowed;
    }
    if (reading.why != refusal::none) {
      any_refused = true;
      complain(out, err, operand, explain(reading, kind));
    }
    days[i] = reading.first;
  }
  err.flush();
  if (any_refused) {
    return 1;
  }
  out.append(std::to_string((days[1] - days[0]).count()));
  out.append("\n");
  return out.flush() ? 0 : failure(err, "write", out.error());
}

// The month or year view of each operand, or of this month.
int show_views(std::span<char* const> operands, const options& chosen, output_buffer& out,
               output_buffer& err, const surroundings& around) {
  if (chosen.year != 0) {
    return usage_error(err, "--month takes no --year: give the year as an operand, such as 1405");
  }
  for (const std::string_view operand : operands) {
    if (operand.starts_with('+')) {
      return usage_error(err, "--month takes no +FORMAT");
    }
    if (operand == "-") {
      return usage_error(err, "--month reads no standard input: give its months as operands");
    }
  }
  // Asked once, and only here: the other modes need neither.
  view_style style{language_from_environment(around.getenv), std::nullopt};
  if (around.stdout_is_terminal() && shows_reverse_video(around.getenv("TERM"))) {
    style.today = around.today();
  }
  const bool all_shown = write_views(operands, chosen.kind, style, around.today, out, err);
  err.flush();
  if (!out.flush()) {
    return failure(err, "write", out.error());
  }
  return all_shown ? 0 : 1;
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
      return usage_error(err, "one +FORMAT at most: '" + std::string{text} + "' and '" +
                                  std::string{operand} + "'");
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

}  // namespace

int run(int argc, char** argv, byte_input& in, byte_output& out_sink, byte_output& err_sink,
        const surroundings& around) {
  output_buffer out{out_sink};
  output_buffer err{err_sink};
  options chosen;
  if (const std::optional<int> status = read_options(argc, argv, out, err, chosen)) {
    return *status;
  }
  const std::span<char* const> operands{argv + ::optind, argv + argc};
  if (chosen.between && chosen.month) {
    return usage_error(err, "--between and --month do not go together");
  }
  if (chosen.between) {
    return chosen.year != 0 ? usage_error(err, "--year is for the dialogue, not --between")
                            : tell_days_between(operands, chosen.kind, around.today, out, err);
  }
  if (chosen.month) {
    return show_views(operands, chosen, out, err, around);
  }
  std::optional<date_format> format;
  if (const std::optional<int> status = read_format(operands, err, around.getenv, format)) {
    return *status;
  }
  static char today_word[] = "today";              // NOLINT(*-avoid-c-arrays)
  static char* const only_today[] = {today_word};  // NOLINT(*-avoid-c-arrays)
  std::span<char* const> dates = operands;
  if (format) {
    if (chosen.year != 0) {
      return usage_error(err, "--year is for the dialogue and takes no +FORMAT");
    }
    if (operands.size() == 1) {
      dates = only_today;  // +FORMAT alone formats today, as date(1) does
    }
  } else if (operands.empty()) {
    if (chosen.kind == date_kind::gregorian) {
      return usage_error(err, "--gregorian needs a DATE or -");
    }
    return run_dialogue(in, out, err, chosen.year != 0 ? chosen.year : dialogue_year);
  } else if (chosen.year != 0) {
    return usage_error(err, "--year is for the dialogue and takes no DATE");
  }
  const answer_style style{format ? &*format : nullptr};
  return answer_operands(dates, chosen.kind, in, out, err, around.today, style);
}

}  // namespace shamsi
