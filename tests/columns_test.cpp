// The screen columns of text, against Unicode's categories as ICU has them:
// format characters (Cf) and, in the blocks the program's text meets,
// combining marks (Mn, Me) take none, every other character one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/columns.hpp"

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#endif

namespace {

// Texts whose columns are counted by hand.
TEST(Columns, OfTextCountedByHand) {
  struct columns_case {
    std::string_view text;
    int columns;
  };
  for (const columns_case& c : {
           columns_case{"", 0},
           {"Tuesday", 7},
           {"\u0633\u0647\u200c\u0634\u0646\u0628\u0647", 6},  // سه‌شنبه, U+200C after سه
           {"\u0633\u0646\u0628\u0644\u0647\u0654", 5},        // سنبلهٔ, the hamza above
           {"e\u0301", 1},                                     // e and a combining acute
           {"\ufeff\u200f\u06f1\u200e", 1},                    // BOM and marks around ۱
           {"\u202b\u0627\u202c", 1},                          // an embedding around ا
           {"\u00ad", 0},                                      // the soft hyphen, Cf
           {"\xff\xc0\xaf", 3},  // bytes of no character: one column each
           {"\xdb", 1},          // a character cut short
       }) {
    EXPECT_EQ(shamsi::screen_columns(c.text), c.columns) << testing::PrintToString(c.text);
  }
}

#ifdef SHAMSI_WEEKDAY_HAVE_ICU

std::string utf8_of(UChar32 c) {
  std::string text;
  icu::UnicodeString{c}.toUTF8String(text);
  return text;
}

// Every format character takes no column, wherever it is; in the blocks of
// Latin-1, the combining diacritics, Arabic, the marks for symbols, the
// variation selectors and the half marks, so does every combining mark,
// and every other assigned character takes one.
TEST(Columns, AreUnicodesFormatCharactersAndMarks) {
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (u_charType(c) == U_FORMAT_CHAR) {
      EXPECT_EQ(shamsi::screen_columns(utf8_of(c)), 0) << std::hex << "U+" << c;
    }
  }
  struct block {
    UChar32 first;
    UChar32 last;
  };
  for (const block& b : {block{0x20, 0x7E},
                         {0xA0, 0x36F},
                         {0x600, 0x6FF},
                         {0x750, 0x77F},
                         {0x870, 0x8FF},
                         {0x2000, 0x206F},
                         {0x20D0, 0x20FF},
                         {0xFB50, 0xFDFF},
                         {0xFE00, 0xFE0F},
                         {0xFE20, 0xFE2F},
                         {0xFE70, 0xFEFF},
                         {0xE0100, 0xE01EF}}) {
    for (UChar32 c = b.first; c <= b.last; ++c) {
      const auto type = static_cast<UCharCategory>(u_charType(c));
      if (type == U_UNASSIGNED || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR) {
        continue;
      }
      const bool none =
          type == U_FORMAT_CHAR || type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
      EXPECT_EQ(shamsi::screen_columns(utf8_of(c)), none ? 0 : 1) << std::hex << "U+" << c;
    }
  }
}

#else

TEST(Columns, AreUnicodesFormatCharactersAndMarks) {
  GTEST_SKIP() << "ICU (libicu-dev) was not found when the build was configured";
}

#endif

}  // namespace
