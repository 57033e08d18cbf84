// Feeds arbitrary bytes to the "-" mode and checks what it writes, line by
// line, against the general date reader, which takes each line on its own:
// the block reader, its fast path for plain dates and its handling of lines
// that cross the end of a read must never change an answer.
//
// The first two bytes steer the run, the rest is the input:
//   bit 0        the kind of date: Solar Hijri (0) or Gregorian (1)
//   bits 1 to 3  7: the input repeated past one 64 KiB block, one of every
//                four reads then filling the block
//   bits 4 to 15 four sizes of 3 bits, one for each read in turn
// For any input it must hold that:
//   - the run ends with the end of input, and reports refusals exactly
//     when it wrote an error line;
//   - an answer line is "DDDD/DD/DD Weekday DDDD-DD-DD\n", its Solar Hijri
//     date is a real one, and its weekday and Gregorian date are those that
//     std::chrono gives for the calendar's day of that date;
//   - an error line is "shamsi-weekday: line N: <reason>\n", N rising;
//   - each line of the input gets what read_date and explain say of it
//     alone, once its blanks and carriage return are taken off; a line of
//     more than 200 bytes may get "line too long to be a date" instead;
//   - before each read, every line that has come in whole is answered;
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
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <shamsi/calendar.hpp>

#include "batch.hpp"
#include "dates.hpp"
#include "io.hpp"

namespace {

namespace chrono = std::chrono;

void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// The day "today" stands for in every run: 1405/10/01, a Tuesday.
constexpr chrono::sys_days fixed_day = chrono::year{2026} / chrono::December / 22;
chrono::sys_days fixed_today() noexcept { return fixed_day; }

// The days served, 1/1/1 to 3177/12/29, in Gregorian dates.
constexpr chrono::sys_days first_day = chrono::year{622} / chrono::March / 22;
constexpr chrono::sys_days last_day = chrono::year{3799} / chrono::March / 19;

// Indexed by std::chrono::weekday's C encoding, 0 for Sunday.
constexpr std::array<std::string_view, 7> weekday_names{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

constexpr std::string_view too_long = "line too long to be a date";
// A longer line may be cut short by the reader and refused as too long.
constexpr std::size_t longest_kept = 200;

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
  if (text == "today") {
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

// What a line of the input must draw, but for its place.
struct verdict {
  std::string answer;  // the answer line, or empty for a refusal
  std::string reason;  // the reason for a refusal
  bool may_be_too_long = false;
};

// What one line of the input must draw.
struct expectation {
  unsigned long line = 0;   // its number, from 1
  std::size_t ends_at = 0;  // the offset just past its line feed; the input's size for none
  const verdict* draws = nullptr;
};

// What a line of this text must draw, but for its place.
verdict verdict_of(std::string_view text, shamsi::date_kind kind) {
  const shamsi::date_reading reading = shamsi::read_date(text, kind, fixed_today);
  check_reading(text, kind, reading);
  verdict e;
  e.may_be_too_long = text.size() > longest_kept;
  if (reading.why != shamsi::refusal::none) {
    e.reason = shamsi::explain(reading, kind);
    require(!e.reason.empty() && e.reason != too_long);
    return e;
  }
  std::array<char, shamsi::answer_room> room{};
  e.answer.assign(room.data(), shamsi::write_answer(reading.day, room.data()));
  check_answer_line(e.answer);
  // The line names the day read: its Gregorian date, and for a Solar Hijri
  // text the numbers read.
  const chrono::year_month_day gregorian{reading.day};
  require(e.answer.substr(e.answer.size() - 11) ==
          padded(static_cast<int>(gregorian.year()), 4) + "-" +
              padded(static_cast<unsigned>(gregorian.month()), 2) + "-" +
              padded(static_cast<unsigned>(gregorian.day()), 2) + "\n");
  if (kind == shamsi::date_kind::solar_hijri && text != "today") {
    require(e.answer.substr(0, 10) == padded(reading.year, 4) + "/" + padded(reading.month, 2) +
                                          "/" + padded(reading.day_of_month, 2));
  }
  return e;
}

// The lines of input and what they must draw; known holds the verdicts,
// one for each text, as a repeated input repeats its lines.
std::vector<expectation> expectations(std::string_view input, shamsi::date_kind kind,
                                      std::unordered_map<std::string_view, verdict>& known) {
  std::vector<expectation> expected;
  unsigned long number = 0;
  std::size_t at = 0;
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
    expected.push_back({number, at, &found->second});
  }
  return expected;
}

// Collects what is written, counting its lines.
class text_sink final : public shamsi::byte_output {
 public:
  [[nodiscard]] bool write(const char* data, std::size_t size) noexcept override {
    text.append(data, size);
    lines += static_cast<std::size_t>(std::count(data, data + size, '\n'));
    return true;
  }
  std::string text;
  std::size_t lines = 0;
};

// Hands out the input in reads of the sizes given, in turn; before each
// read it checks that every line that has come in whole has been answered.
class piecewise_input final : public shamsi::byte_input {
 public:
  piecewise_input(std::string_view text, std::array<std::size_t, 4> sizes,
                  const std::vector<expectation>& expected, const text_sink& out,
                  const text_sink& err)
      : text_{text}, sizes_{sizes}, expected_{&expected}, out_{&out}, err_{&err} {}

  [[nodiscard]] std::ptrdiff_t read(char* buf, std::size_t size) noexcept override {
    while (answered_ < expected_->size() && (*expected_)[answered_].ends_at <= at_ &&
           text_[(*expected_)[answered_].ends_at - 1] == '\n') {
      ++answered_;
    }
    require(out_->lines + err_->lines == answered_);
    const std::size_t n = std::min({size, sizes_[turn_ % sizes_.size()], text_.size() - at_});
    ++turn_;
    std::copy_n(text_.data() + at_, n, buf);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view text_;
  std::array<std::size_t, 4> sizes_;
  const std::vector<expectation>* expected_;
  const text_sink* out_;
  const text_sink* err_;
  std::size_t at_ = 0;
  std::size_t turn_ = 0;
  std::size_t answered_ = 0;  // lines of expected_ that have come in whole
};

// The sizes a read may have: single bytes, a few bytes, about a line or
// two, more than a kept line, and all that fits.
constexpr std::array<std::size_t, 8> read_sizes{
    1, 2, 3, 5, 16, 100, 257, std::numeric_limits<std::size_t>::max()};

// Splits written text into its lines, each with its line feed.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    require(feed != std::string_view::npos);  // every line written is whole
    lines.push_back(text.substr(0, feed + 1));
    text.remove_prefix(feed + 1);
  }
  return lines;
}

struct error_line {
  unsigned long line;
  std::string_view reason;
};

error_line read_error_line(std::string_view text) {
  constexpr std::string_view lead = "shamsi-weekday: line ";
  require(text.substr(0, lead.size()) == lead && text.back() == '\n');
  text.remove_prefix(lead.size());
  text.remove_suffix(1);
  const std::size_t colon = text.find(": ");
  require(colon != std::string_view::npos && colon > 0 && text[0] != '0');
  unsigned long line = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + colon, line);
  require(error == std::errc{} && end == text.data() + colon);
  const std::string_view reason = text.substr(colon + 2);
  require(!reason.empty() && reason.find('\n') == std::string_view::npos);
  return {line, reason};
}

// The answer for the day that "today" stands for, as the issue gives it.
void check_known_answer() {
  std::array<char, shamsi::answer_room> room{};
  const std::size_t size = shamsi::write_answer(fixed_day, room.data());
  require(std::string_view{room.data(), size} == "1405/10/01 Tuesday 2026-12-22\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool known = (check_known_answer(), true);
  require(known);

  unsigned control = 0;
  if (size >= 2) {
    control = data[0] | (unsigned{data[1]} << 8U);
    data += 2;
    size -= 2;
  }
  const auto kind =
      (control & 1U) != 0 ? shamsi::date_kind::gregorian : shamsi::date_kind::solar_hijri;
  std::string input{reinterpret_cast<const char*>(data), size};
  if (((control >> 1U) & 7U) == 7 && !input.empty()) {
    const std::string once = input;
    while (input.size() < 66000) {  // past the 64 KiB block
      input += once;
    }
  }
  std::array<std::size_t, 4> sizes{};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    sizes[i] = read_sizes[(control >> (4 + 3 * i)) & 7U];
  }
  if (input.size() > 0xFFFF) {
    sizes[0] = read_sizes.back();  // a whole block at least once in each turn
  }

  std::unordered_map<std::string_view, verdict> verdicts;
  const std::vector<expectation> expected = expectations(input, kind, verdicts);

  text_sink out_sink;
  text_sink err_sink;
  static shamsi::output_buffer::block out_block;
  static shamsi::output_buffer::block err_block;
  const auto out = std::make_unique<shamsi::output_buffer>(out_sink, out_block);
  const auto err = std::make_unique<shamsi::output_buffer>(err_sink, err_block);
  piecewise_input in{input, sizes, expected, out_sink, err_sink};
  const shamsi::batch_outcome outcome = shamsi::answer_lines(in, *out, *err, kind, fixed_today);
  require(outcome.end == shamsi::batch_end::input_ended && outcome.error == 0);

  const std::vector<std::string_view> answers = lines_of(out_sink.text);
  const std::vector<std::string_view> errors = lines_of(err_sink.text);
  require(outcome.any_refused == !errors.empty());
  const auto input_lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) +
                           (!input.empty() && input.back() != '\n' ? 1 : 0);
  require(answers.size() + errors.size() <= input_lines);
  std::unordered_set<std::string_view> checked;
  for (const std::string_view line : answers) {
    if (checked.insert(line).second) {
      check_answer_line(line);
    }
  }
  unsigned long last = 0;
  for (const std::string_view line : errors) {
    const error_line e = read_error_line(line);
    require(e.line > last && e.line <= input_lines);
    last = e.line;
  }

  // Line by line against the general reader.
  std::size_t next_answer = 0;
  std::size_t next_error = 0;
  for (const expectation& e : expected) {
    const verdict& v = *e.draws;
    if (v.may_be_too_long && next_error < errors.size()) {
      const error_line got = read_error_line(errors[next_error]);
      if (got.line == e.line && got.reason == too_long) {
        ++next_error;
        continue;
      }
    }
    if (!v.answer.empty()) {
      require(next_answer < answers.size() && answers[next_answer] == v.answer);
      ++next_answer;
    } else {
      require(next_error < errors.size());
      const error_line got = read_error_line(errors[next_error]);
      require(got.line == e.line && got.reason == v.reason);
      ++next_error;
    }
  }
  require(next_answer == answers.size() && next_error == errors.size());
  return 0;
}
