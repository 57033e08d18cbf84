#include "writing/month_view.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#include "language/holidays.hpp"
#include "text/columns.hpp"
#include "text/digits.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// A month is a block of 7 days, each right-aligned in 2 columns with a
// blank between them: 20 columns, as cal's. The year view joins three
// blocks with 2 blanks between them: 64 columns.
constexpr int day_columns = 2;
constexpr int block_columns = 7 * day_columns + 6;
constexpr int block_gap = 2;
constexpr int year_columns = 3 * block_columns + 2 * block_gap;
static_assert(block_columns == 20 && year_columns == 64);

// Escapes of ECMA-48 (SGR): reverse video on and off (7, 27), and the
// foreground red and back to the default (31, 39).
constexpr std::string_view reverse_on = "\x1b[7m";
constexpr std::string_view reverse_off = "\x1b[27m";
constexpr std::string_view red_on = "\x1b[31m";
constexpr std::string_view red_off = "\x1b[39m";

// U+200F RIGHT-TO-LEFT MARK, which starts and ends each Persian line.
constexpr std::string_view right_to_left_mark = "\u200f";

// U+2066 LEFT-TO-RIGHT ISOLATE and U+200E LEFT-TO-RIGHT MARK, then
// U+2069 POP DIRECTIONAL ISOLATE, around the blank and the one digit or
// letter of a cell of one character in a right-to-left line. Outside an
// isolate the bidi algorithm keeps the blank before a digit at the line's
// right-to-left level (N1: a digit acts as R on the blanks beside it), so
// the blank would be shown right of the digit and the units of " 1" would
// stand a column left of those of "12". Inside it, the blank and the digit
// are one left-to-right run and keep their order, which is the order a
// terminal without bidi shows; outside it, the isolate counts as one
// neutral and leaves the rest of the line as it was (an embedding, U+202A,
// would not: its end would make the digits after it read as left to
// right, W7). The mark makes the blank's side plain to an implementation
// that resolves the blank of a second isolate on a line by the text
// outside it, as fribidi 1.0.8 does: between a strong L and the digit or
// letter, it is L by N1 or N2 alike.
constexpr std::string_view isolate_on = "\u2066\u200e";
constexpr std::string_view isolate_off = "\u2069";
constexpr std::size_t isolate_room = 9;  // bytes of the three
static_assert(isolate_on.size() + isolate_off.size() == isolate_room);

// Room for one line of a grid. No line is wider than the year view's 64
// columns, and no column of names or digits takes more than 2 bytes
// (checked below) but for one mark of no column in a name, such as the
// hamza above of سنبلهٔ, 2 bytes: 128 bytes and 2 for each of three names,
// an isolate around each of 21 cells, the two right-to-left marks, a red
// Friday in each of three blocks, today's reverse video and the line feed:
// 369 bytes.
constexpr std::size_t line_room = 512;
constexpr std::size_t mark_room = 2;  // bytes of a name's one mark of no column
static_assert(std::size_t{2} * year_columns + 3 * mark_room + 21 * isolate_room +
                  2 * right_to_left_mark.size() + 3 * (red_on.size() + red_off.size()) +
                  reverse_on.size() + reverse_off.size() + 1 <=
              line_room);

// Whether every month's name takes at most 2 bytes a column, and a mark.
[[nodiscard]] constexpr bool at_most_two_bytes_a_column(const calendar_names& names) noexcept {
  return std::ranges::all_of(names.solar_months, [](std::string_view name) {
    return name.size() <= 2 * static_cast<std::size_t>(screen_columns(name)) + mark_room;
  });
}
static_assert(std::ranges::all_of(languages, [](const language_description& d) {
  return at_most_two_bytes_a_column(*d.names);
}));

// Digits of a number in [0, 9999]: [1, 4].
[[nodiscard]] constexpr int digit_count(unsigned v) noexcept {
  return v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
}

// The column of Fridays, counted from Saturday's 0.
constexpr unsigned friday_column = 6;
static_assert((chrono::Saturday + chrono::days{friday_column}) == chrono::Friday);

// One day of a month as a view shows it, before any text is written.
// Left unset until fill_model sets it: a year view fills 36 months' cells.
struct day_cell {
  chrono::sys_days day;
  unsigned day_of_month;  // [1, 31]
  bool today;
  bool friday;           // the weekend in Iran and Afghanistan
  bool holiday;          // one of Iran's official holidays
  bool lunar_estimate;   // a lunar event of it is dated by the estimate
  holiday_set holidays;  // its events, 0 for none
};

// A lunar month and its year, as the line under a grid names it.
struct lunar_month_of_year {
  int year;        // [0, 3276]
  unsigned month;  // [1, 12]
};

// A month as its grid shows it: its cells, index day - 1, and where they
// fall, filled before a line is written; the lunar months it spans, and
// whether a day of it lies past Iran's record of them.
struct month_model {
  unsigned length = 0;                          // [29, 31]
  unsigned first_column = 0;                    // of day 1: [0, 6], 0 being Saturday
  unsigned weeks = 0;                           // lines of days: [5, 6]; 0 for a block left blank
  std::array<day_cell, 31> cells;               // the first length are set
  std::array<lunar_month_of_year, 3> lunar{};   // the first lunar_count are set
  unsigned lunar_count = 0;                     // [1, 3]: 31 days span 3 at most
  std::array<std::uint8_t, 31> holiday_days{};  // index day - 1; the first holiday_count are set
  unsigned holiday_count = 0;                   // [0, 31]
  bool estimated = false;
};

// The lunar events of the holiday list, bit i for event i.
constexpr holiday_set lunar_events = [] {
  holiday_set set = 0;
  for (std::size_t i = 0; i < iran_holiday_data::events.size(); ++i) {
    set |= iran_holiday_data::events[i].lunar ? holiday_set{1} << i : 0;
  }
  return set;
}();

// Past Iran's record a lunar month's first day costs a new moon, some
// 3,400 instructions, and a year view needs 13 of them. The first days of
// the 1,200 lunar months after the record's last (1447/10 AH: through
// Solar 1500 or so), the years views are mostly of, are worked out at
// compile time by the calendar's own estimate, in blocks of 300 months so
// that no constant expression passes a compiler's step limit. Other
// months still cost their new moons.
constexpr std::int64_t cached_first = hijri::detail::table_months;  // index of the first
constexpr std::size_t cached_block = 300;
constexpr std::size_t cached_blocks = 4;
constexpr std::int64_t cached_count = cached_block * cached_blocks;  // 1,200 months

template <std::size_t block>
constexpr std::array<std::int32_t, cached_block> cached_starts = [] {
  std::array<std::int32_t, cached_block> starts{};
  for (std::size_t i = 0; i < cached_block; ++i) {
    // Days since 1970-01-01 of years around 1500 AH: well within 32 bits.
    starts[i] = static_cast<std::int32_t>(hijri::detail::month_start(
        cached_first + static_cast<std::int64_t>(block * cached_block + i)));
  }
  return starts;
}();
constexpr std::array<const std::array<std::int32_t, cached_block>*, cached_blocks> cached{
    &cached_starts<0>, &cached_starts<1>, &cached_starts<2>, &cached_starts<3>};

// The lunar year and month of a month's index, as hijri::detail counts
// them from 1/table_first_year.
[[nodiscard]] constexpr lunar_month_of_year month_of_index(std::int64_t index) noexcept {
  const std::int64_t from_first = hijri::detail::floor_div(index, 12);
  return {static_cast<int>(hijri::detail::table_first_year + from_first),
          static_cast<unsigned>(index - 12 * from_first) + 1};
}

// The first day of a lunar month, by its index: from the cache, else the
// calendar's (out of line, cheap in the record).
[[nodiscard]] std::int64_t lunar_month_start(std::int64_t index) noexcept {
  const std::int64_t at = index - cached_first;
  if (at >= 0 && at < cached_count) {
    const auto i = static_cast<std::size_t>(at);
    return (*cached[i / cached_block])[i % cached_block];  // i < 1,200
  }
  const lunar_month_of_year m = month_of_index(index);
  return hijri::detail::count_of(lunar_day(m.year, m.month, 1));
}
static_assert(month_of_index(hijri::detail::month_index(1447, 10)).month == 10 &&
              month_of_index(hijri::detail::month_index(1447, 12)).year == 1447 &&
              month_of_index(hijri::detail::month_index(0, 1)).year == 0);

// The lunar dates of days one after another, each lunar month's first day
// looked up once.
class lunar_walk {
 public:
  explicit lunar_walk(chrono::sys_days day) noexcept : count_{hijri::detail::count_of(day)} {
    const std::int64_t last_cached = (*cached.back()).back();
    if (count_ >= (*cached.front()).front() && count_ < last_cached) {
      // The cached month holding the day: the last that starts on it or before.
      std::int64_t at = 0;
      for (const auto* block : cached) {
        const auto* after = std::upper_bound(block->begin(), block->end(), count_);
        at += after - block->begin();
        if (after != block->end()) {
          break;
        }
      }
      index_ = cached_first + at - 1;
      day_ = static_cast<unsigned>(count_ - lunar_month_start(index_)) + 1;
    } else {
      const hijri::year_month_day d = lunar_date(day);
      index_ = hijri::detail::month_index(d.year(), d.month());
      day_ = d.day();
    }
    month_ = month_of_index(index_);
    next_start_ = lunar_month_start(index_ + 1);
  }

  [[nodiscard]] const lunar_month_of_year& month() const noexcept { return month_; }
  [[nodiscard]] unsigned day() const noexcept { return day_; }
  [[nodiscard]] bool last_of_month() const noexcept { return count_ + 1 == next_start_; }

  // On to the next day; true when it starts a lunar month.
  bool advance() noexcept {
    if (++count_ == next_start_) [[unlikely]] {
      ++index_;
      month_ = month_of_index(index_);
      day_ = 1;
      next_start_ = lunar_month_start(index_ + 1);
      return true;
    }
    ++day_;
    return false;
  }

 private:
  std::int64_t count_;  // the day, days since 1970-01-01
  std::int64_t index_ = 0;
  lunar_month_of_year month_{};
  unsigned day_ = 0;  // [1, 30]
  std::int64_t next_start_ = 0;
};

// The events of a day, as holidays_on gives them, from its dates and
// whether it is its lunar month's last day, which the walk knows: asking
// for the month's length past the record would cost two new moons.
[[nodiscard]] holiday_set holidays_of(unsigned month, unsigned day,
                                      const lunar_walk& lunar) noexcept {
  const std::size_t lunar_month = lunar.month().month - 1;  // [0, 11]
  // Indexes below 12 * 32: month [1, 12], day [1, 31], lunar day [1, 30].
  const holiday_set last =
      lunar.last_of_month() ? detail::holidays_by_date.lunar[lunar_month * 32] : 0;
  return detail::holidays_by_date.solar[std::size_t{month - 1} * 32 + day] |
         detail::holidays_by_date.lunar[lunar_month * 32 + lunar.day()] | last;
}

// Fills m with a month's cells; today, when given, is marked. Counts the
// columns along rather than dividing for each day's weekday, and takes the
// lunar dates from lunar, which stands at the month's first day and is
// left at the next month's: the year view fills twelve months.
void fill_model(month_model& m, int year, unsigned month, std::optional<chrono::sys_days> today,
                lunar_walk& lunar) noexcept {
  const chrono::sys_days first = year_month_day{year, month, 1};
  // weekday subtraction counts the days forward from Saturday: [0, 6].
  m.first_column = static_cast<unsigned>((chrono::weekday{first} - chrono::Saturday).count());
  m.length = month_length(year, month);
  m.weeks = (m.first_column + m.length + 6) / 7;
  m.estimated =
      !hijri::is_official(first) || !hijri::is_official(first + chrono::days{m.length - 1});
  m.lunar[0] = lunar.month();
  m.lunar_count = 1;
  m.holiday_count = 0;
  // Past the month's last day when none is given: no cell is today.
  const chrono::sys_days marked = today.value_or(first + chrono::days{31});
  unsigned column = m.first_column;
  for (unsigned d = 0; d < m.length; ++d) {
    day_cell& cell = m.cells[d];  // d < 31
    cell.day = first + chrono::days{d};
    cell.day_of_month = d + 1;
    cell.today = cell.day == marked;
    cell.friday = column == friday_column;
    cell.holidays = holidays_of(month, d + 1, lunar);
    cell.holiday = cell.holidays != 0;
    cell.lunar_estimate = false;
    if (cell.holiday) [[unlikely]] {
      cell.lunar_estimate = (cell.holidays & lunar_events) != 0 && !hijri::is_official(cell.day);
      m.holiday_days[m.holiday_count++] = static_cast<std::uint8_t>(d);  // d < 31
    }
    column = column == 6 ? 0 : column + 1;
    if (lunar.advance() && d + 1 < m.length) {
      m.lunar[m.lunar_count++] = lunar.month();  // 3 at most in 31 days
    }
  }
}

// A short text made at compile time, with the columns it takes.
struct fixed_text {
  std::array<char, 96> bytes{};
  std::size_t size = 0;
  int columns = 0;

  constexpr void add(std::string_view s) noexcept {
    for (const char c : s) {
      bytes[size++] = c;
    }
    columns += screen_columns(s);
  }
  constexpr void add_digit(digit_script script, unsigned digit) noexcept {
    size = static_cast<std::size_t>(put_digit(bytes.data() + size, digit, script) - bytes.data());
    ++columns;
  }
  [[nodiscard]] constexpr std::string_view view() const noexcept { return {bytes.data(), size}; }
};

// Each day's cell, right-aligned in its 2 columns, index day - 1 for days
// 1 to 31: " 1" to "31", or in Persian digits, " ۱" (3 bytes) to "۳۱" (4);
// for a right-to-left line, a day of one digit in an isolate with its
// blank: U+2066 U+200E " ۱" U+2069 (12 bytes).
[[nodiscard]] constexpr std::array<fixed_text, 31> day_cells(digit_script script,
                                                             bool right_to_left) noexcept {
  std::array<fixed_text, 31> cells{};
  for (unsigned d = 1; d <= 31; ++d) {
    fixed_text& cell = cells[d - 1];
    if (d < 10) {
      if (right_to_left) {
        cell.add(isolate_on);
      }
      cell.add(" ");
    } else {
      cell.add_digit(script, d / 10);
    }
    cell.add_digit(script, d % 10);
    if (d < 10 && right_to_left) {
      cell.add(isolate_off);
    }
  }
  return cells;
}
// The most bytes of a cell, which view_line copies whole.
constexpr std::size_t cell_room = 12;
// Index 2 digit_script + right_to_left.
constexpr std::array<std::array<fixed_text, 31>, 6> cells_by_script{
    day_cells(digit_script::ascii, false),        day_cells(digit_script::ascii, true),
    day_cells(digit_script::persian, false),      day_cells(digit_script::persian, true),
    day_cells(digit_script::arabic_indic, false), day_cells(digit_script::arabic_indic, true)};
static_assert(cells_by_script[0][30].view() == "31" && cells_by_script[0][0].view() == " 1");
static_assert(cells_by_script[2][0].view() == " \u06f1" && cells_by_script[2][0].columns == 2);
static_assert(cells_by_script[3][0].view() == "\u2066\u200e \u06f1\u2069" &&
              cells_by_script[3][0].columns == 2 && cells_by_script[3][0].size <= cell_room);
static_assert(cells_by_script[5][30].view() == "\u0663\u0661");

// The line of weekday heads, Saturday first, each right-aligned in 2
// columns: "Sa Su Mo Tu We Th Fr", or " ش  ی  د  س  چ  پ  ج" with each
// one-letter head in an isolate with its blank, as a day of one digit.
[[nodiscard]] constexpr fixed_text heads_line(const calendar_names& names,
                                              bool right_to_left) noexcept {
  fixed_text line;
  for (unsigned column = 0; column < 7; ++column) {
    if (column > 0) {
      line.add(" ");
    }
    const std::string_view head =
        names.weekday_heads[(chrono::Saturday + chrono::days{column}).c_encoding()];
    const bool padded = screen_columns(head) < day_columns;
    if (padded && right_to_left) {
      line.add(isolate_on);
    }
    for (int pad = screen_columns(head); pad < day_columns; ++pad) {
      line.add(" ");
    }
    line.add(head);
    if (padded && right_to_left) {
      line.add(isolate_off);
    }
  }
  return line;
}
// Index language.
constexpr auto heads_by_language = [] {
  std::array<fixed_text, language_count> heads{};
  for (std::size_t i = 0; i < language_count; ++i) {
    heads[i] = heads_line(*languages[i].names, languages[i].right_to_left);
  }
  return heads;
}();
static_assert(heads_by_language[0].view() == "Sa Su Mo Tu We Th Fr");
static_assert(std::ranges::all_of(heads_by_language,
                                  [](const fixed_text& t) { return t.columns == block_columns; }));

// The most bytes of the names of one day's events, joined by "; ", in any
// language: a day holds the events of its Solar date, of its lunar date
// and of the lunar month's last day.
constexpr std::size_t names_room = [] {
  const auto bytes_of = [](holiday_set set, const holiday_name_list& names) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      bytes += (set >> i & 1U) != 0 ? names.at(i).size() + 2 : 0;
    }
    return bytes;
  };
  std::size_t most = 0;
  for (const holiday_name_list* names : {&holiday_names_english, &holiday_names_persian}) {
    const auto most_of = [&](const auto& table) {
      std::size_t m = 0;
      for (const holiday_set set : table) {
        m = std::max(m, bytes_of(set, *names));
      }
      return m;
    };
    std::size_t last_day = 0;
    for (std::size_t month = 0; month < 12; ++month) {
      last_day =
          std::max(last_day, bytes_of(detail::holidays_by_date.lunar.at(32 * month), *names));
    }
    most = std::max(most, most_of(detail::holidays_by_date.solar) +
                              most_of(detail::holidays_by_date.lunar) + last_day);
  }
  return most;
}();

// The columns of the names the lines under a grid write, worked out
// once: the Solar and the lunar months, index month - 1, and the events
// of the holiday list.
struct under_grid_columns {
  std::array<std::int16_t, 12> solar{};
  std::array<std::int16_t, 12> lunar{};
  std::array<std::int16_t, holiday_english_names.size()> holidays{};
};
// Index language.
constexpr auto columns_by_language = [] {
  std::array<under_grid_columns, language_count> all{};
  for (std::size_t i = 0; i < language_count; ++i) {
    const language_description& d = languages.at(i);
    for (std::size_t m = 0; m < 12; ++m) {
      all.at(i).solar.at(m) =
          static_cast<std::int16_t>(screen_columns(d.names->solar_months.at(m)));
      all.at(i).lunar.at(m) = static_cast<std::int16_t>(screen_columns(d.lunar_months->at(m)));
    }
    for (std::size_t e = 0; e < d.holiday_names->size(); ++e) {
      all.at(i).holidays.at(e) = static_cast<std::int16_t>(screen_columns(d.holiday_names->at(e)));
    }
  }
  return all;
}();
static_assert(columns_by_language[0].lunar[11] == 13);  // Dhu al-Hijjah

// Room for a line under a grid: a day and a month's name, or three
// months' names and years, and a day's names.
constexpr std::size_t under_room = line_room + names_room;

// One line of a view, written into the output buffer's room and counted
// in columns. A Persian line is one right-to-left run of at least the
// block's full width, between two right-to-left marks; an English one
// ends at its last character.
class view_line {
 public:
  // width: the block's columns, 20 for a month, 64 for a row of three.
  view_line(output_buffer& out, const language_description& lang, int width,
            std::size_t room = line_room) noexcept
      : out_{&out},
        start_{out.reserve(room)},
        at_{start_},
        lang_{&lang},
        width_{width},
        cells_{&cells_by_script[2 * static_cast<std::size_t>(lang.digits) +
                                (lang.right_to_left ? 1 : 0)]} {
    if (lang_->right_to_left) {
      escape(right_to_left_mark);
    }
  }
  view_line(const view_line&) = delete;
  view_line& operator=(const view_line&) = delete;
  ~view_line() {
    if (lang_->right_to_left) {
      pad_to(width_);
      escape(right_to_left_mark);
    } else {
      while (at_ != start_ && at_[-1] == ' ') {
        --at_;
      }
    }
    *at_++ = '\n';
    out_->commit(static_cast<std::size_t>(at_ - start_));
  }

  [[nodiscard]] int columns() const noexcept { return columns_; }

  void blanks(int count) noexcept {
    if (count > 0) {
      std::memset(at_, ' ', static_cast<std::size_t>(count));
      at_ += count;
      columns_ += count;
    }
  }
  void pad_to(int column) noexcept { blanks(column - columns_); }

  void text(std::string_view s) noexcept {
    escape(s);
    columns_ += screen_columns(s);
  }
  // A text whose columns are known.
  void text(std::string_view s, int columns) noexcept {
    escape(s);
    columns_ += columns;
  }

  // Bytes that take no column: a mark, an escape sequence.
  void escape(std::string_view s) noexcept {
    std::memcpy(at_, s.data(), s.size());
    at_ += s.size();
  }

  // A number in [0, 9999], in the digits of the language.
  void number(unsigned v) noexcept {
    at_ = put_decimal(at_, v, lang_->digits);
    columns_ += digit_count(v);
  }

  void text(const fixed_text& t) noexcept {
    std::memcpy(at_, t.bytes.data(), t.size);
    at_ += t.size;
    columns_ += t.columns;
  }

  // A day, [1, 31], right-aligned in its 2 columns: its digits in reverse
  // video when marked, in red when red, the padding outside; a day of one
  // digit in a right-to-left line in an isolate with its blank.
  void day(unsigned d, bool marked, bool red) noexcept {
    if (marked || red) [[unlikely]] {
      const bool isolated = d < 10 && lang_->right_to_left;
      if (isolated) {
        escape(isolate_on);
      }
      blanks(day_columns - digit_count(d));
      if (marked) {
        escape(reverse_on);
      }
      if (red) {
        escape(red_on);
      }
      number(d);
      if (red) {
        escape(red_off);
      }
      if (marked) {
        escape(reverse_off);
      }
      if (isolated) {
        escape(isolate_off);
      }
      return;
    }
    const fixed_text& cell = (*cells_)[d - 1];
    std::memcpy(at_, cell.bytes.data(), cell_room);  // within the room
    at_ += cell.size;
    columns_ += day_columns;
  }

 private:
  output_buffer* out_;
  char* start_;
  char* at_;
  int columns_ = 0;
  const language_description* lang_;
  int width_;
  const std::array<fixed_text, 31>* cells_;
};

// Week line week ([0, model.weeks)) of a month: blank cells under the
// weekdays before day 1, nothing after the last day; in colour, today in
// reverse video, and Fridays and holidays in red.
void write_week(view_line& line, const month_model& model, unsigned week, bool colour) noexcept {
  // A blank cell and the blank after it take 3 columns; only the first
  // week has them.
  unsigned column = week == 0 ? model.first_column : 0;
  line.blanks(static_cast<int>(3 * column));
  unsigned d = 7 * week + column + 1 - model.first_column;  // [1, 31]
  for (;;) {
    const day_cell& cell = model.cells[d - 1];
    line.day(cell.day_of_month, colour && cell.today, colour && (cell.friday || cell.holiday));
    if (++column == 7 || ++d > model.length) {
      break;
    }
    line.blanks(1);
  }
}

// Today, for a view in colour: the day a cell is marked today.
[[nodiscard]] std::optional<chrono::sys_days> today_of(const view_style& style) noexcept {
  return style.colour ? style.today : std::nullopt;
}

// A month's name, and its year when year is not 0, centred over the
// block's 20 columns from where the line is.
void write_title(view_line& line, std::string_view name, unsigned year) noexcept {
  const int length = screen_columns(name) + (year != 0 ? 1 + digit_count(year) : 0);
  line.blanks((block_columns - length) / 2);
  line.text(name);
  if (year != 0) {
    line.blanks(1);
    line.number(year);
  }
}

// What follows a month's name where a line under a row of months names
// the month: "Tir: ".
constexpr std::string_view after_month = ": ";
// Between the lunar months of the lunar line, and after a line of a date
// that is an estimate.
constexpr std::string_view between_lunar_months = " \u2013 ";  // an en dash between blanks
constexpr std::string_view estimate_mark = " *";
static_assert(screen_columns(after_month) == 2 && screen_columns(between_lunar_months) == 3 &&
              screen_columns(estimate_mark) == 2);

// The lunar line of a month: the lunar months it spans, each followed by
// its year where the next is of another year and after the last, as in
// "Dhu al-Hijjah 1445 – Muharram 1446" or "Rajab – Sha'ban 1446", and
// " *" when a day of it is an estimate. In a row, the Solar month's name
// first (solar_month, [1, 12]; 0 in a month view): "Tir: ...".
void write_lunar_line(output_buffer& out, language lang, int width, const month_model& model,
                      unsigned solar_month) noexcept {
  const language_description& d = describe(lang);
  const under_grid_columns& columns = columns_by_language[static_cast<std::size_t>(lang)];
  view_line line{out, d, width};
  if (solar_month != 0) {
    line.text(d.names->solar_months[solar_month - 1], columns.solar[solar_month - 1]);
    line.text(after_month, 2);
  }
  for (unsigned i = 0; i < model.lunar_count; ++i) {
    const lunar_month_of_year& m = model.lunar[i];  // i < 3
    if (i > 0) {
      line.text(between_lunar_months, 3);
    }
    line.text((*d.lunar_months)[m.month - 1], columns.lunar[m.month - 1]);
    if (i + 1 == model.lunar_count || model.lunar[i + 1].year != m.year) {
      line.blanks(1);
      line.number(static_cast<unsigned>(m.year));
    }
  }
  if (model.estimated) {
    line.text(estimate_mark, 2);
  }
}

// The line of a holiday: its day right-aligned in 2 columns, in a row the
// Solar month's name after it, then the names of its events joined by
// "; ", and " *" when a lunar one is dated by the estimate: "25 Tasua",
// "25 Tir: Tasua".
void write_holiday_line(output_buffer& out, language lang, int width, const day_cell& cell,
                        unsigned solar_month) noexcept {
  const language_description& d = describe(lang);
  const under_grid_columns& columns = columns_by_language[static_cast<std::size_t>(lang)];
  view_line line{out, d, width, under_room};
  line.day(cell.day_of_month, false, false);
  line.blanks(1);
  if (solar_month != 0) {
    line.text(d.names->solar_months[solar_month - 1], columns.solar[solar_month - 1]);
    line.text(after_month, 2);
  }
  bool first = true;
  for (holiday_set set = cell.holidays; set != 0; set &= set - 1) {
    if (!first) {
      line.text(std::string_view{"; "}, 2);
    }
    first = false;
    const auto event = static_cast<std::size_t>(std::countr_zero(set));
    line.text((*d.holiday_names).at(event), columns.holidays.at(event));
  }
  if (cell.lunar_estimate) {
    line.text(estimate_mark, 2);
  }
}

// The lines under a month's grid: its lunar line, then a line for each
// holiday in it, in the order of its days.
void write_under_grid(output_buffer& out, language lang, int width, const month_model& model,
                      unsigned solar_month) noexcept {
  write_lunar_line(out, lang, width, model, solar_month);
  for (unsigned i = 0; i < model.holiday_count; ++i) {
    write_holiday_line(out, lang, width, model.cells[model.holiday_days[i]], solar_month);
  }
}

// A month in a row of three, or none (year 0) where the row leaves a
// block blank.
struct row_month {
  int year = 0;
  unsigned month = 0;  // [1, 12]
};

// A row of three months side by side, block i from column 22 i: their
// titles, by name alone or with the year, the heads, as many week lines as
// the tallest month has, then under the row the lines under each month's
// grid, each led by the month's name. The models are filled.
void write_row(output_buffer& out, const std::array<row_month, 3>& months,
               const std::array<month_model, 3>& models, bool titled_by_year,
               const view_style& style) noexcept {
  const language_description& lang = describe(style.lang);
  unsigned weeks = 0;
  for (unsigned i = 0; i < 3; ++i) {
    weeks = std::max(weeks, months[i].year != 0 ? models[i].weeks : 0);
  }
  for (unsigned at = 0; at < 2 + weeks; ++at) {
    view_line line{out, lang, year_columns};
    for (unsigned i = 0; i < 3; ++i) {
      if (months[i].year == 0) {
        continue;
      }
      line.pad_to(static_cast<int>(i) * (block_columns + block_gap));
      if (at == 0) {
        write_title(line, lang.names->solar_months[months[i].month - 1],
                    titled_by_year ? static_cast<unsigned>(months[i].year) : 0);
      } else if (at == 1) {
        line.text(heads_by_language[static_cast<std::size_t>(style.lang)]);
      } else if (at - 2 < models[i].weeks) {
        write_week(line, models[i], at - 2, style.colour);
      }
    }
  }
  for (unsigned i = 0; i < 3; ++i) {
    if (months[i].year != 0) {
      write_under_grid(out, style.lang, year_columns, models[i], months[i].month);
    }
  }
}

}  // namespace

bool write_month_view(output_buffer& out, int year, unsigned month,
                      const view_style& style) noexcept {
  const language_description& lang = describe(style.lang);
  month_model model;
  lunar_walk lunar{year_month_day{year, month, 1}};
  fill_model(model, year, month, today_of(style), lunar);
  {
    view_line title{out, lang, block_columns};
    write_title(title, lang.names->solar_months[month - 1], static_cast<unsigned>(year));
  }
  {
    view_line heads{out, lang, block_columns};
    heads.text(heads_by_language[static_cast<std::size_t>(style.lang)]);
  }
  for (unsigned week = 0; week < model.weeks; ++week) {
    view_line line{out, lang, block_columns};
    write_week(line, model, week, style.colour);
  }
  write_under_grid(out, style.lang, block_columns, model, 0);
  return model.estimated;
}

bool write_year_view(output_buffer& out, int year, const view_style& style) noexcept {
  {
    view_line title{out, describe(style.lang), year_columns};
    title.blanks((year_columns - digit_count(static_cast<unsigned>(year))) / 2);
    title.number(static_cast<unsigned>(year));
  }
  lunar_walk lunar{year_month_day{year, 1, 1}};
  bool estimated = false;
  for (unsigned row = 0; row < 4; ++row) {
    out.append("\n");  // after the year, and between rows
    const std::array<row_month, 3> months{
        {{year, 3 * row + 1}, {year, 3 * row + 2}, {year, 3 * row + 3}}};
    std::array<month_model, 3> models;
    for (unsigned i = 0; i < 3; ++i) {
      fill_model(models[i], year, months[i].month, today_of(style), lunar);
      estimated = estimated || models[i].estimated;
    }
    write_row(out, months, models, false, style);
  }
  return estimated;
}

bool write_three_months(output_buffer& out, int year, unsigned month,
                        const view_style& style) noexcept {
  row_month before{year, month - 1};
  row_month after{year, month + 1};
  if (month == 1) {
    before = {year - 1, 12};
  }
  if (month == 12) {
    after = {year + 1, 1};
  }
  // Beyond the years served, the block stays blank.
  if (before.year < min_year) {
    before = {};
  }
  if (after.year > max_year) {
    after = {};
  }
  const std::array<row_month, 3> months{before, {year, month}, after};
  const row_month& first = before.year != 0 ? before : months[1];
  lunar_walk lunar{year_month_day{first.year, first.month, 1}};
  std::array<month_model, 3> models;
  bool estimated = false;
  for (unsigned i = 0; i < 3; ++i) {
    if (months[i].year != 0) {
      fill_model(models[i], months[i].year, months[i].month, today_of(style), lunar);
      estimated = estimated || models[i].estimated;
    }
  }
  write_row(out, months, models, true, style);
  return estimated;
}

}  // namespace shamsi
