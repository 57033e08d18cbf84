// Conversions of days to lunar Hijri dates and back: Iran's calendar over
// the days of its record (28 November 1848 to 18 April 2026) and over as
// many estimated days after it, and the tabular calendar over the whole
// Solar range.
//
// As in calendar_bench.cpp, each pass is a function of its own, kept out of
// line, so that callgrind counts it alone (--toggle-collect=<pass>), and a
// baseline pass runs the same loop, loads the same input and hands as many
// values to the same barrier without converting. bench/run does the
// counting: the difference of the two over the days is one conversion.
//
//   hijri_bench                   checks the passes' days and prints their counts
//   hijri_bench <pass> <range>    the same, then runs the pass over the range
//                                 named: record, estimated or solar
#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace {

namespace hijri = shamsi::hijri;
using std::chrono::days;
using std::chrono::sys_days;

template <class T>
inline void opaque(T& value) noexcept {
  asm volatile("" : "+r"(value));
}

template <class T>
inline void use_one(const T& value) noexcept {
  asm volatile("" : : "r"(value));
}
template <class... T>
inline void use(const T&... values) noexcept {
  (use_one(values), ...);
}

}  // namespace

[[gnu::noinline]] void days_loop(std::span<const sys_days> range) {
  for (sys_days day : range) {
    opaque(day);
    use(day, day, day);
  }
}

[[gnu::noinline]] void iran_from_days(std::span<const sys_days> range) {
  for (sys_days day : range) {
    opaque(day);
    const hijri::year_month_day date{day};
    use(date.year(), date.month(), date.day());
  }
}

[[gnu::noinline]] void civil_from_days(std::span<const sys_days> range) {
  for (sys_days day : range) {
    opaque(day);
    const hijri::civil::year_month_day date{day};
    use(date.year(), date.month(), date.day());
  }
}

[[gnu::noinline]] void iran_dates_loop(std::span<const hijri::year_month_day> dates) {
  for (const hijri::year_month_day& date : dates) {
    use(date.year(), date.month(), date.day());
  }
}

[[gnu::noinline]] void iran_to_days(std::span<const hijri::year_month_day> dates) {
  for (const hijri::year_month_day& date : dates) {
    use(sys_days{date}.time_since_epoch().count());
  }
}

[[gnu::noinline]] void civil_dates_loop(std::span<const hijri::civil::year_month_day> dates) {
  for (const hijri::civil::year_month_day& date : dates) {
    use(date.year(), date.month(), date.day());
  }
}

[[gnu::noinline]] void civil_to_days(std::span<const hijri::civil::year_month_day> dates) {
  for (const hijri::civil::year_month_day& date : dates) {
    use(sys_days{date}.time_since_epoch().count());
  }
}

namespace {

std::vector<sys_days> days_from(sys_days first, sys_days last) {
  std::vector<sys_days> range;
  for (sys_days day = first; day <= last; day += days{1}) {
    range.push_back(day);
  }
  return range;
}

// The dates of the days, each checked to convert back to its day.
template <class Date>
bool dates_of(std::span<const sys_days> range, std::vector<Date>& dates) {
  for (const sys_days day : range) {
    const Date date{day};
    if (!date.ok() || sys_days{date} != day) {
      return false;
    }
    dates.push_back(date);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono;
  const sys_days record_first{year{1848} / November / 28};
  const sys_days record_last{year{2026} / April / 18};
  const auto record = days_from(record_first, record_last);
  const auto estimated =
      days_from(record_last + days{1}, record_last + days{static_cast<days::rep>(record.size())});
  const auto solar = days_from(shamsi::year_month_day{shamsi::min_year, 1, 1},
                               shamsi::year_month_day{shamsi::max_year, 12, 29});
  if (!hijri::is_official(record.front()) || !hijri::is_official(record.back()) ||
      hijri::is_official(estimated.front())) {
    std::fprintf(stderr, "hijri_bench: the record is not 1848-11-28 to 2026-04-18\n");
    return 1;
  }
  std::vector<hijri::year_month_day> record_dates;
  std::vector<hijri::year_month_day> estimated_dates;
  std::vector<hijri::civil::year_month_day> solar_dates;
  if (!dates_of(record, record_dates) || !dates_of(estimated, estimated_dates) ||
      !dates_of(solar, solar_dates)) {
    std::fprintf(stderr, "hijri_bench: a day does not convert back to itself\n");
    return 1;
  }
  if (argc < 3) {
    std::printf("%zu %zu %zu\n", record.size(), estimated.size(), solar.size());
    return 0;
  }
  const bool is_record = std::strcmp(argv[2], "record") == 0;
  const std::span<const sys_days> range = std::strcmp(argv[2], "solar") == 0 ? solar
                                          : is_record                        ? record
                                                                             : estimated;
  const std::span<const hijri::year_month_day> iran_dates =
      is_record ? record_dates : estimated_dates;
  const char* pass = argv[1];
  if (std::strcmp(pass, "days_loop") == 0) {
    days_loop(range);
  } else if (std::strcmp(pass, "iran_from_days") == 0) {
    iran_from_days(range);
  } else if (std::strcmp(pass, "civil_from_days") == 0) {
    civil_from_days(range);
  } else if (std::strcmp(pass, "iran_dates_loop") == 0) {
    iran_dates_loop(iran_dates);
  } else if (std::strcmp(pass, "iran_to_days") == 0) {
    iran_to_days(iran_dates);
  } else if (std::strcmp(pass, "civil_dates_loop") == 0) {
    civil_dates_loop(solar_dates);
  } else if (std::strcmp(pass, "civil_to_days") == 0) {
    civil_to_days(solar_dates);
  } else {
    std::fprintf(stderr, "hijri_bench: no pass %s\n", pass);
    return 1;
  }
  return 0;
}
