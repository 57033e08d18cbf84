// Feeds arbitrary bytes to the reader of zones: as a TZif file when the
// first byte is even, as a POSIX TZ string when it is odd. For any input
// it must hold that:
//   - the reader refuses it, or every state it gives holds the instant
//     asked about, and the state at its end begins there;
//   - the local time of an instant, asked back of the zone, gives that
//     instant among its own: the only one, or one of a fold's; never a
//     gap, which no instant shows;
//   - a day's first instant, when it has one, shows that day;
//   - every offset is written within max_offset_size bytes.
// The sanitizers of the fuzz build watch every read of the bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "fuzz_support.hpp"
#include "time/tzif.hpp"
#include "time/zone.hpp"

namespace {

using fuzz_support::require;

// Instants of the days served, 0622 to 3799, and the seconds around the
// epoch and 2^31, where 32-bit data ends; then some taken from the input.
constexpr std::array<std::int64_t, 10> fixed_instants = {
    -42'000'000'000, -2'208'988'800, -1, 0, 1, 1'797'935'400, 2'147'483'647, 2'147'483'648,
    4'102'444'800,   58'000'000'000};

void check_offset(std::int32_t offset) {
  std::array<char, shamsi::max_offset_size> text{};
  for (const auto style : {shamsi::offset_style::hours_minutes, shamsi::offset_style::colon,
                           shamsi::offset_style::colon_seconds}) {
    require(shamsi::write_offset(offset, style, text.data(), true) <= text.size());
  }
}

void check_instant(const shamsi::tz_table& table, shamsi::zone& zone, std::int64_t t) {
  const shamsi::tz_state s = table.state_at(t);
  require(s.begin <= t && t < s.end);
  if (s.end != INT64_MAX) {
    require(table.state_at(s.end).begin == s.end);
  }
  check_offset(s.offset);
  const shamsi::local_time local = zone.local({t, 0});
  require(local.second_of_day >= 0 && local.second_of_day < 86'400);
  const std::int64_t local_seconds =
      local.day.time_since_epoch().count() * shamsi::seconds_per_day + local.second_of_day;
  const shamsi::local_instants back = zone.instants_of(local_seconds);
  require(back.kind != shamsi::local_kind::skipped);
  require(back.kind == shamsi::local_kind::repeated ? back.first <= t && t <= back.second
                                                    : back.first == t);
  if (const std::optional<shamsi::instant> first = zone.first_instant_of(local.day)) {
    require(zone.local(*first).day == local.day);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::span<const unsigned char> bytes{data + 1, size - 1};
  std::optional<shamsi::tz_table> table =
      (data[0] & 1U) == 0 ? shamsi::tz_table::from_tzif(bytes)
                          : shamsi::tz_table::from_posix(
                                {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!table) {
    return 0;
  }
  std::optional<shamsi::tz_table> again =
      (data[0] & 1U) == 0 ? shamsi::tz_table::from_tzif(bytes)
                          : shamsi::tz_table::from_posix(
                                {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  shamsi::zone zone{std::move(*again)};
  for (const std::int64_t t : fixed_instants) {
    check_instant(*table, zone, t);
  }
  // Instants from the input's own bytes: each 5 bytes, a second of the
  // days served, and the seconds on either side of it.
  for (std::size_t i = 0; i + 5 <= bytes.size() && i < std::size_t{5} * 64; i += 5) {
    std::int64_t t = 0;
    for (std::size_t j = 0; j < 5; ++j) {
      t = t << 8 | bytes[i + j];
    }
    t = t % 100'000'000'000 - 42'000'000'000;
    for (const std::int64_t d : {-1, 0, 1}) {
      check_instant(*table, zone, t + d);
    }
  }
  return 0;
}
