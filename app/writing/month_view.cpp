#include "writing/month_view.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include <shamsi/calendar.hpp>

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

// Room for one line. No line is wider than the year view's 64 columns,
// and no column of names or digits takes more than 2 bytes (checked
// below) but for one mark of no column in a name, such as the hamza above
// of سنبلهٔ, 2 bytes: 128 bytes and 2 for each of three names, then the
// two right-to-left marks, a red Friday in each of three blocks, today's
// reverse video and the line feed: 180 bytes.
constexpr std::size_t line_room = 256;
constexpr std::size_t mark_room = 2;  // bytes of a name's one mark of no column
static_assert(std::size_t{2} * year_columns + 3 * mark_room + 2 * right_to_left_mark.size() +
                  3 * (red_on.size() + red_off.size()) + reverse_on.size() + reverse_off.size() +
                  1 <=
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
  chrono::weekday weekday;
  bool today;
  bool friday;   // the weekend in Iran and Afghanistan
  bool holiday;  // no holidays are known yet: always false
};

// A month as its grid shows it: its cells, index day - 1, and where they
// fall, filled before a line is written.
struct month_model {
  unsigned length = 0;             // [29, 31]
  unsigned first_column = 0;       // of day 1: [0, 6], 0 being Saturday
  unsigned weeks = 0;              // lines of days: [5, 6]; 0 for a block left blank
  std::array<day_cell, 31> cells;  // the first length are set
};

// The weekdays by their column, Saturday first.
constexpr std::array<chrono::weekday, 7> weekday_of_column{
    chrono::Saturday,  chrono::Sunday,   chrono::Monday, chrono::Tuesday,
    chrono::Wednesday, chrono::Thursday, chrono::Friday};
static_assert(weekday_of_column[friday_column] == chrono::Friday);

// Fills m with a month's cells; today, when given, is marked. Counts the
// columns along rather than dividing for each day's weekday: the year view
// fills twelve months.
void fill_model(month_model& m, int year, unsigned month,
                std::optional<chrono::sys_days> today) noexcept {
  const chrono::sys_days first = year_month_day{year, month, 1};
  // weekday subtraction counts the days forward from Saturday: [0, 6].
  m.first_column = static_cast<unsigned>((chrono::weekday{first} - chrono::Saturday).count());
  m.length = month_length(year, month);
  m.weeks = (m.first_column + m.length + 6) / 7;
  // Past the month's last day when none is given: no cell is today.
  const chrono::sys_days marked = today.value_or(first + chrono::days{31});
  unsigned column = m.first_column;
  for (unsigned d = 0; d < m.length; ++d) {
    day_cell& cell = m.cells[d];  // d < 31
    cell.day = first + chrono::days{d};
    cell.day_of_month = d + 1;
    cell.weekday = weekday_of_column[column];  // column < 7
    cell.today = cell.day == marked;
    cell.friday = column == friday_column;
    cell.holiday = false;
    column = column == 6 ? 0 : column + 1;
  }
}

// A short text made at compile time, with the columns it takes.
struct fixed_text {
  std::array<char, 48> bytes{};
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
// 1 to 31: " 1" to "31", or in Persian digits, " ۱" (3 bytes) to "۳۱" (4).
[[nodiscard]] constexpr std::array<fixed_text, 31> day_cells(digit_script script) noexcept {
  std::array<fixed_text, 31> cells{};
  for (unsigned d = 1; d <= 31; ++d) {
    fixed_text& cell = cells[d - 1];
    if (d < 10) {
      cell.add(" ");
    } else {
      cell.add_digit(script, d / 10);
    }
    cell.add_digit(script, d % 10);
  }
  return cells;
}
// Index digit_script.
constexpr std::array<std::array<fixed_text, 31>, 3> cells_by_script{
    day_cells(digit_script::ascii), day_cells(digit_script::persian),
    day_cells(digit_script::arabic_indic)};
static_assert(cells_by_script[0][30].view() == "31" && cells_by_script[0][0].view() == " 1");
static_assert(cells_by_script[1][0].view() == " \u06f1" && cells_by_script[1][0].columns == 2);
static_assert(cells_by_script[2][30].view() == "\u0663\u0661");

// The line of weekday heads, Saturday first, each right-aligned in 2
// columns: "Sa Su Mo Tu We Th Fr", or " ش  ی  د  س  چ  پ  ج".
[[nodiscard]] constexpr fixed_text heads_line(const calendar_names& names) noexcept {
  fixed_text line;
  for (unsigned column = 0; column < 7; ++column) {
    if (column > 0) {
      line.add(" ");
    }
    const std::string_view head =
        names.weekday_heads[(chrono::Saturday + chrono::days{column}).c_encoding()];
    for (int pad = screen_columns(head); pad < day_columns; ++pad) {
      line.add(" ");
    }
    line.add(head);
  }
  return line;
}
// Index language.
constexpr auto heads_by_language = [] {
  std::array<fixed_text, language_count> heads{};
  for (std::size_t i = 0; i < language_count; ++i) {
    heads[i] = heads_line(*languages[i].names);
  }
  return heads;
}();
static_assert(heads_by_language[0].view() == "Sa Su Mo Tu We Th Fr");
static_assert(std::ranges::all_of(heads_by_language,
                                  [](const fixed_text& t) { return t.columns == block_columns; }));

// One line of a view, written into the output buffer's room and counted
// in columns. A Persian line is one right-to-left run of the block's full
// width, between two right-to-left marks; an English one ends at its last
// character.
class view_line {
 public:
  // width: the block's columns, 20 for a month, 64 for a row of three.
  view_line(output_buffer& out, const language_description& lang, int width) noexcept
      : out_{&out},
        start_{out.reserve(line_room)},
        at_{start_},
        lang_{&lang},
        width_{width},
        cells_{&cells_by_script[static_cast<std::size_t>(lang.digits)]} {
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
  // video when marked, in red when red, the padding outside.
  void day(unsigned d, bool marked, bool red) noexcept {
    if (marked || red) [[unlikely]] {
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
      return;
    }
    const fixed_text& cell = (*cells_)[d - 1];
    std::memcpy(at_, cell.bytes.data(), 4);  // 4 bytes at most, within the room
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
// reverse video and Fridays in red.
void write_week(view_line& line, const month_model& model, unsigned week, bool colour) noexcept {
  // A blank cell and the blank after it take 3 columns; only the first
  // week has them.
  unsigned column = week == 0 ? model.first_column : 0;
  line.blanks(static_cast<int>(3 * column));
  unsigned d = 7 * week + column + 1 - model.first_column;  // [1, 31]
  for (;;) {
    const day_cell& cell = model.cells[d - 1];
    line.day(cell.day_of_month, colour && cell.today, colour && cell.friday);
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

// A month in a row of three, or none (year 0) where the row leaves a
// block blank.
struct row_month {
  int year = 0;
  unsigned month = 0;  // [1, 12]
};

// A row of three months side by side, block i from column 22 i: their
// titles, by name alone or with the year, the heads, and as many week
// lines as the tallest month has.
void write_row(output_buffer& out, const std::array<row_month, 3>& months, bool titled_by_year,
               const view_style& style) noexcept {
  const language_description& lang = describe(style.lang);
  std::array<month_model, 3> models;
  unsigned weeks = 0;
  for (unsigned i = 0; i < 3; ++i) {
    if (months[i].year != 0) {
      fill_model(models[i], months[i].year, months[i].month, today_of(style));
      weeks = std::max(weeks, models[i].weeks);
    }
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
}

}  // namespace

void write_month_view(output_buffer& out, int year, unsigned month,
                      const view_style& style) noexcept {
  const language_description& lang = describe(style.lang);
  month_model model;
  fill_model(model, year, month, today_of(style));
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
}

void write_year_view(output_buffer& out, int year, const view_style& style) noexcept {
  {
    view_line title{out, describe(style.lang), year_columns};
    title.blanks((year_columns - digit_count(static_cast<unsigned>(year))) / 2);
    title.number(static_cast<unsigned>(year));
  }
  for (unsigned row = 0; row < 4; ++row) {
    out.append("\n");  // after the year, and between rows
    write_row(out, {{{year, 3 * row + 1}, {year, 3 * row + 2}, {year, 3 * row + 3}}}, false, style);
  }
}

void write_three_months(output_buffer& out, int year, unsigned month,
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
  write_row(out, {before, {year, month}, after}, true, style);
}

}  // namespace shamsi
