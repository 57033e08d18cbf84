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
// A range of more than a year's days is cut to its last days before the
// run (see with_short_ranges), so that no input takes long.
// For any input it must hold that:
//   - each line of the input gets what read_days and explain say of it
//     alone, once its blanks and carriage return are taken off, after its
//     number and its text as a message shows it, or "line too long to be a
//     date" when that text is longer than 256 bytes, without the text; a
//     byte-order mark before the first line is no part of it; a line that
//     read_moment reads as an instant, in UTC by a fixed clock, gets its
//     day's answer line with the time made here from its seconds, or what
//     explain says of its refusal;
//   - the first line answered whose Solar Hijri year is 1800 to 2199, a
//     date or a date and time, draws one note, before its answer, and the
//     first T timestamp of the years 1200 to 1599 the other note; no other
//     line draws one;
//   - each day answered gets the line made here from the calendar's date
//     and std::chrono's Gregorian date and weekday, "1405/10/01 Tuesday
//     2026-12-22\n", each byte checked as it is written, no output kept;
//   - on one file the answers and messages come in the order of the lines;
//     on two, each stream has its own in that order;
//   - before each read, every line that has come in whole is answered;
//   - once a write fails nothing more is read, the run says so, and what
//     came out before is the start of what was due; after a failed write
//     of standard output, standard error still gets the messages that
//     stood before its first lost byte, each where its line was, and no
//     other;
//   - a text shown in a message is one line without control characters or
//     bidirectional controls, and its shell quoting reads back as the text;
//   - read_days reads Persian and Arabic-Indic digits as ASCII ones, and on
//     ASCII digits with two separators it agrees with a plain reading of
//     the numbers: a year of two digits through its window (Solar Hijri
//     00-49 as 1400-1449, 50-99 as 1350-1399; Gregorian 00-68 as
//     2000-2068, 69-99 as 1969-1999), a date of one or two digits first and
//     three or more last refused, and the note's year that of the date.
//     Other texts, dates in words among them, are not judged here.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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
#include "messages/messages.hpp"
#include "output/io.hpp"
#include "output/quote.hpp"
#include "reading/dates.hpp"
#include "reading/moment.hpp"
#include "writing/answer_line.hpp"

// The checker's own code gathers no coverage: what the fuzzer is to explore
// is the program's. Its checks and fake system calls run for every line and
// every write, and their branches and comparisons, counted as features,
// would cost libFuzzer as much to keep as the program's own and steer it
// toward nothing the program does.
#pragma clang attribute push(__attribute__((no_sanitize("coverage"))), apply_to = function)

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

// Whether the text is the word once its marks, U+200E, U+200F and U+061C,
// are taken out wherever they stand: the reader passes over them within a
// word as within a number.
bool is_word_but_for_marks(std::string_view text, std::string_view word) {
  std::size_t matched = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("\xE2\x80\x8E") || rest.starts_with("\xE2\x80\x8F")) {
      at += 3;
    } else if (rest.starts_with("\xD8\x9C")) {
      at += 2;
    } else if (matched < word.size() && text[at] == word[matched]) {
      ++matched;
      ++at;
    } else {
      return false;
    }
  }
  return matched == word.size();
}

bool same_days(const shamsi::days_reading& a, const shamsi::days_reading& b) {
  return a.why == b.why && a.first == b.first && a.last == b.last && a.range == b.range &&
         a.date.year == b.date.year && a.date.month == b.date.month &&
         a.date.day_of_month == b.date.day_of_month;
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

// Checks read_days on one text against what the calendar and std::chrono
// say of it, where the text is plain enough to read here: a word for
// today, or ASCII digits with two separators, as a date without a count.
void check_reading(std::string_view text, shamsi::date_kind kind,
                   const shamsi::days_reading& reading) {
  if (is_word_but_for_marks(unmarked(text), "today")) {
    require(reading.why == shamsi::refusal::none && reading.first == fixed_day &&
            reading.last == fixed_day && !reading.range);
    return;
  }
  const bool ascii_only = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return ascii_digit(c) || c == '/' || c == '-';
  });
  if (!ascii_only) {
    return;
  }
  // One of the three scripts for each text, in turn by its length: each
  // is a whole reading of the text again, and the fuzzer's many texts try
  // them all.
  const unsigned char lead = std::array<unsigned char, 3>{0xDB, 0xD9, 0x00}[text.size() % 3];
  require(same_days(shamsi::read_days(other_digits(text, lead), kind, fixed_today), reading));

  // YEAR S MONTH S DAY, both separators the same; a third is a count's sign.
  const std::size_t first = text.find_first_of("/-");
  const std::size_t second =
      first == std::string_view::npos ? first : text.find_first_of("/-", first + 1);
  if (second == std::string_view::npos ||
      text.find_first_of("/-", second + 1) != std::string_view::npos) {
    return;
  }
  if (text[first] != text[second] || first == 0 || second == first + 1 ||
      second + 1 == text.size()) {
    require(reading.why != shamsi::refusal::none);
    return;
  }
  std::array<std::string_view, 3> parts{
      text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
  const std::size_t year_digits = parts[0].size();  // as written, zeros in front counted
  if (year_digits <= 2 && parts[2].size() >= 3) {
    require(reading.why != shamsi::refusal::none);  // the day first: never read
    return;
  }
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
  auto [y, m, d] = values;
  if (year_digits == 2) {
    y = kind == shamsi::date_kind::solar_hijri ? (y < 50 ? 1400 : 1300) + y
                                               : (y < 69 ? 2000 : 1900) + y;
  }
  bool real = false;
  chrono::sys_days day{};
  if (kind == shamsi::date_kind::solar_hijri) {
    const shamsi::year_month_day date{static_cast<int>(y), m, d};
    real = date.ok();
    day = real ? chrono::sys_days{date} : day;
  } else if (y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31) {
    // std::chrono keeps a month and a day in a byte each: only values in
    // their ranges are given to it.
    const chrono::year_month_day date{chrono::year{static_cast<int>(y)}, chrono::month{m},
                                      chrono::day{d}};
    real = date.ok() && chrono::sys_days{date} >= first_day && chrono::sys_days{date} <= last_day;
    day = real ? chrono::sys_days{date} : day;
  }
  require(real == (reading.why == shamsi::refusal::none));
  require(!real || (reading.first == day && reading.last == day && !reading.range));
  const bool noted = real && kind == shamsi::date_kind::solar_hijri && y >= 1800 && y <= 2199;
  require(reading.gregorian_looking == (noted ? y : 0));
}

// value in 4 or 2 digits at out, zeros in front: [0, 9999] or [0, 99].
char* put4(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 1000);
  out[1] = static_cast<char>('0' + value / 100 % 10);
  out[2] = static_cast<char>('0' + value / 10 % 10);
  out[3] = static_cast<char>('0' + value % 10);
  return out + 4;
}
char* put2(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

// The answer line of a day of the supported range, made here from the
// calendar's date, std::chrono's Gregorian date and weekday, and the
// English names: "1405/10/01 Tuesday 2026-12-22\n". Gives its length.
std::size_t answer_line_of(chrono::sys_days day, std::array<char, 40>& line) {
  const shamsi::year_month_day solar{day};
  const chrono::year_month_day gregorian{day};
  char* p = put4(line.data(), static_cast<unsigned>(solar.year()));
  *p++ = '/';
  p = put2(p, solar.month());
  *p++ = '/';
  p = put2(p, solar.day());
  *p++ = ' ';
  const std::string_view name = weekday_names[chrono::weekday{day}.c_encoding()];
  std::memcpy(p, name.data(), name.size());
  p += name.size();
  *p++ = ' ';
  p = put4(p, static_cast<unsigned>(static_cast<int>(gregorian.year())));
  *p++ = '-';
  p = put2(p, static_cast<unsigned>(gregorian.month()));
  *p++ = '-';
  p = put2(p, static_cast<unsigned>(gregorian.day()));
  *p++ = '\n';
  return static_cast<std::size_t>(p - line.data());
}

// What a line of the input must draw, but for its place: the answer lines
// of the days from first to last, or the reason it is refused.
struct verdict {
  bool refused = false;
  std::string reason;
  std::string shown;           // the text as the message shows it, empty for none
  unsigned note_year = 0;      // a Solar Hijri year that draws the run's note
  int solar_note_year = 0;     // a timestamp's year that draws the other note
  std::string instant_answer;  // for an instant: its answer line, else empty
  chrono::sys_days first{};
  chrono::sys_days last{};
  std::size_t answer_size = 0;  // bytes of the answer lines
};

// The bytes of the answer lines of count days from first on, counting up
// or down: 23 for the dates, blanks and line feed, and the weekday's name.
std::size_t answers_size(chrono::sys_days first, long count, bool up) {
  const auto weekday = [first](long i) { return chrono::weekday{first + chrono::days{i}}; };
  std::size_t week = 0;  // any seven days in a row hold each weekday once
  for (const std::string_view name : weekday_names) {
    week += 23 + name.size();
  }
  std::size_t size = static_cast<std::size_t>(count / 7) * week;
  for (long i = 0; i < count % 7; ++i) {
    size += 23 + weekday_names[weekday(up ? i : -i).c_encoding()].size();
  }
  return size;
}

void check_shown(std::string_view text);

// The clock of now, and the zone of instants: UTC, which any system has.
shamsi::instant fixed_clock() noexcept { return {1'797'935'400, 250'000'000}; }
shamsi::zone_on_demand& utc_zone() {
  static shamsi::zone_on_demand zone{shamsi::zone_mode::utc};
  return zone;
}
shamsi::moment_context context_of(shamsi::date_kind kind) {
  return {kind, fixed_today, fixed_clock, &utc_zone()};
}

// The answer line of an instant in UTC: its day's line, then the time of
// day from its seconds and the offset +00:00.
std::string instant_answer_of(const shamsi::instant& when) {
  const std::int64_t day = when.seconds / 86'400 - (when.seconds % 86'400 < 0 ? 1 : 0);
  const std::int64_t second = when.seconds - day * 86'400;
  std::array<char, 40> line{};
  const std::size_t size = answer_line_of(chrono::sys_days{chrono::days{day}}, line);
  std::array<char, 24> time{};
  std::snprintf(time.data(), time.size(), " %02d:%02d:%02d +00:00\n",
                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60));
  return std::string{line.data(), size - 1} + time.data();
}

// What a line of this text must draw, but for its place.
verdict verdict_of(std::string_view text, shamsi::date_kind kind) {
  verdict e;
  if (text.size() > longest_line) {
    e.refused = true;
    e.reason = too_long;
    return e;
  }
  const shamsi::moment_reading moment = shamsi::read_moment(text, context_of(kind));
  if (moment.is_instant ||
      (moment.why != shamsi::moment_refusal::none && moment.why != shamsi::moment_refusal::days)) {
    if (moment.is_instant) {
      e.instant_answer = instant_answer_of(moment.at.when);
      e.answer_size = e.instant_answer.size();
      // A date and time notes its date's year as the date alone would; a
      // T timestamp of 1200 to 1599 notes that it was read as Gregorian.
      e.note_year = moment.days.gregorian_looking;
      e.solar_note_year = moment.solar_looking;
    } else {
      e.refused = true;
      e.reason = shamsi::explain(moment, kind);
      check_shown(text);
      e.shown = shamsi::shown(text);
    }
    return e;
  }
  // The days as the line loop takes them, from read_moment: of a date and
  // a time whose date it refuses, the date before the time, which read_days
  // would read with the time as a date in words. Without a time, read_days
  // reads the whole text alike.
  const shamsi::days_reading& days = moment.days;
  const shamsi::days_reading whole = shamsi::read_days(text, kind, fixed_today);
  check_reading(text, kind, whole);
  if (!shamsi::split_date_time(text).has_time) {
    require(whole.why == days.why && whole.first == days.first && whole.last == days.last &&
            whole.range == days.range);
  }
  if (days.why != shamsi::refusal::none) {
    e.refused = true;
    e.reason = shamsi::explain(days, kind);
    check_shown(text);
    e.shown = shamsi::shown(text);
    require(!e.reason.empty() && e.reason != too_long);
    require(std::none_of(e.reason.begin(), e.reason.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    return e;
  }
  require(days.first >= first_day && days.first <= last_day && days.last >= first_day &&
          days.last <= last_day);
  require(days.range || days.first == days.last);
  e.first = days.first;
  e.last = days.last;
  e.note_year = days.gregorian_looking;
  const bool up = days.first <= days.last;
  e.answer_size = answers_size(days.first, std::abs((days.last - days.first).count()) + 1, up);
  return e;
}

// "shamsi-weekday: line N: TEXT: REASON\n", or without the text when the
// message shows none.
std::string message_of(unsigned long line, const verdict& v) {
  return "shamsi-weekday: line " + std::to_string(line) + ": " + v.shown +
         (v.shown.empty() ? "" : ": ") + v.reason + "\n";
}

// The note of a run's first Solar Hijri year that might be a Gregorian one.
std::string note_of(unsigned year) {
  return "shamsi-weekday: note: year " + std::to_string(year) +
         " was read as a Solar Hijri year; give -g for a Gregorian date\n";
}
std::string solar_note_of(int year) {
  return "shamsi-weekday: note: the timestamp's year " + std::to_string(year) +
         " was read as a Gregorian year; write a Solar Hijri date and time with a blank, such as "
         "1405-10-01 12:00\n";
}

// The size of message_of(line, v), without making it.
std::size_t message_size(unsigned long line, const verdict& v) {
  std::size_t digits = 1;
  for (; line >= 10; line /= 10) {
    ++digits;
  }
  const std::size_t shown = v.shown.empty() ? 0 : v.shown.size() + 2;  // "TEXT: "
  return std::string_view{"shamsi-weekday: line : \n"}.size() + digits + shown + v.reason.size();
}

// The bytes one stream is due, made as they are compared: a line's message,
// or its answer lines one day at a time, each made anew from its day rather
// than stepped from the one before as the program steps them.
class due_stream {
 public:
  struct item {
    const verdict* v;  // nullptr for a note
    unsigned long line;
    std::string note;
  };
  void add(const verdict& v, unsigned long line) { items_.push_back({&v, line, {}}); }
  void add_note(std::string text) { items_.push_back({nullptr, 0, std::move(text)}); }

  // Compares bytes written with the next ones due; false for a byte that
  // differs or lies beyond them.
  [[nodiscard]] bool take(const char* data, std::size_t size) {
    while (size > 0) {
      if (at_ == piece_size_ && !next_piece()) {
        return false;
      }
      const std::size_t n = std::min(size, piece_size_ - at_);
      if (std::memcmp(data, piece_.data() + at_, n) != 0) {
        return false;
      }
      at_ += n;
      data += n;
      size -= n;
    }
    return true;
  }
  // Whether every byte due has been taken.
  [[nodiscard]] bool done() const {
    return at_ == piece_size_ && (!in_range_ || day_ == range_->last) &&
           next_item_ == items_.size();
  }

 private:
  bool next_piece() {
    at_ = 0;
    if (in_range_ && day_ != range_->last) {
      day_ += chrono::days{range_->first <= range_->last ? 1 : -1};
      piece_size_ = answer_line_of(day_, line_);
      piece_ = {line_.data(), piece_size_};
      return true;
    }
    in_range_ = false;
    if (next_item_ == items_.size()) {
      piece_size_ = 0;
      return false;
    }
    const item& it = items_[next_item_++];
    if (it.v == nullptr) {
      message_ = it.note;
      piece_ = message_;
    } else if (it.v->refused) {
      message_ = message_of(it.line, *it.v);
      piece_ = message_;
    } else if (!it.v->instant_answer.empty()) {
      piece_ = it.v->instant_answer;
    } else {
      in_range_ = true;
      range_ = it.v;
      day_ = it.v->first;
      piece_ = {line_.data(), answer_line_of(day_, line_)};
    }
    piece_size_ = piece_.size();
    return true;
  }

  std::vector<item> items_;
  std::size_t next_item_ = 0;
  std::string_view piece_;  // the message or answer line at hand
  std::size_t piece_size_ = 0;
  std::size_t at_ = 0;  // of it, the bytes compared
  std::string message_;
  std::array<char, 40> line_{};
  bool in_range_ = false;
  const verdict* range_ = nullptr;
  chrono::sys_days day_{};
};

// All that the run must write, and where each line of input ends in it.
struct due {
  due_stream out;   // the answers
  due_stream err;   // the messages
  due_stream both;  // the two in the order of the lines, as on one file
  bool any_refused = false;
  // For each line that draws something: the offset just past its line
  // feed (the input's size for none) and the bytes of out, err and both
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
void due_of(std::string_view input, shamsi::date_kind kind,
            std::unordered_map<std::string_view, verdict>& known, due& d) {
  unsigned long number = 0;
  std::size_t at = input.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::size_t out = 0;
  std::size_t err = 0;
  bool noted = false;
  bool solar_noted = false;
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
    if (!v.refused && v.note_year != 0 && !noted) {
      noted = true;
      d.err.add_note(note_of(v.note_year));
      d.both.add_note(note_of(v.note_year));
      err += note_of(v.note_year).size();
    }
    if (!v.refused && v.solar_note_year != 0 && !solar_noted) {
      solar_noted = true;
      d.err.add_note(solar_note_of(v.solar_note_year));
      d.both.add_note(solar_note_of(v.solar_note_year));
      err += solar_note_of(v.solar_note_year).size();
    }
    d.both.add(v, number);
    if (v.refused) {
      d.err.add(v, number);
      d.any_refused = true;
      err += message_size(number, v);
    } else {
      d.out.add(v, number);
      out += v.answer_size;
    }
    d.marks.push_back({at, out, err, out + err});
  }
}

// A range of many years costs the program a write of every day under the
// fuzzer's instrumentation, 1.2 million of them from 1/1/1 to 3177/12/29,
// some 2.5 microseconds each, and tells little more than a few weeks of
// it: the days are stepped one from the next, and a fault at a month's or
// a year's end shows in the days around that end, which the fuzzer's dates
// bring in turn; the writer's run over the whole range is a test of the
// suite's (DayCounts.TheWholeRangeEitherWayAnswersEachDay). So a range of
// more than longest_range days, more than a month, is cut to its last
// longest_range days, which keeps the end it runs to, 3177/12/29 going up
// and 1/1/1 going down, and a month's end before it; once ranges_budget
// days are spent, ranges keep two days. An input of ranges then costs
// about as much as one of as many single dates.
constexpr long longest_range = 40;
constexpr long ranges_budget = 120;

// day as a date of the kind, as the date reader reads it: "1405/10/1" or
// "2026-12-22". The year has four digits, as a year of two would be read
// through the window: "0011/1/1" is the year 11.
std::string written_day(chrono::sys_days day, shamsi::date_kind kind) {
  if (kind == shamsi::date_kind::solar_hijri) {
    // The year in at least four digits: 47 alone reads as 1347.
    const shamsi::year_month_day date{day};
    const std::string year = std::to_string(date.year());
    return std::string(4 - std::min<std::size_t>(year.size(), 4), '0') + year + '/' +
           std::to_string(date.month()) + '/' + std::to_string(date.day());
  }
  const chrono::year_month_day date{day};
  return std::to_string(static_cast<int>(date.year())) + '-' +
         std::to_string(static_cast<unsigned>(date.month())) + '-' +
         std::to_string(static_cast<unsigned>(date.day()));
}

// The input with each range cut as above, every other byte as it was.
// The verdicts of the texts, read to find the ranges, go into known, where
// the lines that keep their text find them again. Any text may be a range,
// "1/1/1.\u200e.3177/12/29" too, so each is judged.
std::string with_short_ranges(std::string_view input, shamsi::date_kind kind,
                              std::unordered_map<std::string_view, verdict>& known) {
  std::string result;
  result.reserve(input.size());
  long budget = ranges_budget;
  std::size_t at = 0;
  while (at < input.size()) {
    const std::size_t start = at;
    const std::size_t feed = input.find('\n', at);
    const std::size_t end = feed == std::string_view::npos ? input.size() : feed;
    const std::string_view line = input.substr(at, end - at);
    // The first line's byte-order mark is no part of its text.
    const std::string_view text =
        date_text(at == 0 && line.starts_with("\xEF\xBB\xBF") ? line.substr(3) : line);
    at = feed == std::string_view::npos ? input.size() : feed + 1;
    const verdict* v = nullptr;
    if (!text.empty()) {
      auto found = known.find(text);
      if (found == known.end()) {
        found = known.emplace(text, verdict_of(text, kind)).first;
      }
      v = &found->second;
    }
    const long days_named =
        v == nullptr || v->refused ? 0 : std::abs((v->last - v->first).count()) + 1;
    const long most = budget >= longest_range ? longest_range : 2;
    if (days_named <= most) {
      result.append(input.substr(start, at - start));
      budget -= days_named;
      continue;
    }
    budget -= most;
    const chrono::days back{v->first <= v->last ? most - 1 : 1 - most};
    const auto offset = static_cast<std::size_t>(text.data() - line.data());
    result.append(line.substr(0, offset));
    const std::string shorter =
        written_day(v->last - back, kind) + ".." + written_day(v->last, kind);
    const shamsi::days_reading cut = shamsi::read_days(shorter, kind, fixed_today);
    require(cut.why == shamsi::refusal::none && cut.range && cut.last == v->last &&
            cut.first == v->last - back);
    result += shorter;
    result.append(input.substr(start + offset + text.size(), at - start - offset - text.size()));
  }
  return result;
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
  std::array<std::size_t, 3> written{};  // bytes, by descriptor
  due* expected = nullptr;
  bool one_file = false;
  std::size_t answered = 0;  // marks of lines that have come in whole
};
world run;  // NOLINT(*-avoid-non-const-global-variables): the system calls' state

// A failed write of standard output ends the run; one of standard error
// only loses the messages from there on, and the lines are still answered.
bool output_failed() { return run.failed && run.failing_fd == 1; }

// Once standard output has failed, the bytes of standard error that may
// still come: the messages of the lines up to the first one whose answer
// was not written whole, with the note before that answer.
std::size_t messages_before_loss() {
  for (const due::mark& m : run.expected->marks) {
    if (m.out > run.written[1]) {
      return m.err;
    }
  }
  return run.expected->marks.empty() ? 0 : run.expected->marks.back().err;
}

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
  require(fd == 0 && !output_failed());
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
    require(run.written[1] == done.both && run.written[2] == 0);
  } else {
    require(run.written[1] == done.out &&
            (run.failed ? run.written[2] <= done.err : run.written[2] == done.err));
  }
  const std::size_t n = std::min(
      {size, run.read_size[run.reads % run.read_size.size()], run.input.size() - run.read_at});
  ++run.reads;
  std::memcpy(buf, run.input.data() + run.read_at, n);
  run.read_at += n;
  return static_cast<ssize_t>(n);
}

ssize_t fake_write(int fd, const void* data, std::size_t size) {
  require((fd == 1 || fd == 2) && !(run.failed && fd == run.failing_fd) && size > 0);
  require(!output_failed() || (fd == 2 && run.written[2] + size <= messages_before_loss()));
  if (interrupted()) {
    return -1;
  }
  std::size_t& written = run.written[static_cast<std::size_t>(fd)];
  // Three calls in four stop short; the fourth takes all, which bounds the
  // calls a block costs.
  std::size_t n = ++run.writes % 4 != 0 ? std::min(size, run.write_most) : size;
  if (fd == run.failing_fd && written + n > run.fail_at) {
    n = run.fail_at - written;
    if (n == 0) {
      run.failed = true;
      errno = ENOSPC;
      return -1;
    }
  }
  // What comes out is what is due, in its order, as it comes.
  due& d = *run.expected;
  require(fd == 1 || !run.one_file);
  require((run.one_file ? d.both
           : fd == 1    ? d.out
                        : d.err)
              .take(static_cast<const char*>(data), n));
  written += n;
  return static_cast<ssize_t>(n);
}

int fake_poll(pollfd* fds, nfds_t count, int) {
  require(count == 1 && (!output_failed() || fds[0].fd == 2));
  fds[0].revents = fds[0].events;
  return 1;
}

constexpr shamsi::system_calls fake_calls{fake_read, fake_write, fake_poll};

// Reads a word quoted as a shell reads it: "..." holding no \\, $ or `,
// or runs of '...' and \' one after another.
std::string unquoted_word(std::string_view shown) {
  if (shown.starts_with('"')) {
    require(shown.size() >= 2 && shown.ends_with('"'));
    shown = shown.substr(1, shown.size() - 2);
    require(shown.find_first_of("\"\\$`") == std::string_view::npos);
    return std::string{shown};
  }
  std::string text;
  while (!shown.empty()) {
    if (shown.starts_with("\\'")) {
      text += '\'';
      shown.remove_prefix(2);
      continue;
    }
    require(shown.front() == '\'');
    const std::size_t close = shown.find('\'', 1);
    require(close != std::string_view::npos);
    text.append(shown.substr(1, close - 1));
    shown.remove_prefix(close + 1);
  }
  return text;
}

// Reads $'...', '' or a quoted word back into the bytes it shows.
std::string unquoted(std::string_view shown) {
  if (shown == "''") {
    return {};
  }
  if (!shown.starts_with("$'")) {
    return unquoted_word(shown);
  }
  require(shown.ends_with("'") && shown.size() >= 3);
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
  // No bidirectional control stands raw: U+202A to U+202E, U+2066 to U+2069.
  for (std::size_t at = shown.find('\xE2'); at != std::string::npos && at + 2 < shown.size();
       at = shown.find('\xE2', at + 1)) {
    const auto second = static_cast<unsigned char>(shown[at + 1]);
    const auto third = static_cast<unsigned char>(shown[at + 2]);
    require(!(second == 0x80 && third >= 0xAA && third <= 0xAE) &&
            !(second == 0x81 && third >= 0xA6 && third <= 0xA9));
  }
  if (shamsi::needs_quoting(text)) {
    require(unquoted(shown) == text);
  } else {
    require(shown == text);
  }
}

// The answer for the day that "today" stands for, as the program and this
// fuzzer's own answer lines write it: 1 Dey 1405 was Tuesday 22 December
// 2026.
void check_known_answer() {
  constexpr std::string_view known = "1405/10/01 Tuesday 2026-12-22\n";
  std::array<char, shamsi::answer_room> room{};
  const std::size_t size = shamsi::write_answer(fixed_day, room.data());
  require(std::string_view{room.data(), size} == known);
  std::array<char, 40> line{};
  require(std::string_view{line.data(), answer_line_of(fixed_day, line)} == known);
}

}  // namespace

// AddressSanitizer keeps freed memory from reuse for a while, so that a use
// after free is caught, 256 MiB of it by default: at 2,000 inputs a second
// that quarantine alone made the run's resident set grow to some 480 MiB,
// while the input's own memory is a few hundred KiB. 16 MiB still holds
// what every input frees many times over.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own hook
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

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
  std::size_t out_size = std::array<std::size_t, 4>{64, 256, 1024, std::size_t{1} << 16}[blocks];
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

  // The verdicts of the texts, those of the input as it came and those of
  // the input with its ranges cut; both inputs are kept while they serve.
  std::unordered_map<std::string_view, verdict> verdicts;
  const std::string uncut = std::move(input);
  input = with_short_ranges(uncut, kind, verdicts);

  due expected;
  due_of(input, kind, verdicts, expected);
  // Over 1 MiB of output, as from a range of many years, the program's own
  // blocks: small ones would cost several write calls every 64 bytes, and
  // the code is the same for any size of block.
  if (!expected.marks.empty() && expected.marks.back().both > std::size_t{1} << 20) {
    out_size = std::size_t{1} << 16;
  }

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
  } else {
    static shamsi::output_buffer::placements placements;
    err.follow(out, placements);
  }
  const shamsi::batch_outcome outcome =
      shamsi::answer_lines(in, out, err, context_of(kind),
                           std::span{in_block}.first(in_size + shamsi::line_block_slack));
  err.flush();  // as the program does before the line that ends it

  if (output_failed()) {
    require(outcome.end == shamsi::batch_end::write_failed && outcome.error == ENOSPC);
    // Every message that stood before the lost answer came out.
    require(run.one_file || run.written[2] == messages_before_loss());
  } else {
    require(outcome.end == shamsi::batch_end::input_ended && outcome.error == 0);
    require(outcome.any_refused == expected.any_refused);
    // All that was due came out: each byte written was checked as it came.
    if (run.one_file) {
      require(expected.both.done());
    } else {
      require(expected.out.done() && (run.failed || expected.err.done()));
    }
  }
  return 0;
}

#pragma clang attribute pop
