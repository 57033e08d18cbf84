// A zone's transitions as its TZif file holds them (RFC 8536): the local
// time types, the instants at which one gives way to the next, the leap
// seconds of a right/ zone, and the POSIX TZ rules for the instants past
// the last transition; or a POSIX TZ string's rules alone. The file is
// hostile input: whatever it holds is checked against its own counts and
// bounds before it is used, and a file that fails is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "time/posix_tz.hpp"

namespace shamsi {

// The state a zone keeps through one span of instants.
struct tz_state {
  std::int64_t begin = 0;         // [begin, end): no change of offset,
  std::int64_t end = 0;           // abbreviation or leap correction within
  std::int32_t offset = 0;        // seconds east of UTC, any int32 a file holds
  std::int32_t leap = 0;          // leap seconds counted before begin, subtracted
  bool leap_hit = false;          // the span is the one second of a leap, written :60
  std::string_view abbreviation;  // into the table's own text
};

class tz_table {
 public:
  // The bytes of a TZif file of version 1 to 4; nothing when they break
  // its format anywhere.
  [[nodiscard]] static std::optional<tz_table> from_tzif(std::span<const unsigned char> bytes);
  // A POSIX TZ string, as TZ holds one that names no file.
  [[nodiscard]] static std::optional<tz_table> from_posix(std::string_view text);

  // The state at an instant (seconds as time_t counts them, with a right/
  // zone's leap seconds).
  [[nodiscard]] tz_state state_at(std::int64_t seconds) const noexcept;

  // The least and greatest of offset - leap over every state: how far a
  // local time may lie from its instant.
  [[nodiscard]] std::int64_t least_shift() const noexcept { return least_shift_; }
  [[nodiscard]] std::int64_t greatest_shift() const noexcept { return greatest_shift_; }

  tz_table(const tz_table&) = delete;
  tz_table& operator=(const tz_table&) = delete;
  tz_table(tz_table&&) noexcept = default;
  tz_table& operator=(tz_table&&) noexcept = default;
  ~tz_table() = default;

 private:
  tz_table() = default;

  struct local_type {
    std::int32_t offset = 0;
    bool dst = false;
    std::string_view abbreviation;
  };
  struct leap_record {
    std::int64_t at = 0;
    std::int32_t correction = 0;
  };

  [[nodiscard]] tz_state type_state(std::int64_t seconds) const noexcept;
  [[nodiscard]] tz_state rule_state(std::int64_t seconds) const noexcept;
  void finish() noexcept;

  std::vector<std::int64_t> transitions_;  // ascending
  std::vector<std::uint8_t> types_of_;     // one per transition, each < types_.size()
  std::vector<local_type> types_;          // [1, 256] of them for a file
  std::uint8_t initial_type_ = 0;          // before the first transition
  std::vector<leap_record> leaps_;         // ascending
  std::optional<posix_tz> rules_;          // the footer, or a TZ string
  local_type rule_types_[2]{};             // its standard and summer time
  bool rules_everywhere_ = false;          // a TZ string: no transitions
  std::unique_ptr<char[]> text_;           // the abbreviations and the rules' text
  std::int64_t least_shift_ = 0;
  std::int64_t greatest_shift_ = 0;
};

// The zone TZ names, read as glibc reads it: unset, /etc/localtime; ":name"
// or "name", a file under TZDIR (/usr/share/zoneinfo) or an absolute path;
// "" UTC. Nothing when no file is found or readable as TZif and the text
// is not a POSIX TZ string this reader takes; a relative name with a ".."
// component names no file.
[[nodiscard]] std::optional<tz_table> load_tz(const char* tz);

}  // namespace shamsi
