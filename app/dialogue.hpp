// The console dialogue: ask for a month and day, answer with its weekday.
#pragma once

#include <iosfwd>

#include "reckoning.hpp"

namespace shamsi {

// Runs one whole dialogue for a year on in and out and gives the exit
// status: 0, or 1 when out could not be written or in could not be read
// (a failed read sets badbit, as distinct from the end of input), which is
// then reported on err. The dialogue leaves it to in to flush out before
// it waits, as a tied stream does, and flushes out at its end.
[[nodiscard]] int dialogue(std::istream& in, std::ostream& out, std::ostream& err,
                           int year = dialogue_year);

}  // namespace shamsi
