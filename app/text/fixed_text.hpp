// Short texts made at compile time from constants, so that a message
// states a fact of the calendar from the constant that holds it, not from
// a copy of its digits.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>

namespace shamsi {

class fixed_text {
 public:
  static constexpr std::size_t room = 96;

  // Appends text; what does not fit is left off, which a static_assert on
  // the result's size finds.
  constexpr fixed_text& operator<<(std::string_view text) noexcept {
    for (const char c : text) {
      if (size_ < room) {
        bytes_[size_++] = c;
      }
    }
    return *this;
  }
  // Appends a number in ASCII digits, zero-padded to width.
  constexpr fixed_text& number(long value, std::size_t width = 1) noexcept {
    if (value < 0) {
      *this << "-";
      value = -value;
    }
    std::array<char, 20> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    for (; count < width; ++count) {
      digits[count] = '0';
    }
    while (count > 0) {
      *this << std::string_view{&digits[--count], 1};
    }
    return *this;
  }

  // Appends a Gregorian date as YYYY-MM-DD.
  constexpr fixed_text& iso_date(const std::chrono::year_month_day& d) noexcept {
    number(static_cast<int>(d.year()), 4) << "-";
    number(static_cast<unsigned>(d.month()), 2) << "-";
    return number(static_cast<unsigned>(d.day()), 2);
  }

  [[nodiscard]] constexpr std::string_view view() const noexcept { return {bytes_.data(), size_}; }
  [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }

 private:
  std::array<char, room> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace shamsi
