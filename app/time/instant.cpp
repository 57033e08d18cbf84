/*
 * Splits an offset into sign, hours, minutes and seconds and writes them as two-digit parts.
 */
#include "time/instant.hpp"

#include <array>

namespace shamsi {

std::size_t write_offset(std::int32_t offset, offset_style style, char* out) noexcept {
  const std::int32_t magnitude = offset < 0 ? -offset : offset;
  const std::array<std::int32_t, 3> parts = {magnitude / 3600, magnitude / 60 % 60, magnitude % 60};
  const std::size_t count = style == offset_style::colon_seconds ? 3 : 2;
  std::size_t n = 0;
  // Taken from the whole offset: -1800 has 0 hours, yet must read -0030.
  out[n++] = offset < 0 ? '-' : '+';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && style != offset_style::hours_minutes) {
      out[n++] = ':';
    }
    out[n++] = static_cast<char>('0' + parts[i] / 10);
    out[n++] = static_cast<char>('0' + parts[i] % 10);
  }
  // No terminating null is written, so the length alone marks the end.
  return n;
}

}  // namespace shamsi
