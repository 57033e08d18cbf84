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

// The note a run writes once for a lunar Hijri date outside Iran's record.
inline const std::string lunar_estimates =
    "shamsi-weekday: note: lunar Hijri dates outside Iran's record (1848-11-28 to 2026-04-18) "
    "are estimates until Iran's calendar fixes them\n";

}  // namespace notes
