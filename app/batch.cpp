#include "batch.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#include "messages/messages.hpp"
#include "reading/plain_line.hpp"
#include "reading/relative.hpp"
#include "reading/written_dates.hpp"
#include "text/blanks.hpp"
#include "text/digits.hpp"
#include "writing/answer_line.hpp"
#include "writing/days.hpp"

namespace shamsi {
namespace {

constexpr std::string_view line_too_long = "line too long to be a date";

// Without a FORMAT (formatted false) a batch writes the answer line and
// holds no other path: the plain loop is compiled as if there were no
// formats.
template <bool formatted>
struct batch {
  output_buffer& out;
  output_buffer& err;
  date_kind kind;
  moment_context context;
  answer_style style;
  run_notes& notes;
  std::optional<std::string_view> placeholder;  // written for a refused line
  unsigned long line = 0;                       // number of the line at hand, from 1
  bool any_refused = false;
  // A write of out has failed: the loop stops before the next line. A
  // message that standard error cannot take is lost and the answers go on,
  // to status 1 at the end; where the two streams reach one file, err has
  // joined out, and its failure is out's.
  bool write_failed = false;
  // The longest text the line at hand may have: longest_line, or less for
  // a line of which a run of blanks was not kept (see answer_lines).
  std::size_t longest = longest_line;
  // The number of the line that longest is for: any other may have
  // longest_line. The plain reader's lines pass without a look at either.
  unsigned long shortened_line = 0;
  // The relative phrase of the last line that had one, read once for all
  // the lines that end in it.
  relative_memo relative{};

  // Cold: kept out of the line loop, whose every instruction counts.
  [[gnu::cold]] void refuse(std::string_view reason) noexcept {
    any_refused = true;
    write_line_message(err, line, reason);
    hold_place();
  }
  template <class reading_type>
  [[gnu::cold]] void refuse(std::string_view text, const reading_type& reading) noexcept {
    any_refused = true;
    write_line_refusal(err, line, text, reading, kind);
    hold_place();
  }
  // After a refusal's message: the placeholder in the line's place, if
  // one is asked for.
  [[gnu::always_inline]] void hold_place() noexcept {
    if (placeholder) [[unlikely]] {
      out.append(*placeholder);
      out.append("\n");
    }
    write_failed = write_failed || out.error() != 0;  // or err joined to a failed out
  }

  // A day's first instant, for a FORMAT that writes a time: out of the
  // line of the days, whose every instruction counts.
  [[gnu::cold, gnu::noinline]] void answer_first_instant(const year_month_day& solar,
                                                         std::chrono::sys_days day) noexcept {
    if (skipped_day(day, day, context.zone->get())) [[unlikely]] {
      refuse_skipped(solar, day);
      return;
    }
    answer_moment(out, style, style.format->first_instant(day));
    write_failed = write_failed || out.error() != 0;
  }

  // A day asked with a time that the zone's clocks skipped whole, named as
  // the run's calendar writes it.
  [[gnu::cold]] void refuse_skipped(const year_month_day& solar,
                                    std::chrono::sys_days day) noexcept {
    std::array<char, 10> text{};
    const bool gregorian = kind == date_kind::gregorian;
    const std::chrono::year_month_day g{day};
    const auto y = static_cast<unsigned>(gregorian ? static_cast<int>(g.year()) : solar.year());
    const unsigned m = gregorian ? static_cast<unsigned>(g.month()) : solar.month();
    const unsigned d = gregorian ? static_cast<unsigned>(g.day()) : solar.day();
    put2(put2(put4(text.data(), y) + 1, m) + 1, d);
    text[4] = text[7] = gregorian ? '-' : '/';
    moment_reading r;
    r.why = moment_refusal::day_skipped;
    r.days.first = day;
    refuse({text.data(), text.size()}, r);
  }

  // Room for an answer line in out. Only making room writes out, so only
  // then can a write fail, which write_failed then tells the loop.
  [[nodiscard]] char* answer_at() noexcept {
    if (!out.has_room(answer_room)) [[unlikely]] {
      write_failed = write_failed || !out.flush();
    }
    return out.reserve(answer_room);
  }

  // The answer for a day whose Solar Hijri date is known.
  void answer_day(const year_month_day& solar, std::chrono::sys_days day) noexcept {
    if constexpr (formatted) {
      if (style.format->writes_time()) [[unlikely]] {
        answer_first_instant(solar, day);
        return;
      }
      style.format->write(solar, day, out);
      write_failed = write_failed || out.error() != 0;
    } else {
      out.commit(write_answer(solar, day, answer_at()));
    }
  }

  // Any line, the text [begin, end) before its line feed.
  void answer(const char* begin, const char* end) noexcept {
    if (begin != end && end[-1] == '\r') {
      --end;
    }
    while (begin != end && is_blank(*begin)) {
      ++begin;
    }
    while (begin != end && is_blank(end[-1])) {
      --end;
    }
    if (begin == end) {
      return;  // a line of blanks
    }
    if (static_cast<std::size_t>(end - begin) > (line == shortened_line ? longest : longest_line))
        [[unlikely]] {
      refuse(line_too_long);
      return;
    }
    const std::string_view text{begin, static_cast<std::size_t>(end - begin)};
    // A phrase ends in a letter of a word, Persian or English, in either
    // case, or in the point of "fri.": a date, or a time of day with its
    // digits or its zone's Z, passes on at once.
    const auto last = static_cast<unsigned char>(text.back());
    const unsigned lower = last | 0x20U;
    if ((last >= 0x80 || (lower >= 'a' && lower <= 'y') || last == '.') && answer_relative(text))
        [[unlikely]] {
      return;
    }
    const moment_reading reading = read_moment(text, context);
    if (reading.why != moment_refusal::none) {
      refuse(text, reading);
      return;
    }
    // An instant, a day or a range of days; no line of the plain reader's
    // takes this way.
    note_years(err, notes, reading);
    if (reading.is_instant) {
      answer_moment(out, style, reading.at);
      return;
    }
    answer_days(out, style, reading.days);
    write_failed = write_failed || out.error() != 0;
  }

  // The answer for a day that a relative phrase reached: the one call of
  // answer_day for the phrases' paths, out of line, so that the plain
  // paths keep theirs inlined.
  [[gnu::noinline]] void answer_moved(const year_month_day& solar,
                                      std::chrono::sys_days day) noexcept {
    if constexpr (formatted) {
      answer_day(solar, day);
      write_failed = write_failed || out.error() != 0;
    } else {
      out.commit(write_answer(solar, day, answer_at()));
    }
  }

  // A line that ends in a relative phrase after a Solar Hijri date of the
  // plain line's ASCII form (1405/10/01, 1361/7/17), or alone, from today,
  // answered with the phrase kept in relative. false for any other line,
  // and for one refused, which the general reader then reads and tells.
  [[gnu::noinline]] bool answer_relative(std::string_view text) noexcept {
    std::string_view base;
    const relative_shift* shift = relative.match(text, base);
    if (shift == nullptr) {
      return false;
    }
    std::chrono::sys_days from{};
    if (base.empty()) {
      from = context.today();
      if (from < first_day || from > last_day) {
        return false;
      }
    } else if (shift->has_weekday || !plain_solar_day(base, from)) {
      return false;
    }
    const date_reading reached = shifted(from, *shift, kind);
    if (reached.why != refusal::none) {
      return false;
    }
    answer_moved(year_month_day{reached.day}, reached.day);
    return true;
  }

  // A line that the plain reader read as far as its date, y/m/d ending
  // at date_end before a blank, and that goes on with a relative phrase
  // to its end, answered as answer_relative answers it, within [p, end);
  // gives the position after its line feed, nullptr for any other line.
  // Out of the line loop, which the plain lines keep tight.
  [[gnu::noinline]] const char* answer_relative_line(const char* date_begin, const char* date_end,
                                                     const char* end, unsigned y, unsigned m,
                                                     unsigned d) noexcept {
    const void* found = std::memchr(date_end, '\n', static_cast<std::size_t>(end - date_end));
    if (found == nullptr || kind != date_kind::solar_hijri || y - min_year >= max_year ||
        y >= gregorian_looking_year || m - 1 >= 12 ||
        d - 1 >= month_length(static_cast<int>(y), m)) {
      return nullptr;
    }
    const char* const line_end = static_cast<const char*>(found);
    const char* text_end = line_end;
    if (text_end[-1] == '\r') {
      --text_end;
    }
    while (is_blank(text_end[-1])) {
      --text_end;
    }
    const char* words = date_end;
    while (words != text_end && is_blank(*words)) {
      ++words;
    }
    // Longer lines are the general reader's, which refuses them.
    if (text_end - date_begin > static_cast<std::ptrdiff_t>(longest_line) ||
        line + 1 == shortened_line) {
      return nullptr;
    }
    const relative_shift* shift =
        relative.phrase({words, static_cast<std::size_t>(text_end - words)});
    if (shift == nullptr || shift->has_weekday) {
      return nullptr;
    }
    year_month_day solar{static_cast<int>(y), m, d};
    if (shift_solar_fields(solar, *shift)) [[likely]] {
      ++line;
      answer_moved(solar, day_of(solar));
      return line_end + 1;
    }
    const date_reading reached = shifted(day_of(solar), *shift, kind);
    if (reached.why != refusal::none) {
      return nullptr;
    }
    ++line;
    answer_moved(year_month_day{reached.day}, reached.day);
    return line_end + 1;
  }

  // A whole text of a real Solar Hijri date in ASCII as the plain line
  // has it, of a year that draws no note; within a line, so that the
  // digit readers may look one byte past it, at the blank before the
  // phrase.
  [[nodiscard]] bool plain_solar_day(std::string_view text,
                                     std::chrono::sys_days& day) const noexcept {
    unsigned y = 0;
    unsigned m = 0;
    unsigned d = 0;
    const char* p = text.data();
    const char separator = text.size() >= 8 ? p[4] : '\0';
    if (kind != date_kind::solar_hijri || (separator != '/' && separator != '-') ||
        !four_digits(p, y)) {
      return false;
    }
    p += 5;
    if (!one_or_two_digits(p, m) || *p++ != separator || !one_or_two_digits(p, d) ||
        p != text.data() + text.size()) {
      return false;
    }
    if (y - min_year >= max_year || y >= gregorian_looking_year || m - 1 >= 12 ||
        d - 1 >= month_length(static_cast<int>(y), m)) {
      return false;
    }
    day = day_of({static_cast<int>(y), m, d});
    return true;
  }

  // Answers a real Gregorian date of the served days from its numbers,
  // converting it once each way; false for any other numbers, which the
  // general check then tells.
  bool answer_gregorian(unsigned y, unsigned m, unsigned d) noexcept {
    namespace chrono = std::chrono;
    if (y > 9999 || m - 1 >= 12 || d == 0) {
      return false;
    }
    const chrono::year_month_day gregorian{chrono::year{static_cast<int>(y)}, chrono::month{m},
                                           chrono::day{d}};
    if (!gregorian.ok()) {
      return false;
    }
    const chrono::sys_days day = gregorian;
    if (day < first_day || day > last_day) {
      return false;
    }
    const dated_day dated{day, year_month_day{day}, gregorian, chrono::weekday{day}};
    if constexpr (formatted) {
      answer_day(dated.solar, day);
    } else {
      out.commit(write_answer(dated, answer_at()));
    }
    return true;
  }

  // The common case, without a reading's detour: a real Solar Hijri date
  // of a year that draws no note, answered; false for any other numbers.
  // Written as the answer writes it but for its separators (ten bytes of
  // ASCII digits, ascii true: a mix of digits may make ten bytes too), the
  // text [begin, end) is copied; in ASCII but unpadded, its year is, and
  // the rest is written; else the numbers are.
  [[gnu::always_inline]] bool answer_plain_solar(unsigned y, unsigned m, unsigned d,
                                                 const char* begin, const char* end,
                                                 bool ascii) noexcept {
    if (kind != date_kind::solar_hijri || y - min_year >= max_year || looks_gregorian(y) ||
        m - 1 >= 12 || d - 1 >= month_length(static_cast<int>(y), m)) {
      return false;
    }
    const year_month_day solar{static_cast<int>(y), m, d};
    const std::chrono::sys_days day = solar;
    if constexpr (formatted) {
      answer_day(solar, day);
      return true;
    }
    char* at = answer_at();
    if (ascii) [[likely]] {
      // The year's four digits as they came, and in a padded date the rest.
      if (end - begin == 10) [[likely]] {
        std::memcpy(at, begin, 10);
      } else {
        std::memcpy(at, begin, 4);
        put_month_day(at + 5, m, d, '/');
      }
    } else {
      put_date(at, y, m, d, '/');
    }
    at[4] = '/';  // for the copies, whose separators may be '-'
    at[7] = '/';
    out.commit(10 + write_answer_tail(day, at + 10));
    return true;
  }

  // A line of the common form in words, D MONTH YEAR, at p: read by the
  // plain words reader and answered as the words reader and the checks
  // answer it, giving the position after it. nullptr for any other line,
  // one not all in [p, end), a word that is no month name as the names
  // table writes it, and a date they refuse or note: answer then takes
  // the line. Out of the line loop, which the numeric lines keep tight.
  [[gnu::noinline]] const char* answer_plain_words(const char* p, const char* end) noexcept {
    unsigned d = 0;
    unsigned y = 0;
    const char* word = nullptr;
    const char* word_end = nullptr;
    const char* const next = read_plain_words_line(p, d, y, word, word_end);
    if (next == nullptr || next > end) {
      return nullptr;
    }
    const unsigned m = solar_month_named({word, static_cast<std::size_t>(word_end - word)});
    if (m == 0 || !answer_plain_solar(y, m, d, nullptr, nullptr, false)) {
      return nullptr;
    }
    ++line;
    return next;
  }

  // A line read by the plain reader below: its numbers, and its date as
  // the text [begin, end), ascii when its digits are.
  void answer(unsigned y, unsigned m, unsigned d, const char* begin, const char* end,
              bool ascii) noexcept {
    if (answer_plain_solar(y, m, d, begin, end, ascii)) [[likely]] {
      return;
    }
    if (kind == date_kind::gregorian && answer_gregorian(y, m, d)) {
      return;
    }
    answer_checked(y, m, d, begin, end);
  }

  // The same for numbers the fast paths do not answer: refused with the
  // general reader's reason, or answered after the note they draw.
  void answer_checked(unsigned y, unsigned m, unsigned d, const char* begin,
                      const char* end) noexcept {
    date_reading reading;
    reading.year = y;
    reading.month = m;
    reading.day_of_month = d;
    reading = check_date(reading, kind);
    if (reading.why != refusal::none) {
      refuse({begin, static_cast<std::size_t>(end - begin)}, reading);
      return;
    }
    if (kind == date_kind::solar_hijri && looks_gregorian(y)) [[unlikely]] {
      note_gregorian_looking_year(err, notes, y);
    }
    if (reading.lunar && !hijri::is_official(reading.day)) [[unlikely]] {
      note_lunar_estimates(err, notes);
    }
    answer_day(year_month_day{reading.day}, reading.day);
  }
};

// The line loop of answer_lines: reads blocks into the caller's block and
// answers the lines they hold, keeping the unfinished one at its front.
template <bool formatted>
class line_loop {
 public:
  line_loop(output_buffer& out, output_buffer& err, const moment_context& context,
            std::span<char> block, answer_style style, run_notes& notes,
            std::optional<std::string_view> placeholder) noexcept
      : b_{out, err, context.kind, context, style, notes, placeholder},
        buf_{block.data()},
        capacity_{block.size() - slack} {}

  batch_outcome run(byte_input& in) noexcept {
    for (;;) {
      // The read may wait for a person: what has been answered goes out first.
      if (const int error = flush(); error != 0) {
        return stop(error);
      }
      const std::ptrdiff_t n = in.read(buf_ + kept_, capacity_ - kept_);
      if (n < 0) {
        return {batch_end::read_failed, errno, b_.any_refused};
      }
      if (n == 0) {
        return finish();
      }
      const char* p = buf_;
      const char* const end = p + kept_ + n;
      std::memset(buf_ + kept_ + n, 0, slack);
      if (at_start_ && !skip_byte_order_mark(p, end)) {
        continue;
      }
      if (!answer_held(p, end)) {
        return stop(b_.out.error());
      }
      keep_rest(p, end);
    }
  }

 private:
  // Behind the block, room for the plain reader to look past the end,
  // starting with a byte that ends any date.
  static constexpr std::size_t slack = line_block_slack;

  // Writes out out, then err, whose messages stand after the answers
  // before them; gives the errno of a failed write of out, else 0. A
  // failure of err's own is told when the run ends.
  [[nodiscard]] int flush() noexcept {
    const bool written = b_.out.flush();
    b_.err.flush();
    return written ? 0 : b_.out.error();
  }

  [[nodiscard]] batch_outcome stop(int error) const noexcept {
    return batch_outcome{batch_end::write_failed, error, b_.any_refused};
  }

  // At the end of the input: the last line has no line feed.
  batch_outcome finish() noexcept {
    if (overlong_ || kept_ > 0) {
      ++b_.line;
      if (overlong_) {
        b_.refuse(line_too_long);
      } else {
        b_.answer(buf_, buf_ + kept_);
      }
    }
    if (const int error = flush(); error != 0) {
      return stop(error);
    }
    return {batch_end::input_ended, 0, b_.any_refused};
  }

  // A UTF-8 byte-order mark, as editors on some systems put before the
  // text, is no part of the first line; it may come over reads. Moves p
  // past it; false when all that has come may still be a part of it.
  bool skip_byte_order_mark(const char*& p, const char* end) noexcept {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    const std::string_view held{p, static_cast<std::size_t>(end - p)};
    if (held.size() < mark.size() && mark.starts_with(held)) {
      kept_ = held.size();
      return false;
    }
    if (held.starts_with(mark)) {
      p += mark.size();
    }
    at_start_ = false;
    return true;
  }

  // Any line the plain reader reads but the run below does not answer, out
  // of its loop: a Gregorian date, one that is refused or noted, or one
  // that finds no room left.
  [[gnu::noinline, gnu::cold]] void answer_other(unsigned y, unsigned m, unsigned d,
                                                 const char* begin, const char* end, bool ascii,
                                                 bool room) noexcept {
    if (room) {
      b_.answer_checked(y, m, d, begin, end);  // the numbers the run did not take
    } else {
      b_.answer(y, m, d, begin, end, ascii);
    }
  }

  // A line of the common form in words at at, answered into the run's
  // room at w, which it moves past its answer: a real Solar Hijri date of
  // a year that draws no note, its month named as the names table writes
  // it. Gives where the line ends, or nullptr for any other line, which
  // the run leaves to its caller.
  [[gnu::always_inline]] static const char* plain_words_answered(const char* at, const char* end,
                                                                 char*& w,
                                                                 const char* room_end) noexcept {
    unsigned d = 0;
    unsigned y = 0;
    const char* word = nullptr;
    const char* word_end = nullptr;
    const char* const next = read_plain_words_line(at, d, y, word, word_end);
    if (next == nullptr || next > end || room_end - w < std::ptrdiff_t{answer_room}) {
      return nullptr;
    }
    const unsigned m = solar_month_named({word, static_cast<std::size_t>(word_end - word)});
    if (m == 0 || y - min_year >= max_year || looks_gregorian(y) ||
        d - 1 >= month_length(static_cast<int>(y), m)) {
      return nullptr;
    }
    put_date(w, y, m, d, '/');
    w += 10 + write_answer_tail(year_month_day{static_cast<int>(y), m, d}, w + 10);
    return next;
  }

  // What read_plain_line made of the line that stopped a run, which is no
  // plain line: a date may have stood at its front, for a relative phrase
  // after it.
  struct stopped_line {
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    const char* date_begin = nullptr;
    const char* date_end = nullptr;
    bool relative_tried = false;  // answer_relative_line has looked at it
  };

  // The run's answers written since its room was last taken, without a
  // FORMAT; with one, the FORMAT has committed its own.
  [[gnu::always_inline]] static void commit_run(output_buffer& answers, char* w) noexcept {
    if constexpr (!formatted) {
      answers.commit(static_cast<std::size_t>(w - answers.room_begin()));
    }
  }

  // Within the run, a date and a blank after it, as stopped describes the
  // line, for the relative reader: the run's answers committed first and
  // its room and line count taken anew after. Gives the next line, or
  // nullptr where the reader does not take this one.
  [[gnu::always_inline]] const char* relative_in_run(output_buffer& answers, char*& w,
                                                     char*& room_end, unsigned long& line,
                                                     const stopped_line& date,
                                                     const char* end) noexcept {
    commit_run(answers, w);
    b_.line = line;
    const char* const moved = b_.answer_relative_line(date.date_begin, date.date_end, end,
                                                      date.year, date.month, date.day);
    w = answers.room_begin();
    room_end = answers.room_end();
    line = b_.line;
    return moved;
  }

  // The run of plain lines at the front of [at, end), as read_plain_line
  // reads them. A real Solar Hijri date of a year that draws no note is
  // answered here with the line count in a local: without a FORMAT with
  // the answer line, its room in locals too, which no store of an
  // answer's bytes can change, committed when the run ends or another
  // line comes, and the common line in words and a date with a relative
  // phrase after it taken too; with a FORMAT, by the FORMAT. Any other
  // plain line goes to answer_other. Moves at past the run: to the first
  // line that is not plain or has not all come; stopped tells what the
  // plain reader made of that line.
  [[gnu::always_inline]] void answer_plain_run(const char*& at, const char* end,
                                               stopped_line& stopped) noexcept {
    output_buffer& answers = b_.out;
    char* w = answers.room_begin();
    char* room_end = answers.room_end();
    unsigned long line = b_.line;
    // With a FORMAT, the FORMAT writes each answer and keeps its own room.
    [[maybe_unused]] const date_format* const format = b_.style.format;
    for (;;) {
      unsigned y = 0;
      unsigned m = 0;
      unsigned d = 0;
      const char* date_begin = nullptr;
      const char* date_end = nullptr;
      bool ascii = false;
      const char* const next = read_plain_line(at, y, m, d, date_begin, date_end, ascii);
      if (next == nullptr || next > end) {
        // The common line in words, D MONTH YEAR; a date in numbers at its
        // front (date_end set) makes it none.
        if (const char* const words = !formatted && date_end == nullptr
                                          ? plain_words_answered(at, end, w, room_end)
                                          : nullptr;
            words != nullptr) {
          ++line;
          at = words;
          continue;
        }
        // A date, then a blank: a relative phrase may follow it.
        bool relative_tried = false;
        if (!formatted && date_end != nullptr && next == nullptr && is_blank(*date_end)) {
          const char* const moved =
              relative_in_run(answers, w, room_end, line, {y, m, d, date_begin, date_end}, end);
          if (moved != nullptr) {
            at = moved;
            if (b_.write_failed) [[unlikely]] {
              return;
            }
            continue;
          }
          relative_tried = true;
        }
        stopped = {y, m, d, date_begin, date_end, relative_tried};
        break;
      }
      ++line;
      const bool room = formatted || room_end - w >= std::ptrdiff_t{answer_room};
      if (room && y - min_year < max_year && !looks_gregorian(y) && m - 1 < 12 &&
          d - 1 < month_length(static_cast<int>(y), m)) [[likely]] {
        if constexpr (formatted) {
          const year_month_day solar{static_cast<int>(y), m, d};
          format->write(solar, solar, answers);
          at = next;
          if (answers.error() != 0) [[unlikely]] {
            b_.write_failed = true;
            break;
          }
          continue;
        }
        if (ascii && date_end - date_begin == 10) [[likely]] {
          std::memcpy(w, date_begin, 10);  // the year's digits as they came
          w[4] = '/';                      // the copy's separators may be '-'
          w[7] = '/';
        } else {
          put_date(w, y, m, d, '/');
        }
        w += 10 + write_answer_tail(year_month_day{static_cast<int>(y), m, d}, w + 10);
        at = next;
        continue;
      }
      commit_run(answers, w);
      b_.line = line;
      answer_other(y, m, d, date_begin, date_end, ascii, room);
      at = next;
      if (b_.write_failed) [[unlikely]] {
        return;
      }
      w = answers.room_begin();
      room_end = answers.room_end();
    }
    commit_run(answers, w);
    b_.line = line;
  }

  // Answers the whole lines of [p, end), moving p past them; false once a
  // write has failed.
  bool answer_held(const char*& p, const char* end) noexcept {
    // In a local, which the calls below cannot change, rather than the member.
    bool overlong = overlong_;
    const char* at = p;
    const auto done = [&](bool ok) {
      overlong_ = overlong;
      p = at;
      return ok;
    };
    for (;;) {
      if (b_.write_failed) [[unlikely]] {
        return done(false);
      }
      unsigned year = 0;
      unsigned month = 0;
      unsigned day = 0;
      const char* date_begin = nullptr;
      const char* date_end = nullptr;
      bool ascii = false;
      const char* next = nullptr;
      if (!overlong && b_.kind == date_kind::solar_hijri &&
          (!formatted || !b_.style.format->writes_time())) {
        stopped_line stopped;
        answer_plain_run(at, end, stopped);
        if (b_.write_failed) [[unlikely]] {
          return done(false);
        }
        year = stopped.year;
        month = stopped.month;
        day = stopped.day;
        date_begin = stopped.date_begin;
        date_end = stopped.relative_tried ? nullptr : stopped.date_end;
      } else {
        next =
            overlong ? nullptr : read_plain_line(at, year, month, day, date_begin, date_end, ascii);
        if (next != nullptr && next <= end) {
          ++b_.line;
          b_.answer(year, month, day, date_begin, date_end, ascii);
          at = next;
          continue;
        }
      }
      // A date, then a blank: a relative phrase may follow it.
      if (date_end != nullptr && is_blank(*date_end) && !overlong) [[unlikely]] {
        if (next = b_.answer_relative_line(date_begin, date_end, end, year, month, day);
            next != nullptr) {
          at = next;
          continue;
        }
      }
      if (!overlong && b_.kind == date_kind::solar_hijri) {
        if (next = b_.answer_plain_words(at, end); next != nullptr) {
          at = next;
          continue;
        }
      }
      const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
      if (found == nullptr) {
        return done(true);
      }
      const char* const line_end = static_cast<const char*>(found);
      ++b_.line;
      if (overlong) {
        b_.refuse(line_too_long);
        overlong = false;
      } else {
        b_.answer(at, line_end);
      }
      at = line_end + 1;
    }
  }

  // Keep what has come of the next line, from its first byte that is no
  // blank. A line reads the same with any number of blanks at its end,
  // before its carriage return if it has one, so when only such blanks
  // do not fit, one stands for them all, and the line may then have no
  // more text than came before them: anything after them makes it
  // longer than longest_line.
  void keep_rest(const char* p, const char* end) noexcept {
    if (overlong_) {
      kept_ = 0;
      return;
    }
    while (p != end && is_blank(*p)) {
      ++p;
    }
    const bool carriage_return = p != end && end[-1] == '\r';  // a line feed may follow
    const char* text_end = end - (carriage_return ? 1 : 0);
    while (text_end != p && is_blank(text_end[-1])) {
      --text_end;
    }
    const auto text = static_cast<std::size_t>(text_end - p);
    const auto keep = static_cast<std::size_t>(end - p);
    if (keep > longest_line + 1) {
      if (text > longest_line) {
        overlong_ = true;  // whatever follows, the text stays longer
        kept_ = 0;
        return;
      }
      // Blanks lie after the text: the text, one blank, the return.
      std::memmove(buf_, p, text);
      buf_[text] = ' ';
      buf_[text + 1] = '\r';
      kept_ = text + 1 + (carriage_return ? 1 : 0);
      // The line kept is the next one to be numbered.
      b_.longest = b_.shortened_line == b_.line + 1 ? std::min(b_.longest, text) : text;
      b_.shortened_line = b_.line + 1;
      return;
    }
    std::memmove(buf_, p, keep);
    kept_ = keep;
  }

  batch<formatted> b_;
  char* const buf_;
  const std::size_t capacity_;
  // [0, longest_line + 2]: the unfinished line at the front of buf_, from
  // its first byte that is no blank; room for the longest text, a blank
  // for those after it and a carriage return that a line feed may follow.
  std::size_t kept_ = 0;
  bool overlong_ = false;  // within a line too long to be a date, up to its end
  bool at_start_ = true;   // nothing read yet but a part of a byte-order mark
};

template <bool formatted>
[[gnu::noinline]] batch_outcome read_lines(byte_input& in, output_buffer& out, output_buffer& err,
                                           const moment_context& context, std::span<char> block,
                                           answer_style style, run_notes& notes,
                                           std::optional<std::string_view> placeholder) noexcept {
  return line_loop<formatted>{out, err, context, block, style, notes, placeholder}.run(in);
}

// In static storage, as a small stack could not hold it.
std::span<char> program_block() noexcept {
  static std::array<char, (std::size_t{1} << 16) + line_block_slack> block;  // 64 KiB and slack
  return block;
}

}  // namespace

batch_outcome answer_lines(byte_input& in, output_buffer& out, output_buffer& err,
                           const moment_context& context, answer_style style, run_notes* notes,
                           std::optional<std::string_view> placeholder) noexcept {
  return answer_lines(in, out, err, context, program_block(), style, notes, placeholder);
}

batch_outcome answer_lines(byte_input& in, output_buffer& out, output_buffer& err,
                           const moment_context& context, std::span<char> block, answer_style style,
                           run_notes* notes, std::optional<std::string_view> placeholder) noexcept {
  run_notes own;
  run_notes& run = notes == nullptr ? own : *notes;
  return style.format == nullptr
             ? read_lines<false>(in, out, err, context, block, style, run, placeholder)
             : read_lines<true>(in, out, err, context, block, style, run, placeholder);
}

}  // namespace shamsi
