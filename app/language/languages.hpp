// Each language the program speaks as one description: its names, its day
// periods, its words for days, its digits and its direction. The readers
// and writers take what they need from a description and never ask which
// language it is; a language is its index in the table of descriptions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "language/holiday_names.hpp"
#include "language/lunar_names.hpp"
#include "language/names.hpp"
#include "text/digits.hpp"

namespace shamsi {

// The index of a language's description in `languages`. Dari is Persian
// as Afghanistan writes it: the same script, digits and weekdays, its own
// month names.
enum class language : std::uint8_t { english, persian, dari, pashto, kurdish };
inline constexpr std::size_t language_count = 5;

// A word for a day around today, and how many days from today it is. A
// U+200C stands for a U+200C, blanks or nothing in a text (پس فردا).
struct day_word {
  std::string_view word;
  int days_from_today;  // [-2, 2]
};

struct language_description {
  // The language codes and locale names of the language as LANG names
  // them: a code alone ("fa") stands for any territory, a name with one
  // ("fa_AF") for that territory only. The longest that a locale starts
  // with wins: fa_AF over fa.
  std::array<std::string_view, 2> locales;
  const calendar_names* names;
  // The day periods of %p and %P, index 0 before noon.
  std::array<std::string_view, 2> periods;
  std::array<std::string_view, 2> periods_lower;
  // The weekdays as the reader takes them, index as in calendar_names: the
  // names, or spellings in which a U+200C stands for blanks or nothing.
  const std::array<std::string_view, 7>* weekday_spellings;
  // The words for days around today; CLDR's, where it has them.
  std::span<const day_word> day_words;
  // A word that may follow a month's name, ماه; empty for none.
  std::string_view month_word;
  // The digits of the views, and the digits the O modifier writes: the
  // language's own; English has Persian ones for O.
  digit_script digits;
  digit_script o_digits;
  // Whether its lines read right to left: a view's lines are then one
  // right-to-left run between U+200F marks.
  bool right_to_left;
  // The lunar Hijri months, index month - 1, and the names of Iran's
  // holidays, index as the list's events.
  const std::array<std::string_view, 12>* lunar_months;
  const holiday_name_list* holiday_names;
  // %c, the date and time, as a FORMAT of the program's conversions: the
  // C locale's in English, and else CLDR's medium date and medium time
  // joined as CLDR's medium date-time pattern joins them, of the Persian
  // calendar and, for %Ec, of the Gregorian. CLDR's d, y and H are
  // unpadded (%-d %-Y %-H), its MMM is %b, and its era of the Persian
  // calendar in Pashto and Sorani is the text AP.
  std::string_view date_time;
  std::string_view gregorian_date_time;
};

inline constexpr std::array<day_word, 3> english_day_words{{
    {"today", 0},
    {"yesterday", -1},
    {"tomorrow", 1},
}};
// CLDR's Persian words for the days from the day before yesterday to the
// day after tomorrow; fa_AF has the same.
inline constexpr std::array<day_word, 5> persian_day_words{{
    {"امروز", 0},
    {"دیروز", -1},
    {"فردا", 1},
    {"پس\u200cفردا", 2},
    {"پریروز", -2},
}};
// CLDR's Pashto words for today, yesterday and tomorrow. CLDR has none in
// one word for two days away in Pashto, nor any in Sorani Kurdish.
inline constexpr std::array<day_word, 3> pashto_day_words{{
    {"نن", 0},
    {"پرون", -1},
    {"سبا", 1},
}};

// %c: the C locale's "%a %b %e %H:%M:%S %Y" in English, its year unpadded
// as GNU date writes it there; CLDR 48's medium patterns of fa and fa_AF
// "d MMM y، H:mm:ss" for both calendars; of ps "G y MMM d H:mm:ss" for the
// Persian calendar and "y MMM d H:mm:ss" for the Gregorian; of ckb the
// same with HH.
// The day periods: English as the C locale writes them; CLDR's
// abbreviated Persian ones, قبل‌ازظهر and بعدازظهر shortened, for both
// %p and %P, in fa and fa_AF alike; Pashto's are Latin in CLDR, as
// English's; Sorani's are CLDR's ب.ن and د.ن.
inline constexpr std::array<language_description, language_count> languages{{
    {{"", ""},
     &english_names,
     {"AM", "PM"},
     {"am", "pm"},
     &english_names.weekdays,
     english_day_words,
     "",
     digit_script::ascii,
     digit_script::persian,
     false,
     &lunar_months.english,
     &holiday_names_english,
     "%a %b %e %H:%M:%S %-Y",
     "%a %b %e %H:%M:%S %-Y"},
    {{"fa", ""},
     &persian_names,
     {"ق.ظ.", "ب.ظ."},
     {"ق.ظ.", "ب.ظ."},
     &persian_weekday_spellings,
     persian_day_words,
     "ماه",
     digit_script::persian,
     digit_script::persian,
     true,
     &lunar_months.persian,
     &holiday_names_persian,
     "%-d %b %-Y، %-H:%M:%S",
     "%-d %b %-Y، %-H:%M:%S"},
    {{"fa_AF", "prs"},
     &dari_names,
     {"ق.ظ.", "ب.ظ."},
     {"ق.ظ.", "ب.ظ."},
     &persian_weekday_spellings,
     persian_day_words,
     "ماه",
     digit_script::persian,
     digit_script::persian,
     true,
     &lunar_months.dari,
     &holiday_names_persian,
     "%-d %b %-Y، %-H:%M:%S",
     "%-d %b %-Y، %-H:%M:%S"},
    {{"ps", ""},
     &pashto_names,
     {"AM", "PM"},
     {"am", "pm"},
     &pashto_names.weekdays,
     pashto_day_words,
     "",
     digit_script::persian,
     digit_script::persian,
     true,
     &lunar_months.pashto,
     &holiday_names_persian,
     "AP %-Y %b %-d %-H:%M:%S",
     "%-Y %b %-d %-H:%M:%S"},
    {{"ckb", ""},
     &kurdish_names,
     {"ب.ن", "د.ن"},
     {"ب.ن", "د.ن"},
     &kurdish_names.weekdays,
     {},
     "",
     digit_script::arabic_indic,
     digit_script::arabic_indic,
     true,
     &lunar_months.kurdish,
     &holiday_names_persian,
     "AP %-Y %b %-d %H:%M:%S",
     "%-Y %b %-d %H:%M:%S"},
}};

[[nodiscard]] constexpr const language_description& describe(language lang) noexcept {
  return languages[static_cast<std::size_t>(lang)];  // lang < language_count
}
[[nodiscard]] constexpr const calendar_names& names_of(language lang) noexcept {
  return *describe(lang).names;
}
[[nodiscard]] constexpr const std::array<std::string_view, 12>& lunar_months_of(
    language lang) noexcept {
  return *describe(lang).lunar_months;
}
// The name of event i of the holiday list, in a language.
[[nodiscard]] constexpr std::string_view holiday_name_of(std::size_t i, language lang) noexcept {
  return (*describe(lang).holiday_names).at(i);
}

// The bytes of a locale name that a description's name matches, 0 for
// none: the name, then the end, a codeset or a modifier ("fa_AF.UTF-8",
// "ps@x"), or, after a code alone, a territory ("ps_AF").
[[nodiscard]] constexpr std::size_t locale_match(std::string_view locale,
                                                 std::string_view name) noexcept {
  if (name.empty() || !locale.starts_with(name)) {
    return 0;
  }
  if (locale.size() == name.size()) {
    return name.size();
  }
  const char next = locale[name.size()];
  const bool territory_follows = next == '_' && name.find('_') == std::string_view::npos;
  return next == '.' || next == '@' || territory_follows ? name.size() : 0;
}

// The language of a locale name as the environment gives it: the one whose
// name it matches longest, English for one of none.
[[nodiscard]] constexpr language language_of_locale(std::string_view locale) noexcept {
  std::size_t best = 0;
  language found = language::english;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    for (const std::string_view name : languages[i].locales) {
      if (const std::size_t match = locale_match(locale, name); match > best) {
        best = match;
        found = static_cast<language>(i);
      }
    }
  }
  return found;
}

// The language for dates, as date(1) finds it: the first of LC_ALL,
// LC_TIME and LANG that is set and not empty. getenv is the environment
// lookup, std::getenv in the program, a stand-in in tests. No locale is
// set up: the names are the program's own.
template <class Getenv>
[[nodiscard]] language language_from_environment(Getenv getenv) noexcept {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = getenv(variable);
    if (value != nullptr && *value != '\0') {
      return language_of_locale(value);
    }
  }
  return language::english;
}

static_assert(language_of_locale("fa_AF") == language::dari);
static_assert(language_of_locale("fa_AF.UTF-8") == language::dari);
static_assert(language_of_locale("fa_AF@latin") == language::dari);
static_assert(language_of_locale("prs") == language::dari);
static_assert(language_of_locale("prs_AF.UTF-8") == language::dari);
static_assert(language_of_locale("fa_IR.UTF-8") == language::persian);
static_assert(language_of_locale("fa") == language::persian);
static_assert(language_of_locale("fa_AFX") == language::persian);
static_assert(language_of_locale("prsx") == language::english);
static_assert(language_of_locale("pr") == language::english);
static_assert(language_of_locale("fr_FR") == language::english);
static_assert(language_of_locale("fake") == language::english);
static_assert(language_of_locale("ps_AF.UTF-8") == language::pashto);
static_assert(language_of_locale("ckb_IR") == language::kurdish);
static_assert(language_of_locale("ckbx") == language::english);

}  // namespace shamsi
