// Feeds arbitrary bytes to the dialogue and checks what must hold for every
// input: it ends with status 0, writes nothing to the error stream, asks at
// most once per byte of input, and its output has the one shape the
// dialogue allows:
//   opening prompt, "\n", (re-prompt, "\n")*, [second-half notice],
//   [Esfand notice of the year], [one weekday line]
// The first two bytes choose the year as well, so that Esfand of 29 and of
// 30 days are both met; the dialogue reads them too, as part of its input.
// When the input opens with a plain MONTH/DAY, its answer is checked
// against the calendar.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include <shamsi/calendar.hpp>

#include "dialogue.hpp"
#include "fuzz_support.hpp"
#include "texts.hpp"

namespace {

// The dialogue writes a line feed after each entry it reads.
const std::string opening = texts::prompt + "\n";
const std::string again = texts::again + "\n";
// Indexed by std::chrono::weekday's C encoding, 0 for Sunday.
const std::array<std::string, 7> weekdays{texts::sunday,    texts::monday,   texts::tuesday,
                                          texts::wednesday, texts::thursday, texts::friday,
                                          texts::saturday};

using fuzz_support::require;

// Takes text off the front of rest when it is there.
bool take(std::string_view& rest, std::string_view text) {
  if (rest.substr(0, text.size()) != text) {
    return false;
  }
  rest.remove_prefix(text.size());
  return true;
}

// The year from the first two bytes: 1402 for a quarter of all inputs, the
// leap year 1403 for another, any year of 1 to 3177 for the rest.
int year_of(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 1402;
  }
  switch (data[0] & 3U) {
    case 0:
      return 1402;
    case 1:
      return 1403;
    default:
      return static_cast<int>((((data[0] >> 2U) << 8U) | data[1]) % 3177) + 1;
  }
}

const std::string& weekday_of(const shamsi::year_month_day& date) {
  return weekdays[std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()];
}

// The entry at the start of text when it is plain: white space, one to four
// digits, '/', one to four digits, then no digit.
struct entry {
  bool plain = false;
  unsigned m = 0;
  unsigned d = 0;
};

entry first_entry(std::string_view text) {
  const auto digits = [&text](unsigned& value) {
    std::size_t n = 0;
    value = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') {
      value = value * 10 + static_cast<unsigned>(text[n] - '0');
      ++n;
    }
    text.remove_prefix(n);
    return n >= 1 && n <= 4;
  };
  entry e;
  const std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
  if (start == std::string_view::npos) {
    return e;
  }
  text.remove_prefix(start);
  if (!digits(e.m) || text.empty() || text.front() != '/') {
    return e;
  }
  text.remove_prefix(1);
  e.plain = digits(e.d) && (text.empty() || text.front() < '0' || text.front() > '9');
  return e;
}

// What the dialogue writes after its opening for a plain first entry,
// where the calendar alone says it; true when it says nothing.
bool answers_as_the_calendar(std::string_view rest, const entry& e, int year) {
  if (e.m > 12 || e.d > 31) {
    return rest.substr(0, again.size()) == again;
  }
  const std::string& esfand = shamsi::is_leap(year) ? texts::esfand_30 : texts::esfand;
  const shamsi::year_month_day date{year, e.m, e.d};
  if (date.ok()) {
    return rest == weekday_of(date);
  }
  if (e.m == 12 && e.d > shamsi::month_length(year, 12)) {
    return rest == (e.d == 31 ? texts::second_half : std::string{}) + esfand;
  }
  if (e.m >= 7 && e.d == 31) {  // the first of the next month
    return rest == texts::second_half + weekday_of({year, e.m + 1, 1});
  }
  return true;  // day 0 or month 0: reckoned, but not a date of the calendar
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int year = year_of(data, size);
  const std::string_view text{reinterpret_cast<const char*>(data), size};
  std::istringstream in{std::string{text}};
  std::ostringstream out;
  std::ostringstream err;
  require(shamsi::dialogue(in, out, err, year) == 0);
  require(err.str().empty());

  const std::string written = out.str();
  std::string_view rest = written;
  require(take(rest, opening));
  if (const entry e = first_entry(text); e.plain) {
    require(answers_as_the_calendar(rest, e, year));
  }
  std::size_t asked_again = 0;
  while (take(rest, again)) {
    ++asked_again;
  }
  require(asked_again <= size);  // every attempt consumes input
  const bool noted_half = take(rest, texts::second_half);
  // Only the notice of the year's own Esfand, of 30 days in a leap year.
  const bool noted_esfand = take(rest, shamsi::is_leap(year) ? texts::esfand_30 : texts::esfand);
  bool dated = false;
  for (const std::string& line : weekdays) {
    dated = dated || take(rest, line);
  }
  require(rest.empty());
  // A day past Esfand's end (30 in a common year, 31 in any) lies past the
  // year's end, so it has no weekday; day 31 of months 7 to 11 does, and
  // that of month 12 is Esfand's. Day 30 of a leap year's Esfand is a real
  // day, with its weekday and no notice.
  require(!(noted_esfand && dated));
  require(!noted_half || dated || noted_esfand);
  return 0;
}
