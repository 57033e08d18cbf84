// The names the program writes, against ICU's copy of CLDR, and the
// language the environment names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "child.hpp"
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

// The first two characters of a UTF-8 name: a Pashto head.
std::string first_two_letters(const std::string& name) {
  std::size_t end = 0;
  for (int letters = 0; letters < 2 && end < name.size(); ++letters) {
    do {
      ++end;
    } while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0U) == 0x80U);
  }
  return name.substr(0, end);
}

// Every name in every language is CLDR's, byte for byte: a typo, an Arabic
// kaf or yeh for the Persian one, or a lost zero-width non-joiner fails.
// Debian's ICU 72 has the same names as CLDR 48 for these locales; only
// Pashto's day periods differ, which the test against node below checks.
TEST(Names, AreIcusForBothCalendarsAndLanguages) {
  // How a language's month view heads its columns: CLDR's short forms,
  // its narrow ones, or, where CLDR's narrow ones are Latin letters
  // (Pashto's S M T), the first two letters of each name.
  enum class heads { short_forms, narrow_forms, first_two_letters };
  struct language_case {
    const char* locale;
    language lang;
    heads made;
  };
  for (const language_case& c : {
           language_case{"en", language::english, heads::short_forms},
           language_case{"fa", language::persian, heads::narrow_forms},
           language_case{"ps_AF", language::pashto, heads::first_two_letters},
           language_case{"ckb_IR", language::kurdish, heads::narrow_forms},
       }) {
    SCOPED_TRACE(c.locale);
    const shamsi::calendar_names& ours = shamsi::names_of(c.lang);
    const icu_names solar = names_from_icu(c.locale, "persian");
    const icu_names gregorian = names_from_icu(c.locale, "gregorian");

    expect_same("Solar Hijri months", ours.solar_months, solar.months_wide);
    expect_same("Solar Hijri months in dates", ours.solar_months, solar.months_in_dates);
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
      std::array<std::string, 7> heads = calendar->weekdays_narrow;
      if (c.made == heads::short_forms) {
        heads = calendar->weekdays_short;
      } else if (c.made == heads::first_two_letters) {
        for (std::size_t i = 0; i < heads.size(); ++i) {
          heads[i] = first_two_letters(calendar->weekdays_wide[i]);
        }
      }
      expect_same("weekday heads", ours.weekday_heads, heads);
    }
    // Each column's head is its own.
    const std::set<std::string_view> distinct{ours.weekday_heads.begin(), ours.weekday_heads.end()};
    EXPECT_EQ(distinct.size(), 7U);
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

// What node's Intl (ICU 78, CLDR 48 here) writes for a locale, one line a
// list: its name, a tab, the items between tabs. Day periods come from
// formatting 03:00 and 15:00 with a 12-hour clock (the abbreviated forms
// dates carry, where ICU's getAmPmStrings gives wide ones), the words for
// days from RelativeTimeFormat with numeric "auto" (-2 to 2; an entry with
// a digit is no word), the digits from the locale's numbering system.
constexpr std::string_view node_script = R"js(
const loc = process.argv[2];
const say = (name, items) => console.log([name, ...items].join('\t'));
const months = (cal, withDay) => {
  const r = [];
  for (let d = 0; r.length < 12 && d < 800; d += 10) {
    const date = new Date(Date.UTC(2025, 0, 1 + d, 12));
    const n = parseInt(new Intl.DateTimeFormat('en-u-ca-' + cal + '-nu-latn',
        {month: 'numeric', timeZone: 'UTC'}).format(date));
    if (n !== r.length + 1) continue;
    const opt = {month: 'long', timeZone: 'UTC'};
    if (withDay) opt.day = 'numeric';
    const parts = new Intl.DateTimeFormat(loc + '-u-ca-' + cal, opt).formatToParts(date);
    r.push(parts.find(p => p.type === 'month').value);
  }
  return r;
};
say('solar', months('persian', false));
say('solar_in_dates', months('persian', true));
say('gregorian', months('gregory', false));
const weekdays = [];
for (let i = 0; i < 7; i++) {
  weekdays.push(new Intl.DateTimeFormat(loc, {weekday: 'long', timeZone: 'UTC'})
      .format(new Date(Date.UTC(2026, 0, 4 + i, 12))));
}
say('weekdays', weekdays);
say('periods', [3, 15].map(h => new Intl.DateTimeFormat(loc,
    {hour: 'numeric', hour12: true, timeZone: 'UTC'}).formatToParts(
        new Date(Date.UTC(2026, 0, 4, h))).find(p => p.type === 'dayPeriod').value));
const rtf = new Intl.RelativeTimeFormat(loc, {numeric: 'auto'});
say('days', [-2, -1, 0, 1, 2].map(n => rtf.format(n, 'day')));
say('digits', [new Intl.NumberFormat(loc).resolvedOptions().numberingSystem]);
)js";

// node's lists for a locale by name, or nothing when node fails.
std::optional<std::map<std::string, std::vector<std::string>>> from_node(const char* locale) {
  const std::string script = ::testing::TempDir() + "names_test_cldr.js";
  {
    std::ofstream file{script};
    file << node_script;
  }
  const std::optional<std::string> text =
      child::shell_output("node " + script + " " + locale + " 2>/dev/null");
  if (!text) {
    return std::nullopt;
  }
  std::map<std::string, std::vector<std::string>> lists;
  std::istringstream lines{*text};
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> items;
    std::istringstream fields{line};
    for (std::string item; std::getline(fields, item, '\t');) {
      items.push_back(item);
    }
    if (!items.empty()) {
      lists[items.front()] = {items.begin() + 1, items.end()};
    }
  }
  return lists;
}

template <std::size_t N>
void expect_list(std::string_view what, const std::array<std::string_view, N>& ours,
                 const std::vector<std::string>& cldr) {
  ASSERT_EQ(cldr.size(), N) << what;
  for (std::size_t i = 0; i < N; ++i) {
    EXPECT_EQ(ours[i], cldr[i]) << what << ", index " << i;
  }
}

// The names, day periods, words for days and digits of each description
// against CLDR 48 as node's Intl gives it, newer than Debian's ICU 72: its
// Pashto day periods are Latin AM and PM, where ICU 72 has غ.م. and غ.و.
// Skipped where node is not on PATH. %P is %p in lower case where the
// language's letters have case (English, Pashto's Latin periods), as the C
// locale writes am and pm; CLDR has no lower-case forms.
TEST(Names, AreCldr48sAsNodeGivesThem) {
  if (!child::shell_output("command -v node >/dev/null")) {
    GTEST_SKIP() << "node is not on PATH: the names are checked against ICU alone";
  }
  struct language_case {
    const char* locale;
    language lang;
  };
  for (const language_case& c : {
           language_case{"en", language::english},
           language_case{"fa-IR", language::persian},
           language_case{"fa-AF", language::dari},
           language_case{"ps-AF", language::pashto},
           language_case{"ckb-IR", language::kurdish},
       }) {
    SCOPED_TRACE(c.locale);
    const auto cldr = from_node(c.locale);
    ASSERT_TRUE(cldr.has_value());
    const std::map<std::string, std::vector<std::string>>& lists = *cldr;
    const shamsi::language_description& ours = shamsi::describe(c.lang);
    // Dari's are the format forms, as its test above says.
    expect_list("Solar Hijri months", ours.names->solar_months,
                lists.at(c.lang == language::dari ? "solar_in_dates" : "solar"));
    expect_list("Gregorian months", ours.names->gregorian_months, lists.at("gregorian"));
    expect_list("weekdays", ours.names->weekdays, lists.at("weekdays"));
    expect_list("day periods", ours.periods, lists.at("periods"));
    for (std::size_t i = 0; i < 2; ++i) {
      std::string lower{ours.periods[i]};
      for (char& ch : lower) {
        ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
      }
      EXPECT_EQ(ours.periods_lower[i], lower);
    }
    // Every word for a day is CLDR's for its distance from today, and
    // every one CLDR has in the language's own words is there; a language
    // CLDR gives none falls back to English's, which it does not list.
    const std::vector<std::string>& days = lists.at("days");
    ASSERT_EQ(days.size(), 5U);
    const auto day_at = [&](int offset) -> const std::string& {
      const int index = offset + 2;  // [0, 4]
      return days.at(static_cast<std::size_t>(index));
    };
    for (const shamsi::day_word& w : ours.day_words) {
      EXPECT_EQ(w.word, day_at(w.days_from_today));
    }
    const auto& english_words = shamsi::describe(language::english).day_words;
    for (int offset = -2; offset <= 2; ++offset) {
      const std::string& word = day_at(offset);
      const bool is_word = std::none_of(word.begin(), word.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || ch == '\xdb' || ch == '\xd9';
      });
      const auto listed = [&](const auto& words) {
        return std::any_of(words.begin(), words.end(), [&](const shamsi::day_word& w) {
          return w.word == word && w.days_from_today == offset;
        });
      };
      if (is_word && (c.lang == language::english || !listed(english_words))) {
        EXPECT_TRUE(listed(ours.day_words)) << word;
      }
    }
    const std::map<std::string, shamsi::digit_script> scripts{
        {"latn", shamsi::digit_script::ascii},
        {"arabext", shamsi::digit_script::persian},
        {"arab", shamsi::digit_script::arabic_indic}};
    EXPECT_EQ(ours.digits, scripts.at(lists.at("digits").at(0)));
  }
}

// The first of LC_ALL, LC_TIME and LANG that is set and not empty names
// the language, as for date(1); only the language fa is Persian, fa_AF
// and prs (Dari's own code) are Dari, ps is Pashto and ckb Sorani Kurdish,
// each with any territory, codeset or modifier.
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
      {{{"LANG", "ps_AF"}}, language::pashto},
      {{{"LANG", "ps"}}, language::pashto},
      {{{"LANG", "ps_AF.UTF-8"}}, language::pashto},
      {{{"LANG", "ps@x"}}, language::pashto},
      {{{"LANG", "ps_PK.UTF-8"}}, language::pashto},
      {{{"LANG", "ckb_IR"}}, language::kurdish},
      {{{"LANG", "ckb"}}, language::kurdish},
      {{{"LANG", "ckb_IQ.UTF-8"}}, language::kurdish},
      {{{"LANG", "ckb@x"}}, language::kurdish},
      {{{"LC_TIME", "ckb_IR"}, {"LANG", "ps_AF"}}, language::kurdish},
      {{{"LANG", "psx"}}, language::english},
      {{{"LANG", "ck_IR"}}, language::english},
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
