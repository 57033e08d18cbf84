// A zone's transitions as its TZif file holds them (RFC 8536): the local
// time types, the instants at which one gives way to the next, the leap
// seconds of a right/ zone, and the POSIX TZ rules for the instants past
// the last transition; or a POSIX TZ string's rules alone. The file is
// hostile input: whatever it holds is checked against its own counts and
// bounds before it is used, and a file that fails is refused whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "time/posix_tz.hpp"

namespace shamsi {

// A zone's abbreviation, such as "+0330", "IRST" or "LMT": a view of text
// the zone, or the C library, keeps for the whole run.
struct zone_abbreviation {
  const char* text = "";
  std::size_t size = 0;

  [[nodiscard]] std::string_view view() const noexcept { return {text, size}; }
  friend bool operator==(const zone_abbreviation& a, const zone_abbreviation& b) noexcept {
    return a.view() == b.view();
  }
};

// The seconds [begin, end) in which one offset, abbreviation and leap
// correction hold: no transition lies between them.
struct zone_span {
  std::int64_t begin = 0;
  std::int64_t end = 0;     // empty when begin == end
  std::int32_t offset = 0;  // seconds east of UTC
  std::int32_t leap = 0;    // a right/ zone's leap seconds so far, taken off the local time
  bool leap_hit = false;    // the one second of a leap, :60
  zone_abbreviation abbreviation{};
};

// The state at an instant, as the table gives it.
using tz_state = zone_span;

class tz_table {
 public:
  // The bytes of a TZif file of version 1 to 4; nothing when they break
  // its format anywhere.
  [[nodiscard]] static std::optional<tz_table> from_tzif(std::span<const unsigned char> bytes);
  // UTC throughout, its abbreviation name.
  [[nodiscard]] static tz_table fixed_utc(std::string_view name);
  // A POSIX TZ string, as TZ holds one that names no file.
  [[nodiscard]] static std::optional<tz_table> from_posix(std::string_view text);

  // The state at an instant (seconds as time_t counts them, with a right/
  // zone's leap seconds).
  [[nodiscard]] tz_state state_at(std::int64_t seconds) const noexcept;

  // The least and greatest of offset - leap over every state: how far a
  // local time may lie from its instant.
  [[nodiscard]] std::int64_t least_shift() const noexcept { return least_shift_; }
  [[nodiscard]] std::int64_t greatest_shift() const noexcept { return greatest_shift_; }

  // A local time type as a file holds it, its name an index into the text.
  struct file_type {
    std::int32_t offset;
    bool dst;
    std::size_t name;
  };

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
    zone_abbreviation abbreviation;
  };
  struct leap_record {
    std::int64_t at = 0;
    std::int32_t correction = 0;
  };

  [[nodiscard]] bool take_text(std::span<const unsigned char> chars,
                               std::span<const unsigned char> footer,
                               std::span<const file_type> raw);
  [[nodiscard]] tz_state rule_state(std::int64_t seconds) const noexcept;
  [[nodiscard]] const posix_year& rule_year(std::int32_t year) const noexcept;
  void with_leaps(tz_state& s, std::int64_t seconds) const noexcept;
  [[nodiscard]] tz_state bisected_state(std::int64_t seconds) const noexcept;
  void build_spans() const;
  void build_index() const;
  void finish();

  std::vector<std::int64_t> transitions_;   // ascending
  std::vector<std::uint8_t> types_of_;      // one per transition, each < types_.size()
  std::vector<local_type> types_;           // [1, 256] of them for a file
  std::uint8_t initial_type_ = 0;           // before the first transition
  std::vector<leap_record> leaps_;          // ascending
  std::optional<posix_tz> rules_;           // the footer, or a TZ string
  std::array<local_type, 2> rule_types_{};  // its standard and summer time
  bool rules_everywhere_ = false;           // a TZ string: no transitions
  std::vector<char> text_;                  // the abbreviations and the rules' text; moves keep it
  std::int64_t least_shift_ = 0;
  std::int64_t greatest_shift_ = 0;
  // The spans before the rules take over, leap seconds cut in, and their
  // beginnings, for the bisection: the seconds of spans_.front().begin to
  // rules_from_.
  // Built when the table has been bisected few_bisections times.
  static constexpr unsigned few_bisections = 16;
  mutable unsigned bisections_ = 0;
  mutable std::vector<tz_state> spans_;
  mutable std::vector<std::int64_t> starts_;
  std::int64_t rules_from_ = 0;  // the last transition; the least int64 for a TZ string
  // For each bucket of 2^index_shift_ seconds from index_from_, the span
  // in force at its start.
  mutable std::vector<std::uint32_t> index_;
  mutable std::int64_t index_from_ = 0;
  mutable unsigned index_shift_ = 22;  // [22, 63]
  // The rules' years, [first_rule_year_, first_rule_year_ + rule_years_.size()),
  // worked out when first asked for (begin == next until then).
  mutable std::vector<posix_year> rule_years_;
  std::int32_t first_rule_year_ = 0;
  std::int32_t rule_year_count_ = 0;  // [0, 3201]
};

// The zone TZ names, read as glibc reads it: unset, /etc/localtime; ":name"
// or "name", a file under TZDIR (/usr/share/zoneinfo) or an absolute path;
// "" UTC. Nothing when no file is found or readable as TZif and the text
// is not a POSIX TZ string this reader takes. A relative name with a ".."
// component names no file, and is UTC, as glibc has it where it trusts no
// such name.
[[nodiscard]] std::optional<tz_table> load_tz(const char* tz);

}  // namespace shamsi
