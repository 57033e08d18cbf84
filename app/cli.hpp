// The command line: the dialogue without arguments, answer lines for dates
// given as operands or read from standard input.
#pragma once

#include "dates.hpp"
#include "io.hpp"

namespace shamsi {

// Runs the program on argv with the given standard streams and gives its
// exit status: 0 when every date was answered, 1 when one was refused or a
// read or write failed, 2 for a usage error. getopt_long's own messages go
// to the C library's stderr. argv[0] is replaced by the program's name.
[[nodiscard]] int run(int argc, char** argv, byte_input& in, byte_output& out, byte_output& err);
// The same, with today's date from today: local_today for the program.
[[nodiscard]] int run(int argc, char** argv, byte_input& in, byte_output& out, byte_output& err,
                      today_source today);

}  // namespace shamsi
