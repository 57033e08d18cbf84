#include "writing/answer_line.hpp"

#include <array>
#include <cstring>

#include "language/names.hpp"
#include "text/digits.hpp"
#include "time/instant.hpp"

namespace shamsi {
namespace {

namespace chrono = std::chrono;

// The answer line is English.
constexpr const auto& weekdays = english_names.weekdays;

// The weekdays between their blanks, each in 16 bytes so that one fixed
// copy moves any of them; the line then goes on after its length.
struct padded_name {
  std::array<char, 16> text;
  std::size_t size;
};
constexpr auto padded_weekdays = [] {
  std::array<padded_name, 7> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i].text[0] = ' ';
    for (std::size_t j = 0; j < weekdays[i].size(); ++j) {
      names[i].text[j + 1] = weekdays[i][j];
    }
    names[i].text[weekdays[i].size() + 1] = ' ';
    names[i].size = weekdays[i].size() + 2;
  }
  return names;
}();
// The longest line: 10 + " Wednesday " + 10 + "\n" = 32, and the fixed
// copy of a name from offset 10 ends within the room.
static_assert(10 + 11 + 10 + 1 == max_answer_size && 10 + 16 <= answer_room);

// The Solar Hijri date as the answer line begins: "1405/10/01", 10 bytes.
char* put_solar_date(char* out, const year_month_day& solar) noexcept {
  return put_date(out, static_cast<unsigned>(solar.year()), solar.month(), solar.day(), '/');
}

// The weekday of a day of the supported range, as chrono::weekday gives
// it, in unsigned arithmetic: its days from 1970-01-01, a Thursday (4),
// moved up by whole weeks to no less than 0 for the first day served,
// 622-03-22, about 492,000 days before.
[[nodiscard]] constexpr chrono::weekday weekday_of(chrono::sys_days day) noexcept {
  constexpr int weeks_up = 7 * 100'000;
  return chrono::weekday{static_cast<unsigned>(day.time_since_epoch().count() + weeks_up + 4) % 7};
}
static_assert(chrono::sys_days{chrono::year{622} / 3 / 22}.time_since_epoch().count() + 700'000 >
              0);
static_assert(weekday_of(chrono::year{622} / 3 / 22) ==
              chrono::weekday{chrono::sys_days{chrono::year{622} / 3 / 22}});
static_assert(weekday_of(chrono::year{2026} / 12 / 22) == chrono::Tuesday);

}  // namespace

std::size_t write_answer(chrono::sys_days day, char* out) noexcept {
  return write_answer(year_month_day{day}, day, out);
}

std::size_t write_answer(const year_month_day& solar, chrono::sys_days day, char* out) noexcept {
  return 10 + write_answer_tail(day, put_solar_date(out, solar));
}

std::size_t write_answer(const dated_day& day, char* out) noexcept {
  return 10 + write_answer_tail(day.gregorian, day.weekday, put_solar_date(out, day.solar));
}

std::size_t write_answer_tail(chrono::sys_days day, char* out) noexcept {
  return write_answer_tail(chrono::year_month_day{day}, weekday_of(day), out);
}

std::size_t write_answer_tail(const chrono::year_month_day& gregorian, chrono::weekday day_of_week,
                              char* out) noexcept {
  const padded_name& weekday = padded_weekdays[day_of_week.c_encoding()];
  std::memcpy(out, weekday.text.data(), weekday.text.size());
  char* p = out + weekday.size;
  p = put_date(p, static_cast<unsigned>(static_cast<int>(gregorian.year())),
               static_cast<unsigned>(gregorian.month()), static_cast<unsigned>(gregorian.day()),
               '-');
  *p++ = '\n';
  return static_cast<std::size_t>(p - out);
}

std::size_t write_instant_answer(chrono::sys_days day, std::int32_t second_of_day,
                                 std::int32_t offset, char* out, bool unknown_offset,
                                 bool leap_second) noexcept {
  // " 14:00:00 +03:30" in the place of the line feed: at most 31 bytes
  // before it, 10 and an offset after, and the line feed, within the room.
  static_assert(max_answer_size - 1 + 10 + max_offset_size + 1 <= instant_answer_room);
  // The one caller of the day's writer, which the answers of days and
  // ranges leave to their own.
  char* p = out + write_answer(day, out) - 1;
  const auto seconds = static_cast<unsigned>(second_of_day);
  *p++ = ' ';
  p = put2(p, seconds / 3600);
  *p++ = ':';
  p = put2(p, seconds / 60 % 60);
  *p++ = ':';
  p = put2(p, seconds % 60 + (leap_second ? 1 : 0));  // a right/ zone's :60
  *p++ = ' ';
  p += write_offset(offset, offset_style::colon, p, unknown_offset);
  *p++ = '\n';
  return static_cast<std::size_t>(p - out);
}

}  // namespace shamsi
