#include "cli.hpp"

#include <getopt.h>

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "batch.hpp"
#include "dates.hpp"
#include "dialogue.hpp"
#include "quote.hpp"

#ifndef SHAMSI_WEEKDAY_VERSION
#error "the build defines SHAMSI_WEEKDAY_VERSION"
#endif

namespace shamsi {
namespace {

constexpr std::string_view usage =
    "Usage: shamsi-weekday [-y YEAR]\n"
    "  or:  shamsi-weekday [-g] DATE...\n"
    "  or:  shamsi-weekday [-g] -\n"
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

// Reports a failed read or write, what being "read" or "write": the line
// goes straight to standard error, even when the buffer it shares with
// standard output can write no more.
int failure(output_buffer& err, std::string_view what, int code) {
  err.write_last(failure_line(what, code));
  return 1;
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
          const std::string_view given{::optarg};
          return usage_error(err, "invalid year " +
                                      (needs_quoting(given) ? shell_quoted(given)
                                                            : "'" + std::string{given} + "'") +
                                      ": years are 1 to 3177");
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
                    output_buffer& out, output_buffer& err) {
  bool any_refused = false;
  for (const std::string_view operand : operands) {
    if (operand == "-") {
      const batch_outcome outcome = answer_lines(in, out, err, kind, local_today);
      any_refused = any_refused || outcome.any_refused;
      if (outcome.end == batch_end::read_failed) {
        out.flush();
        return failure(err, "read", outcome.error);
      }
      if (outcome.end == batch_end::write_failed) {
        out.flush();
        return failure(err, "write", outcome.error);
      }
      continue;
    }
    const date_reading reading = read_date(operand, kind, local_today);
    if (reading.why != refusal::none) {
      any_refused = true;
      complain(out, err, operand, explain(reading, kind));
    } else {
      out.commit(write_answer(reading.day, out.reserve(answer_room)));
    }
    if (out.error() != 0 || err.error() != 0) {
      break;  // nothing more is answered once a write has failed
    }
  }
  if (!out.flush()) {
    return failure(err, "write", out.error());
  }
  if (!err.flush()) {
    return failure(err, "write", err.error());
  }
  return any_refused ? 1 : 0;
}

}  // namespace

int run(int argc, char** argv, byte_input& in, byte_output& out_sink, byte_output& err_sink) {
  // The blocks in static storage, zero pages until used: the program
  // runs in every mode on a 64 KiB stack, and starts no slower.
  static output_buffer::block out_block;
  static output_buffer::block err_block;
  output_buffer out{out_sink, out_block};
  output_buffer err{err_sink, err_block};
  options chosen;
  if (const std::optional<int> status = read_options(argc, argv, out, err, chosen)) {
    return *status;
  }
  const std::span<char* const> operands{argv + ::optind, argv + argc};
  if (operands.empty()) {
    if (chosen.kind == date_kind::gregorian) {
      return usage_error(err, "--gregorian needs a DATE or -");
    }
    return run_dialogue(in, out, err, chosen.year != 0 ? chosen.year : dialogue_year);
  }
  if (chosen.year != 0) {
    return usage_error(err, "--year is for the dialogue and takes no DATE");
  }
  // Where both streams reach one file (a terminal, `> f 2>&1`), messages go
  // into the answers' block, each where its date was, at no write call of
  // its own. Elsewhere no reader sees an order between the two streams.
  if (out_sink.shares_file_with(err_sink)) {
    err.join(out);
  }
  return answer_operands(operands, chosen.kind, in, out, err);
}

}  // namespace shamsi
