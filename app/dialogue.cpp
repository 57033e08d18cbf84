#include "dialogue.hpp"

#include <cerrno>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

#include "messages/messages.hpp"
#include "output/io.hpp"
#include "reckoning.hpp"

namespace shamsi {
namespace {

constexpr std::string_view opening_prompt =
    "Please enter a date in Month/Day format by hejrishamsi cleander. \n\n";
constexpr std::string_view re_prompt =
    "Please enter a date in Month/Day format,for example 9/12! \n\n";

// Month 0 and day 0 pass on purpose: the calendar reckons them.
[[nodiscard]] constexpr bool accepted(std::int32_t m, char c, std::int32_t d) noexcept {
  return m >= 0 && m <= 12 && d >= 0 && d <= 31 && c == '/';
}

// Pushes all output to the console, so that nothing is still held back
// when the dialogue ends; false when a write failed.
[[nodiscard]] bool sent(std::ostream& out) {
  out.flush();
  return !out.fail();
}

// Reports a failed read or write; errno, as the failed call left it, says
// why.
[[nodiscard]] int failure(std::ostream& err, std::string_view what) {
  err << failure_line(what, errno);
  err.flush();
  return 1;
}

[[nodiscard]] int write_error(std::ostream& err) { return failure(err, "write"); }
[[nodiscard]] int read_error(std::ostream& err) { return failure(err, "read"); }

// Ends a run cut short by the end of input, after its last line feed.
[[nodiscard]] int stop(std::ostream& out, std::ostream& err) {
  return sent(out) ? 0 : write_error(err);
}

}  // namespace

int dialogue(std::istream& in, std::ostream& out, std::ostream& err, int year) {
  std::int32_t m = 0;
  std::int32_t d = 0;
  char c = 0;

  out << opening_prompt;
  for (;;) {
    // Output is flushed by the input before it waits; a write that has
    // failed already ends the run before anything more is read.
    if (!out) {
      return write_error(err);
    }
    const bool read = static_cast<bool>(in >> m >> c >> d);
    if (in.bad()) {
      return read_error(err);
    }
    out << '\n';
    if (read && accepted(m, c, d)) {
      break;
    }
    if (!read) {
      // Nothing of a failed attempt is used. At the end of input there is
      // no one left to ask, and a terminal would wait again after Ctrl-D,
      // so stop at once; otherwise drop the rest of the line and ask again.
      // Every pass consumes input, so a finite input always ends.
      if (in.eof()) {
        return stop(out, err);
      }
      in.clear();
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      if (in.bad()) {
        return read_error(err);
      }
      if (!in.good()) {
        return stop(out, err);
      }
    }
    out << re_prompt;
  }

  for (const std::string_view notice : calendar_notices(m, d, year)) {
    out << notice;
  }
  const std::int32_t n = day_number(m, d);
  if (const auto line = weekday_line(n, year)) {
    out << *line;
  }
  if (!sent(out)) {
    return write_error(err);
  }

  // Keeps the answer on screen until the user enters something; the entry
  // itself is dropped, and so is an entry that is no number, or the end of
  // input. A read that fails is not the user's answer.
  std::int32_t temp = 0;
  in >> temp;
  if (in.bad()) {
    return read_error(err);
  }
  return 0;
}

}  // namespace shamsi
