// What the tests that run the program in process share: one fixed today,
// the surroundings that give it, a run in them and a run's whole outcome
// as a test expects it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli.hpp"
#include "in_process.hpp"

namespace fixtures {

using in_process::outcome;

// Today for every run that asks: Tuesday 22 December 2026, which is 1 Dey
// 1405, a day of the calendar's published tables.
[[nodiscard]] inline std::chrono::sys_days fixed_today() noexcept {
  return std::chrono::year{2026} / std::chrono::December / 22;
}

// This process's own environment, whose language variables a test sets
// (language_variables.hpp).
[[nodiscard]] inline const char* own_variable(const char* name) noexcept {
  return std::getenv(name);
}

// No variables, no terminal and the fixed today; now is the system's clock.
inline constexpr shamsi::surroundings fixed{shamsi::no_variable, shamsi::no_terminal, fixed_today};
// The same with this process's own variables, for the language.
inline constexpr shamsi::surroundings own_language{own_variable, shamsi::no_terminal, fixed_today};

// Runs the program on args, input its whole standard input, in the
// surroundings it was made with.
struct runner {
  shamsi::surroundings around = fixed;

  outcome operator()(std::vector<std::string> args, std::string input = {}) const {
    return in_process::run(std::move(args), {std::move(input)}, around);
  }
};
inline constexpr runner run{};

// A run and all that it must give.
struct run_case {
  std::vector<std::string> args;
  std::string out;  // all of standard output
  std::string err;  // all of standard error
  int status;
};

// Runs c's arguments with no input and checks all three.
inline void expect_run(const run_case& c, const runner& with = run) {
  SCOPED_TRACE(testing::PrintToString(c.args));
  const outcome r = with(c.args);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

}  // namespace fixtures
