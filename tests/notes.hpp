// The notes a run writes on standard error beside its answers, as the
// tests expect them.
#pragma once

#include <string>

namespace notes {

// The note a run writes once for a Solar Hijri year from 1800 up, which
// might have been meant as a Gregorian one.
inline std::string solar_year(int year) {
  return "shamsi-weekday: note: year " + std::to_string(year) +
         " was read as a Solar Hijri year; give -g for a Gregorian date\n";
}

}  // namespace notes
