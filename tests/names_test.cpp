// The names the program writes, against ICU's copy of CLDR, and the
// language the environment names.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "language/languages.hpp"

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#endif

namespace {

using shamsi::language;

#ifdef SHAMSI_WEEKDAY_HAVE_ICU

// ICU's names of a kind, as UTF-8: months from index 0 for the first month,
// weekdays from index 0 for Sunday (ICU counts them from 1).
struct icu_names {
  std::array<std::string, 12> months_wide;         // stand-alone
  std::array<std::string, 12> months_in_dates;     // format, wide
  std::array<std::string, 12> months_abbreviated;  // format
  std::array<std::string, 7> weekdays_wide;        // format, as are the rest
  std::array<std::string, 7> weekdays_abbreviated;
  std::array<std::string, 7> weekdays_short;
  std::array<std::string, 7> weekdays_narrow;
};

template <std::size_t N>
void take(std::array<std::string, N>& to, const icu::UnicodeString* from, int32_t count,
          int32_t first) {
  ASSERT_EQ(count, static_cast<int32_t>(N) + first);
  for (std::size_t i = 0; i < N; ++i) {
    to[i].clear();
    from[static_cast<int32_t>(i) + first].toUTF8String(to[i]);
  }
}

icu_names names_from_icu(const char* locale, const char* calendar) {
  using symbols = icu::DateFormatSymbols;
  UErrorCode status = U_ZERO_ERROR;
  const symbols data{icu::Locale{locale}, calendar, status};
  icu_names names;
  EXPECT_TRUE(U_SUCCESS(status) != 0) << locale << ", " << calendar << ": " << u_errorName(status);
  if (U_FAILURE(status) != 0) {
    return names;
  }
  int32_t count = 0;
  const icu::UnicodeString* got = data.getMonths(count, symbols::STANDALONE, symbols::WIDE);
  take(names.months_wide, got, count, 0);
  got = data.getMonths(count, symbols::FORMAT, symbols::WIDE);
  take(names.months_in_dates, got, count, 0);
  got = data.getMonths(count, symbols::FORMAT, symbols::ABBREVIATED);
  take(names.months_abbreviated, got, count, 0);
  got = data.getWeekdays(count, symbols::FORMAT, symbols::WIDE);
  take(names.weekdays_wide, got, count, 1);
  got = data.getWeekdays(count, symbols::FORMAT, symbols::ABBREVIATED);
  take(names.weekdays_abbreviated, got, count, 1);
  got = data.getWeekdays(count, symbols::FORMAT, symbols::SHORT);
  take(names.weekdays_short, got, count, 1);
  got = data.getWeekdays(count, symbols::FORMAT, symbols::NARROW);
  take(names.weekdays_narrow, got, count, 1);
  return names;
}

template <std::size_t N>
void expect_same(std::string_view what, const std::array<std::string_view, N>& ours,
                 const std::array<std::string, N>& icu) {
  for (std::size_t i = 0; i < N; ++i) {
    EXPECT_EQ(ours[i], icu[i]) << what << ", index " << i;
  }
}

// Every name in both languages is CLDR's, byte for byte: a typo, an Arabic
// kaf or yeh for the Persian one, or a lost zero-width non-joiner fails.
TEST(Names, AreIcusForBothCalendarsAndLanguages) {
  struct language_case {
    const char* locale;
    language lang;
  };
  for (const language_case& c :
       {language_case{"en", language::english}, language_case{"fa", language::persian}}) {
    SCOPED_TRACE(c.locale);
    const shamsi::calendar_names& ours = shamsi::names_of(c.lang);
    const icu_names solar = names_from_icu(c.locale, "persian");
    const icu_names gregorian = names_from_icu(c.locale, "gregorian");

    expect_same("Solar Hijri months", ours.solar_months, solar.months_wide);
    // CLDR abbreviates these months to themselves: %b writes the names.
    expect_same("Solar Hijri months, abbreviated", ours.solar_months, solar.months_abbreviated);
    expect_same("Gregorian months", ours.gregorian_months, gregorian.months_wide);
    expect_same("Gregorian months, abbreviated", ours.gregorian_months_abbreviated,
                gregorian.months_abbreviated);
    // The weekdays are the same in both calendars.
    for (const icu_names* calendar : {&solar, &gregorian}) {
      expect_same("weekdays", ours.weekdays, calendar->weekdays_wide);
      expect_same("weekdays, abbreviated", ours.weekdays_abbreviated,
                  calendar->weekdays_abbreviated);
      // A month view's heads: two letters in English, one in Persian.
      expect_same(
          "weekday heads", ours.weekday_heads,
          c.lang == language::english ? calendar->weekdays_short : calendar->weekdays_narrow);
    }
  }
}

// Dari's names are fa_AF's. Its Solar Hijri months are the format forms
// (حمل ... حوت, سنبلهٔ with its hamza above): fa_AF's stand-alone forms are
// Iran's names, as fa has them. The Gregorian months are Afghanistan's own
// (جنوری, دسمبر), with three abbreviations of their own (جنو, جول, دسم).
TEST(Names, DariIsIcusFaAf) {
  const shamsi::calendar_names& ours = shamsi::names_of(language::dari);
  const icu_names solar = names_from_icu("fa_AF", "persian");
  const icu_names gregorian = names_from_icu("fa_AF", "gregorian");

  expect_same("Solar Hijri months", ours.solar_months, solar.months_in_dates);
  expect_same("Iran's names, stand-alone", shamsi::persian_names.solar_months, solar.months_wide);
  expect_same("Gregorian months", ours.gregorian_months, gregorian.months_wide);
  expect_same("Gregorian months in dates", ours.gregorian_months, gregorian.months_in_dates);
  expect_same("Gregorian months, abbreviated", ours.gregorian_months_abbreviated,
              gregorian.months_abbreviated);
  for (const icu_names* calendar : {&solar, &gregorian}) {
    expect_same("weekdays", ours.weekdays, calendar->weekdays_wide);
    expect_same("weekdays, abbreviated", ours.weekdays_abbreviated, calendar->weekdays_abbreviated);
    expect_same("weekday heads", ours.weekday_heads, calendar->weekdays_narrow);
  }
}

#else

TEST(Names, AreIcusForBothCalendarsAndLanguages) {
  GTEST_SKIP() << "ICU (libicu-dev) was not found when the build was configured";
}

TEST(Names, DariIsIcusFaAf) {
  GTEST_SKIP() << "ICU (libicu-dev) was not found when the build was configured";
}

#endif

// The first of LC_ALL, LC_TIME and LANG that is set and not empty names
// the language, as for date(1); only the language fa is Persian, and fa_AF
// and prs (Dari's own code) are Dari.
TEST(Names, LanguageFromTheEnvironment) {
  struct environment_case {
    std::map<std::string, std::string> variables;
    language expected;
  };
  const auto cases = std::to_array<environment_case>({
      {{}, language::english},
      {{{"LANG", "fa_IR.UTF-8"}}, language::persian},
      {{{"LANG", "fa"}}, language::persian},
      {{{"LANG", "fa_IR"}}, language::persian},
      {{{"LANG", "fa.UTF-8"}}, language::persian},
      {{{"LANG", "fa@latin"}}, language::persian},
      {{{"LANG", "fa_AF.UTF-8"}}, language::dari},
      {{{"LANG", "fa_AF"}}, language::dari},
      {{{"LANG", "prs_AF.UTF-8"}}, language::dari},
      {{{"LANG", "prs"}}, language::dari},
      {{{"LANG", "fa_AFX"}}, language::persian},  // no territory AFX: fa
      {{{"LC_TIME", "fa_AF"}, {"LANG", "fa_IR"}}, language::dari},
      {{{"LC_ALL", "fa_IR"}, {"LANG", "fa_AF"}}, language::persian},
      {{{"LANG", "far"}}, language::english},
      {{{"LANG", "ff_SN"}}, language::english},
      {{{"LANG", "en_US.UTF-8"}}, language::english},
      {{{"LANG", "C"}}, language::english},
      {{{"LC_TIME", "fa_IR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, language::persian},
      {{{"LC_TIME", "C"}, {"LANG", "fa_IR.UTF-8"}}, language::english},
      {{{"LC_ALL", "C"}, {"LC_TIME", "fa_IR"}, {"LANG", "fa_IR"}}, language::english},
      {{{"LC_ALL", "fa_IR"}, {"LC_TIME", "C"}, {"LANG", "C"}}, language::persian},
      // Set but empty is as unset.
      {{{"LC_ALL", ""}, {"LC_TIME", ""}, {"LANG", "fa_IR"}}, language::persian},
      {{{"LC_ALL", ""}, {"LC_TIME", "fa"}, {"LANG", "C"}}, language::persian},
      // Other categories do not count.
      {{{"LC_MESSAGES", "fa_IR"}, {"LC_CTYPE", "fa_IR"}}, language::english},
  });
  for (const environment_case& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.variables) {
      trace.append(name).append("=").append(value).append(" ");
    }
    SCOPED_TRACE(trace);
    const auto getenv = [&](const char* name) -> const char* {
      const auto found = c.variables.find(name);
      return found == c.variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(shamsi::language_from_environment(getenv), c.expected);
  }
}

}  // namespace
