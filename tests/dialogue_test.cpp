/*
 * Feeds shamsi::dialogue from in-memory streams and compares what it writes, byte for byte, with
 * texts built from shared constants. A table of transcripts covers accepted, refused and
 * unreadable entries and input that ends early. A generated input then repeats bad attempts, and a
 * last table lets the output fail after a set number of bytes. Status 0 goes with input that ends
 * at any of the tried points, status 1 with a failed write.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "dialogue.hpp"
#include "texts.hpp"

namespace {

using texts::again;
using texts::esfand;
using texts::prompt;
using texts::second_half;
using texts::sunday;

struct transcript {
  std::string_view what;
  std::string input;
  std::string output;
};

// One refused or failed attempt, then 9/12 on the next line.
std::string refused_then_sunday() { return prompt + "\n" + again + "\n" + sunday; }

// A refused date, such as 13/1, uses up just its own characters, so in "13/1 9/12" the second date
// is the next attempt. The re-prompt follows a refusal at once, even at the end of input, but
// follows an unreadable entry only if its line ends: "abc" gives the prompt alone, "abc\n" adds
// the re-prompt. 0/0 is within range, so it brings neither a re-prompt nor a weekday.
TEST(Dialogue, Transcripts) {
  const auto cases = std::to_array<transcript>({
      {"first attempt", "9/12\n1\n", prompt + "\n" + sunday},
      {"blanks around the parts", "9 / 12\n1\n", prompt + "\n" + sunday},
      {"entry split over lines", "9\n/12\n1\n", prompt + "\n" + sunday},
      {"every kind of white space", " \t\r\n9\v/\f12\r\n\n\n1\n", prompt + "\n" + sunday},
      {"leading zeros are decimal", "08/09\n1\n", prompt + "\n" + "It's Tuesday\n\n"},
      {"explicit signs", "+9/+12\n1\n", prompt + "\n" + sunday},
      {"esfand 30", "12/30\n1\n", prompt + "\n" + esfand},
      {"esfand 31", "12/31\n1\n", prompt + "\n" + second_half + esfand},
      {"second half 31", "7/31\n1\n", prompt + "\n" + second_half + "It's Monday\n\n"},
      {"day 0 of month 0", "0/0\n1\n", prompt + "\n"},
      {"closing entry on the same line", "9/12 5", prompt + "\n" + sunday},
      {"closing read meets letters", "9/12x", prompt + "\n" + sunday},
      {"input ends after the day", "9/12", prompt + "\n" + sunday},
      {"input ends before the closing entry", "9/12\n\n\n", prompt + "\n" + sunday},

      {"wrong separator", "9-12\n9/12\n1\n", refused_then_sunday()},
      {"month above 12", "13/1\n9/12\n1\n", refused_then_sunday()},
      {"month below 0", "-1/5\n9/12\n1\n", refused_then_sunday()},
      {"day above 31", "5/32\n9/12\n1\n", refused_then_sunday()},
      {"day below 0", "5/-1\n9/12\n1\n", refused_then_sunday()},
      {"no separator yet: 912 is the month", "912\n\n/\n12\n9/12\n1\n", refused_then_sunday()},
      {"two attempts on one line", "13/1 9/12\n1\n", refused_then_sunday()},
      {"refusals in a row", "0/32\n1/-1\n13/0\n9.12\n9/12\n1\n",
       prompt + "\n" + again + "\n" + again + "\n" + again + "\n" + again + "\n" + sunday},

      {"letters where the month is due", "abc\n9/12\n1\n", refused_then_sunday()},
      {"letters where the day is due", "9/x12\n9/12\n1\n", refused_then_sunday()},
      {"month beyond 32 bits", "2147483648/1\n9/12\n1\n", refused_then_sunday()},
      {"day beyond 32 bits", "9/-2147483649\n9/12\n1\n", refused_then_sunday()},
      // A failed read drops the rest of its line: the 9/12 behind the
      // overflowing month is never read, the 5/5 of the next line is.
      {"failed read drops the rest of the line", "99999999999/1 9/12\n5/5\n1\n",
       prompt + "\n" + again + "\n" + "It's Thursday\n\n"},

      {"no input", "", prompt + "\n"},
      {"input ends inside the month", "9", prompt + "\n"},
      {"input ends after the separator", "9/", prompt + "\n"},
      {"input ends in a failed line", "abc", prompt + "\n"},
      {"input ends after a failed line", "abc\n", prompt + "\n" + again + "\n"},
      {"input ends after a refusal", "13/1", prompt + "\n" + again + "\n"},
  });
  for (const transcript& c : cases) {
    SCOPED_TRACE(c.what);
    // New streams for each row keep an end-of-file or fail state from leaking into the next.
    std::istringstream in{c.input};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(shamsi::dialogue(in, out, err), 0);
    EXPECT_EQ(out.str(), c.output);
    // Bad entries are answered on the output stream, so the error stream stays empty even after
    // failed reads.
    EXPECT_EQ(err.str(), "");
  }
}

TEST(Dialogue, NoLimitOnAttempts) {
  constexpr int attempts = 100000;
  std::string input;
  std::string want = prompt + "\n";
  for (int i = 0; i < attempts; ++i) {
    // Each pair of attempts makes the line "13/1 x": a refusal that leaves the rest of the line,
    // then a failed read that drops it. A dialogue that called itself for each retry could run out
    // of stack here.
    input += i % 2 == 0 ? "13/1 " : "x\n";
    want += again + "\n";
  }
  input += "9/12\n1\n";
  want += sunday;
  std::istringstream in{input};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(shamsi::dialogue(in, out, err), 0);
  EXPECT_EQ(out.str(), want);
}

// An output that takes a number of bytes and then fails as a full disk or
// a closed pipe would, setting errno as the failed write does.
struct failing_output : std::streambuf {
  failing_output(std::size_t bytes, int errnum) : room{bytes}, code{errnum} {}
  // No put area is set, so each byte comes through here and the limit is exact. Returning eof
  // makes the ostream set its badbit.
  int_type overflow(int_type ch) override {
    if (written.size() >= room) {
      // A code of 0 clears errno, so the row without a reason can't pick up an earlier error.
      errno = code;
      return traits_type::eof();
    }
    written += traits_type::to_char_type(ch);
    return ch;
  }
  std::size_t room;
  int code;
  std::string written;
};

struct write_failure {
  std::string_view what;
  // Bytes accepted before the failure. prompt.size() + 1 covers the prompt and its newline, so the
  // next text fails on its first byte.
  std::size_t room;
  int code;
  std::string_view input;
  std::size_t unread;  // input the dialogue must not have read
  std::string_view message;
};

// The unread counts show where reading stopped. In "9/12\n1\n", 7 bytes, reading the date takes 4
// and leaves 3, so the closing entry is untouched when the weekday line fails.
TEST(Dialogue, FailedWriteStopsAtOnceWithStatusOne) {
  const auto cases = std::to_array<write_failure>({
      {"prompt to a full disk", 0, ENOSPC, "9/12\n1\n", 7,
       "shamsi-weekday: write error: No space left on device\n"},
      {"prompt to a closed pipe", 10, EPIPE, "9/12\n1\n", 7,
       "shamsi-weekday: write error: Broken pipe\n"},
      {"re-prompt", prompt.size() + 1, ENOSPC, "13/1\n9/12\n1\n", 8,
       "shamsi-weekday: write error: No space left on device\n"},
      {"weekday line, before the closing read", prompt.size() + 1, EPIPE, "9/12\n1\n", 3,
       "shamsi-weekday: write error: Broken pipe\n"},
      {"a stream that fails without a reason", 0, 0, "9/12\n", 5,
       "shamsi-weekday: write error: output stream failed\n"},
  });
  for (const write_failure& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in{std::string{c.input}};
    // Must outlive the ostream below, which only points to it.
    failing_output sink{c.room, c.code};
    std::ostream out{&sink};
    std::ostringstream err;
    EXPECT_EQ(shamsi::dialogue(in, out, err), 1);
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(sink.written.size(), c.room);
    // Each row leaves some input, so in_avail is the plain count of bytes left in the buffer. With
    // none left it would ask showmanyc, whose answer need not be 0.
    EXPECT_EQ(in.rdbuf()->in_avail(), static_cast<std::streamsize>(c.unread));
  }
}

}  // namespace
