// The names of months and weekdays in each language the program speaks,
// as CLDR (the Unicode Common Locale Data Repository, which ICU ships)
// writes them: the one place the program keeps them. The calendar holds no
// text; answers, formats and month views take their names from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace shamsi {

enum class language { english, persian };

struct calendar_names {
  // Solar Hijri months, index month - 1 (0 is Farvardin). CLDR has no
  // abbreviated forms for them: its abbreviations are the names.
  std::array<std::string_view, 12> solar_months;
  // Gregorian months, stand-alone wide forms, index month - 1.
  std::array<std::string_view, 12> gregorian_months;
  // Gregorian months, abbreviated, index month - 1.
  std::array<std::string_view, 12> gregorian_months_abbreviated;
  // Weekdays, format wide forms, indexed by std::chrono::weekday's C
  // encoding: 0 is Sunday, 6 Saturday.
  std::array<std::string_view, 7> weekdays;
  // Weekdays, abbreviated, by the same index.
  std::array<std::string_view, 7> weekdays_abbreviated;
  // The heads of a month view's columns, by the same index: CLDR's short
  // forms in English, its narrow (one-letter) forms in Persian.
  std::array<std::string_view, 7> weekday_heads;
};

inline constexpr calendar_names english_names{
    {"Farvardin", "Ordibehesht", "Khordad", "Tir", "Mordad", "Shahrivar", "Mehr", "Aban", "Azar",
     "Dey", "Bahman", "Esfand"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"},
};

// UTF-8. The Persian letters are the Persian yeh (U+06CC) and keheh
// (U+06A9), not their Arabic twins, and سه‌شنبه holds a zero-width
// non-joiner (U+200C) after سه. CLDR's Persian abbreviations are the full
// names.
inline constexpr calendar_names persian_names{
    {"فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان", "آذر", "دی", "بهمن",
     "اسفند"},
    {"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت", "سپتامبر", "اکتبر", "نوامبر",
     "دسامبر"},
    {"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت", "سپتامبر", "اکتبر", "نوامبر",
     "دسامبر"},
    {"یکشنبه", "دوشنبه", "سه\u200cشنبه", "چهارشنبه", "پنجشنبه", "جمعه", "شنبه"},
    {"یکشنبه", "دوشنبه", "سه\u200cشنبه", "چهارشنبه", "پنجشنبه", "جمعه", "شنبه"},
    {"ی", "د", "س", "چ", "پ", "ج", "ش"},
};

[[nodiscard]] constexpr const calendar_names& names_of(language lang) noexcept {
  return lang == language::persian ? persian_names : english_names;
}

// The language of a locale name as the environment gives it: Persian for
// "fa" alone or followed by a territory, codeset or modifier ("fa_IR",
// "fa.UTF-8", "fa@..."), English for anything else.
[[nodiscard]] constexpr language language_of_locale(std::string_view locale) noexcept {
  if (!locale.starts_with("fa")) {
    return language::english;
  }
  return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@'
             ? language::persian
             : language::english;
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

static_assert(language_of_locale("fa_IR.UTF-8") == language::persian);
static_assert(language_of_locale("fa") == language::persian);
static_assert(language_of_locale("fr_FR") == language::english);
static_assert(language_of_locale("fake") == language::english);

}  // namespace shamsi
