/*
 * Writes an offset from UTC as text, sign first, then hours, minutes and, in one style, seconds,
 * straight into the caller's buffer with no NUL after it.
 */
#include "time/instant.hpp"

#include <array>

namespace shamsi {

std::size_t write_offset(std::int32_t offset, offset_style style, char* out,
                         bool unknown) noexcept {
  // In 64 bits, where -2^31 has a magnitude.
  const std::int64_t magnitude = offset < 0 ? -std::int64_t{offset} : offset;
  // Taken from the magnitude, so no part is negative: 12'344 s gives 3, 25 and 44.
  const std::array<std::int64_t, 3> parts = {magnitude / 3600, magnitude / 60 % 60, magnitude % 60};
  const std::size_t count = style == offset_style::colon_seconds ? 3 : 2;
  std::size_t n = 0;
  out[n++] = offset < 0 || (offset == 0 && unknown) ? '-' : '+';
  // The hours in two digits at the least, [0, 596'523].
  std::array<char, 6> hours{};
  std::size_t digits = 0;
  // The digits come lowest first, so the loop below copies them in reverse; the test on digits
  // makes 3 into 03.
  for (std::int64_t h = parts[0]; h != 0 || digits < 2; h /= 10) {
    hours[digits++] = static_cast<char>('0' + h % 10);
  }
  while (digits > 0) {
    out[n++] = hours[--digits];
  }
  for (std::size_t i = 1; i < count; ++i) {
    if (style != offset_style::hours_minutes) {
      out[n++] = ':';
    }
    out[n++] = static_cast<char>('0' + parts[i] / 10);
    out[n++] = static_cast<char>('0' + parts[i] % 10);
  }
  return n;
}

}  // namespace shamsi
