#include "cli.hpp"

int main(int argc, char** argv) {
  shamsi::fd_input in{0};
  shamsi::fd_output out{1};
  shamsi::fd_output err{2};
  return shamsi::run(argc, argv, in, out, err);
}
