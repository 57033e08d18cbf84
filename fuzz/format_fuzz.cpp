// Feeds an arbitrary FORMAT and arbitrary dates to the program, as
// operands or as lines of standard input, and checks how the run ends.
//
// The first byte steers the run; then comes the FORMAT, up to the first
// zero byte (an argument holds none), and after it the dates:
//   bit 0  names in English (0) or Persian (1), through LANG
//   bit 1  the dates are Solar Hijri (0) or Gregorian (1)
//   bit 2  the dates are operands, one a line of the rest (0), or the
//          rest is standard input, read through "-" (1)
// For any input it must hold that:
//   - the status is 2 exactly when the FORMAT does not compile, or when a
//     second +FORMAT is among the operands; then nothing is written on
//     standard output and the message ends with the pointer to --help;
//   - otherwise the status is 0 or 1, every line of standard output ends
//     in a line feed, and standard error holds only whole messages of the
//     program's own, status 1 coming with any but a note.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli.hpp"
#include "fuzz_support.hpp"
#include "language/languages.hpp"
#include "memory_io.hpp"
#include "writing/format.hpp"

namespace {

namespace chrono = std::chrono;

using fuzz_support::fixed_today;
using fuzz_support::require;

constexpr std::string_view try_help = "Try 'shamsi-weekday --help' for more information.\n";

constexpr std::string_view write_error = "shamsi-weekday: write error: No space left on device\n";

// Every line of text is whole and starts with the program's name.
bool whole_messages(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || !text.starts_with("shamsi-weekday: ")) {
      return false;
    }
    text.remove_prefix(end + 1);
  }
  return true;
}

// Whether text holds a message other than a note.
bool refusals(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (!text.substr(at).starts_with("shamsi-weekday: note: ")) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t steer = data[0];
  const std::string_view rest{reinterpret_cast<const char*>(data) + 1, size - 1};
  const std::size_t zero = rest.find('\0');
  const std::string format{rest.substr(0, zero)};
  const std::string dates{zero == std::string_view::npos ? std::string_view{}
                                                         : rest.substr(zero + 1)};
  const bool persian = (steer & 1U) != 0;
  const bool gregorian = (steer & 2U) != 0;
  const bool from_input = (steer & 4U) != 0;

  ::unsetenv("LC_ALL");
  ::unsetenv("LC_TIME");
  ::setenv("LANG", persian ? "fa_IR.UTF-8" : "C", 1);

  // The program's arguments: options, then "--", so that no date is taken
  // for one, then the FORMAT and the dates.
  std::vector<std::string> args{"shamsi-weekday"};
  if (gregorian) {
    args.emplace_back("-g");
  }
  args.emplace_back("--");
  args.push_back("+" + format);
  bool second_format = false;
  std::string input;
  if (from_input) {
    args.emplace_back("-");
    input = dates;
  } else if (!dates.empty()) {
    std::string_view left = dates;
    for (std::size_t count = 0; count < 64; ++count) {
      const std::size_t end = left.find('\n');
      const std::string_view operand = left.substr(0, end);
      // An operand holds no zero byte: what follows one is cut off.
      args.emplace_back(operand.substr(0, operand.find('\0')));
      second_format = second_format || args.back().starts_with('+');
      if (end == std::string_view::npos) {
        break;
      }
      left.remove_prefix(end + 1);
    }
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  memory::input in{input};
  // Widths over a range of days may make gigabytes of answers: standard
  // output takes 16 MiB, as a full disk would, and the run must then stop
  // with a write error. What is checked of the answers is their end, so
  // only their start is kept.
  memory::output out{std::size_t{1} << 24};
  out.keep = std::size_t{1} << 16;
  memory::output err;
  const shamsi::surroundings around{
      [](const char* name) noexcept -> const char* { return std::getenv(name); },
      shamsi::no_terminal, fixed_today};
  const int status = shamsi::run(static_cast<int>(args.size()), argv.data(), in, out, err, around);

  std::string error;
  const bool compiles =
      shamsi::date_format::compile(format, shamsi::language::english, error).has_value();
  require(compiles == error.empty());
  if (!compiles || second_format) {
    require(status == 2);
    require(out.taken == 0);
    require(err.text.starts_with("shamsi-weekday: ") && err.text.ends_with(try_help));
    require(in.unread() == input.size());
    return 0;
  }
  require(status == 0 || status == 1);
  const bool output_full = err.text.ends_with(write_error);
  require(!output_full || status == 1);
  require(output_full || out.taken == 0 || out.last == '\n');
  require(whole_messages(err.text));
  // A note, once a run, tells how a year was read; it refuses nothing.
  require((status == 1) == refusals(err.text));
  return 0;
}
