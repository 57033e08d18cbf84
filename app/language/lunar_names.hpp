// The months of the lunar Hijri calendar in each language the program
// speaks or will speak, and the spellings that the reader of dates in
// words takes for them. Each language's description takes its row from
// here (languages.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace shamsi {

// The twelve lunar months, index month - 1 (0 is Muharram), one table a
// language.
struct lunar_month_names {
  // One transliteration, the common scholarly one with the apostrophe of
  // the ʿayn and the article written al- (Rabi' al-awwal); the others
  // that people write are read (lunar_month_spellings).
  std::array<std::string_view, 12> english;
  // As Iran's official calendar prints them: ربیع and جمادی joined to
  // their second word by a zero-width non-joiner (U+200C), الاول and
  // الثانی for both pairs, ذی‌القعده and ذی‌الحجه with the final heh.
  std::array<std::string_view, 12> persian;
  // Dari: Afghan calendars print the lunar months with Iran's spellings.
  std::array<std::string_view, 12> dari;
  // Pashto and Sorani Kurdish. CLDR's Pashto
  // lunar names are broken (ربيع II), so these are the project's own: the
  // Arabic names in each language's own spelling (Pashto's final ي in
  // الثاني; Sorani's ە for the short vowels and ڕ for the trilled r), as
  // Afghan Pashto and Iraqi Kurdish calendars write them. Written from
  // those spellings and checked letter by letter against the Persian row
  // (the same consonants, in the same order); not yet compared with a
  // printed calendar of either language.
  std::array<std::string_view, 12> pashto;
  std::array<std::string_view, 12> kurdish;
};

inline constexpr lunar_month_names lunar_months{
    {"Muharram", "Safar", "Rabi' al-awwal", "Rabi' al-thani", "Jumada al-awwal", "Jumada al-thani",
     "Rajab", "Sha'ban", "Ramadan", "Shawwal", "Dhu al-Qa'dah", "Dhu al-Hijjah"},
    {"محرم", "صفر", "ربیع\u200cالاول", "ربیع\u200cالثانی", "جمادی\u200cالاول", "جمادی\u200cالثانی",
     "رجب", "شعبان", "رمضان", "شوال", "ذی\u200cالقعده", "ذی\u200cالحجه"},
    {"محرم", "صفر", "ربیع\u200cالاول", "ربیع\u200cالثانی", "جمادی\u200cالاول", "جمادی\u200cالثانی",
     "رجب", "شعبان", "رمضان", "شوال", "ذی\u200cالقعده", "ذی\u200cالحجه"},
    {"محرم", "صفر", "ربیع الاول", "ربیع الثاني", "جمادی الاول", "جمادی الثاني", "رجب", "شعبان",
     "رمضان", "شوال", "ذوالقعده", "ذوالحجه"},
    {"موحەڕەم", "سەفەر", "ڕەبیعولئەووەل", "ڕەبیعولئاخیر", "جومادەلئوولا", "جومادەلئاخیر", "ڕەجەب",
     "شەعبان", "ڕەمەزان", "شەووال", "زولقەعدە", "زولحیججە"},
};

// The spellings of the lunar months that are read, one row a month. In
// comparing, the reader passes over apostrophes (' ’ ‘ ʿ ʾ), hyphens,
// blanks and U+200C on both sides, so that "Rabi' al-awwal", "Rabi al
// Awwal" and "Rabialawwal" are one spelling, and "Dhu'l-Hijja" is
// "Dhul Hijja". An empty entry pads a row.
inline constexpr std::array<std::array<std::string_view, 10>, 12> lunar_month_spellings{{
    {"Muharram", "Moharram", "Muharam", "Moharam", "Muharrem", "محرم", "محرم\u200cالحرام", "", "",
     ""},
    {"Safar", "Safer", "Sefer", "صفر", "", "", "", "", "", ""},
    {"Rabi' al-awwal", "Rabi ul-awwal", "Rabi al-Awal", "Rabiolaval", "Rabiolavval", "Rabi I",
     "Rabee al-awwal", "ربیع\u200cالاول", "ربیع\u200cالاولی", ""},
    {"Rabi' al-thani", "Rabi al-akhir", "Rabi ul-akhir", "Rabi ul-thani", "Rabi al-sani",
     "Rabiolsani", "Rabi II", "ربیع\u200cالثانی", "ربیع\u200cالآخر", "ربیع\u200cالثاني"},
    {"Jumada al-awwal", "Jumada al-ula", "Jumada al-oola", "Jamadi al-awwal", "Jamadiolaval",
     "Jamadi ul-awwal", "Jumada I", "جمادی\u200cالاول", "جمادی\u200cالاولی", ""},
    {"Jumada al-thani", "Jumada al-akhirah", "Jumada al-akhir", "Jamadi al-thani", "Jamadi al-sani",
     "Jamadiolsani", "Jumada II", "جمادی\u200cالثانی", "جمادی\u200cالآخر", "جمادی\u200cالثانیه"},
    {"Rajab", "Rajjab", "رجب", "", "", "", "", "", "", ""},
    {"Sha'ban", "Shaaban", "Shaban", "Shabaan", "شعبان", "", "", "", "", ""},
    {"Ramadan", "Ramazan", "Ramadhan", "Ramzan", "رمضان", "", "", "", "", ""},
    {"Shawwal", "Shavval", "Shawal", "Shaval", "Shavvaal", "شوال", "", "", "", ""},
    {"Dhu al-Qa'dah", "Dhul Qadah", "Dhu al-Qidah", "Zulqadah", "Zulqada", "Zilqadeh", "Zilqade",
     "Dhul Qada", "ذی\u200cالقعده", "ذوالقعده"},
    {"Dhu al-Hijjah", "Dhul Hijja", "Dhul Hijjah", "Zulhijjah", "Zulhijja", "Zilhajeh", "Zilhijjah",
     "Dhu al-Hijja", "ذی\u200cالحجه", "ذوالحجه"},
}};

[[nodiscard]] constexpr bool lunar_spellings_start_with_names() noexcept {
  for (std::size_t i = 0; i < lunar_month_spellings.size(); ++i) {
    if (lunar_month_spellings[i][0] != lunar_months.english[i] &&
        lunar_month_spellings[i][0] != lunar_months.persian[i]) {
      return false;
    }
  }
  return true;
}
static_assert(lunar_spellings_start_with_names());

// The eras written after a lunar year: AH, and ه‍.ق (with or without the
// zero-width joiner, U+200D) or ق alone in Persian. The reader takes the
// Persian ones as a word, a dot and a word.
inline constexpr std::array<std::string_view, 2> lunar_era_words{"AH", "ق"};
inline constexpr std::array<std::string_view, 2> lunar_era_heads{"ه\u200d", "ه"};

}  // namespace shamsi
