// The console dialogue: ask for a month and day, answer with its weekday.
#pragma once

#include <iosfwd>

namespace shamsi {

// Runs one whole dialogue on in and out and gives the exit status: 0, or 1
// when out could not be written, which is then reported on err. Everything
// written to out is flushed before each read from in.
[[nodiscard]] int dialogue(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace shamsi
