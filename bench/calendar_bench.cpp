// Conversions of every day from 1 Farvardin 1 (22 March 622) to 29 Esfand
// 3177 (19 March 3799), both ways, with shamsi::year_month_day and, beside
// it, std::chrono::year_month_day on the same days.
//
// Each pass is a function of its own, kept out of line, so that callgrind
// can count it alone (--toggle-collect=<pass>). Every conversion pass has a
// baseline pass that runs the same loop, loads the same input and hands the
// same number of values to the same barrier, only without converting; the
// difference of the two counts over the number of days is the cost of one
// conversion. bench/run does the counting.
//
// The barriers are empty asm statements: one on the input, so that the
// compiler can neither derive a day from the one before nor vectorise the
// loop, and one taking the result in registers, so that it must compute it.
//
//   calendar_bench            checks the dates and prints a checksum of them
//   calendar_bench <pass>     the same, then runs the one pass named
#include <shamsi/calendar.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The compiler must assume that the asm reads and rewrites the value.
template <class T>
inline void opaque(T& value) noexcept {
  asm volatile("" : "+r"(value));
}

// The compiler must have the values in registers here.
template <class T>
inline void use_one(const T& value) noexcept {
  asm volatile("" : : "r"(value));
}
template <class... T>
inline void use(const T&... values) noexcept {
  (use_one(values), ...);
}

struct day_range {
  std::int32_t first;  // days since 1970-01-01
  std::int32_t last;
};

}  // namespace

// Days to dates.

[[gnu::noinline]] void days_loop(day_range range) {
  for (std::int32_t count = range.first; count <= range.last; ++count) {
    std::int32_t day = count;
    opaque(day);
    use(day, day, day);
  }
}

[[gnu::noinline]] void shamsi_from_days(day_range range) {
  for (std::int32_t count = range.first; count <= range.last; ++count) {
    std::int32_t day = count;
    opaque(day);
    const shamsi::year_month_day date{sys_days{days{day}}};
    use(date.year(), date.month(), date.day());
  }
}

[[gnu::noinline]] void chrono_from_days(day_range range) {
  for (std::int32_t count = range.first; count <= range.last; ++count) {
    std::int32_t day = count;
    opaque(day);
    const std::chrono::year_month_day date{sys_days{days{day}}};
    use(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()));
  }
}

// Dates to days.

[[gnu::noinline]] void shamsi_dates_loop(std::span<const shamsi::year_month_day> dates) {
  for (const shamsi::year_month_day& date : dates) {
    use(date.year(), date.month(), date.day());
  }
}

[[gnu::noinline]] void shamsi_to_days(std::span<const shamsi::year_month_day> dates) {
  for (const shamsi::year_month_day& date : dates) {
    use(sys_days{date}.time_since_epoch().count());
  }
}

[[gnu::noinline]] void chrono_dates_loop(std::span<const std::chrono::year_month_day> dates) {
  for (const std::chrono::year_month_day& date : dates) {
    use(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()));
  }
}

[[gnu::noinline]] void chrono_to_days(std::span<const std::chrono::year_month_day> dates) {
  for (const std::chrono::year_month_day& date : dates) {
    use(sys_days{date}.time_since_epoch().count());
  }
}

namespace {

// The day after a Solar Hijri date, counted on through the month lengths.
shamsi::year_month_day next(const shamsi::year_month_day& date) {
  if (date.day() < shamsi::month_length(date.year(), date.month())) {
    return {date.year(), date.month(), date.day() + 1};
  }
  if (date.month() < 12) {
    return {date.year(), date.month() + 1, 1};
  }
  return {date.year() + 1, 1, 1};
}

// The day after a Gregorian date, counted on by the calendar's own rule
// rather than through sys_days.
std::chrono::year_month_day next(const std::chrono::year_month_day& date) {
  using std::chrono::month;
  const unsigned month_number = static_cast<unsigned>(date.month());
  const int year = static_cast<int>(date.year());
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  const unsigned length =
      month_number == 2 ? (leap ? 29U : 28U)
      : month_number == 4 || month_number == 6 || month_number == 9 || month_number == 11 ? 30U
                                                                                          : 31U;
  const unsigned day = static_cast<unsigned>(date.day());
  if (day < length) {
    return {date.year(), date.month(), std::chrono::day{day + 1}};
  }
  if (month_number < 12) {
    return {date.year(), month{month_number + 1}, std::chrono::day{1}};
  }
  return {date.year() + std::chrono::years{1}, std::chrono::January, std::chrono::day{1}};
}

int fail(const char* what) {
  std::fprintf(stderr, "calendar_bench: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono;
  // The first and last days of the supported range in the Gregorian
  // calendar, as the Iranian calendar's own tables give them.
  const sys_days first_day{year{622} / March / 22};
  const sys_days last_day{year{3799} / March / 19};
  const auto count = static_cast<std::size_t>((last_day - first_day).count() + 1);

  std::vector<shamsi::year_month_day> shamsi_dates;
  std::vector<std::chrono::year_month_day> chrono_dates;
  shamsi_dates.reserve(count);
  chrono_dates.reserve(count);
  shamsi::year_month_day shamsi_date{1, 1, 1};
  std::chrono::year_month_day chrono_date{year{622}, March, day{22}};
  for (std::size_t i = 0; i < count; ++i) {
    shamsi_dates.push_back(shamsi_date);
    chrono_dates.push_back(chrono_date);
    shamsi_date = next(shamsi_date);
    chrono_date = next(chrono_date);
  }
  if (shamsi_dates.back() != shamsi::year_month_day{3177, 12, 29} ||
      chrono_dates.back() != std::chrono::year_month_day{year{3799}, March, day{19}}) {
    return fail("the range does not end on 29 Esfand 3177 = 19 March 3799");
  }
  // Nowruz 1403 fell on Wednesday 20 March 2024.
  if (sys_days{shamsi::year_month_day{1403, 1, 1}} != sys_days{year{2024} / March / 20}) {
    return fail("1 Farvardin 1403 is not 20 March 2024");
  }

  // Every conversion, both ways, against the day counted from the start.
  std::uint64_t checksum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const sys_days expected = first_day + days{static_cast<days::rep>(i)};
    if (sys_days{shamsi_dates[i]} != expected || sys_days{chrono_dates[i]} != expected ||
        shamsi::year_month_day{expected} != shamsi_dates[i] ||
        std::chrono::year_month_day{expected} != chrono_dates[i]) {
      return fail("a conversion disagrees with the day counted from the start");
    }
    const shamsi::year_month_day& date = shamsi_dates[i];
    checksum = checksum * 31 + static_cast<std::uint64_t>(date.year()) * 400 +
               static_cast<std::uint64_t>(date.month()) * 32 + date.day();
  }

  const day_range range{static_cast<std::int32_t>(first_day.time_since_epoch().count()),
                        static_cast<std::int32_t>(last_day.time_since_epoch().count())};
  if (argc < 2) {
    std::printf("%zu days, checksum %016llx\n", count, static_cast<unsigned long long>(checksum));
    return 0;
  }
  const char* const pass = argv[1];
  if (std::strcmp(pass, "days_loop") == 0) {
    days_loop(range);
  } else if (std::strcmp(pass, "shamsi_from_days") == 0) {
    shamsi_from_days(range);
  } else if (std::strcmp(pass, "chrono_from_days") == 0) {
    chrono_from_days(range);
  } else if (std::strcmp(pass, "shamsi_dates_loop") == 0) {
    shamsi_dates_loop(shamsi_dates);
  } else if (std::strcmp(pass, "shamsi_to_days") == 0) {
    shamsi_to_days(shamsi_dates);
  } else if (std::strcmp(pass, "chrono_dates_loop") == 0) {
    chrono_dates_loop(chrono_dates);
  } else if (std::strcmp(pass, "chrono_to_days") == 0) {
    chrono_to_days(chrono_dates);
  } else {
    return fail("no such pass");
  }
  std::printf("%zu\n", count);
  return 0;
}
