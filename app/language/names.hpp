// The names of months and weekdays in each language the program speaks,
// as CLDR (the Unicode Common Locale Data Repository, which ICU ships)
// writes them: the one place the program keeps them. The calendar holds no
// text; each language's description (languages.hpp) points at its names,
// and answers, formats, month views and the readers take them from there.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace shamsi {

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

// Pashto, as CLDR 48's ps has it (ICU 78): the Solar Hijri months by the
// signs of the zodiac in Pashto (وری ... کب), with CLDR's Persian gaf
// (U+06AF) in غبرگولی and چنگاښ where Pashto also writes its own ګ
// (U+06AB); the Gregorian months stand-alone (فېبروري, سپتمبر) and, as
// abbreviations, in their format forms (فبروري, سېپتمبر), which CLDR gives
// in place of shorter ones; the weekdays (Saturday اونۍ) with the Arabic
// yeh (U+064A) CLDR writes in يونۍ and پينځنۍ. CLDR's Pashto abbreviations
// of the weekdays are the names, and its narrow ones are Latin letters (S,
// M, T): a month view's heads are the first two letters of each name
// instead, which tell all seven apart.
inline constexpr calendar_names pashto_names{
    {"وری", "غویی", "غبرگولی", "چنگاښ", "زمری", "وږی", "تله", "لړم", "لیندۍ", "مرغومی", "سلواغه",
     "کب"},
    {"جنوري", "فېبروري", "مارچ", "اپریل", "مۍ", "جون", "جولای", "اګست", "سپتمبر", "اکتوبر", "نومبر",
     "دسمبر"},
    {"جنوري", "فبروري", "مارچ", "اپریل", "مۍ", "جون", "جولای", "اګست", "سېپتمبر", "اکتوبر", "نومبر",
     "دسمبر"},
    {"يونۍ", "دونۍ", "درېنۍ", "څلرنۍ", "پينځنۍ", "جمعه", "اونۍ"},
    {"يونۍ", "دونۍ", "درېنۍ", "څلرنۍ", "پينځنۍ", "جمعه", "اونۍ"},
    {"يو", "دو", "در", "څل", "پي", "جم", "او"},
};

// Sorani Kurdish, as CLDR 48's ckb has it: the Solar Hijri months
// خاکەلێوە ... ڕەشەمە, the Gregorian months as Iraq's calendar names them,
// some of two words with a blank between (کانوونی دووەم), with no shorter
// forms, and the weekdays (Saturday شەممە), abbreviated to themselves. The
// heads are CLDR's narrow forms, one letter each.
inline constexpr calendar_names kurdish_names{
    {"خاکەلێوە", "گوڵان", "جۆزەردان", "پووشپەڕ", "گەلاوێژ", "خەرمانان", "ڕەزبەر", "گەڵاڕێزان",
     "سەرماوەز", "بەفرانبار", "ڕێبەندان", "ڕەشەمە"},
    {"کانوونی دووەم", "شوبات", "ئازار", "نیسان", "ئایار", "حوزەیران", "تەمووز", "ئاب", "ئەیلوول",
     "تشرینی یەکەم", "تشرینی دووەم", "کانونی یەکەم"},
    {"کانوونی دووەم", "شوبات", "ئازار", "نیسان", "ئایار", "حوزەیران", "تەمووز", "ئاب", "ئەیلوول",
     "تشرینی یەکەم", "تشرینی دووەم", "کانونی یەکەم"},
    {"یەکشەممە", "دووشەممە", "سێشەممە", "چوارشەممە", "پێنجشەممە", "ھەینی", "شەممە"},
    {"یەکشەممە", "دووشەممە", "سێشەممە", "چوارشەممە", "پێنجشەممە", "ھەینی", "شەممە"},
    {"ی", "د", "س", "چ", "پ", "ھ", "ش"},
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

// Rarer spellings of the Solar Hijri months, read only where a word is
// none of the names and spellings above, so that a line of the common ones
// is compared with no more of them: English ones other software writes
// (Day, Sharivar); Dari's names, the signs of the zodiac, in Latin letters
// as Afghan newspapers and software write them (Hamal ... Hut, with their
// common variants); and جوزاء, Dari's جوزا with its final hamza. One row
// per month (index month - 1), padded with empty entries as above.
inline constexpr std::array<std::array<std::string_view, 6>, 12> rarer_solar_month_spellings{{
    {"Hamal", "Haml", "", "", "", ""},
    {"Sawr", "Saur", "Sour", "Thawr", "Sor", ""},
    {"Jawza", "Jauza", "Jowza", "Jawzā", "Jauzā", "جوزاء"},
    {"Saratan", "Sarataan", "", "", "", ""},
    {"Asad", "", "", "", "", ""},
    {"Sharivar", "Sonbola", "Sunbula", "Sumbula", "Sombola", ""},
    {"Mizan", "Meezan", "Mezan", "", "", ""},
    {"Aqrab", "Akrab", "", "", "", ""},
    {"Qaws", "Qaus", "Qous", "Kaws", "", ""},
    {"Day", "Jadi", "Jaddi", "Jady", "", ""},
    {"Dalw", "Dalv", "Dalu", "", "", ""},
    {"Hut", "Hoot", "Hout", "", "", ""},
}};

// The Persian weekdays as they are read: a U+200C between the parts of a
// two-part name stands for a U+200C, blanks or nothing in the text, since
// یکشنبه, یک‌شنبه and یک شنبه are all written. Index as in calendar_names.
inline constexpr std::array<std::string_view, 7> persian_weekday_spellings{
    "یک\u200cشنبه",  "دو\u200cشنبه", "سه\u200cشنبه", "چهار\u200cشنبه",
    "پنج\u200cشنبه", "جمعه",         "شنبه"};

}  // namespace shamsi
