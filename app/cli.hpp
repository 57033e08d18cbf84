// The command line: the dialogue without arguments, answer lines for dates
// given as operands or read from standard input.
#pragma once

#include "output/io.hpp"
#include "reading/dates.hpp"
#include "reading/instants.hpp"

namespace shamsi {

// An environment without variables, and an output that is no terminal.
[[nodiscard]] inline const char* no_variable(const char* /*name*/) noexcept { return nullptr; }
[[nodiscard]] inline bool no_terminal() noexcept { return false; }

// What a run may ask of its surroundings beyond its streams, asked only
// by the modes that need it: the environment's variables, whether
// standard output is a terminal, today's date and, for the word now, the
// current instant.
// main gives the process's own; the default is an empty environment, no
// terminal and the local date.
struct surroundings {
  const char* (*getenv)(const char* name) noexcept = no_variable;
  bool (*stdout_is_terminal)() noexcept = no_terminal;
  today_source today = local_today;
  clock_source now = system_now;
};

// Runs the program on argv with the given standard streams and gives its
// exit status: 0 when every date was answered, 1 when one was refused or a
// read or write failed, 2 for a usage error. Every message, those about
// options too, goes to err, under the program's own name.
[[nodiscard]] int run(int argc, char** argv, byte_input& in, byte_output& out, byte_output& err,
                      const surroundings& around = {});

}  // namespace shamsi
