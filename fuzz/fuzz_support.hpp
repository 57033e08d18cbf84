// What the fuzzers share: a check that ends the run, which libFuzzer takes
// for a finding, and the day that "today" stands for in every run.
#pragma once

#include <chrono>
#include <cstdlib>

namespace fuzz_support {

inline void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// 1 Dey 1405, Tuesday 22 December 2026.
inline constexpr std::chrono::sys_days fixed_day =
    std::chrono::year{2026} / std::chrono::December / 22;
inline std::chrono::sys_days fixed_today() noexcept { return fixed_day; }

}  // namespace fuzz_support
