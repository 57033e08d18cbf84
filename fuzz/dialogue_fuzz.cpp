// Feeds arbitrary bytes to the dialogue and checks what must hold for every
// input: it ends with status 0, writes nothing to the error stream, asks at
// most once per byte of input, and its output has the one shape the
// dialogue allows:
//   opening prompt, "\n", (re-prompt, "\n")*, [second-half notice],
//   [Esfand notice], [one weekday line]
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "dialogue.hpp"

namespace {

constexpr std::string_view opening =
    "Please enter a date in Month/Day format by hejrishamsi cleander. \n\n\n";
constexpr std::string_view again =
    "Please enter a date in Month/Day format,for example 9/12! \n\n\n";
constexpr std::string_view second_half = "In the second half of the year,Months have 30 days!\n\n";
constexpr std::string_view esfand = "esfand have 29 days!\n\n";
constexpr std::array<std::string_view, 7> weekdays{
    "It's Monday\n\n", "It's Tuesday\n\n",  "It's Wednesday\n\n", "It's Thursday\n\n",
    "It's Friday\n\n", "It's Saturday\n\n", "It's Sunday\n\n"};

void require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// Takes text off the front of rest when it is there.
bool take(std::string_view& rest, std::string_view text) {
  if (rest.substr(0, text.size()) != text) {
    return false;
  }
  rest.remove_prefix(text.size());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string{reinterpret_cast<const char*>(data), size}};
  std::ostringstream out;
  std::ostringstream err;
  require(shamsi::dialogue(in, out, err) == 0);
  require(err.str().empty());

  const std::string written = out.str();
  std::string_view rest = written;
  require(take(rest, opening));
  std::size_t asked_again = 0;
  while (take(rest, again)) {
    ++asked_again;
  }
  require(asked_again <= size);  // every attempt consumes input
  const bool noted_half = take(rest, second_half);
  const bool noted_esfand = take(rest, esfand);
  bool dated = false;
  for (const std::string_view line : weekdays) {
    dated = dated || take(rest, line);
  }
  require(rest.empty());
  // Esfand's day 30 or 31 lies past the year's end, so it has no weekday;
  // day 31 of months 7 to 11 does, and that of month 12 is Esfand's.
  require(!(noted_esfand && dated));
  require(!noted_half || dated || noted_esfand);
  return 0;
}
