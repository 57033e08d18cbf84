#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "child.hpp"
#include "notes.hpp"
#include "texts.hpp"

namespace {

using child::milliseconds;

using texts::again;
using texts::esfand;
using texts::prompt;
using texts::second_half;
using texts::sunday;

// Long enough for a slow, loaded machine, short enough to fail quickly.
constexpr milliseconds patience{10000};
// How long a program that is waiting for input must stay silent.
constexpr milliseconds quiet{300};

// A live program that the test talks to step by step.
class Conversation : public ::testing::Test {
 protected:
  void TearDown() override { child::stop(p); }

  // What arrives on standard output, up to the length of want.
  [[nodiscard]] std::string next(std::string_view want) const {
    return child::receive(p.out, want.size(), patience);
  }
  // True when the program says nothing and keeps running for a while.
  bool waiting() {
    return child::receive(p.out, 1, quiet).empty() &&
           !child::exit_status(p, milliseconds{0}).has_value();
  }

  child::process p = child::start();
};

TEST_F(Conversation, PromptIsOutBeforeAnyInput) {
  EXPECT_EQ(next(prompt), prompt);
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(child::send(p, "9/12\n"));
  EXPECT_EQ(next("\n" + sunday), "\n" + sunday);
}

TEST_F(Conversation, EntrySplitOverTwoWritesIsWaitedFor) {
  ASSERT_EQ(next(prompt), prompt);
  ASSERT_TRUE(child::send(p, "9"));
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(child::send(p, "/1"));
  EXPECT_TRUE(waiting());  // 1 could still become 12
  ASSERT_TRUE(child::send(p, "2\n"));
  EXPECT_EQ(next("\n" + sunday), "\n" + sunday);
}

TEST_F(Conversation, RefusedEntryIsAskedAgainOnTheScreen) {
  ASSERT_EQ(next(prompt), prompt);
  ASSERT_TRUE(child::send(p, "13/1\n"));
  EXPECT_EQ(next("\n" + again), "\n" + again);
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(child::send(p, "abc\n"));
  EXPECT_EQ(next("\n" + again), "\n" + again);
  EXPECT_TRUE(waiting());
}

TEST_F(Conversation, BlankLinesDoNotEndTheClosingWaitANumberDoes) {
  ASSERT_TRUE(child::send(p, "9/12\n"));
  ASSERT_EQ(next(prompt + "\n" + sunday), prompt + "\n" + sunday);
  ASSERT_TRUE(child::send(p, "\n\n   \n\t\n"));
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(child::send(p, "7\n"));
  EXPECT_EQ(child::exit_status(p, patience), 0);
}

TEST_F(Conversation, InputEndingRightAfterTheDayStillGetsItsAnswer) {
  ASSERT_TRUE(child::send(p, "12/30"));
  child::close_input(p);
  EXPECT_EQ(child::receive(p.out, std::string::npos, patience), prompt + "\n" + esfand);
  EXPECT_EQ(child::exit_status(p, patience), 0);
}

// What a person sees: the terminal echoes each entry and shows "\n" as
// "\r\n"; Ctrl-D on an empty line ends the closing wait.
TEST(Terminal, SessionAsAPersonSeesIt) {
  child::process p = child::start_on_terminal();
  const auto screen = child::as_on_terminal;
  std::string seen = child::receive(p.out, screen(prompt).size(), patience);
  ASSERT_TRUE(child::send(p, "13/1\n"));
  seen += child::receive(p.out, screen("13/1\n\n" + again).size(), patience);
  ASSERT_TRUE(child::send(p, "9/12\n"));
  seen += child::receive(p.out, screen("9/12\n\n" + sunday).size(), patience);
  EXPECT_EQ(seen, screen(prompt + "13/1\n\n" + again + "9/12\n\n" + sunday));
  ASSERT_TRUE(child::send(p, "\x04"));
  EXPECT_EQ(child::exit_status(p, patience), 0);
  child::stop(p);
}

struct whole_run {
  std::string_view what;
  std::vector<child::piece> input;
  std::string output;
};

TEST(Program, WholeRunsEndWithStatusZero) {
  const auto cases = std::to_array<whole_run>({
      {"answer", {{"9/12\n1\n"}}, prompt + "\n" + sunday},
      {"refusal then answer",
       {{"9-12\n7/31\nq\n"}},
       prompt + "\n" + again + "\n" + second_half + "It's Monday\n\n"},
      {"no input at all", {}, prompt + "\n"},
      {"unreadable, then end of input", {{"abc"}}, prompt + "\n"},
      {"day outside the year", {{"12/31\n0\n"}}, prompt + "\n" + second_half + esfand},
  });
  for (const whole_run& c : cases) {
    SCOPED_TRACE(c.what);
    const child::run_result r = child::run(c.input, patience);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.output);
    EXPECT_EQ(r.err, "");
  }
}

TEST(Program, OutputToAFullDiskFailsWithStatusOne) {
  child::process p = child::start({.stdout_to = child::output::dev_full});
  // The prompt's write fails first, so the program may well have ended
  // before the entry comes: the send may find no reader.
  static_cast<void>(child::send(p, "9/12\n1\n"));
  EXPECT_EQ(child::exit_status(p, patience), 1);
  EXPECT_EQ(child::receive(p.err, 1000, patience),
            "shamsi-weekday: write error: No space left on device\n");
  child::stop(p);
}

// With SIGPIPE ignored the write fails with EPIPE instead of killing the
// program; it must stop there, not go on to wait for input that never comes.
TEST(Program, OutputToAClosedPipeFailsInsteadOfReadingOn) {
  child::process p =
      child::start({.stdout_to = child::output::pipe_without_reader, .ignore_sigpipe = true});
  EXPECT_EQ(child::exit_status(p, patience), 1);
  EXPECT_EQ(child::receive(p.err, 1000, patience), "shamsi-weekday: write error: Broken pipe\n");
  child::stop(p);
}

// Nothing of the input is held beyond the streams' own buffers, so a huge
// entry, or a long run of refusals, costs no more memory than one entry.
TEST(Program, MemoryStaysFlatWhateverTheInput) {
  constexpr std::size_t mib_chunks = 16;  // 64 KiB pieces in a MiB
  const child::piece entry{"9/12\n1\n"};
  const child::run_result small = child::run({entry}, patience);
  ASSERT_EQ(small.status, 0);

  const auto cases = std::to_array<whole_run>({
      {"64 MiB line of digits",
       {{std::string(65536, '7'), 64 * mib_chunks}, {"\n"}, entry},
       prompt + "\n" + again + "\n" + sunday},
      {"64 MiB of blanks before the entry",
       {{std::string(65536, ' '), 64 * mib_chunks}, entry},
       prompt + "\n" + sunday},
      {"64 MiB of line feeds before the entry",
       {{std::string(65536, '\n'), 64 * mib_chunks}, entry},
       prompt + "\n" + sunday},
      {"a million refusals", {{"13/1\n", 1000000}, entry}, ""},
  });
  for (const whole_run& c : cases) {
    SCOPED_TRACE(c.what);
    const child::run_result r = child::run(c.input, milliseconds{120000});
    EXPECT_EQ(r.status, 0);
    if (c.output.empty()) {
      EXPECT_EQ(r.out_size, prompt.size() + 1000000 * (1 + again.size()) + 1 + sunday.size());
    } else {
      EXPECT_EQ(r.out, c.output);
    }
    EXPECT_LE(r.peak_kib, small.peak_kib + 2048) << "one entry: " << small.peak_kib << " KiB";
  }
}

}  // namespace

namespace {

// What the system's date(1) says today is, in a time zone.
std::string date_today(const std::string& tz) {
  std::string text = child::shell_output("TZ=" + tz + " date +%F").value_or("");
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

// "today" is the local date of the TZ in force: the Gregorian date of its
// answer is what date(1) gives there, and the line is that date's answer.
// Time zones 26 hours apart disagree on the date for most of each day.
TEST(Program, TodayIsTheDateOfTheLocalTimeZone) {
  for (const std::string tz : {"UTC", "Asia/Tehran", "Pacific/Kiritimati", "Etc/GMT+12"}) {
    SCOPED_TRACE(tz);
    const std::string before = date_today(tz);
    const child::run_result today =
        child::run({}, patience, {.args = {"today"}, .env = {"TZ=" + tz}});
    const child::run_result same =
        child::run({}, patience, {.args = {"-g", before}, .env = {"TZ=" + tz}});
    if (date_today(tz) != before) {
      continue;  // midnight passed meanwhile
    }
    ASSERT_EQ(before.size(), 10U);
    EXPECT_EQ(today.status, 0);
    EXPECT_EQ(today.err, "");
    EXPECT_EQ(today.out.substr(today.out.size() - 11), before + "\n");
    EXPECT_EQ(today.out, same.out);
  }
}

TEST(Program, StandardInputThatCannotBeReadIsAnError) {
  struct unreadable {
    std::vector<std::string> args;
    std::string out;
  };
  const auto cases = std::to_array<unreadable>({
      {{}, prompt},
      {{"-y", "1403"}, prompt},
      {{"-"}, ""},
      {{"-g", "-"}, ""},
  });
  for (const unreadable& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string{"dialogue"} : c.args.front());
    const child::run_result r =
        child::run({}, patience, {.args = c.args, .stdin_from_directory = true});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "shamsi-weekday: read error: Is a directory\n");
    EXPECT_EQ(r.out, c.out);
  }
}

// getopt_long's own messages, and the pointer to --help.
TEST(Program, UsageErrorsNameTheOption) {
  const std::string try_help = "Try 'shamsi-weekday --help' for more information.\n";
  struct usage {
    std::vector<std::string> args;
    std::string err;
  };
  const auto cases = std::to_array<usage>({
      {{"-x"}, "shamsi-weekday: invalid option -- 'x'\n" + try_help},
      {{"--frobnicate"}, "shamsi-weekday: unrecognized option '--frobnicate'\n" + try_help},
      {{"-y"}, "shamsi-weekday: option requires an argument -- 'y'\n" + try_help},
      {{"--year"}, "shamsi-weekday: option '--year' requires an argument\n" + try_help},
      {{"--gregorian=yes", "2026-12-22"},
       "shamsi-weekday: option '--gregorian' doesn't allow an argument\n" + try_help},
  });
  for (const usage& c : cases) {
    SCOPED_TRACE(c.args.front());
    const child::run_result r = child::run({{"9/12\n1\n"}}, patience, {.args = c.args});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// A person typing dates into `-` gets each answer as the line is ended,
// not when the input ends. Serial: a message is awaited for a short while
// only, which a loaded machine could outlast.
TEST(SerialProgram, LinesAreAnsweredAsTheyCome) {
  child::process p = child::start({.args = {"-"}});
  ASSERT_TRUE(child::send(p, "1402/9/12\n"));
  const std::string first = "1402/09/12 Sunday 2023-12-03\n";
  EXPECT_EQ(child::receive(p.out, first.size(), patience), first);
  ASSERT_TRUE(child::send(p, "1404/12/30\n1403/12/"));
  EXPECT_EQ(child::receive(p.err, 1000, quiet),
            "shamsi-weekday: line 2: 1404/12/30: no such date: Esfand 1404 has 29 days\n");
  ASSERT_TRUE(child::send(p, "30\n"));
  const std::string thursday = "1403/12/30 Thursday 2025-03-20\n";
  EXPECT_EQ(child::receive(p.out, thursday.size(), patience), thursday);
  child::close_input(p);
  EXPECT_EQ(child::exit_status(p, patience), 1);
  child::stop(p);
}

// A range or --between whose output fails stops at its first failed
// write: one line says so, and the operands after it are not read. The
// whole range, 1,160,374 days, takes some 0.4 s of processor time to
// write; stopping takes a few milliseconds.
TEST(Program, AFullDiskStopsARangeAtOnce) {
  const std::string failed = "shamsi-weekday: write error: No space left on device\n";
  for (const std::vector<std::string>& args : std::to_array<std::vector<std::string>>({
           {"1/1/1..3177/12/29", "x"},
           {"+%x %A %EF", "1/1/1..3177/12/29", "x"},
           {"-g", "3799-03-19..0622-03-22", "x"},
           {"--between", "1/1/1", "3177/12/29"},
       })) {
    SCOPED_TRACE(args.front());
    const child::run_result r =
        child::run({}, patience, {.stdout_to = child::output::dev_full, .args = args});
    EXPECT_EQ(r.status, 1);
    // 3177 draws no note: it looks like no Gregorian year of today's.
    EXPECT_EQ(r.err, failed);
    EXPECT_LT(r.cpu, milliseconds{150});
  }
}

TEST(Program, VersionToAFullDiskFails) {
  child::process p = child::start({.stdout_to = child::output::dev_full, .args = {"--version"}});
  EXPECT_EQ(child::exit_status(p, patience), 1);
  EXPECT_EQ(child::receive(p.err, 1000, patience),
            "shamsi-weekday: write error: No space left on device\n");
  child::stop(p);
}

}  // namespace

namespace {

const std::string not_a_date = ": not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
const std::string sunday_line = "1402/09/12 Sunday 2023-12-03\n";
const std::string monday_line = "1402/09/13 Monday 2023-12-04\n";

struct order_case {
  std::vector<std::string> args;
  std::string input;
  std::string both;  // standard output and error as one reader sees them
};

// Messages and answers in the order of their dates, in both modes.
std::vector<order_case> order_cases() {
  return {
      {{"bad", "1402/9/12", "bad2", "1402/9/13"},
       "",
       "shamsi-weekday: bad" + not_a_date + sunday_line + "shamsi-weekday: bad2" + not_a_date +
           monday_line},
      {{"-"},
       "bad\n1402/9/12\nbad2\n1402/9/13\n",
       "shamsi-weekday: line 1: bad" + not_a_date + sunday_line + "shamsi-weekday: line 3: bad2" +
           not_a_date + monday_line},
  };
}

// Standard output and error on one pipe, as after `2>&1`.
TEST(Program, MessagesStandWhereTheirDatesWereOnOnePipe) {
  for (const order_case& c : order_cases()) {
    SCOPED_TRACE(c.args.front());
    const child::run_result r =
        child::run({{c.input}}, patience, {.args = c.args, .stderr_to_stdout = true});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.both);
    EXPECT_EQ(r.err, "");
  }
}

// On a terminal, where the lines of standard input come one read each.
TEST(Terminal, MessagesStandWhereTheirDatesWere) {
  for (const order_case& c : order_cases()) {
    SCOPED_TRACE(c.args.front());
    child::process p = child::start_on_terminal({.args = c.args}, false);
    ASSERT_TRUE(child::send(p, c.input + "\x04"));
    const std::string screen = child::as_on_terminal(c.both);
    EXPECT_EQ(child::receive(p.out, screen.size(), patience), screen);
    EXPECT_EQ(child::exit_status(p, patience), 1);
    child::stop(p);
  }
}

// A full disk ends the run at its first write: one line says so, and the
// million lines waiting are not read to their end.
TEST(Program, AFullDiskStopsTheLinesAtOnce) {
  const child::run_result r =
      child::run({{"1402/9/12\nx\n", 500000}}, patience,
                 {.stdout_to = child::output::dev_full, .args = {"-"}, .stderr_to_stdout = false});
  EXPECT_EQ(r.status, 1);
  // Line 1's answer was the first byte lost, so no message about a line
  // after it goes out: only the line that ends the run.
  EXPECT_EQ(r.err, "shamsi-weekday: write error: No space left on device\n");
}

// A message stands where its line was: after a lost answer, messages about
// later lines are lost with it, and those about earlier lines still go out,
// whether the answer was lost at the end or when a full block was written.
TEST(Program, MessagesAfterALostAnswerAreNotWritten) {
  std::string block_and_more;
  // Answers of 29 bytes: the 2,260th no longer fits in the 64 KiB block,
  // and its making room is the write that fails.
  for (int i = 0; i < 2260; ++i) {
    block_and_more += "1402/9/12\n";
  }
  const std::string refusal = ": x: not a date: give YEAR/MONTH/DAY, such as 1405/10/01\n";
  const std::string failure = "shamsi-weekday: write error: No space left on device\n";
  struct loss_case {
    std::string input;
    std::string err;
  };
  const auto cases = std::to_array<loss_case>({
      {"1402/9/12\nx\n", failure},
      {"x\n1402/9/12\nx\n", "shamsi-weekday: line 1" + refusal + failure},
      {"x\nx\n1402/9/12\nx\n",
       "shamsi-weekday: line 1" + refusal + "shamsi-weekday: line 2" + refusal + failure},
      {"x\n" + block_and_more + "x\nx\n", "shamsi-weekday: line 1" + refusal + failure},
  });
  for (const auto& c : cases) {
    const child::run_result r = child::run(
        {{c.input, 1}}, patience,
        {.stdout_to = child::output::dev_full, .args = {"-"}, .stderr_to_stdout = false});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err) << c.input.substr(0, 40);
  }
}

// Descriptors that another program left non-blocking: input that comes
// late is waited for, and a reader slower than the program gets every byte.
TEST(Program, NonBlockingStreamsLoseNothing) {
  child::process p = child::start({.args = {"-"}, .nonblocking_stdin = true});
  EXPECT_TRUE(child::receive(p.out, 1, quiet).empty());  // nothing yet: it waits
  ASSERT_TRUE(child::send(p, "1402/9/"));
  EXPECT_TRUE(child::receive(p.out, 1, quiet).empty());
  ASSERT_TRUE(child::send(p, "12\n"));
  EXPECT_EQ(child::receive(p.out, sunday_line.size(), patience), sunday_line);
  child::close_input(p);
  EXPECT_EQ(child::exit_status(p, patience), 0);
  EXPECT_EQ(child::receive(p.err, 1000, quiet), "");
  child::stop(p);

  // 10^5 answers, 2.9 MB, into a pipe of 64 KiB that is read only later.
  const std::string lines = ::testing::TempDir() + "shamsi-weekday-lines";
  {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
      text += "1402/9/12\n";
    }
    FILE* file = std::fopen(lines.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  child::process slow =
      child::start({.args = {"-"}, .stdin_file = lines, .nonblocking_stdout = true});
  EXPECT_FALSE(child::exit_status(slow, quiet).has_value());  // waiting for room
  const std::string out = child::receive(slow.out, std::string::npos, milliseconds{60000});
  EXPECT_EQ(out.size(), 100000 * sunday_line.size());
  EXPECT_EQ(out.substr(out.size() - sunday_line.size()), sunday_line);
  EXPECT_EQ(child::exit_status(slow, patience), 0);
  EXPECT_EQ(child::receive(slow.err, 1000, quiet), "");
  child::stop(slow);
  std::remove(lines.c_str());
}

// Every mode on a stack of 64 KiB, as `ulimit -s 64` leaves it: the
// blocks are in static storage, not on the stack.
TEST(Program, EveryModeRunsOnA64KiBStack) {
  struct small_stack_case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out_starts;
  };
  const auto cases = std::to_array<small_stack_case>({
      {{}, "9/12\n1\n", 0, prompt + "\n" + sunday},
      {{"-y", "1403"}, "12/30\n1\n", 0, prompt + "\n" + "It's Thursday\n\n"},
      {{"--help"}, "", 0, "Usage: shamsi-weekday [-y YEAR]\n"},
      {{"--version"}, "", 0, "shamsi-weekday "},
      {{"1402/9/12", "bad"}, "", 1, sunday_line},
      {{"-g", "2023-12-03"}, "", 0, sunday_line},
      {{"-"}, "1402/9/12\nbad\n1402/9/13\n", 1, sunday_line + monday_line},
      {{"-y", "0"}, "", 2, ""},
      {{"1402/9/12..1402/9/13"}, "", 0, sunday_line + monday_line},
      {{"--between", "1405/1/1", "1406/1/1"}, "", 0, "365\n"},
      {{"+%x %A", "1405/10/01"}, "", 0, "1405/10/01 Tuesday\n"},
      {{"-m", "1405"}, "", 0, std::string(30, ' ') + "1405\n\n     Farvardin"},
  });
  for (const small_stack_case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string{"dialogue"} : c.args.front());
    const child::run_result r =
        child::run({{c.input}}, patience, {.args = c.args, .stack_kib = 64});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.substr(0, c.out_starts.size()), c.out_starts);
  }
}

}  // namespace
