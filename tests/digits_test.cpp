// The digits module against Unicode as ICU has it: each script's digits
// are the code points ICU gives those values and names, what the tables
// write reads back, and nothing beside the digits reads as one.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "text/digits.hpp"

#ifdef SHAMSI_WEEKDAY_HAVE_ICU
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#endif

namespace {

using shamsi::digit_script;

// Numbers as texts worked out by hand.
TEST(Digits, NumbersInEachScript) {
  struct number_case {
    unsigned long value;
    digit_script script;
    std::string_view text;
  };
  for (const number_case& c : {
           number_case{0, digit_script::ascii, "0"},
           {1405, digit_script::ascii, "1405"},
           {4294967295, digit_script::ascii, "4294967295"},
           {1405, digit_script::persian, "\u06f1\u06f4\u06f0\u06f5"},
           {0, digit_script::persian, "\u06f0"},
           {1405, digit_script::arabic_indic, "\u0661\u0664\u0660\u0665"},
           {90, digit_script::arabic_indic, "\u0669\u0660"},
       }) {
    std::string out(40, '\0');
    out.resize(
        static_cast<std::size_t>(shamsi::put_decimal(out.data(), c.value, c.script) - out.data()));
    EXPECT_EQ(out, c.text) << c.value;
  }
  std::string four(4, '\0');
  shamsi::put4(four.data(), 7);
  EXPECT_EQ(four, "0007");
}

#ifdef SHAMSI_WEEKDAY_HAVE_ICU

std::string utf8_of(UChar32 c) {
  std::string text;
  icu::UnicodeString{c}.toUTF8String(text);
  return text;
}

std::string name_of(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  std::array<char, 80> name{};
  u_charName(c, U_UNICODE_CHAR_NAME, name.data(), static_cast<int32_t>(name.size()), &status);
  return name.data();
}

// Each table entry is two code points with ICU's digit values v / 10 and
// v % 10, named as the script's: DIGIT, ARABIC-INDIC DIGIT, EXTENDED
// ARABIC-INDIC DIGIT (the Persian ones).
TEST(Digits, TablesAreUnicodesDigitsAndReadBack) {
  struct script_case {
    digit_script script;
    std::string_view name;  // of the digit's name before its value's
  };
  for (const script_case& c : {script_case{digit_script::ascii, "DIGIT "},
                               {digit_script::persian, "EXTENDED ARABIC-INDIC DIGIT "},
                               {digit_script::arabic_indic, "ARABIC-INDIC DIGIT "}}) {
    const shamsi::digit_pair_table& table = shamsi::pairs_of(c.script);
    for (unsigned v = 0; v < 100; ++v) {
      const std::string text{table.pair(v), table.pair_size};
      const icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(text);
      ASSERT_EQ(decoded.countChar32(), 2) << v;
      const UChar32 high = decoded.char32At(0);
      const UChar32 low = decoded.char32At(decoded.moveIndex32(0, 1));
      EXPECT_EQ(u_charDigitValue(high), static_cast<int32_t>(v / 10)) << v;
      EXPECT_EQ(u_charDigitValue(low), static_cast<int32_t>(v % 10)) << v;
      EXPECT_TRUE(name_of(low).starts_with(c.name)) << name_of(low);
      EXPECT_TRUE(name_of(high).starts_with(c.name)) << name_of(high);
      const shamsi::digit_read first = shamsi::read_digit(text, 0);
      const shamsi::digit_read second = shamsi::read_digit(text, first.size);
      EXPECT_EQ(10 * first.value + second.value, v);
      EXPECT_EQ(first.size + second.size, text.size());
    }
  }
}

// Of the code points up to U+07FF (one or two bytes of UTF-8), exactly the
// three scripts' digits read as digits, each with its value.
TEST(Digits, ReadIsUnicodesDigitValue) {
  for (UChar32 c = 0; c < 0x800; ++c) {
    const std::string text = utf8_of(c);
    const shamsi::digit_read read = shamsi::read_digit(text, 0);
    const bool digit =
        (c >= 0x30 && c <= 0x39) || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9);
    EXPECT_EQ(read.size, digit ? text.size() : 0) << std::hex << "U+" << c;
    if (digit) {
      EXPECT_EQ(static_cast<int32_t>(read.value), u_charDigitValue(c)) << std::hex << "U+" << c;
    }
  }
  // A lead byte alone at the end of the text is no digit.
  EXPECT_EQ(shamsi::read_digit("1\xdb", 1).size, 0U);
}

#else

TEST(Digits, TablesAreUnicodesDigitsAndReadBack) {
  GTEST_SKIP() << "ICU (libicu-dev) was not found when the build was configured";
}

TEST(Digits, ReadIsUnicodesDigitValue) {
  GTEST_SKIP() << "ICU (libicu-dev) was not found when the build was configured";
}

#endif

}  // namespace
