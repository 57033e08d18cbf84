// The names of Iran's official holidays in each language: Persian as the
// Calendar Centre's calendar words them (from app/data/iran-holidays.tsv,
// built into <generated/iran_holidays.hpp>), English short names of the
// program's own. Dari writes the Persian ones; Pashto and Sorani Kurdish
// take the Persian ones too, as no official list words Iran's holidays in
// either language.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <generated/iran_holidays.hpp>

namespace shamsi {

// An event of the list, by its date as the list gives it, and its
// English name. The dates are those of iran_holiday_data::events in its
// order, checked below, so that a changed list stops the build here until
// its names are written.
struct holiday_name {
  bool lunar;
  unsigned month;  // [1, 12]
  unsigned day;    // [0, 31], 0 the month's last day
  std::string_view english;
};

inline constexpr std::array<holiday_name, 28> holiday_english_names{{
    {false, 1, 1, "Nowruz"},
    {false, 1, 2, "Nowruz"},
    {false, 1, 3, "Nowruz"},
    {false, 1, 4, "Nowruz"},
    {false, 1, 12, "Islamic Republic Day"},
    {false, 1, 13, "Nature Day"},
    {false, 3, 14, "Death of Khomeini"},
    {false, 3, 15, "15 Khordad Uprising"},
    {false, 11, 22, "Revolution Day"},
    {false, 12, 29, "Oil Nationalization Day"},
    {true, 1, 9, "Tasua"},
    {true, 1, 10, "Ashura"},
    {true, 2, 20, "Arbaeen"},
    {true, 2, 28, "Death of the Prophet and Martyrdom of Imam Hasan"},
    {true, 3, 8, "Martyrdom of Imam Hasan al-Askari"},
    {true, 3, 17, "Birth of the Prophet"},
    {true, 3, 17, "Birth of Imam Sadiq"},
    {true, 6, 3, "Martyrdom of Fatimah"},
    {true, 7, 13, "Birth of Imam Ali"},
    {true, 7, 27, "Mab'ath"},
    {true, 8, 15, "Birth of the Mahdi"},
    {true, 9, 21, "Martyrdom of Imam Ali"},
    {true, 10, 1, "Eid al-Fitr"},
    {true, 10, 2, "Eid al-Fitr holiday"},
    {true, 10, 25, "Martyrdom of Imam Sadiq"},
    {true, 12, 10, "Eid al-Adha"},
    {true, 12, 18, "Eid al-Ghadir"},
    {true, 2, 0, "Martyrdom of Imam Reza"},
}};

[[nodiscard]] constexpr bool names_match_list() noexcept {
  if (holiday_english_names.size() != iran_holiday_data::events.size()) {
    return false;
  }
  for (std::size_t i = 0; i < holiday_english_names.size(); ++i) {
    const holiday_name& n = holiday_english_names[i];
    const iran_holiday_data::event& e = iran_holiday_data::events[i];
    if (n.lunar != e.lunar || n.month != e.month || n.day != e.day) {
      return false;
    }
  }
  return true;
}
static_assert(names_match_list(), "the holiday list changed: give its events their names here");

// The names of the list's events, in its order: the English ones, and
// the Persian ones as the list words them. Each language's description
// takes one of the two (languages.hpp).
inline constexpr auto holiday_names_english = [] {
  std::array<std::string_view, holiday_english_names.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names.at(i) = holiday_english_names.at(i).english;
  }
  return names;
}();
inline constexpr auto holiday_names_persian = [] {
  std::array<std::string_view, holiday_english_names.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    names.at(i) = iran_holiday_data::events.at(i).persian;
  }
  return names;
}();
using holiday_name_list = decltype(holiday_names_english);

}  // namespace shamsi
