// Runs the built program as a separate process, with pipes on its standard
// streams, for tests of what only a real process shows: exit status,
// flushing before a wait, blocking reads, write errors and memory use.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace child {

using std::chrono::milliseconds;

struct process {
  pid_t pid = -1;
  int in = -1;   // the program's standard input, ours to write
  int out = -1;  // its standard output, ours to read; -1 when not a pipe
  int err = -1;  // its standard error, ours to read
};

enum class output { pipe, dev_full, pipe_without_reader };

struct options {
  output stdout_to = output::pipe;
  bool ignore_sigpipe = false;        // as a shell's `trap '' PIPE` leaves it
  std::vector<std::string> args{};    // after the program's name
  std::vector<std::string> env{};     // NAME=value, added to the test's own
  bool stdin_from_directory = false;  // standard input opened on "/"
  std::string stdin_file{};           // standard input opened on this file
  bool stderr_to_stdout = false;      // as `2>&1` leaves it
  // O_NONBLOCK on the program's end of a pipe, as another program may have
  // left a shared descriptor.
  bool nonblocking_stdin = false;
  bool nonblocking_stdout = false;
  long stack_kib = 0;  // the stack's limit, as `ulimit -s`; 0: the test's own
};

// Starts the program; stops the test on failure.
[[nodiscard]] process start(const options& how = {});

// Starts the program on a pseudo-terminal, as a person at a console runs
// it: its standard input, output and error are all the terminal, which
// echoes what is typed (unless echo is false) and shows each line end as
// "\r\n"; in and out are the test's side of it. Of how, args and env are
// taken.
[[nodiscard]] process start_on_terminal(const options& how = {}, bool echo = true);

// Writes all of text to the program's input.
[[nodiscard]] bool send(const process& p, std::string_view text);
void close_input(process& p);

// Text as a terminal shows what was written: each line feed a carriage
// return and a line feed, as the terminal's output processing makes it.
[[nodiscard]] inline std::string as_on_terminal(std::string text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.replace(at, 1, "\r\n");
  }
  return text;
}

// Reads fd until want bytes have come (std::string::npos: all of it), fd
// closes or the limit passes.
[[nodiscard]] std::string receive(int fd, std::size_t want, milliseconds limit);

// The program's exit status (128 + signal when killed), or nothing if it
// is still running after limit.
[[nodiscard]] std::optional<int> exit_status(process& p, milliseconds limit);

// Kills the program if it still runs and closes our ends of its pipes.
void stop(process& p);

// Input made on the fly as text repeated a number of times, so that a huge
// input never sits in the test's memory, which a forked child would count
// as its own peak.
struct piece {
  std::string text;
  std::size_t times = 1;
};

struct run_result {
  int status = -1;  // -1: it did not end in time and was killed
  std::string out;  // its first megabyte
  std::size_t out_size = 0;
  std::string err;
  long peak_kib = 0;  // peak resident memory of the program
  // Processor time the program used, user and system: unlike the time on
  // the clock, a loaded machine hardly changes it.
  milliseconds cpu{0};
};

// Feeds the whole input, closes it, collects all output until the program
// ends, and reports how it ended.
[[nodiscard]] run_result run(const std::vector<piece>& input, milliseconds limit,
                             const options& how = {});

// The standard output of a shell command, such as GNU date's for a date;
// nothing when it could not run or did not exit with status 0.
[[nodiscard]] std::optional<std::string> shell_output(const std::string& command);

}  // namespace child
