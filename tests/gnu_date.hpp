// GNU date as the tests' oracle for instants and zones, and TZ set for
// one test.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child.hpp"

namespace gnu_date {

// Sets TZ for one test, as the zone reads it, and puts back what was
// there. Each test runs in its own process, so no other test sees it.
class scoped_tz {
 public:
  explicit scoped_tz(const std::string& tz) {
    if (const char* old = std::getenv("TZ"); old != nullptr) {
      old_ = old;
    }
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
  }
  scoped_tz(const scoped_tz&) = delete;
  scoped_tz& operator=(const scoped_tz&) = delete;
  ~scoped_tz() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in{text};
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// GNU date's output, in the C locale, for each line of input under tz, run
// once with -f over them all; a refused line gives no line.
inline std::vector<std::string> date_lines(const std::string& tz,
                                           const std::vector<std::string>& input,
                                           const std::string& format,
                                           const std::string& flags = "") {
  // The tests run side by side, each in its own process: one file each.
  const std::string path = ::testing::TempDir() + "gnu_date_input_" + std::to_string(::getpid());
  {
    std::ofstream file{path};
    for (const std::string& line : input) {
      file << line << '\n';
    }
  }
  const std::string command = "TZ='" + tz + "' LC_ALL=C date " + flags + " -f '" + path + "' '" +
                              format + "' 2>/dev/null; true";  // a refused line ends date with 1
  std::vector<std::string> lines = lines_of(child::shell_output(command).value_or(""));
  std::remove(path.c_str());
  return lines;
}

}  // namespace gnu_date
