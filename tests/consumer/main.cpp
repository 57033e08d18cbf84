// Nowruz 1404 was Friday 21 March 2025, and Eid al-Fitr, 1 Shawwal 1446 AH
// in Iran, was Monday 31 March 2025, 1404/01/11; exits 0 when the installed
// calendars say so, both ways.
#include <chrono>

#include <shamsi/calendar.hpp>
#include <shamsi/hijri.hpp>

int main() {
  using namespace std::chrono;
  const sys_days nowruz = shamsi::year_month_day{1404, 1, 1};
  const bool solar = year_month_day{nowruz} == 2025y / March / 21 && weekday{nowruz} == Friday;
  const sys_days eid = shamsi::hijri::year_month_day{1446, 10, 1};
  const shamsi::hijri::year_month_day lunar{sys_days{shamsi::year_month_day{1404, 1, 11}}};
  const bool hijri = eid == sys_days{2025y / March / 31} && weekday{eid} == Monday &&
                     lunar == shamsi::hijri::year_month_day{1446, 10, 1} &&
                     shamsi::hijri::is_official(eid);
  return solar && hijri ? 0 : 1;
}
