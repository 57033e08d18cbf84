#include "batch.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <shamsi/calendar.hpp>

#include "output/quote.hpp"
#include "writing/days.hpp"

namespace shamsi {
namespace {

constexpr bool blank(char c) noexcept { return c == ' ' || c == '\t'; }

constexpr std::string_view line_too_long = "line too long to be a date";

// Without a FORMAT (formatted false) a batch writes the answer line and
// holds no other path: the plain loop is compiled as if there were no
// formats.
template <bool formatted>
struct batch {
  output_buffer& out;
  output_buffer& err;
  date_kind kind;
  today_source today;
  answer_style style;
  unsigned long line = 0;  // number of the line at hand, from 1
  bool any_refused = false;
  // A write of out or err has failed: the loop stops before the next line.
  bool write_failed = false;
  // The longest text the line at hand may have: longest_line, or less for
  // a line of which a run of blanks was not kept (see answer_lines).
  std::size_t longest = longest_line;

  // Cold: kept out of the line loop, whose every instruction counts.
  [[gnu::cold]] void refuse(std::string_view reason) noexcept {
    any_refused = true;
    const std::string what = "line " + std::to_string(line);
    write_message(err, what, reason);
    write_failed = write_failed || err.error() != 0;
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
    while (begin != end && blank(*begin)) {
      ++begin;
    }
    while (begin != end && blank(end[-1])) {
      --end;
    }
    if (begin == end) {
      return;  // a line of blanks
    }
    if (static_cast<std::size_t>(end - begin) > longest) [[unlikely]] {
      refuse(line_too_long);
      return;
    }
    const std::string_view text{begin, static_cast<std::size_t>(end - begin)};
    const days_reading reading = read_days(text, kind, today);
    if (reading.why != refusal::none) {
      refuse(explain(reading, kind));
      return;
    }
    // A day or a range of them; no line of the plain reader's takes this way.
    answer_days(out, style, reading);
    write_failed = write_failed || out.error() != 0;
  }

  // A line read by the plain reader below: its numbers, and its date as
  // the text [begin, end).
  void answer(unsigned y, unsigned m, unsigned d, const char* begin, const char* end) noexcept {
    // The common case first, without a reading's detour: a real Solar
    // Hijri date written as the answer writes it, but for its separators.
    if (kind == date_kind::solar_hijri && end - begin == 10 && y - min_year < max_year &&
        m - 1 < 12 && d - 1 < month_length(static_cast<int>(y), m)) {
      if constexpr (formatted) {
        const year_month_day solar{static_cast<int>(y), m, d};
        answer_day(solar, std::chrono::sys_days{solar});
        return;
      }
      char* at = answer_at();
      std::memcpy(at, begin, 10);
      at[4] = '/';
      at[7] = '/';
      const std::chrono::sys_days day = year_month_day{static_cast<int>(y), m, d};
      out.commit(10 + write_answer_tail(day, at + 10));
      return;
    }
    date_reading reading;
    reading.year = y;
    reading.month = m;
    reading.day_of_month = d;
    reading = check_date(reading, kind);
    if (reading.why != refusal::none) {
      refuse(explain(reading, kind));
      return;
    }
    answer_day(year_month_day{reading.day}, reading.day);
  }
};

// One or two ASCII digits at p, moving p past them; false for none. The
// byte after them is read too: the buffer ends in a byte that is no digit.
inline bool one_or_two_digits(const char*& p, unsigned& value) noexcept {
  const auto first = static_cast<unsigned>(p[0] - '0');
  if (first >= 10) {
    return false;
  }
  const auto second = static_cast<unsigned>(p[1] - '0');
  if (second >= 10) {
    value = first;
    p += 1;
  } else {
    value = first * 10 + second;
    p += 2;
  }
  return true;
}

// Four ASCII digits at p as a number; false when they are not all digits.
inline bool four_digits(const char* p, unsigned& value) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    // All four at once: the first character is the lowest byte. A byte
    // c - '0' is a digit below 10, and adding 0x76 = 128 - 10 to it sets
    // its top bit exactly when it is not; a byte below '0' wraps to 0xCF
    // or more. The other bytes are meaningless then, and not used.
    std::uint32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    const std::uint32_t digits = word - 0x30303030U;
    if (((digits | (digits + 0x76767676U)) & 0x80808080U) != 0) {
      return false;
    }
    // Bytes 0 and 2 become 10 x d0 + d1 and 10 x d2 + d3, [0, 99] each.
    const std::uint32_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FFU;
    value = (pairs & 0xFFU) * 100 + (pairs >> 16);
    return true;
  } else {
    const auto d0 = static_cast<unsigned>(p[0] - '0');
    const auto d1 = static_cast<unsigned>(p[1] - '0');
    const auto d2 = static_cast<unsigned>(p[2] - '0');
    const auto d3 = static_cast<unsigned>(p[3] - '0');
    value = ((d0 * 10 + d1) * 10 + d2) * 10 + d3;
    return d0 < 10 && d1 < 10 && d2 < 10 && d3 < 10;
  }
}

// The common line: a four-digit ASCII year, a month and a day of one or
// two digits, two equal separators, and a line feed right after the day,
// or a carriage return and a line feed. Gives the position after the line
// feed with the numbers read and date_end after the day, or nullptr for
// any other line, which the general reader then takes, as it does a line
// that has not all come in yet. Reads at most 12 bytes from p; past end,
// the buffer holds a byte that is no digit, separator or line end, and at
// least 12 bytes of room.
inline const char* read_plain_line(const char* p, unsigned& year, unsigned& month, unsigned& day,
                                   const char*& date_end) noexcept {
  const char separator = p[4];
  if (!four_digits(p, year) || (separator != '/' && separator != '-')) {
    return nullptr;
  }
  p += 5;
  if (!one_or_two_digits(p, month) || *p++ != separator || !one_or_two_digits(p, day)) {
    return nullptr;
  }
  date_end = p;
  if (*p == '\r') {
    ++p;
  }
  return *p == '\n' ? p + 1 : nullptr;
}

}  // namespace

namespace {

template <bool formatted>
batch_outcome read_lines(byte_input& in, output_buffer& out, output_buffer& err, date_kind kind,
                         today_source today, std::span<char> block, answer_style style) noexcept {
  // The block, and behind it room for the plain reader to look past the
  // end, starting with a byte that ends any date.
  constexpr std::size_t slack = line_block_slack;
  const std::size_t capacity = block.size() - slack;
  char* const buf = block.data();
  batch<formatted> b{out, err, kind, today, style};
  // [0, longest_line + 2]: the unfinished line at the front of buf, from
  // its first byte that is no blank; room for the longest text, a blank
  // for those after it and a carriage return that a line feed may follow.
  std::size_t kept = 0;
  bool overlong = false;  // within a line too long to be a date, up to its end
  bool at_start = true;   // nothing read yet but a part of a byte-order mark
  const auto stop = [&b](int error) {
    return batch_outcome{batch_end::write_failed, error, b.any_refused};
  };

  for (;;) {
    // The read may wait for a person: what has been answered goes out first.
    if (!err.flush()) {
      return stop(err.error());
    }
    if (!out.flush()) {
      return stop(out.error());
    }
    const std::ptrdiff_t n = in.read(buf + kept, capacity - kept);
    if (n < 0) {
      return {batch_end::read_failed, errno, b.any_refused};
    }
    if (n == 0) {
      // The last line has no line feed.
      if (overlong || kept > 0) {
        ++b.line;
        if (overlong) {
          b.refuse(line_too_long);
        } else {
          b.answer(buf, buf + kept);
        }
      }
      if (!err.flush()) {
        return stop(err.error());
      }
      if (!out.flush()) {
        return stop(out.error());
      }
      return {batch_end::input_ended, 0, b.any_refused};
    }

    const char* p = buf;
    const char* const end = p + kept + n;
    std::memset(buf + kept + n, 0, slack);
    if (at_start) {
      // A UTF-8 byte-order mark, as editors on some systems put before
      // the text, is no part of the first line; it may come over reads.
      constexpr std::string_view mark = "\xEF\xBB\xBF";
      const std::string_view held{p, static_cast<std::size_t>(end - p)};
      if (held.size() < mark.size() && mark.starts_with(held)) {
        kept = held.size();
        continue;
      }
      if (held.starts_with(mark)) {
        p += mark.size();
      }
      at_start = false;
    }
    for (;;) {
      if (b.write_failed) [[unlikely]] {
        return stop(out.error() != 0 ? out.error() : err.error());
      }
      unsigned year = 0;
      unsigned month = 0;
      unsigned day = 0;
      const char* date_end = nullptr;
      const char* next = overlong ? nullptr : read_plain_line(p, year, month, day, date_end);
      if (next != nullptr && next <= end) {
        ++b.line;
        b.answer(year, month, day, p, date_end);
        p = next;
        continue;
      }
      const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      if (found == nullptr) {
        break;
      }
      const char* const line_end = static_cast<const char*>(found);
      ++b.line;
      if (overlong) {
        b.refuse(line_too_long);
        overlong = false;
      } else {
        b.answer(p, line_end);
      }
      b.longest = longest_line;
      p = line_end + 1;
    }

    // Keep what has come of the next line, from its first byte that is no
    // blank. A line reads the same with any number of blanks at its end,
    // before its carriage return if it has one, so when only such blanks
    // do not fit, one stands for them all, and the line may then have no
    // more text than came before them: anything after them makes it
    // longer than longest_line.
    if (overlong) {
      kept = 0;
      continue;
    }
    while (p != end && blank(*p)) {
      ++p;
    }
    const bool carriage_return = p != end && end[-1] == '\r';  // a line feed may follow
    const char* text_end = end - (carriage_return ? 1 : 0);
    while (text_end != p && blank(text_end[-1])) {
      --text_end;
    }
    const auto text = static_cast<std::size_t>(text_end - p);
    const auto keep = static_cast<std::size_t>(end - p);
    if (keep > longest_line + 1) {
      if (text > longest_line) {
        overlong = true;  // whatever follows, the text stays longer
        kept = 0;
        continue;
      }
      // Blanks lie after the text: the text, one blank, the return.
      std::memmove(buf, p, text);
      buf[text] = ' ';
      buf[text + 1] = '\r';
      kept = text + 1 + (carriage_return ? 1 : 0);
      b.longest = std::min(b.longest, text);
      continue;
    }
    std::memmove(buf, p, keep);
    kept = keep;
  }
}

}  // namespace

batch_outcome answer_lines(byte_input& in, output_buffer& out, output_buffer& err, date_kind kind,
                           today_source today, answer_style style) noexcept {
  // In static storage, as a small stack could not hold it.
  static std::array<char, (std::size_t{1} << 16) + line_block_slack> block;  // 64 KiB and slack
  return answer_lines(in, out, err, kind, today, block, style);
}

batch_outcome answer_lines(byte_input& in, output_buffer& out, output_buffer& err, date_kind kind,
                           today_source today, std::span<char> block, answer_style style) noexcept {
  return style.format == nullptr ? read_lines<false>(in, out, err, kind, today, block, style)
                                 : read_lines<true>(in, out, err, kind, today, block, style);
}

}  // namespace shamsi
