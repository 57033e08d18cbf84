// The reader of dates in words, on one text many times over, so that
// callgrind can count one reading: bench/run counts the instructions inside
// shamsi::read_written_date and divides them by the readings.
//
//   written_dates_bench TEXT [g]   reads TEXT 100,000 times, as a Gregorian
//                                  date with g, and prints what it read
#include <cstdio>
#include <cstring>
#include <string_view>

#include "reading/written_dates.hpp"

namespace {

// The compiler must assume that the asm reads and rewrites the value, so
// that it reads the text anew every time.
template <class T>
inline void opaque(T& value) noexcept {
  asm volatile("" : "+r"(value) : : "memory");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: written_dates_bench TEXT [g]\n", stderr);
    return 2;
  }
  const shamsi::date_kind kind = argc > 2 && std::strcmp(argv[2], "g") == 0
                                     ? shamsi::date_kind::gregorian
                                     : shamsi::date_kind::solar_hijri;
  constexpr unsigned readings = 100'000;
  unsigned long sum = 0;
  shamsi::written_date last{};
  for (unsigned i = 0; i < readings; ++i) {
    const char* text = argv[1];
    opaque(text);
    last = shamsi::read_written_date(std::string_view{text}, kind);
    sum += last.year + last.month + last.day;
  }
  std::printf("%u readings: form %d, refusal %d, %u/%u/%u, weekday %d; %lu\n", readings,
              static_cast<int>(last.form), static_cast<int>(last.why), last.year, last.month,
              last.day, last.weekday ? static_cast<int>(last.weekday->c_encoding()) : -1, sum);
  return 0;
}
