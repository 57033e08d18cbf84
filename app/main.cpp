/*
 * Connects descriptors 0, 1 and 2, the environment, the terminal check and today's date to run,
 * whose result becomes the exit status.
 */
#include <unistd.h>

#include <cstdlib>

#include "cli.hpp"

int main(int argc, char** argv) {
  shamsi::fd_input in{0};
  shamsi::fd_output out{1};
  shamsi::fd_output err{2};
  const shamsi::surroundings around{
      [](const char* name) noexcept -> const char* { return std::getenv(name); },
      []() noexcept { return ::isatty(1) == 1; }, shamsi::local_today};
  return shamsi::run(argc, argv, in, out, err, around);
}
