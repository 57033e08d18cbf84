// Dates written in words, as people, other programs and this one write
// them, read back to their numbers; what is refused and why; the window
// for two-digit years.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <shamsi/calendar.hpp>

#include "language/languages.hpp"
#include "memory_io.hpp"
#include "output/io.hpp"
#include "reading/written_dates.hpp"
#include "writing/format.hpp"

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#endif

namespace shamsi {

// Names for the values in failure messages.
void PrintTo(written_form form, std::ostream* out) {
  constexpr std::array<const char*, 3> names{"none", "date", "word"};
  *out << names.at(static_cast<std::size_t>(form));
}

void PrintTo(written_refusal why, std::ostream* out) {
  constexpr std::array<const char*, 10> names{
      "none",          "unknown_month", "unknown_weekday", "other_calendar_month", "missing_day",
      "missing_month", "missing_year",  "missing_date",    "not_a_day_count",      "extra_text"};
  *out << names.at(static_cast<std::size_t>(why));
}

}  // namespace shamsi

namespace {

namespace chrono = std::chrono;
using shamsi::date_kind;
using shamsi::read_written_date;
using shamsi::written_date;
using shamsi::written_form;
using shamsi::written_refusal;

constexpr date_kind solar = date_kind::solar_hijri;
constexpr date_kind gregorian = date_kind::gregorian;

// A date read in words, and the day it is known to be: the weekday and the
// Gregorian date come from worked dates, so that a case that names a
// wrong weekday or month number for its day shows as a fault in the case.
struct date_case {
  std::string_view text;
  date_kind kind;
  unsigned year;
  unsigned month;
  unsigned day;
  std::optional<chrono::weekday> weekday;  // as written in the text
  chrono::year_month_day known;            // the Gregorian date of that day
};

void expect_reads(const date_case& c) {
  SCOPED_TRACE(std::string{c.text});
  const written_date r = read_written_date(c.text, c.kind);
  EXPECT_EQ(r.form, written_form::date);
  EXPECT_EQ(r.why, written_refusal::none);
  EXPECT_EQ(r.calendar, c.kind);
  EXPECT_EQ(r.year, c.year);
  EXPECT_EQ(r.month, c.month);
  EXPECT_EQ(r.day, c.day);
  EXPECT_EQ(r.weekday, c.weekday);
  // The case itself against the calendar: its numbers name its known day.
  const chrono::sys_days day =
      c.kind == solar
          ? chrono::sys_days{shamsi::year_month_day{static_cast<int>(c.year), c.month, c.day}}
          : chrono::sys_days{chrono::year{static_cast<int>(c.year)} / static_cast<int>(c.month) /
                             static_cast<int>(c.day)};
  EXPECT_EQ(chrono::year_month_day{day}, c.known);
  if (c.weekday) {
    EXPECT_EQ(chrono::weekday{day}, *c.weekday);
  }
}

constexpr auto dec_22_2026 = chrono::year{2026} / 12 / 22;
constexpr auto mar_21_2025 = chrono::year{2025} / 3 / 21;
constexpr auto mar_20_2025 = chrono::year{2025} / 3 / 20;
constexpr auto mar_21_2023 = chrono::year{2023} / 3 / 21;
constexpr auto mar_21_2026 = chrono::year{2026} / 3 / 21;
constexpr auto may_22_2026 = chrono::year{2026} / 5 / 22;
constexpr auto jun_22_2026 = chrono::year{2026} / 6 / 22;
constexpr auto oct_23_2026 = chrono::year{2026} / 10 / 23;
constexpr auto feb_20_2027 = chrono::year{2027} / 2 / 20;
constexpr auto jan_21_2027 = chrono::year{2027} / 1 / 21;
constexpr auto aug_23_2026 = chrono::year{2026} / 8 / 23;
constexpr std::optional<chrono::weekday> unnamed;

// The forms people and other programs write, Solar Hijri: 1 Dey 1405 is
// Tuesday 22 December 2026, 1 Farvardin 1404 Friday 21 March 2025, 1
// Farvardin 1402 Tuesday 21 March 2023, 30 Esfand 1403 Thursday 20 March
// 2025 (1403 is leap).
TEST(WrittenDates, SolarHijriForms) {
  const auto cases = std::to_array<date_case>({
      {"1 Dey 1405", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"01 Dey 1405", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"Tuesday 1 Dey 1405", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"Tuesday, 1 Dey 1405", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"tuesday ,1 DEY 1405", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"Tue 1 dey 1405", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"Tuesday  \t 1   Dey \u00a0 1405", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"Dey 1, 1405", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"1 Dey, 1405", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"Friday 1 Farvardin 1404", solar, 1404, 1, 1, chrono::Friday, mar_21_2025},
      {"Thursday 30 Esfand 1403", solar, 1403, 12, 30, chrono::Thursday, mar_20_2025},
      {"Tuesday 1 Farvardin 1402", solar, 1402, 1, 1, chrono::Tuesday, mar_21_2023},
      // Persian, as ICU and the Solar Hijri libraries write it: Persian
      // digits, ASCII digits among Persian words, Arabic-Indic digits, or
      // a mix.
      {"۱ دی ۱۴۰۵", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"1 دی 1405", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"١ دی ١٤٠٥", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"۱ دی ۱4٠5", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"سه‌شنبه 1 دی 1405", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"سه‌شنبه، ۱ دی ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"سه‌شنبه ،۱ دی ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"سه شنبه ۱ دی ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"سهشنبه ۱ دی ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"سه  شنبه ۱ دی ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"۱ دی ماه ۱۴۰۵", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"۱ دی‌ماه ۱۴۰۵", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"جمعه ۱ فروردین ۱۴۰۴", solar, 1404, 1, 1, chrono::Friday, mar_21_2025},
      {"پنجشنبه ۳۰ اسفند ۱۴۰۳", solar, 1403, 12, 30, chrono::Thursday, mar_20_2025},
      {"پنج‌شنبه ۳۰ اسفند ۱۴۰۳", solar, 1403, 12, 30, chrono::Thursday,
       mar_20_2025},
      // Arabic yeh, kaf and teh marbuta, as Arabic keyboards type them.
      {"سه‌شنبه ۱ دي ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"جمعة ۱ فروردين ۱۴۰۴", solar, 1404, 1, 1, chrono::Friday, mar_21_2025},
      // Dari, as Afghanistan writes it: 1 Jadi is 1 Dey.
      {"۱ جدی ۱۴۰۵", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"سه‌شنبه ۱ جدی ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"جمعه ۱ حمل ۱۴۰۴", solar, 1404, 1, 1, chrono::Friday, mar_21_2025},
      // Pashto, as CLDR writes it: 1 Marghumay is 1 Dey; 1 Wray 1405 is
      // Saturday 21 March 2026, 1 Chungakh (Tir) Monday 22 June 2026, 1 Kab
      // (Esfand) Saturday 20 February 2027. CLDR writes چنگاښ with the
      // Persian gaf, Pashto text with its own ګ; ي and ی, ك and ک alike.
      {"۱ مرغومی ۱۴۰۵", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"درېنۍ ۱ مرغومی ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"درېنۍ، ۱ مرغومي ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"اونۍ ۱ وری ۱۴۰۵", solar, 1405, 1, 1, chrono::Saturday, mar_21_2026},
      {"۱ چنگاښ ۱۴۰۵", solar, 1405, 4, 1, unnamed, jun_22_2026},
      {"دونۍ ۱ چنګاښ ۱۴۰۵", solar, 1405, 4, 1, chrono::Monday, jun_22_2026},
      {"۱ غبرګولی ۱۴۰۵", solar, 1405, 3, 1, unnamed, may_22_2026},
      {"اونۍ ۱ كب ۱۴۰۵", solar, 1405, 12, 1, chrono::Saturday, feb_20_2027},
      // Sorani Kurdish, as CLDR writes it, in Arabic-Indic digits: 1
      // Befranbar is 1 Dey, 1 Xakelêwe 1 Farvardin, 1 Gelarêzan 1 Aban
      // (Friday 23 October 2026).
      {"١ بەفرانبار ١٤٠٥", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"سێشەممە، ١ بەفرانبار ١٤٠٥", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"شەممە ١ خاکەلێوە ١٤٠٥", solar, 1405, 1, 1, chrono::Saturday, mar_21_2026},
      {"شەممە ١ خاكەلێوە ١٤٠٥", solar, 1405, 1, 1, chrono::Saturday, mar_21_2026},
      {"ھەینی ١ گەڵاڕێزان ١٤٠٥", solar, 1405, 8, 1, chrono::Friday, oct_23_2026},
      // Marks that Persian text carries between its words.
      {"۱\u200f دی\u200e ۱۴۰۵", solar, 1405, 10, 1, unnamed, dec_22_2026},
      {"سه‌شنبه\u061c ۱ دی\u061c ۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday,
       dec_22_2026},
      // A no-break space ends a word as a space does, in English as in Persian.
      {"Tuesday\u00a01\u00a0Dey\u00a01405", solar, 1405, 10, 1, chrono::Tuesday, dec_22_2026},
      {"سه‌شنبه\u00a0۱\u00a0دی\u00a0۱۴۰۵", solar, 1405, 10, 1, chrono::Tuesday,
       dec_22_2026},
  });
  for (const date_case& c : cases) {
    expect_reads(c);
  }
}

// With the Gregorian calendar asked for, in both orders, in English,
// Persian and Dari.
TEST(WrittenDates, GregorianForms) {
  const auto cases = std::to_array<date_case>({
      {"22 December 2026", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"December 22, 2026", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"december 22 2026", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"Dec 22,2026", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"22 DEC 2026", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"Tuesday, December 22, 2026", gregorian, 2026, 12, 22, chrono::Tuesday, dec_22_2026},
      {"Tuesday 22 December 2026", gregorian, 2026, 12, 22, chrono::Tuesday, dec_22_2026},
      {"Fri, 21 Mar 2025", gregorian, 2025, 3, 21, chrono::Friday, mar_21_2025},
      {"Thursday March 20, 2025", gregorian, 2025, 3, 20, chrono::Thursday, mar_20_2025},
      {"۲۲ دسامبر ۲۰۲۶", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"سه‌شنبه، ۲۲ دسامبر ۲۰۲۶", gregorian, 2026, 12, 22, chrono::Tuesday,
       dec_22_2026},
      {"دسامبر ۲۲، ۲۰۲۶", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"۲۱ مارس ۲۰۲۵", gregorian, 2025, 3, 21, unnamed, mar_21_2025},
      // Dari: December is دسمبر, March مارچ.
      {"۲۲ دسمبر ۲۰۲۶", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"جمعه ۲۱ مارچ ۲۰۲۵", gregorian, 2025, 3, 21, chrono::Friday, mar_21_2025},
      // Pashto: February stand-alone فېبروري, in dates فبروري; August
      // اګست with Pashto's gaf, or the Persian one.
      {"۲۰ فېبروري ۲۰۲۷", gregorian, 2027, 2, 20, unnamed, feb_20_2027},
      {"اونۍ ۲۰ فبروري ۲۰۲۷", gregorian, 2027, 2, 20, chrono::Saturday, feb_20_2027},
      {"۲۳ اګست ۲۰۲۶", gregorian, 2026, 8, 23, unnamed, aug_23_2026},
      {"۲۳ اگست ۲۰۲۶", gregorian, 2026, 8, 23, unnamed, aug_23_2026},
      // Sorani Kurdish: months of two words, read across any blanks.
      {"٢٢ کانونی یەکەم ٢٠٢٦", gregorian, 2026, 12, 22, unnamed, dec_22_2026},
      {"سێشەممە ٢٢ کانونی  یەکەم ٢٠٢٦", gregorian, 2026, 12, 22, chrono::Tuesday, dec_22_2026},
      {"کانوونی دووەم ٢١، ٢٠٢٧", gregorian, 2027, 1, 21, unnamed, jan_21_2027},
      {"٢٣ ئاب ٢٠٢٦", gregorian, 2026, 8, 23, unnamed, aug_23_2026},
  });
  for (const date_case& c : cases) {
    expect_reads(c);
  }
}

// A month name, read as "1 NAME 1405" (or 2026): its number.
void expect_month(std::string_view name, date_kind kind, unsigned month) {
  const std::string text = "1 " + std::string{name} + " 1405";
  SCOPED_TRACE(text);
  const written_date r = read_written_date(text, kind);
  EXPECT_EQ(r.why, written_refusal::none);
  EXPECT_EQ(r.month, month);
  EXPECT_EQ(r.day, 1U);
  EXPECT_EQ(r.year, 1405U);
}

// The English spellings of the Solar Hijri months in common use, beside
// CLDR's, in any letter case; month by month, as the months are known.
TEST(WrittenDates, EnglishSpellingsOfTheSolarHijriMonths) {
  struct spelling {
    std::string_view name;
    unsigned month;
  };
  const auto spellings = std::to_array<spelling>({
      {"Farvardin", 1},   {"farwardin", 1},   {"Ordibehesht", 2}, {"Ordibehest", 2},
      {"Ardibehesht", 2}, {"Urdibehesht", 2}, {"Khordad", 3},     {"Khordaad", 3},
      {"Khurdad", 3},     {"Xordad", 3},      {"Tir", 4},         {"Teer", 4},
      {"Mordad", 5},      {"Mordaad", 5},     {"Amordad", 5},     {"Amordaad", 5},
      {"Murdad", 5},      {"Shahrivar", 6},   {"Shahrivaar", 6},  {"Shahriwar", 6},
      {"Shahrewar", 6},   {"Mehr", 7},        {"Mihr", 7},        {"Aban", 8},
      {"Aabaan", 8},      {"Abaan", 8},       {"Azar", 9},        {"Aazar", 9},
      {"Azaar", 9},       {"Dey", 10},        {"Dei", 10},        {"Dai", 10},
      {"Bahman", 11},     {"Esfand", 12},     {"Esphand", 12},    {"Espand", 12},
      {"Isfand", 12},     {"ESFAND", 12},     {"bAhMaN", 11},     {"KHORDAAD", 3},
  });
  for (const spelling& s : spellings) {
    expect_month(s.name, solar, s.month);
  }
}

// Persian and Dari names as they are typed: with or without the hamza
// above after سنبله (or as ۀ), with Arabic letters, and a U+200C inside.
TEST(WrittenDates, PersianAndDariMonthsAsTyped) {
  struct spelling {
    std::string_view name;
    date_kind kind;
    unsigned month;
  };
  const auto spellings = std::to_array<spelling>({
      {"سنبله", solar, 6},
      {"سنبلهٔ", solar, 6},
      {"سنبلۀ", solar, 6},
      {"سنبلة", solar, 6},
      {"اردی‌بهشت", solar, 2},
      {"ارديبهشت", solar, 2},
      {"ژانویهٔ", gregorian, 1},
      {"ژانويه", gregorian, 1},
      {"مهٔ", gregorian, 5},
      {"مه", gregorian, 5},
      {"مهر", solar, 7},
      {"می", gregorian, 5},
  });
  for (const spelling& s : spellings) {
    expect_month(s.name, s.kind, s.month);
  }
}

#ifdef SHAMSI_WEEKDAY_HAVE_ICU

// ICU's month and weekday names of a locale and calendar, as UTF-8, first
// month and Sunday at index 0.
std::vector<std::string> icu_names(const char* locale, const char* calendar, bool weekdays,
                                   icu::DateFormatSymbols::DtContextType context,
                                   icu::DateFormatSymbols::DtWidthType width) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DateFormatSymbols data{icu::Locale{locale}, calendar, status};
  std::vector<std::string> names;
  EXPECT_TRUE(U_SUCCESS(status) != 0) << locale << ", " << calendar << ": " << u_errorName(status);
  if (U_FAILURE(status) != 0) {
    return names;
  }
  int32_t count = 0;
  const icu::UnicodeString* got =
      weekdays ? data.getWeekdays(count, context, width) : data.getMonths(count, context, width);
  // ICU counts weekdays from 1, leaving index 0 empty.
  for (int32_t i = weekdays ? 1 : 0; i < count; ++i) {
    got[i].toUTF8String(names.emplace_back());
  }
  return names;
}

// Every month name that CLDR has in English, Persian and Dari, wide and
// abbreviated, stand-alone and in a date, for both calendars: each is read
// as its month, and every weekday name in front of a date as its weekday.
TEST(WrittenDates, EveryNameIcuHasIsRead) {
  using symbols = icu::DateFormatSymbols;
  for (const char* locale : {"en", "fa", "fa_AF", "ps_AF", "ckb_IR"}) {
    for (const symbols::DtContextType context : {symbols::FORMAT, symbols::STANDALONE}) {
      for (const symbols::DtWidthType width : {symbols::WIDE, symbols::ABBREVIATED}) {
        SCOPED_TRACE(std::string{locale} + (context == symbols::FORMAT ? " format" : " alone") +
                     (width == symbols::WIDE ? " wide" : " abbreviated"));
        for (const auto& [calendar, kind] :
             {std::pair{"persian", solar}, std::pair{"gregorian", gregorian}}) {
          const std::vector<std::string> months =
              icu_names(locale, calendar, false, context, width);
          ASSERT_EQ(months.size(), 12U);
          for (unsigned m = 0; m < 12; ++m) {
            expect_month(months[m], kind, m + 1);
          }
        }
        const std::vector<std::string> weekdays =
            icu_names(locale, "gregorian", true, symbols::FORMAT, width);
        ASSERT_EQ(weekdays.size(), 7U);
        for (unsigned w = 0; w < 7; ++w) {
          const std::string text = weekdays[w] + " 1 Dey 1405";
          SCOPED_TRACE(text);
          EXPECT_EQ(read_written_date(text, solar).weekday, chrono::weekday{w});
        }
      }
    }
  }
}

#endif

// Every weekday's Persian name with U+200C, a blank or nothing between its
// parts, and with the Arabic letters.
TEST(WrittenDates, PersianWeekdaysAsTyped) {
  struct spelling {
    std::string_view name;
    chrono::weekday weekday;
  };
  const auto spellings = std::to_array<spelling>({
      {"شنبه", chrono::Saturday},
      {"یکشنبه", chrono::Sunday},
      {"یک‌شنبه", chrono::Sunday},
      {"یک شنبه", chrono::Sunday},
      {"يكشنبه", chrono::Sunday},
      {"دوشنبه", chrono::Monday},
      {"دو شنبه", chrono::Monday},
      {"دو‌شنبه", chrono::Monday},
      {"سه‌شنبه", chrono::Tuesday},
      {"سه شنبه", chrono::Tuesday},
      {"سهشنبه", chrono::Tuesday},
      {"چهارشنبه", chrono::Wednesday},
      {"چهار شنبه", chrono::Wednesday},
      {"چهار‌شنبه", chrono::Wednesday},
      {"پنجشنبه", chrono::Thursday},
      {"پنج شنبه", chrono::Thursday},
      {"پنج‌شنبه", chrono::Thursday},
      {"جمعه", chrono::Friday},
      {"جمعة", chrono::Friday},
  });
  for (const spelling& s : spellings) {
    const std::string text = std::string{s.name} + " ۱ دی ۱۴۰۵";
    SCOPED_TRACE(text);
    const written_date r = read_written_date(text, solar);
    EXPECT_EQ(r.why, written_refusal::none);
    EXPECT_EQ(r.weekday, s.weekday);
    EXPECT_EQ(r.month, 10U);
  }
}

// The words for a day and their counts: how many days from today each
// names.
TEST(WrittenDates, WordsForDays) {
  struct word_case {
    std::string_view text;
    std::int64_t days_from_today;
  };
  const auto cases = std::to_array<word_case>({
      {"today", 0},
      {"TODAY", 0},
      {"Yesterday", -1},
      {"tomorrow", 1},
      {"today+3", 3},
      {"today -3", -3},
      {"tomorrow-10", -9},
      {"yesterday + 1", 0},
      {"امروز", 0},
      {"دیروز", -1},
      {"ديروز", -1},
      {"فردا", 1},
      {"پس‌فردا", 2},
      {"پس فردا", 2},
      {"پریروز", -2},
      {"پريروز", -2},
      {"فردا +۲", 3},
      {"امروز-۱۰", -10},
      {"پس فردا - 2", 0},
      {"today+999999999", 999999999},
      // Pashto's, CLDR's: نن today, پرون yesterday, سبا tomorrow.
      {"نن", 0},
      {"پرون", -1},
      {"سبا +۲", 3},
      {"نن-۱", -1},
  });
  for (const word_case& c : cases) {
    SCOPED_TRACE(std::string{c.text});
    for (const date_kind kind : {solar, gregorian}) {
      const written_date r = read_written_date(c.text, kind);
      EXPECT_EQ(r.form, written_form::word);
      EXPECT_EQ(r.why, written_refusal::none);
      EXPECT_EQ(r.days_from_today, c.days_from_today);
    }
  }
}

// Texts of the forms that cannot be read for sure, each with what is
// wrong; and texts of none of the forms, left to the numeric reader.
TEST(WrittenDates, RefusalsAndTheirReasons) {
  struct refusal_case {
    std::string_view text;
    date_kind kind;
    written_form form;
    written_refusal why;
  };
  const auto cases = std::to_array<refusal_case>({
      {"1 Dye 1405", solar, written_form::date, written_refusal::unknown_month},
      {"1 Esfandd 1405", solar, written_form::date, written_refusal::unknown_month},
      {"Decembr 22, 2026", gregorian, written_form::date, written_refusal::unknown_month},
      {"1 Tuesday 1405", solar, written_form::date, written_refusal::unknown_month},
      {"Tuesday 1 Dye 1405", solar, written_form::date, written_refusal::unknown_month},
      {"Tusday 1 Dey 1405", solar, written_form::date, written_refusal::unknown_weekday},
      {"سهشنبع ۱ دی ۱۴۰۵", solar, written_form::date, written_refusal::unknown_weekday},
      {"22 December 2026", solar, written_form::date, written_refusal::other_calendar_month},
      {"December 22, 2026", solar, written_form::date, written_refusal::other_calendar_month},
      {"1 Dey 1405", gregorian, written_form::date, written_refusal::other_calendar_month},
      {"۱ جدی ۱۴۰۵", gregorian, written_form::date, written_refusal::other_calendar_month},
      {"Dey 1405", solar, written_form::date, written_refusal::missing_day},
      {"December", gregorian, written_form::date, written_refusal::missing_day},
      {"1 Dey", solar, written_form::date, written_refusal::missing_year},
      {"December 22", gregorian, written_form::date, written_refusal::missing_year},
      {"۱ دی ماه", solar, written_form::date, written_refusal::missing_year},
      {"Tuesday 1405/10/01", solar, written_form::date, written_refusal::missing_month},
      {"Tuesday", solar, written_form::date, written_refusal::missing_date},
      {"سه‌شنبه،", solar, written_form::date, written_refusal::missing_date},
      {"today+", solar, written_form::word, written_refusal::not_a_day_count},
      {"فردا -", solar, written_form::word, written_refusal::not_a_day_count},
      {"today x", solar, written_form::word, written_refusal::extra_text},
      {"today+3x", solar, written_form::word, written_refusal::extra_text},
      {"1 Dey 1405 x", solar, written_form::date, written_refusal::extra_text},
      {"1 Dey 1405/10", solar, written_form::date, written_refusal::extra_text},
      {"سه‌شنبه، 1 دی 1405 12:00", solar, written_form::date,
       written_refusal::extra_text},
      // None of the forms: dates in numbers, and what is no date at all.
      {"1405/10/01", solar, written_form::none, written_refusal::none},
      {"2026-12-22", gregorian, written_form::none, written_refusal::none},
      {"۱۴۰۵/۱۰/۰۱", solar, written_form::none, written_refusal::none},
      {"12", solar, written_form::none, written_refusal::none},
      {"", solar, written_form::none, written_refusal::none},
      {"+3", solar, written_form::none, written_refusal::none},
      {"toady", solar, written_form::none, written_refusal::none},
      {"Dayy", solar, written_form::none, written_refusal::none},
      {"\xff\xfe", solar, written_form::none, written_refusal::none},
  });
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(std::string{c.text});
    const written_date r = read_written_date(c.text, c.kind);
    EXPECT_EQ(r.form, c.form);
    EXPECT_EQ(r.why, c.why);
  }
}

// What a refusal keeps for its message: the numbers read before the fault.
TEST(WrittenDates, RefusalsKeepTheNumbersRead) {
  written_date r = read_written_date("Dey 1405", solar);
  EXPECT_EQ(r.year, 1405U);
  EXPECT_EQ(r.month, 10U);
  EXPECT_EQ(r.day, 0U);
  r = read_written_date("22 December 2026", solar);
  EXPECT_EQ(r.calendar, gregorian);
  EXPECT_EQ(r.month, 12U);
  EXPECT_EQ(r.day, 22U);
  r = read_written_date("Tuesday 1 Dey 12345678901", solar);
  EXPECT_EQ(r.why, written_refusal::none);
  EXPECT_EQ(r.year, shamsi::number_too_long);
  EXPECT_EQ(r.year_digits, 11U);
}

// Two-digit years through the window, one and three digits as written.
// The Gregorian window is POSIX's %y, as the C library's strptime reads it.
TEST(WrittenDates, TwoDigitYearWindow) {
  struct window_case {
    std::string_view year;
    date_kind kind;
    unsigned meant;
  };
  const auto cases = std::to_array<window_case>({
      {"00", solar, 1400},
      {"49", solar, 1449},
      {"50", solar, 1350},
      {"99", solar, 1399},
      {"05", solar, 1405},
      {"5", solar, 5},
      {"005", solar, 5},
      {"0049", solar, 49},
      {"1405", solar, 1405},
      {"۴۹", solar, 1449},
      {"۵۰", solar, 1350},
      {"00", gregorian, 2000},
      {"68", gregorian, 2068},
      {"69", gregorian, 1969},
      {"99", gregorian, 1999},
      {"26", gregorian, 2026},
      {"7", gregorian, 7},
      {"026", gregorian, 26},
  });
  for (const window_case& c : cases) {
    const std::string text =
        std::string{c.kind == solar ? "1 Dey " : "1 January "} + std::string{c.year};
    SCOPED_TRACE(text);
    const written_date r = read_written_date(text, c.kind);
    ASSERT_EQ(r.why, written_refusal::none);
    EXPECT_EQ(shamsi::year_as_meant(r.year, r.year_digits, c.kind), c.meant);
    if (c.kind == gregorian && c.year.size() == 2) {
      std::tm tm{};
      ASSERT_NE(::strptime(std::string{c.year}.c_str(), "%y", &tm), nullptr);
      EXPECT_EQ(tm.tm_year + 1900, static_cast<int>(c.meant));
    }
  }
}

// What the program itself writes with +%A %-d %B %Y and +%-d %B %Y, and
// their Gregorian twins with E, in each language it speaks, reads back as
// the day it was written for: every day of two years, a common year and a
// leap year, and far years.
TEST(WrittenDates, TheProgramsOwnDatesReadBack) {
  struct written_as {
    std::string_view format;
    date_kind kind;
  };
  for (std::size_t index = 0; index < shamsi::language_count; ++index) {
    const auto lang = static_cast<shamsi::language>(index);
    SCOPED_TRACE(index);
    for (const written_as w :
         {written_as{"%A %-d %B %Y", solar}, written_as{"%-d %B %Y", solar},
          written_as{"%A %e %B %OY", solar}, written_as{"%A %-Ed %EB %EY", gregorian},
          written_as{"%-Ed %Eb %OEY", gregorian},
          // ICU's orders: the year first, and the weekday last after a comma.
          written_as{"%Y %B %-d", solar}, written_as{"%OY %B %Oe, %A", solar},
          written_as{"%-d %B %Y, %A", solar}, written_as{"%EY %EB %-Ed", gregorian},
          written_as{"%OEY %Eb %-Ed, %A", gregorian}}) {
      std::string error;
      const auto compiled = shamsi::date_format::compile(w.format, lang, error);
      ASSERT_TRUE(compiled) << error;
      const auto read_back = [&](chrono::sys_days day) {
        const shamsi::year_month_day solar_date{day};
        const chrono::year_month_day gregorian_date{day};
        memory::output sink;
        std::array<char, 256> storage{};
        shamsi::output_buffer out{sink, storage};
        compiled->write(solar_date, day, out);
        ASSERT_TRUE(out.flush());
        std::string_view line = sink.text;
        ASSERT_TRUE(line.ends_with('\n'));
        line.remove_suffix(1);
        SCOPED_TRACE(std::string{line});
        const written_date r = read_written_date(line, w.kind);
        ASSERT_EQ(r.why, written_refusal::none);
        if (w.kind == solar) {
          EXPECT_EQ(r.year, static_cast<unsigned>(solar_date.year()));
          EXPECT_EQ(r.month, solar_date.month());
          EXPECT_EQ(r.day, solar_date.day());
        } else {
          EXPECT_EQ(r.year, static_cast<unsigned>(static_cast<int>(gregorian_date.year())));
          EXPECT_EQ(r.month, static_cast<unsigned>(gregorian_date.month()));
          EXPECT_EQ(r.day, static_cast<unsigned>(gregorian_date.day()));
        }
        if (w.format.find("%A") != std::string_view::npos) {
          EXPECT_EQ(r.weekday, chrono::weekday{day});
        }
      };
      const chrono::sys_days from = shamsi::year_month_day{1403, 1, 1};
      const chrono::sys_days to = shamsi::year_month_day{1404, 12, 29};
      for (chrono::sys_days day = from; day <= to; day += chrono::days{1}) {
        read_back(day);
      }
      read_back(shamsi::year_month_day{1, 1, 1});
      read_back(shamsi::year_month_day{3177, 12, 29});
    }
  }
}

}  // namespace
