// The names of months and weekdays in each language the program speaks,
// as CLDR (the Unicode Common Locale Data Repository, which ICU ships)
// writes them: the one place the program keeps them. The calendar holds no
// text; answers, formats and month views take their names from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace shamsi {

// Dari is Persian as Afghanistan writes it: the same script, digits and
// weekdays, its own month names.
enum class language { english, persian, dari };

// Whether a language is written in the Persian script: Persian digits,
// lines right to left.
[[nodiscard]] constexpr bool persian_script(language lang) noexcept {
  return lang != language::english;
}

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

// Dari, as CLDR's fa_AF has it: the Solar Hijri months by the signs of
// the zodiac (the format forms; fa_AF's stand-alone forms are Iran's names),
// with the hamza above (U+0654) that CLDR writes after سنبله, and the
// Gregorian months as Afghanistan writes them. CLDR's fa_AF has no
// abbreviations of its own for the Solar Hijri months, so %b writes the
// names, as in Persian; its Gregorian abbreviations are three of its own.
// The weekdays are Persian's.
inline constexpr calendar_names dari_names{
    {"حمل", "ثور", "جوزا", "سرطان", "اسد", "سنبله\u0654", "میزان", "عقرب", "قوس", "جدی", "دلو",
     "حوت"},
    {"جنوری", "فبروری", "مارچ", "اپریل", "می", "جون", "جولای", "اگست", "سپتمبر", "اکتوبر", "نومبر",
     "دسمبر"},
    {"جنو", "فبروری", "مارچ", "اپریل", "می", "جون", "جول", "اگست", "سپتمبر", "اکتوبر", "نومبر",
     "دسم"},
    persian_names.weekdays,
    persian_names.weekdays_abbreviated,
    persian_names.weekday_heads,
};

// The English spellings of the Solar Hijri months that people and other
// software write, one row per month (index month - 1), CLDR's first; an
// empty entry pads a row (written out: GCC 12 does not take an entry left
// out of the braces as a constant). Read in any letter case.
inline constexpr std::array<std::array<std::string_view, 5>, 12> solar_month_spellings{{
    {"Farvardin", "Farwardin", "", "", ""},
    {"Ordibehesht", "Ordibehest", "Ardibehesht", "Urdibehesht", ""},
    {"Khordad", "Khordaad", "Khurdad", "Xordad", ""},
    {"Tir", "Teer", "", "", ""},
    {"Mordad", "Mordaad", "Amordad", "Amordaad", "Murdad"},
    {"Shahrivar", "Shahrivaar", "Shahriwar", "Shahrewar", ""},
    {"Mehr", "Mihr", "", "", ""},
    {"Aban", "Aabaan", "Abaan", "", ""},
    {"Azar", "Aazar", "Azaar", "", ""},
    {"Dey", "Dei", "Dai", "", ""},
    {"Bahman", "", "", "", ""},
    {"Esfand", "Esphand", "Espand", "Isfand", ""},
}};

[[nodiscard]] constexpr bool spellings_start_with_cldrs() noexcept {
  for (std::size_t i = 0; i < solar_month_spellings.size(); ++i) {
    if (solar_month_spellings[i][0] != english_names.solar_months[i]) {
      return false;
    }
  }
  return true;
}
static_assert(spellings_start_with_cldrs());

// The Persian weekdays as they are read: a U+200C between the parts of a
// two-part name stands for a U+200C, blanks or nothing in the text, since
// یکشنبه, یک‌شنبه and یک شنبه are all written. Index as in calendar_names.
inline constexpr std::array<std::string_view, 7> persian_weekday_spellings{
    "یک\u200cشنبه",  "دو\u200cشنبه", "سه\u200cشنبه", "چهار\u200cشنبه",
    "پنج\u200cشنبه", "جمعه",         "شنبه"};

// The words for a day around today, and how many days from today each is.
// A U+200C stands for a U+200C, blanks or nothing, as above (پس فردا).
struct day_word {
  std::string_view word;
  int days_from_today;  // -2 to 2
};
inline constexpr std::array<day_word, 8> day_words{{
    {"today", 0},
    {"yesterday", -1},
    {"tomorrow", 1},
    {"امروز", 0},
    {"دیروز", -1},
    {"فردا", 1},
    {"پس\u200cفردا", 2},
    {"پریروز", -2},
}};

[[nodiscard]] constexpr const calendar_names& names_of(language lang) noexcept {
  return lang == language::dari      ? dari_names
         : lang == language::persian ? persian_names
                                     : english_names;
}

// Whether a locale name is one of Dari: Persian as Afghanistan writes it,
// "fa_AF", or Dari's own language code prs with any territory ("prs",
// "prs_AF"), each alone or with a codeset or modifier ("fa_AF.UTF-8",
// "prs@..."). Other fa locales stay Persian.
[[nodiscard]] constexpr bool is_dari_locale(std::string_view locale) noexcept {
  const auto ends_name = [&](std::size_t at) {
    return locale.size() == at || locale[at] == '.' || locale[at] == '@';
  };
  if (locale.starts_with("fa_AF")) {
    return ends_name(5);
  }
  if (locale.starts_with("prs")) {
    return ends_name(3) || locale[3] == '_';
  }
  return false;
}

// The language of a locale name as the environment gives it: Dari for a
// locale of Dari, else Persian for "fa" alone or followed by a territory,
// codeset or modifier ("fa_IR", "fa.UTF-8", "fa@..."), English for
// anything else.
[[nodiscard]] constexpr language language_of_locale(std::string_view locale) noexcept {
  if (is_dari_locale(locale)) {
    return language::dari;
  }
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

static_assert(is_dari_locale("fa_AF"));
static_assert(is_dari_locale("fa_AF.UTF-8"));
static_assert(is_dari_locale("fa_AF@latin"));
static_assert(is_dari_locale("prs"));
static_assert(is_dari_locale("prs_AF.UTF-8"));
static_assert(!is_dari_locale("fa_IR.UTF-8"));
static_assert(!is_dari_locale("fa"));
static_assert(!is_dari_locale("fa_AFX"));
static_assert(!is_dari_locale("prsx"));
static_assert(!is_dari_locale("pr"));

static_assert(language_of_locale("fa_IR.UTF-8") == language::persian);
static_assert(language_of_locale("fa") == language::persian);
static_assert(language_of_locale("fr_FR") == language::english);
static_assert(language_of_locale("fake") == language::english);
static_assert(language_of_locale("fa_AF.UTF-8") == language::dari);
static_assert(language_of_locale("prs_AF") == language::dari);

}  // namespace shamsi
