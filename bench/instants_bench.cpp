// A stream of nearby instants as RFC 3339 lines, one second apart, read and
// shown in the zone of TZ: the reader, the zone's lookup from its kept span,
// and the values of the time conversions, as a line of `-` will cost them.
//
// Each pass is a function of its own, kept out of line, so that callgrind
// can count it alone (--toggle-collect=<pass>). The baseline pass runs the
// same loop over the same lines and hands as many values to the same
// barrier, only without reading them; the difference of the two counts
// over the number of lines is the cost of one line.
//
//   instants_bench LINES            builds the lines and prints a checksum
//   instants_bench LINES <pass>     the same, then runs the one pass named
//
// The passes: baseline; offset, lines with +03:30; local, lines without an
// offset, read as local times of the zone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "reading/instants.hpp"
#include "time/zone.hpp"

namespace {

// Keeps the compiler from seeing through a value, or from leaving it out.
template <typename T>
void barrier(const T& value) noexcept {
  asm volatile("" : : "r"(value) : "memory");
}

// count lines from 2026-12-22T10:00:00, a second apart, each followed by
// offset: the text of a column of timestamps.
std::vector<std::string> timestamps(long count, const char* offset) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    const long second = 10L * 3600 + i;
    std::string line(32, '\0');
    const int size = std::snprintf(line.data(), line.size(), "2026-12-%02ldT%02ld:%02ld:%02ld%s",
                                   22 + second / 86'400, second / 3600 % 24, second / 60 % 60,
                                   second % 60, offset);
    line.resize(static_cast<std::size_t>(size));
    lines.push_back(line);
  }
  return lines;
}

[[gnu::noinline]] std::int64_t baseline(const std::vector<std::string>& lines) {
  std::int64_t sum = 0;
  for (const std::string& line : lines) {
    const std::string_view text = line;
    barrier(text.data());
    barrier(text.size());
    sum += static_cast<std::int64_t>(text.size());
    barrier(sum);
  }
  return sum;
}

[[gnu::noinline]] std::int64_t convert(const std::vector<std::string>& lines, shamsi::zone& zone) {
  std::int64_t sum = 0;
  for (const std::string& line : lines) {
    const std::string_view text = line;
    barrier(text.data());
    barrier(text.size());
    const shamsi::civil_reading r = shamsi::read_timestamp(text);
    const shamsi::instant when =
        r.civil.time.has_offset ? shamsi::instant_of(r.civil) : zone.resolve(r.civil);
    const shamsi::local_time local = zone.local(when);
    const shamsi::time_fields f = shamsi::fields_of(local.second_of_day, when);
    sum += local.day.time_since_epoch().count() + f.hour + f.minute + f.second;
    barrier(sum);
  }
  return sum;
}

[[gnu::noinline]] std::int64_t offset(const std::vector<std::string>& lines, shamsi::zone& zone) {
  return convert(lines, zone);
}

[[gnu::noinline]] std::int64_t local(const std::vector<std::string>& lines, shamsi::zone& zone) {
  return convert(lines, zone);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: instants_bench LINES [baseline|offset|local]\n", stderr);
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  const char* pass = argc > 2 ? argv[2] : "";
  const bool local_lines = std::strcmp(pass, "local") == 0;
  const std::vector<std::string> lines = timestamps(count, local_lines ? "" : "+03:30");
  shamsi::zone zone{shamsi::zone_mode::system};
  std::int64_t result = 0;
  if (std::strcmp(pass, "baseline") == 0) {
    result = baseline(lines);
  } else if (local_lines) {
    result = local(lines, zone);
  } else if (std::strcmp(pass, "offset") == 0 || *pass == '\0') {
    result = offset(lines, zone);
  } else {
    std::fprintf(stderr, "instants_bench: no pass %s\n", pass);
    return 2;
  }
  std::printf("%lld\n", static_cast<long long>(result));
  return 0;
}
