// The language variables of this process (LC_ALL, LC_TIME, LANG), set for
// a test and put back after it, for the tests that run the program in
// process with the process's own environment.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

class language_variables : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < variables.size(); ++i) {
      const char* value = std::getenv(variables[i]);
      saved[i] = value == nullptr ? std::nullopt : std::optional<std::string>{value};
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < variables.size(); ++i) {
      if (saved[i]) {
        ::setenv(variables[i], saved[i]->c_str(), 1);
      } else {
        ::unsetenv(variables[i]);
      }
    }
  }
  // LANG=locale, and neither LC_ALL nor LC_TIME.
  static void speak(const char* locale) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_TIME");
    ::setenv("LANG", locale, 1);
  }

 private:
  static constexpr std::array<const char*, 3> variables{"LC_ALL", "LC_TIME", "LANG"};
  std::array<std::optional<std::string>, 3> saved;
};
