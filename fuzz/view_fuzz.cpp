// Feeds arbitrary operands to -m and checks the shape of what it writes.
//
// The first byte steers the run, the rest holds the operands, one a line:
//   bit 0  -g: the operands are Gregorian
//   bit 1  the language is Persian
//   bit 2  standard output is a terminal, so today is marked
// For any operands it must hold that:
//   - the status is 0 when every operand was shown, 1 when one was refused
//     (each with one line "shamsi-weekday: <operand>: <reason>\n"), and 2,
//     with nothing on standard output, for a +FORMAT operand or "-"; one
//     note of estimates among the messages when a view holds a day past
//     Iran's record of lunar months, none otherwise;
//   - in English no line ends in a blank, and no line of a grid is wider
//     than 64 columns (20 for a month's lines), escapes aside; in Persian
//     every line but the empty ones starts and ends with U+200F, a grid's
//     lines are exactly that wide and the lines under it no narrower;
//   - reverse video shows once for each view of today's month or year,
//     and only on a terminal;
//   - each view holds the days of its month or year, each once, in order.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#include "cli.hpp"
#include "fuzz_support.hpp"
#include "memory_io.hpp"
#include "messages/messages.hpp"
#include "output/quote.hpp"
#include "reading/view_operand.hpp"
#include "writing/month_view.hpp"

namespace {

namespace chrono = std::chrono;

using fuzz_support::fixed_today;
using fuzz_support::require;

bool persian = false;
bool terminal = false;
const char* fuzz_getenv(const char* name) noexcept {
  const std::string_view n{name};
  if (n == "LANG") {
    return persian ? "fa_IR.UTF-8" : "C";
  }
  return n == "TERM" ? "xterm" : nullptr;
}
bool fuzz_terminal() noexcept { return terminal; }

constexpr std::string_view right_to_left_mark = "\u200f";
// Characters of no column in a view: the marks and isolates of its
// right-to-left lines (U+200E, U+200F, U+2066, U+2069) and the joiners of
// its names (U+200C, U+200D).
constexpr std::array<std::string_view, 6> no_column{"\u200c", "\u200d", "\u200e",
                                                    "\u200f", "\u2066", "\u2069"};
// The bytes of such a character at the start of text, 0 for none.
std::size_t no_column_at(std::string_view text) {
  for (const std::string_view c : no_column) {
    if (text.starts_with(c)) {
      return c.size();
    }
  }
  return 0;
}

// Columns of a line: its characters, the escapes and marks aside.
std::size_t columns(std::string_view line) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\x1b') {
      at = line.find('m', at);
      require(at != std::string_view::npos);
      continue;
    }
    if (const std::size_t skip = no_column_at(line.substr(at)); skip != 0) {
      at += skip - 1;
      continue;
    }
    count += (static_cast<unsigned char>(line[at]) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

// The day numbers of a view's week lines, in the order written: the lines
// whose every character is a digit, a blank or reverse video. In a year
// view they come row by row, three months side by side, so they are
// gathered per block of 22 columns.
std::vector<std::vector<unsigned>> days_of(const std::vector<std::string>& lines) {
  std::vector<std::vector<unsigned>> blocks(3);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string plain;
    for (std::size_t at = 0; at < lines[i].size(); ++at) {
      const char c = lines[i][at];
      if (c == '\x1b') {
        at = lines[i].find('m', at);
        continue;
      }
      if (const std::size_t skip = no_column_at(std::string_view{lines[i]}.substr(at)); skip != 0) {
        at += skip - 1;
        continue;
      }
      if (c == '\xdb' && at + 1 < lines[i].size()) {  // a Persian digit
        plain += static_cast<char>('0' + (static_cast<unsigned char>(lines[i][++at]) - 0xb0));
        continue;
      }
      plain += c;
    }
    if (plain.empty() || plain.find_first_not_of(" 0123456789") != std::string::npos) {
      continue;
    }
    if (i == 0) {
      continue;  // the year view's title
    }
    for (std::size_t block = 0; block < 3; ++block) {
      const std::size_t left = 22 * block;
      if (left >= plain.size()) {
        break;
      }
      const std::string part = plain.substr(left, 20);
      for (std::size_t at = 0; at < part.size();) {
        at = part.find_first_not_of(' ', at);
        if (at == std::string::npos) {
          break;
        }
        const std::size_t end = part.find(' ', at);
        blocks[block].push_back(static_cast<unsigned>(
            std::stoul(part.substr(at, end == std::string::npos ? end : end - at))));
        at = end == std::string::npos ? part.size() : end;
      }
    }
  }
  return blocks;
}

// Week lines of a month: [4, 6].
unsigned weeks_of(int year, unsigned month) {
  const chrono::sys_days first = shamsi::year_month_day{year, month, 1};
  const auto column = static_cast<unsigned>((chrono::weekday{first} - chrono::Saturday).count());
  return (column + shamsi::month_length(year, month) + 6) / 7;
}

// Whether a view of a month, or of a year (month 0), holds a day past
// Iran's record of lunar months: the record is one span, so its first or
// last day tells.
bool holds_estimates(int year, unsigned month) {
  const chrono::sys_days first = shamsi::year_month_day{year, month == 0 ? 1 : month, 1};
  const unsigned last_month = month == 0 ? 12 : month;
  const chrono::sys_days last =
      shamsi::year_month_day{year, last_month, shamsi::month_length(year, last_month)};
  return !shamsi::hijri::is_official(first) || !shamsi::hijri::is_official(last);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const unsigned steer = data[0];
  const bool gregorian = (steer & 1U) != 0;
  persian = (steer & 2U) != 0;
  terminal = (steer & 4U) != 0;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): bytes as text
  const std::string_view rest{reinterpret_cast<const char*>(data + 1), size - 1};
  std::vector<std::string> operands;
  for (std::size_t at = 0; at <= rest.size() && operands.size() < 8;) {
    const std::size_t end = std::min(rest.find('\n', at), rest.size());
    std::string operand{rest.substr(at, end - at)};
    if (operand.find('\0') == std::string::npos) {
      operands.push_back(operand);
    }
    at = end + 1;
  }

  std::vector<std::string> args{"shamsi-weekday", "-m"};
  if (gregorian) {
    args.emplace_back("-g");
  }
  args.emplace_back("--");
  args.insert(args.end(), operands.begin(), operands.end());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  memory::input in{""};
  memory::output out;
  memory::output err;
  const int status = shamsi::run(static_cast<int>(args.size()), argv.data(), in, out, err,
                                 {fuzz_getenv, fuzz_terminal, fixed_today});

  const auto kind = gregorian ? shamsi::date_kind::gregorian : shamsi::date_kind::solar_hijri;
  bool usage = false;
  for (const std::string& operand : operands) {
    usage = usage || operand.starts_with('+') || operand == "-";
  }
  if (usage) {
    require(status == 2 && out.text.empty());
    return 0;
  }

  // What each operand should show, as the operand reader says.
  std::string messages;
  std::vector<shamsi::view_operand> shown;
  // Two operands in cal's order, MONTH YEAR, are one month.
  const std::optional<shamsi::view_operand> paired =
      operands.size() == 2 ? shamsi::read_month_and_year(operands[0], operands[1], kind)
                           : std::nullopt;
  if (const std::optional<shamsi::view_operand>& month = paired) {
    if (month->reading.why != shamsi::refusal::none) {
      messages += "shamsi-weekday: " + shamsi::shown(operands[1]) + ": " +
                  shamsi::explain(*month, kind) + "\n";
    } else {
      shown.push_back(*month);
    }
  }
  for (const std::string& operand : paired ? std::vector<std::string>{} : operands) {
    const shamsi::view_operand v = shamsi::read_view_operand(operand, kind, fixed_today);
    if (v.reading.why != shamsi::refusal::none) {
      messages +=
          "shamsi-weekday: " + shamsi::shown(operand) + ": " + shamsi::explain(v, kind) + "\n";
    } else {
      shown.push_back(v);
    }
  }
  if (operands.empty()) {
    shown.push_back(shamsi::read_view_operand("today", kind, fixed_today));
  }
  bool estimates = false;
  for (const shamsi::view_operand& v : shown) {
    estimates = estimates || holds_estimates(v.year, v.month);
  }
  std::string err_messages = err.text;
  const std::string note =
      "shamsi-weekday: note: lunar Hijri dates outside Iran's record (1848-11-28 to 2026-04-18) "
      "are estimates until Iran's calendar fixes them\n";
  if (const std::size_t n = err_messages.find(note); n != std::string::npos) {
    err_messages.erase(n, note.size());
    require(estimates);
  } else {
    require(!estimates);
  }
  require(err_messages == messages);
  require(status == (messages.empty() ? 0 : 1));

  // The views, one empty line between them: split where the next view's
  // title follows an empty line. A year view's rows are separated by
  // empty lines too; its row titles are wider than 20 columns.
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.text.size();) {
    const std::size_t end = out.text.find('\n', at);
    require(end != std::string::npos);  // every line ends
    lines.push_back(out.text.substr(at, end - at));
    at = end + 1;
  }
  std::size_t at = 0;
  std::size_t marks = 0;
  for (const shamsi::view_operand& v : shown) {
    const bool year = v.month == 0;
    std::vector<std::string> view;
    // A month ends at the next empty line; a year after its fourth row.
    std::size_t empties = 0;
    for (; at < lines.size(); ++at) {
      if (lines[at].empty()) {
        ++empties;
        if (!year || empties == 5) {
          break;
        }
      }
      view.push_back(lines[at]);
    }
    ++at;  // the empty line between views
    // Which lines are of a grid: a month's title, heads and weeks; a
    // year's title, then in each row the titles, heads and the tallest
    // month's weeks, the lines under the row after them.
    std::vector<bool> of_grid(view.size(), false);
    if (!year) {
      for (std::size_t i = 0; i < view.size() && i < 2 + weeks_of(v.year, v.month); ++i) {
        of_grid[i] = true;
      }
    } else {
      std::size_t i = 0;
      for (int row = -1; row < 4 && i < view.size(); ++row) {
        unsigned tallest = 0;
        for (unsigned m = 1; row >= 0 && m <= 3; ++m) {
          tallest = std::max(tallest, weeks_of(v.year, 3 * static_cast<unsigned>(row) + m));
        }
        const std::size_t grid = row < 0 ? 1 : 2 + tallest;  // the year's title alone first
        for (std::size_t g = 0; g < grid && i < view.size(); ++g) {
          of_grid[i++] = true;
        }
        while (i < view.size() && !view[i].empty()) {
          ++i;  // lines under the row
        }
        ++i;  // the empty line after the year's title or the row
      }
    }
    for (std::size_t i = 0; i < view.size(); ++i) {
      const std::string& line = view[i];
      const std::size_t width = year ? 64U : 20U;
      if (persian && !line.empty()) {
        require(line.starts_with(right_to_left_mark) && line.ends_with(right_to_left_mark));
        require(of_grid[i] ? columns(line) == width : columns(line) >= width);
      } else {
        require(line.find(right_to_left_mark) == std::string::npos);
        require(line.empty() || line.back() != ' ');
        require(!of_grid[i] || columns(line) <= width);
      }
      for (const std::string_view mark : {"\x1b[7m", "\x1b[27m"}) {
        for (std::size_t m = line.find(mark); m != std::string::npos; m = line.find(mark, m + 1)) {
          ++marks;
        }
      }
    }
    const std::vector<std::vector<unsigned>> blocks = days_of(view);
    // The months in the order their days were gathered: row by row, each
    // block of a row in turn.
    if (!year) {
      std::vector<unsigned> want;
      for (unsigned d = 1; d <= shamsi::month_length(v.year, v.month); ++d) {
        want.push_back(d);
      }
      require(blocks[0] == want && blocks[1].empty() && blocks[2].empty());
    } else {
      for (unsigned block = 0; block < 3; ++block) {
        std::vector<unsigned> want;
        for (unsigned row = 0; row < 4; ++row) {
          for (unsigned d = 1; d <= shamsi::month_length(v.year, 3 * row + block + 1); ++d) {
            want.push_back(d);
          }
        }
        require(blocks[block] == want);
      }
    }
  }
  require(at >= lines.size());
  // Two escapes a mark: on and off.
  std::size_t want_marks = 0;
  if (terminal) {
    for (const shamsi::view_operand& v : shown) {
      want_marks += v.year == 1405 && (v.month == 0 || v.month == 10) ? 2 : 0;
    }
  }
  require(marks == want_marks);
  return 0;
}
