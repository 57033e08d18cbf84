#include "cli.hpp"

#include <getopt.h>

#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "batch.hpp"
#include "dates.hpp"
#include "dialogue.hpp"
#include "format.hpp"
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
    "Without a DATE, ask for a month and day of the Solar Hijri year 1402, or\n"
    "of YEAR, and tell its weekday. With DATEs, write for each the Solar Hijri\n"
    "date, its weekday and the Gregorian date, one line each:\n"
    "  1405/10/01 Tuesday 2026-12-22\n"
    "\n"
    "  -y, --year=YEAR   the year the dialogue asks about (1 to 3177)\n"
    "  -g, --gregorian   the DATEs are Gregorian\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "A DATE is YEAR/MONTH/DAY or YEAR-MONTH-DAY, in ASCII, Persian or\n"
    "Arabic-Indic digits, or the word today. With DATE -, read dates from\n"
    "standard input, one a line. The years served are 1 to 3177 (Gregorian\n"
    "0622-03-22 to 3799-03-19).\n"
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
};

// Reads the options into chosen, leaving ::optind at the first operand.
// Gives an exit status when the run ends with them: --help, --version or
// a usage error.
std::optional<int> read_options(int argc, char** argv, output_buffer& out, output_buffer& err,
                                options& chosen) {
  static char program_name[] = "shamsi-weekday";  // NOLINT(*-avoid-c-arrays)
  argv[0] = program_name;  // for getopt_long's messages, however it was called
  constexpr const char* short_options = "y:ghV";
  const ::option long_options[] = {// NOLINT(*-avoid-c-arrays)
                                   {"year", required_argument, nullptr, 'y'},
                                   {"gregorian", no_argument, nullptr, 'g'},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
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
    const date_reading reading = read_date(operand, kind, today);
    if (reading.why != refusal::none) {
      any_refused = true;
      complain(out, err, operand, explain(reading, kind));
      continue;
    }
    write_day(style, reading.day, out);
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

// Compiles the operand that starts with '+', if there is one, into format,
// for the language the environment names. Gives a status when the run ends
// with a usage error: a second such operand, or a FORMAT it cannot take.
std::optional<int> read_format(std::span<char* const> operands, output_buffer& err,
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
  format = date_format::compile(text + 1, language_from_environment(std::getenv), error);
  if (!format) {
    return usage_error(err, error);
  }
  return std::nullopt;
}

}  // namespace

int run(int argc, char** argv, byte_input& in, byte_output& out_sink, byte_output& err_sink) {
  return run(argc, argv, in, out_sink, err_sink, local_today);
}

int run(int argc, char** argv, byte_input& in, byte_output& out_sink, byte_output& err_sink,
        today_source today) {
  output_buffer out{out_sink};
  output_buffer err{err_sink};
  options chosen;
  if (const std::optional<int> status = read_options(argc, argv, out, err, chosen)) {
    return *status;
  }
  std::span<char* const> operands{argv + ::optind, argv + argc};
  std::optional<date_format> format;
  if (const std::optional<int> status = read_format(operands, err, format)) {
    return *status;
  }
  static char today_word[] = "today";              // NOLINT(*-avoid-c-arrays)
  static char* const only_today[] = {today_word};  // NOLINT(*-avoid-c-arrays)
  if (format) {
    if (chosen.year != 0) {
      return usage_error(err, "--year is for the dialogue and takes no +FORMAT");
    }
    if (operands.size() == 1) {
      operands = only_today;  // +FORMAT alone formats today, as date(1) does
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
  return answer_operands(operands, chosen.kind, in, out, err, today, style);
}

}  // namespace shamsi
