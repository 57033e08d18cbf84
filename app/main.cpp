#include <iostream>

#include "dialogue.hpp"

int main() { return shamsi::dialogue(std::cin, std::cout, std::cerr); }
