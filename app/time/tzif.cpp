#include "time/tzif.hpp"

#include <fcntl.h>   // open, POSIX
#include <unistd.h>  // read and close, POSIX

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace shamsi {
namespace {

constexpr std::int64_t earliest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t latest = std::numeric_limits<std::int64_t>::max();

// The big-endian integers of a TZif file, read within its bytes.
class reader {
 public:
  explicit reader(std::span<const unsigned char> bytes) noexcept : bytes_{bytes} {}

  [[nodiscard]] bool has(std::uint64_t n) const noexcept { return n <= bytes_.size() - at_; }
  [[nodiscard]] std::size_t at() const noexcept { return at_; }
  [[nodiscard]] unsigned char peek(std::size_t ahead) const noexcept { return bytes_[at_ + ahead]; }
  [[nodiscard]] std::span<const unsigned char> take(std::size_t n) noexcept {
    const std::span<const unsigned char> s = bytes_.subspan(at_, n);
    at_ += n;
    return s;
  }
  [[nodiscard]] std::uint64_t unsigned_of(std::size_t n) noexcept {
    const unsigned char* p = bytes_.data() + at_;
    at_ += n;
    if (n == 8) {
      std::uint64_t v = 0;
      std::memcpy(&v, p, 8);
      return __builtin_bswap64(v);
    }
    if (n == 4) {
      std::uint32_t v = 0;
      std::memcpy(&v, p, 4);
      return __builtin_bswap32(v);
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
      v = v << 8U | p[i];
    }
    return v;
  }
  // Two's complement of n bytes, sign-extended.
  [[nodiscard]] std::int64_t signed_of(std::size_t n) noexcept {
    const std::uint64_t v = unsigned_of(n);
    const unsigned bits = static_cast<unsigned>(n) * 8U;
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    return bits == 64 ? static_cast<std::int64_t>(v)
                      : static_cast<std::int64_t>(v ^ sign) - static_cast<std::int64_t>(sign);
  }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

// The counts of a header, each checked against the bytes that follow it.
struct header {
  char version = 0;
  std::uint64_t isut = 0, isstd = 0, leaps = 0, times = 0, types = 0, chars = 0;

  [[nodiscard]] std::uint64_t data_size(std::uint64_t time_size) const noexcept {
    return times * (time_size + 1) + types * 6 + chars + leaps * (time_size + 4) + isstd + isut;
  }
};

[[nodiscard]] std::optional<header> read_header(reader& r) noexcept {
  if (!r.has(44)) {
    return std::nullopt;
  }
  const std::span<const unsigned char> magic = r.take(5);
  if (std::memcmp(magic.data(), "TZif", 4) != 0) {
    return std::nullopt;
  }
  header h;
  h.version = static_cast<char>(magic[4]);
  if (h.version != '\0' && (h.version < '2' || h.version > '4')) {
    return std::nullopt;
  }
  (void)r.take(15);
  for (std::uint64_t* count : {&h.isut, &h.isstd, &h.leaps, &h.times, &h.types, &h.chars}) {
    *count = r.unsigned_of(4);
  }
  // At least one type and one byte of text; the indicators one per type
  // or none (RFC 8536, 3.1).
  if (h.types == 0 || h.types > 256 || h.chars == 0 || (h.isut != 0 && h.isut != h.types) ||
      (h.isstd != 0 && h.isstd != h.types)) {
    return std::nullopt;
  }
  return h;
}

// Strictly ascending instants of time_size bytes each, count of them.
[[nodiscard]] std::optional<std::vector<std::int64_t>> ascending(reader& r, std::uint64_t count,
                                                                 std::size_t time_size,
                                                                 std::size_t stride) {
  std::vector<std::int64_t> at;
  at.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    at.push_back(r.signed_of(time_size));
    if (i > 0 && at[i] <= at[i - 1]) {
      return std::nullopt;
    }
    (void)r.take(stride);
  }
  return at;
}

using raw_type = tz_table::file_type;

[[nodiscard]] std::optional<std::vector<raw_type>> types_of(reader& r, const header& h) {
  std::vector<raw_type> raw;
  for (std::uint64_t i = 0; i < h.types; ++i) {
    const auto offset = static_cast<std::int32_t>(r.signed_of(4));
    const std::uint64_t dst = r.unsigned_of(1);
    const std::uint64_t name = r.unsigned_of(1);
    if (dst > 1 || name >= h.chars) {
      return std::nullopt;
    }
    raw.push_back({offset, dst == 1, static_cast<std::size_t>(name)});
  }
  return raw;
}

// The footer of version 2 and later: the POSIX TZ string between two
// newlines, empty when the last type holds for ever.
[[nodiscard]] std::optional<std::span<const unsigned char>> footer_of(reader& r) {
  if (!r.has(1) || r.take(1)[0] != '\n') {
    return std::nullopt;
  }
  std::size_t size = 0;
  while (r.has(size + 1) && r.peek(size) != '\n') {
    ++size;
  }
  if (!r.has(size + 1)) {
    return std::nullopt;
  }
  return r.take(size);
}

}  // namespace

std::optional<tz_table> tz_table::from_tzif(std::span<const unsigned char> bytes) {
  reader r{bytes};
  std::optional<header> h = read_header(r);
  if (!h || !r.has(h->data_size(4))) {
    return std::nullopt;
  }
  std::size_t time_size = 4;
  if (h->version != '\0') {
    // Past the 32-bit data to the 64-bit header and data.
    (void)r.take(h->data_size(4));
    h = read_header(r);
    if (!h || !r.has(h->data_size(8))) {
      return std::nullopt;
    }
    time_size = 8;
  }
  tz_table t;
  std::optional<std::vector<std::int64_t>> transitions = ascending(r, h->times, time_size, 0);
  const std::span<const unsigned char> type_index = r.take(h->times);
  const std::optional<std::vector<raw_type>> raw = types_of(r, *h);
  if (!transitions || !raw ||
      std::any_of(type_index.begin(), type_index.end(),
                  [&](unsigned char i) { return i >= h->types; })) {
    return std::nullopt;
  }
  t.transitions_ = std::move(*transitions);
  t.types_of_.assign(type_index.begin(), type_index.end());
  const std::span<const unsigned char> chars = r.take(h->chars);
  const std::size_t leaps_at = r.at();
  const std::optional<std::vector<std::int64_t>> leap_times = ascending(r, h->leaps, time_size, 4);
  if (!leap_times) {
    return std::nullopt;
  }
  reader corrections{bytes.subspan(leaps_at)};
  for (const std::int64_t at : *leap_times) {
    (void)corrections.take(time_size);
    t.leaps_.push_back({at, static_cast<std::int32_t>(corrections.signed_of(4))});
  }
  (void)r.take(h->isstd + h->isut);
  std::span<const unsigned char> footer;
  if (h->version != '\0') {
    const std::optional<std::span<const unsigned char>> f = footer_of(r);
    if (!f) {
      return std::nullopt;
    }
    footer = *f;
  }
  if (!t.take_text(chars, footer, *raw)) {
    return std::nullopt;
  }
  // As glibc: before the first transition, the first type that is not
  // summer time, or the first when all are.
  const auto standard = std::find_if(t.types_.begin(), t.types_.end(),
                                     [](const local_type& type) { return !type.dst; });
  t.initial_type_ =
      static_cast<std::uint8_t>(standard == t.types_.end() ? 0 : standard - t.types_.begin());
  t.finish();
  return t;
}

// One copy of the text, which the abbreviations and rules point into:
// the types' text, a NUL, then the footer; the types named from it.
bool tz_table::take_text(std::span<const unsigned char> chars,
                         std::span<const unsigned char> footer, std::span<const file_type> raw) {
  text_.assign(chars.size() + 1 + footer.size(), '\0');
  char* text = text_.data();
  std::memcpy(text, chars.data(), chars.size());
  if (!footer.empty()) {
    std::memcpy(text + chars.size() + 1, footer.data(), footer.size());
  }
  for (const file_type& type : raw) {
    const void* nul = std::memchr(text + type.name, '\0', chars.size() - type.name);
    if (nul == nullptr) {
      return false;
    }
    const auto size = static_cast<std::size_t>(static_cast<const char*>(nul) - (text + type.name));
    types_.push_back({type.offset, type.dst, {text + type.name, size}});
  }
  if (!footer.empty()) {
    rules_ = parse_posix_tz({text + chars.size() + 1, footer.size()});
    if (!rules_) {
      return false;
    }
  }
  return true;
}

tz_table tz_table::fixed_utc(std::string_view name) {
  tz_table t;
  t.text_.assign(name.begin(), name.end());
  t.types_.push_back({0, false, {t.text_.data(), t.text_.size()}});
  t.finish();
  return t;
}

std::optional<tz_table> tz_table::from_posix(std::string_view text) {
  tz_table t;
  t.text_.assign(text.begin(), text.end());
  t.rules_ = parse_posix_tz({t.text_.data(), t.text_.size()});
  if (!t.rules_) {
    return std::nullopt;
  }
  t.rules_everywhere_ = true;
  t.types_.push_back(
      {t.rules_->std_offset, false, {t.rules_->std_name.data(), t.rules_->std_name.size()}});
  t.finish();
  return t;
}

// The rules' types, the spans before them, and the bounds of offset - leap.
void tz_table::finish() {
  const auto abbreviation = [](std::string_view name) {
    return zone_abbreviation{name.data(), name.size()};
  };
  // As glibc: the rules hold from the last transition on; a file without
  // transitions keeps its one type for ever.
  rules_from_ = rules_everywhere_                 ? earliest
                : rules_ && !transitions_.empty() ? transitions_.back()
                                                  : latest;
  if (rules_) {
    rule_types_[0] = {rules_->std_offset, false, abbreviation(rules_->std_name)};
    rule_types_[1] = {rules_->dst_offset, true, abbreviation(rules_->dst_name)};
    // Years from the rules' first to the last Gregorian year the days
    // served reach, and a year on either side.
    first_rule_year_ =
        rules_everywhere_ ? 600 : utc_year_of(std::max(rules_from_, -posix_reach)) - 1;
    rule_year_count_ = rules_->has_dst() && first_rule_year_ < 3801 ? 3801 - first_rule_year_ : 0;
  }

  std::int64_t least_offset = latest;
  std::int64_t greatest_offset = earliest;
  const auto weigh = [&](const local_type& type) {
    least_offset = std::min<std::int64_t>(least_offset, type.offset);
    greatest_offset = std::max<std::int64_t>(greatest_offset, type.offset);
  };
  std::for_each(types_.begin(), types_.end(), weigh);
  if (rules_) {
    weigh(rule_types_[0]);
    weigh(rule_types_[1]);
  }
  std::int64_t least_leap = 0;
  std::int64_t greatest_leap = 0;
  for (const leap_record& l : leaps_) {
    least_leap = std::min<std::int64_t>(least_leap, l.correction);
    greatest_leap = std::max<std::int64_t>(greatest_leap, l.correction);
  }
  least_shift_ = least_offset - greatest_leap;
  greatest_shift_ = greatest_offset - least_leap;
}

// The spans before the rules, in one pass over the transitions and the
// leap seconds together.
void tz_table::build_spans() const {
  struct leap_event {
    std::int64_t at;
    std::int32_t correction;
    bool hit;  // the inserted second itself
  };
  std::vector<leap_event> events;
  std::int32_t before = 0;
  for (const leap_record& l : leaps_) {
    // As glibc: the second at which a leap second is inserted shows :60.
    const bool inserted = l.correction > before && l.at != latest;
    events.push_back({l.at, l.correction, inserted});
    if (inserted) {
      events.push_back({l.at + 1, l.correction, false});
    }
    before = l.correction;
  }
  spans_.reserve(transitions_.size() + events.size() + 1);
  starts_.reserve(transitions_.size() + events.size() + 1);
  std::size_t i = 0;
  std::size_t j = 0;
  std::int64_t begin = earliest;
  const local_type* type = &types_[initial_type_];
  std::int32_t correction = 0;
  bool hit = false;
  for (;;) {
    const std::int64_t next = std::min(std::min(i < transitions_.size() ? transitions_[i] : latest,
                                                j < events.size() ? events[j].at : latest),
                                       rules_from_);
    if (next > begin) {
      spans_.push_back({begin, next, type->offset, correction, hit, type->abbreviation});
      starts_.push_back(begin);
    }
    if (next >= rules_from_ || next == latest) {
      break;
    }
    begin = next;
    for (; i < transitions_.size() && transitions_[i] == next; ++i) {
      type = &types_[types_of_[i]];
    }
    for (; j < events.size() && events[j].at == next; ++j) {
      correction = events[j].correction;
      hit = events[j].hit;
    }
  }
  build_index();
}

// Buckets of 2^index_shift_ seconds from the first transition to the
// last span's beginning, each with the span in force at its start: 2^22 s
// (48.5 days) or more, so that a bucket holds a transition or two and
// there are at most two buckets a span.
void tz_table::build_index() const {
  if (starts_.size() < 2) {
    return;
  }
  index_from_ = starts_[1];
  // In unsigned arithmetic: a crafted file's transitions may lie further
  // apart than an int64 reaches.
  const std::uint64_t range =
      static_cast<std::uint64_t>(starts_.back()) - static_cast<std::uint64_t>(index_from_);
  index_shift_ = 22;
  while (index_shift_ < 63 && (range >> index_shift_) + 1 > 2 * starts_.size()) {
    ++index_shift_;
  }
  index_.resize((range >> index_shift_) + 1);
  std::size_t i = 1;
  for (std::size_t bucket = 0; bucket < index_.size(); ++bucket) {
    const auto at = static_cast<std::int64_t>(static_cast<std::uint64_t>(index_from_) +
                                              (std::uint64_t{bucket} << index_shift_));
    while (i + 1 < starts_.size() && starts_[i + 1] <= at) {
      ++i;
    }
    index_[bucket] = static_cast<std::uint32_t>(i);
  }
}

const posix_year& tz_table::rule_year(std::int32_t year) const noexcept {
  posix_year& y = rule_years_[static_cast<std::size_t>(year - first_rule_year_)];
  if (y.begin == y.next) {
    y = posix_year_of(*rules_, year);
  }
  return y;
}

tz_state tz_table::rule_state(std::int64_t seconds) const noexcept {
  posix_state s{earliest, latest, false};
  if (rules_->has_dst()) {
    // The UTC year from the mean Gregorian year of 31,556,952 s, which
    // misses by a day or two at most; then the year's own bounds.
    constexpr std::int64_t mean_year = 31'556'952;
    const std::int64_t guess =
        1970 + seconds / mean_year - (seconds % mean_year < 0 ? 1 : 0);  // [~-32,900, ~36,800]
    if (guess > first_rule_year_ && guess + 1 < std::int64_t{first_rule_year_} + rule_year_count_) {
      if (rule_years_.empty()) {
        rule_years_.resize(static_cast<std::size_t>(rule_year_count_));
      }
      auto year = static_cast<std::int32_t>(guess);
      const posix_year* y = &rule_year(year);
      if (seconds < y->begin) {
        y = &rule_year(--year);
      } else if (seconds >= y->next) {
        y = &rule_year(++year);
      }
      s = posix_state_in(*y, seconds);
    } else {
      s = posix_state_at(*rules_, seconds);
    }
  }
  const local_type& type = rule_types_[s.dst ? 1 : 0];
  tz_state state{std::max(s.begin, rules_from_), s.end, type.offset, 0, false, type.abbreviation};
  with_leaps(state, seconds);
  return state;
}

// A right/ zone's leap seconds past the last transition: the correction
// at the second, and the span cut at the leaps around it.
void tz_table::with_leaps(tz_state& s, std::int64_t seconds) const noexcept {
  if (leaps_.empty()) {
    return;
  }
  if (seconds < leaps_.front().at) {
    s.end = std::min(s.end, leaps_.front().at);
    return;
  }
  const auto next = std::upper_bound(leaps_.begin(), leaps_.end(), seconds,
                                     [](std::int64_t t, const leap_record& l) { return t < l.at; });
  const leap_record& l = *(next - 1);
  const std::int32_t before = next - 1 == leaps_.begin() ? 0 : (next - 2)->correction;
  s.leap = l.correction;
  const bool inserted = l.correction > before && l.at != latest;
  if (inserted && seconds == l.at) {
    s.leap_hit = true;
    s.begin = l.at;
    s.end = l.at + 1;
    return;
  }
  s.begin = std::max(s.begin, inserted ? l.at + 1 : l.at);
  if (next != leaps_.end()) {
    s.end = std::min(s.end, next->at);
  }
}

// Before the spans are built: the last transition at or before the
// second, by bisection, and the leap seconds around it.
tz_state tz_table::bisected_state(std::int64_t seconds) const noexcept {
  tz_state s;
  if (transitions_.empty() || seconds < transitions_.front()) {
    const local_type& type = types_[initial_type_];
    s = {earliest,    transitions_.empty() ? latest : transitions_.front(),
         type.offset, 0,
         false,       type.abbreviation};
  } else {
    const auto i = static_cast<std::size_t>(
        std::upper_bound(transitions_.begin(), transitions_.end(), seconds) - transitions_.begin() -
        1);
    const local_type& type = types_[types_of_[i]];
    s = {transitions_[i], i + 1 < transitions_.size() ? transitions_[i + 1] : latest,
         type.offset,     0,
         false,           type.abbreviation};
  }
  with_leaps(s, seconds);
  return s;
}

tz_state tz_table::state_at(std::int64_t seconds) const noexcept {
  if (seconds >= rules_from_) {
    return rule_state(seconds);
  }
  // A run that asks about a few instants, as `now` does, reads none of
  // the table but for its bisection; one that asks about more has the
  // spans built for it, at once.
  if (spans_.empty()) {
    if (++bisections_ <= few_bisections) {
      return bisected_state(seconds);
    }
    build_spans();
  }
  // The last span that begins at or before the second: starts_[0] is the
  // least int64, so there is one. From the first span of the second's
  // bucket, the few after it; a bisection where the buckets would be too
  // many.
  std::size_t i = 0;
  if (seconds >= index_from_ && !index_.empty()) {
    const std::uint64_t bucket =
        (static_cast<std::uint64_t>(seconds) - static_cast<std::uint64_t>(index_from_)) >>
        index_shift_;
    if (bucket < index_.size()) {
      i = index_[bucket];
      while (i + 1 < starts_.size() && starts_[i + 1] <= seconds) {
        ++i;
      }
      return spans_[i];
    }
  }
  const std::int64_t* base = starts_.data();
  std::size_t n = starts_.size();
  while (n > 1) {
    const std::size_t half = n / 2;
    base = base[half] <= seconds ? base + half : base;
    n -= half;
  }
  return spans_[static_cast<std::size_t>(base - starts_.data())];
}

namespace {

// The bytes of a regular file of at most max_size bytes, or none.
constexpr std::size_t max_size = std::size_t{1} << 20;

[[nodiscard]] std::optional<std::vector<unsigned char>> file_bytes(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(4096);
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      if (bytes.size() >= max_size) {
        ::close(fd);
        return std::nullopt;
      }
      bytes.resize(bytes.size() * 2);
    }
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) {
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(size);
  return bytes;
}

// Whether a relative name climbs out of its directory.
[[nodiscard]] bool climbs(std::string_view name) noexcept {
  for (std::size_t from = 0; from <= name.size();) {
    const std::size_t slash = std::min(name.find('/', from), name.size());
    if (name.substr(from, slash - from) == "..") {
      return true;
    }
    from = slash + 1;
  }
  return false;
}

[[nodiscard]] std::optional<tz_table> zone_file(const char* path) {
  const std::optional<std::vector<unsigned char>> bytes = file_bytes(path);
  return bytes ? tz_table::from_tzif(*bytes) : std::nullopt;
}

}  // namespace

std::optional<tz_table> load_tz(const char* tz) {
  if (tz == nullptr) {
    return zone_file("/etc/localtime");
  }
  // As glibc: "" is the file Universal, and a leading colon goes.
  std::string_view name = *tz == '\0' ? "Universal" : tz;
  if (name.starts_with(':')) {
    name.remove_prefix(1);
  }
  if (name.empty()) {
    return tz_table::from_posix("UTC0");
  }
  std::optional<tz_table> table;
  if (climbs(name)) {
    // As glibc refuses such a name where it must not be trusted: no file
    // is read, by this reader or the C library, and the text is read as a
    // TZ string, which it is not: UTC, named by the letters it begins with
    // when they are three or more.
    std::size_t letters = 0;
    while (letters < name.size() && ((name[letters] >= 'A' && name[letters] <= 'Z') ||
                                     (name[letters] >= 'a' && name[letters] <= 'z'))) {
      ++letters;
    }
    return tz_table::fixed_utc(letters >= 3 ? name.substr(0, letters) : std::string_view{});
  }
  if (name.starts_with('/')) {
    table = zone_file(name.data());
  } else {
    const char* dir = std::getenv("TZDIR");  // NOLINT(concurrency-mt-unsafe): read before threads
    std::string_view directory = dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo";
    std::array<char, 4096> path{};
    if (directory.size() + 1 + name.size() < path.size()) {
      std::memcpy(path.data(), directory.data(), directory.size());
      path[directory.size()] = '/';
      std::memcpy(path.data() + directory.size() + 1, name.data(), name.size());
      table = zone_file(path.data());
    }
  }
  if (!table) {
    table = tz_table::from_posix(name);
  }
  return table;
}

}  // namespace shamsi
