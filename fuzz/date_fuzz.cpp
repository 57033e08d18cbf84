// Feeds arbitrary bytes to the "-" mode and checks what it writes, line by
// line, against the general date reader, which takes each line on its own:
// the block reader, its fast path for plain dates and its handling of lines
// that cross the end of a read must never change an answer. The reads and
// writes go through fd_input and fd_output over system calls played here,
// which stop short, are interrupted (EINTR), find the descriptor not ready
// (EAGAIN) or fail at a chosen byte, as the input says.
//
// The first five bytes steer the run, the rest is the input:
//   byte 0, bit 0      the kind of date: Solar Hijri (0) or Gregorian (1)
//           bits 1-3   7: the input repeated past two input blocks, one of
//                      every four reads then filling the block; 6: blanks
//                      before it that end the first block within its first
//                      line; either only with the small blocks
//           bit 4      standard output and error one file (1) or two (0)
//           bits 5-6   the most bytes a write takes, but for every fourth
//                      write: 1, 3, 100 or all
//           bit 7      every third read or write is interrupted or, in
//                      turn, finds the descriptor not ready
//   bytes 1-2, bits 0-11   four sizes of read, 3 bits each, in turn
//              bits 12-13  a write fails: 1 on standard output, 2 on
//                          standard error, else none
//              bits 14-15  the blocks, of input and of output: 514 and 64
//                          bytes, 600 and 256, 1024 and 1024, or 64 KiB,
//                          the program's own
//   bytes 3-4          the byte of its stream at which that write fails
// For any input it must hold that:
//   - each line of the input gets what read_days and explain say of it
//     alone, once its blanks and carriage return are taken off, or "line
//     too long to be a date" when that text is longer than 256 bytes; a
//     byte-order mark before the first line is no part of it;
//   - an answer line is "DDDD/DD/DD Weekday DDDD-DD-DD\n", its Solar Hijri
//     date is a real one, and its weekday and Gregorian date are those that
//     std::chrono gives for the calendar's day of that date;
//   - on one file the answers and messages come in the order of the lines;
//     on two, each stream has its own in that order;
//   - before each read, every line that has come in whole is answered;
//   - once a write fails nothing more is read or written, the run says so,
//     and what came out before is the start of what was due;
//   - a text shown in a message is one line without control characters,
//     and its shell quoting reads back as the text;
//   - read_date reads Persian and Arabic-Indic digits as ASCII ones, and on
//     ASCII digits it agrees with a plain reading of the numbers.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <shamsi/calendar.hpp>

#include "batch.hpp"
#include "fuzz_support.hpp"
#include "output/io.hpp"
#include "output/messages.hpp"
#include "output/quote.hpp"
#include "reading/dates.hpp"
#include "writing/answer_line.hpp"

namespace {

namespace chrono = std::chrono;

using fuzz_support::fixed_day;
using fuzz_support::fixed_today;
using fuzz_support::require;

// The days served, 1/1/1 to 3177/12/29, in Gregorian dates.
constexpr chrono::sys_days first_day = chrono::year{622} / chrono::March / 22;
constexpr chrono::sys_days last_day = chrono::year{3799} / chrono::March / 19;

// Indexed by std::chrono::weekday's C encoding, 0 for Sunday.
constexpr std::array<std::string_view, 7> weekday_names{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

constexpr std::string_view too_long = "line too long to be a date";
// The longest text of a line, as the manual page gives it.
constexpr std::size_t longest_line = 256;
static_assert(shamsi::longest_line == longest_line);

constexpr bool blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The number that text consists of, all ASCII digits; nothing for any
// other text.
std::optional<unsigned> number(std::string_view text) {
  unsigned value = 0;
  if (text.empty() || !std::all_of(text.begin(), text.end(), ascii_digit)) {
    return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A number of [0, 10^width) in width digits, zeros in front.
std::string padded(long value, std::size_t width) {
  std::string digits = std::to_string(value);
  return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// A line's date text: one carriage return off its end, then blanks off
// both ends.
std::string_view date_text(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  while (!line.empty() && blank(line.front())) {
    line.remove_prefix(1);
  }
  while (!line.empty() && blank(line.back())) {
    line.remove_suffix(1);
  }
  return line;
}

// The text as a reader of dates sees it, for telling a word from a date: a
// byte-order mark off its start, then the blanks (space, tab, U+00A0,
// U+202F) and the bidirectional marks (U+200E, U+200F, U+061C) off both
// ends, in any order and number.
std::string_view unmarked(std::string_view text) {
  static constexpr std::array<std::string_view, 7> edges{
      " ", "\t", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xD8\x9C"};
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  for (bool cut = true; cut;) {
    cut = false;
    for (const std::string_view edge : edges) {
      for (; text.starts_with(edge); cut = true) {
        text.remove_prefix(edge.size());
      }
      for (; text.ends_with(edge); cut = true) {
        text.remove_suffix(edge.size());
      }
    }
  }
  return text;
}

bool names_a_word(std::string_view text) {
  const std::string_view bare = unmarked(text);
  return bare == "today" || bare == "yesterday" || bare == "tomorrow";
}

// Checks the shape of an answer line and that its parts name one day.
void check_answer_line(std::string_view line) {
  require(line.size() >= 29 && line.size() <= 32);  // "Monday" to "Wednesday"
  require(line[4] == '/' && line[7] == '/' && line[10] == ' ');
  const auto year = number(line.substr(0, 4));
  const auto month = number(line.substr(5, 2));
  const auto day = number(line.substr(8, 2));
  require(year && month && day);
  const std::string_view rest = line.substr(11);
  const std::size_t gap = rest.find(' ');
  require(gap != std::string_view::npos);
  const std::string_view name = rest.substr(0, gap);
  const std::string_view gregorian = rest.substr(gap + 1);
  require(gregorian.size() == 11 && gregorian[4] == '-' && gregorian[7] == '-' &&
          gregorian[10] == '\n');
  const auto g_year = number(gregorian.substr(0, 4));
  const auto g_month = number(gregorian.substr(5, 2));
  const auto g_day = number(gregorian.substr(8, 2));
  require(g_year && g_month && g_day);

  const shamsi::year_month_day solar{static_cast<int>(*year), *month, *day};
  require(solar.ok());
  const chrono::sys_days days = solar;
  require(name == weekday_names[chrono::weekday{days}.c_encoding()]);
  const chrono::year_month_day expected{days};
  require(static_cast<int>(expected.year()) == static_cast<int>(*g_year));
  require(static_cast<unsigned>(expected.month()) == *g_month);
  require(static_cast<unsigned>(expected.day()) == *g_day);
}

bool same_reading(const shamsi::date_reading& a, const shamsi::date_reading& b) {
  return a.why == b.why && a.day == b.day && a.year == b.year && a.month == b.month &&
         a.day_of_month == b.day_of_month;
}

// The text with each ASCII digit written as a two-byte UTF-8 digit: lead
// is DB for Persian digits (U+06F0...), D9 for Arabic-Indic (U+0660...).
// With lead 0 the digits take turns: ASCII, Persian, Arabic-Indic.
std::string other_digits(std::string_view text, unsigned char lead) {
  std::string result;
  std::size_t nth = 0;
  for (const char c : text) {
    const unsigned char this_lead =
        lead != 0 ? lead : std::array<unsigned char, 3>{0, 0xDB, 0xD9}[nth % 3];
    if (!ascii_digit(c) || this_lead == 0) {
      result += c;
    } else {
      const auto digit = static_cast<unsigned char>(c - '0');
      result += static_cast<char>(this_lead);
      result += static_cast<char>((this_lead == 0xDB ? 0xB0 : 0xA0) + digit);
    }
    nth += ascii_digit(c) ? 1 : 0;
  }
  return result;
}

// Checks read_date on one text against what the calendar and std::chrono
// say of it, where the text is plain enough to read here.
void check_reading(std::string_view text, shamsi::date_kind kind,
                   const shamsi::date_reading& reading) {
  if (unmarked(text) == "today") {
    require(reading.why == shamsi::refusal::none && reading.day == fixed_day);
    return;
  }
  const bool ascii_only = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return ascii_digit(c) || c == '/' || c == '-';
  });
  if (!ascii_only) {
    return;
  }
  for (const unsigned char lead : std::array<unsigned char, 3>{0xDB, 0xD9, 0x00}) {
    require(same_reading(shamsi::read_date(other_digits(text, lead), kind, fixed_today), reading));
  }

  // YEAR S MONTH S DAY, both separators the same.
  const std::size_t first = text.find_first_of("/-");
  const std::size_t second =
      first == std::string_view::npos ? first : text.find_first_of("/-", first + 1);
  if (second == std::string_view::npos || text[first] != text[second] ||
      text.find_first_of("/-", second + 1) != std::string_view::npos || first == 0 ||
      second == first + 1 || second + 1 == text.size()) {
    require(reading.why == shamsi::refusal::not_a_date);
    return;
  }
  std::array<std::string_view, 3> parts{
      text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
  std::array<unsigned, 3> values{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t significant = parts[i].find_first_not_of('0');
    parts[i].remove_prefix(significant == std::string_view::npos ? parts[i].size() : significant);
    if (parts[i].size() > 5) {
      require(reading.why != shamsi::refusal::none);  // no part of a date is that large
      return;
    }
    values[i] = parts[i].empty() ? 0 : *number(parts[i]);
  }
  const auto [y, m, d] = values;
  if (kind == shamsi::date_kind::solar_hijri) {
    const shamsi::year_month_day date{static_cast<int>(y), m, d};
    require(date.ok() == (reading.why == shamsi::refusal::none));
    require(!date.ok() || reading.day == chrono::sys_days{date});
  } else {
    bool real = false;
    chrono::sys_days day{};
    // std::chrono keeps a month and a day in a byte each: only values in
    // their ranges are given to it.
    if (y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31) {
      const chrono::year_month_day date{chrono::year{static_cast<int>(y)}, chrono::month{m},
                                        chrono::day{d}};
      real = date.ok() && chrono::sys_days{date} >= first_day && chrono::sys_days{date} <= last_day;
      day = real ? chrono::sys_days{date} : day;
    }
    require(real == (reading.why == shamsi::refusal::none));
    require(!real || reading.day == day);
  }
}

// What a line of the input must draw, but for its place: its answer line,
// or the reason it is refused.
struct verdict {
  std::string answer;  // empty for a refusal
  std::string reason;
};

// What a line of this text must draw, but for its place.
verdict verdict_of(std::string_view text, shamsi::date_kind kind) {
  verdict e;
  if (text.size() > longest_line) {
    e.reason = too_long;
    return e;
  }
  const shamsi::date_reading reading = shamsi::read_date(text, kind, fixed_today);
  check_reading(text, kind, reading);
  // A line may also name days counted from a date, or a range of them.
  const shamsi::days_reading days = shamsi::read_days(text, kind, fixed_today);
  if (reading.why == shamsi::refusal::none) {
    require(days.why == shamsi::refusal::none && !days.range && days.first == reading.day &&
            days.last == reading.day);
  }
  if (days.why != shamsi::refusal::none) {
    e.reason = shamsi::explain(days, kind);
    require(!e.reason.empty() && e.reason != too_long);
    require(std::none_of(e.reason.begin(), e.reason.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    return e;
  }
  require(days.first >= first_day && days.first <= last_day && days.last >= first_day &&
          days.last <= last_day);
  // Each day of a range anew, not stepped from the one before as the
  // program steps them.
  const chrono::days step{days.first <= days.last ? 1 : -1};
  for (chrono::sys_days day = days.first;; day += step) {
    std::array<char, shamsi::answer_room> room{};
    const std::string line{room.data(), shamsi::write_answer(day, room.data())};
    check_answer_line(line);
    e.answer += line;
    if (day == days.last) {
      break;
    }
  }
  if (reading.why != shamsi::refusal::none) {
    return e;  // the numbers checked below are those of a plain date
  }
  // The line names the day read: its Gregorian date, and for a Solar Hijri
  // text the numbers read.
  const chrono::year_month_day gregorian{reading.day};
  require(e.answer.substr(e.answer.size() - 11) ==
          padded(static_cast<int>(gregorian.year()), 4) + "-" +
              padded(static_cast<unsigned>(gregorian.month()), 2) + "-" +
              padded(static_cast<unsigned>(gregorian.day()), 2) + "\n");
  const bool word = names_a_word(text);
  if (kind == shamsi::date_kind::solar_hijri && !word) {
    require(e.answer.substr(0, 10) == padded(reading.year, 4) + "/" + padded(reading.month, 2) +
                                          "/" + padded(reading.day_of_month, 2));
  }
  return e;
}

// All that the run must write, and where each line of input ends in it.
struct due {
  std::string out;   // the answers
  std::string err;   // the messages
  std::string both;  // the two in the order of the lines, as on one file
  // For each line that draws something: the offset just past its line
  // feed (the input's size for none) and the lengths of out, err and both
  // once it is answered.
  struct mark {
    std::size_t ends_at;
    std::size_t out;
    std::size_t err;
    std::size_t both;
  };
  std::vector<mark> marks;
};

// What the lines of input must draw; known holds the verdicts, one for
// each text, as a repeated input repeats its lines.
due due_of(std::string_view input, shamsi::date_kind kind,
           std::unordered_map<std::string_view, verdict>& known) {
  due d;
  unsigned long number = 0;
  std::size_t at = input.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < input.size()) {
    const std::size_t feed = input.find('\n', at);
    const std::size_t end = feed == std::string_view::npos ? input.size() : feed;
    const std::string_view text = date_text(input.substr(at, end - at));
    ++number;
    at = feed == std::string_view::npos ? input.size() : feed + 1;
    if (text.empty()) {
      continue;
    }
    auto found = known.find(text);
    if (found == known.end()) {
      found = known.emplace(text, verdict_of(text, kind)).first;
    }
    const verdict& v = found->second;
    if (!v.answer.empty()) {
      d.out += v.answer;
      d.both += v.answer;
    } else {
      const std::string message =
          "shamsi-weekday: line " + std::to_string(number) + ": " + v.reason + "\n";
      d.err += message;
      d.both += message;
    }
    d.marks.push_back({at, d.out.size(), d.err.size(), d.both.size()});
  }
  return d;
}

// The sizes a read may have: single bytes, a few bytes, about a line or
// two, more than a kept line, and all that fits.
constexpr std::array<std::size_t, 8> read_sizes{
    1, 2, 3, 5, 16, 100, 257, std::numeric_limits<std::size_t>::max()};
constexpr std::array<std::size_t, 4> write_sizes{1, 3, 100,
                                                 std::numeric_limits<std::size_t>::max()};

// The system calls of one run: standard input on descriptor 0, output 1,
// error 2.
struct world {
  std::string_view input;
  std::size_t read_at = 0;
  std::array<std::size_t, 4> read_size{};
  std::size_t reads = 0;  // calls of read that gave bytes or the end
  std::size_t write_most = 0;
  std::size_t writes = 0;  // calls of write that were not interrupted
  bool interrupts = false;
  std::size_t calls = 0;  // of read and write, for the interruptions
  int failing_fd = 0;     // 1 or 2, or 0 for none
  std::size_t fail_at = 0;
  bool failed = false;
  std::array<std::string, 3> written;
  const due* expected = nullptr;
  bool one_file = false;
  std::size_t answered = 0;  // marks of lines that have come in whole
};
world run;  // NOLINT(*-avoid-non-const-global-variables): the system calls' state

// Every third call, in turn, is interrupted or finds its descriptor not
// ready; the call after it then goes on.
bool interrupted() {
  if (!run.interrupts || ++run.calls % 3 != 0) {
    return false;
  }
  errno = run.calls % 6 == 0 ? EAGAIN : EINTR;
  return true;
}

ssize_t fake_read(int fd, void* buf, std::size_t size) {
  require(fd == 0 && !run.failed);
  if (interrupted()) {
    return -1;
  }
  // Every line that has come in whole has been answered and written.
  const due& d = *run.expected;
  while (run.answered < d.marks.size() && d.marks[run.answered].ends_at <= run.read_at &&
         run.input[d.marks[run.answered].ends_at - 1] == '\n') {
    ++run.answered;
  }
  const due::mark done = run.answered == 0 ? due::mark{0, 0, 0, 0} : d.marks[run.answered - 1];
  if (run.one_file) {
    require(run.written[1].size() == done.both && run.written[2].empty());
  } else {
    require(run.written[1].size() == done.out && run.written[2].size() == done.err);
  }
  const std::size_t n = std::min(
      {size, run.read_size[run.reads % run.read_size.size()], run.input.size() - run.read_at});
  ++run.reads;
  std::memcpy(buf, run.input.data() + run.read_at, n);
  run.read_at += n;
  return static_cast<ssize_t>(n);
}

ssize_t fake_write(int fd, const void* data, std::size_t size) {
  require((fd == 1 || fd == 2) && !run.failed && size > 0);
  if (interrupted()) {
    return -1;
  }
  std::string& to = run.written[static_cast<std::size_t>(fd)];
  // Three calls in four stop short; the fourth takes all, which bounds the
  // calls a block costs.
  std::size_t n = ++run.writes % 4 != 0 ? std::min(size, run.write_most) : size;
  if (fd == run.failing_fd && to.size() + n > run.fail_at) {
    n = run.fail_at - to.size();
    if (n == 0) {
      run.failed = true;
      errno = ENOSPC;
      return -1;
    }
  }
  to.append(static_cast<const char*>(data), n);
  return static_cast<ssize_t>(n);
}

int fake_poll(pollfd* fds, nfds_t count, int) {
  require(count == 1 && !run.failed);
  fds[0].revents = fds[0].events;
  return 1;
}

constexpr shamsi::system_calls fake_calls{fake_read, fake_write, fake_poll};

// Reads $'...' or '' back into the bytes it shows.
std::string unquoted(std::string_view shown) {
  if (shown == "''") {
    return {};
  }
  require(shown.starts_with("$'") && shown.ends_with("'") && shown.size() >= 3);
  shown = shown.substr(2, shown.size() - 3);
  constexpr std::string_view letters = "abtnvfr";  // \a to \r: bytes 7 to 13
  std::string text;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] != '\\') {
      require(shown[at] != '\'');
      text += shown[at];
      continue;
    }
    require(++at < shown.size());
    const char c = shown[at];
    if (const std::size_t letter = letters.find(c); letter != std::string_view::npos) {
      text += static_cast<char>(7 + letter);
    } else if (c == '\\' || c == '\'') {
      text += c;
    } else {
      require(at + 2 < shown.size() && c >= '0' && c <= '3');
      unsigned value = 0;
      for (std::size_t i = 0; i < 3; ++i) {
        const char digit = shown[at + i];
        require(digit >= '0' && digit <= '7');
        value = value * 8 + static_cast<unsigned>(digit - '0');
      }
      text += static_cast<char>(value);
      at += 2;
    }
  }
  return text;
}

// A text as a message shows it: one line, no control character, and for a
// quoted one, the text itself once read back.
void check_shown(std::string_view text) {
  const std::string shown = shamsi::shown(text);
  require(std::none_of(shown.begin(), shown.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }));
  if (shamsi::needs_quoting(text)) {
    require(unquoted(shown) == text);
  } else {
    require(shown == text);
  }
}

// The answer for the day that "today" stands for: 1 Dey 1405 was Tuesday
// 22 December 2026.
void check_known_answer() {
  std::array<char, shamsi::answer_room> room{};
  const std::size_t size = shamsi::write_answer(fixed_day, room.data());
  require(std::string_view{room.data(), size} == "1405/10/01 Tuesday 2026-12-22\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool known = (check_known_answer(), true);
  require(known);

  std::array<unsigned, 5> control{};
  if (size >= control.size()) {
    std::copy_n(data, control.size(), control.begin());
    data += control.size();
    size -= control.size();
  }
  const auto kind =
      (control[0] & 1U) != 0 ? shamsi::date_kind::gregorian : shamsi::date_kind::solar_hijri;
  std::string input{reinterpret_cast<const char*>(data), size};
  check_shown(input.substr(0, input.find('\n')));
  // The blocks: the program's 64 KiB in one run of four, else small ones,
  // which lines cross far more often.
  const std::size_t blocks = (control[2] >> 6U) & 3U;
  const std::size_t in_size =
      std::array<std::size_t, 4>{shamsi::min_line_block, 600, 1024, std::size_t{1} << 16}[blocks];
  const std::size_t out_size =
      std::array<std::size_t, 4>{64, 256, 1024, std::size_t{1} << 16}[blocks];
  // Spread over blocks only when they are small: the code is the same for
  // any size of block, and a 64 KiB input costs a hundred small ones.
  const unsigned spread = blocks == 3 ? 0 : (control[0] >> 1U) & 7U;
  if (spread == 7 && !input.empty()) {
    const std::string once = input;
    while (input.size() <= 2 * in_size) {  // past two input blocks
      input += once;
    }
  } else if (spread == 6) {
    const std::size_t mark = input.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    input.insert(mark, in_size - 5, ' ');
  }

  std::unordered_map<std::string_view, verdict> verdicts;
  const due expected = due_of(input, kind, verdicts);

  run = world{};
  run.input = input;
  run.expected = &expected;
  const unsigned reads = control[1] | (control[2] << 8U);
  for (std::size_t i = 0; i < run.read_size.size(); ++i) {
    run.read_size[i] = read_sizes[(reads >> (3 * i)) & 7U];
  }
  if (input.size() >= in_size) {
    run.read_size[0] = read_sizes.back();  // a whole block at least once in each turn
  }
  run.one_file = (control[0] & 0x10U) != 0;
  run.write_most = write_sizes[(control[0] >> 5U) & 3U];
  run.interrupts = (control[0] & 0x80U) != 0;
  const unsigned failing = (control[2] >> 4U) & 3U;
  run.failing_fd = failing == 1 || failing == 2 ? static_cast<int>(failing) : 0;
  run.fail_at = control[3] | (control[4] << 8U);

  shamsi::fd_input in{0, fake_calls};
  shamsi::fd_output out_fd{1, fake_calls};
  shamsi::fd_output err_fd{2, fake_calls};
  static shamsi::output_buffer::block out_block;
  static shamsi::output_buffer::block err_block;
  static std::array<char, (std::size_t{1} << 16) + shamsi::line_block_slack> in_block;
  shamsi::output_buffer out{out_fd, std::span{out_block}.first(out_size)};
  shamsi::output_buffer err{err_fd, std::span{err_block}.first(out_size)};
  if (run.one_file) {
    err.join(out);
  }
  const shamsi::batch_outcome outcome =
      shamsi::answer_lines(in, out, err, kind, fixed_today,
                           std::span{in_block}.first(in_size + shamsi::line_block_slack));

  if (run.failed) {
    require(outcome.end == shamsi::batch_end::write_failed && outcome.error == ENOSPC);
  } else {
    require(outcome.end == shamsi::batch_end::input_ended && outcome.error == 0);
    require(outcome.any_refused == !expected.err.empty());
  }
  // What came out is what was due, or its start when a write failed.
  const auto matches = [](const std::string& got, const std::string& want) {
    return run.failed ? want.starts_with(got) : got == want;
  };
  if (run.one_file) {
    require(matches(run.written[1], expected.both) && run.written[2].empty());
  } else {
    require(matches(run.written[1], expected.out) && matches(run.written[2], expected.err));
  }
  return 0;
}
