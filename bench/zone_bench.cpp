// The zone alone, on 10^5 instants of 1900 to 2100 in random order, the
// same sorted, and 10^5 local times in random order: what a line of `-`
// costs in the zone, apart from its reading and writing.
//
// Each pass is a function of its own, kept out of line, so that callgrind
// can count it alone (--toggle-collect='passes::<pass>(*'). The baseline pass runs the
// same loop over the same values and hands as many values to the same
// barrier, only without asking the zone; the difference of the two counts
// over the number of values is the zone's cost of one.
//
//   zone_bench                 builds the values and prints a checksum
//   zone_bench <pass>          the same, then runs the one pass named
//
// The passes: baseline; local, instants in random order; sorted, the same
// sorted; resolve, local times in random order. TZ names the zone.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "time/zone.hpp"

namespace {

template <typename T>
void barrier(const T& value) noexcept {
  asm volatile("" : : "r"(value) : "memory");
}

constexpr std::int64_t first_second = -2'208'988'800;  // 1900-01-01
constexpr std::int64_t last_second = 4'102'444'800;    // 2100-01-01

}  // namespace

// The passes, outside the anonymous namespace so that callgrind names
// them plainly.
namespace passes {

[[gnu::noinline]] std::int64_t baseline(const std::vector<std::int64_t>& seconds,
                                        shamsi::zone& /*zone*/) {
  std::int64_t sum = 0;
  for (const std::int64_t s : seconds) {
    barrier(s);
    sum += s;
    barrier(sum);
  }
  return sum;
}

[[gnu::noinline]] std::int64_t local(const std::vector<std::int64_t>& seconds, shamsi::zone& zone) {
  std::int64_t sum = 0;
  for (const std::int64_t s : seconds) {
    barrier(s);
    const shamsi::local_time t = zone.local({s, 0});
    sum += t.second_of_day + t.offset + static_cast<std::int64_t>(t.abbreviation.size);
    barrier(sum);
  }
  return sum;
}

[[gnu::noinline]] std::int64_t sorted(const std::vector<std::int64_t>& seconds,
                                      shamsi::zone& zone) {
  return local(seconds, zone);
}

[[gnu::noinline]] std::int64_t resolve(const std::vector<std::int64_t>& seconds,
                                       shamsi::zone& zone) {
  std::int64_t sum = 0;
  for (const std::int64_t s : seconds) {
    barrier(s);
    sum += zone.instants_of(s).first;
    barrier(sum);
  }
  return sum;
}

}  // namespace passes

int main(int argc, char** argv) {
  std::mt19937_64 random{30};
  std::uniform_int_distribution<std::int64_t> between{first_second, last_second};
  std::vector<std::int64_t> seconds(100'000);
  for (std::int64_t& s : seconds) {
    s = between(random);
  }
  std::vector<std::int64_t> in_order = seconds;
  std::sort(in_order.begin(), in_order.end());
  shamsi::zone zone{shamsi::zone_mode::system};
  // Every value once before any pass, outside them (callgrind counts each
  // call of a pass): the file is read and the spans built uncounted.
  std::int64_t sum = 0;
  for (const std::int64_t s : seconds) {
    sum += zone.local({s, 0}).offset + zone.instants_of(s).first;
  }
  using namespace passes;
  if (argc > 1) {
    const char* pass = argv[1];
    sum += std::strcmp(pass, "baseline") == 0 ? baseline(seconds, zone)
           : std::strcmp(pass, "local") == 0  ? local(seconds, zone)
           : std::strcmp(pass, "sorted") == 0 ? sorted(in_order, zone)
                                              : resolve(seconds, zone);
  }
  std::printf("%zu %lld\n", seconds.size(), static_cast<long long>(sum));
  return 0;
}
