// Nowruz 1404 was Friday 21 March 2025; exits 0 when the installed
// calendar says so.
#include <chrono>

#include <shamsi/calendar.hpp>

int main() {
  using namespace std::chrono;
  const sys_days nowruz = shamsi::year_month_day{1404, 1, 1};
  const bool right = year_month_day{nowruz} == 2025y / March / 21 && weekday{nowruz} == Friday;
  return right ? 0 : 1;
}
