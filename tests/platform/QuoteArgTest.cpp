#include "QuoteArg.h"
#include "WholeNumber.h"

#include <gtest/gtest.h>
#include <string>

struct Quoted {
    std::string given;
    const char* shown;
};

class QuoteArgTable : public ::testing::TestWithParam<Quoted> {};

TEST_P(QuoteArgTable, QuotesAndEscapesWhatATerminalWouldActOn)
{
    EXPECT_EQ(QuoteArg(GetParam().given), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, QuoteArgTable, ::testing::Values(
    Quoted{"", "''"}, Quoted{"data", "'data'"}, Quoted{"$FF", "'$FF'"}, Quoted{"two words", "'two words'"},
    Quoted{"x\n\x1b[31mRED", "'x\\n\\e[31mRED'"}, Quoted{"a\tb\rc", "'a\\tb\\rc'"},
    Quoted{std::string("a\0b", 3), "'a\\x00b'"}, Quoted{"\x07\x08\x7f", "'\\x07\\x08\\x7F'"},
    Quoted{"it's", "'it\\'s'"}, Quoted{"back\\slash", "'back\\\\slash'"},
    // UTF-8 that shows as written stays; Cyrillic and a euro sign are printable.
    Quoted{"Пуск €", "'Пуск €'"},
    // Bytes that are not UTF-8: a lone continuation, a cut sequence, an overlong slash,
    // a surrogate, past U+10FFFF.
    Quoted{"\x80", "'\\x80'"}, Quoted{"\xD0", "'\\xD0'"}, Quoted{"\xE2\x82", "'\\xE2\\x82'"},
    Quoted{"\xC0\xAF", "'\\xC0\\xAF'"}, Quoted{"\xED\xA0\x80", "'\\xED\\xA0\\x80'"},
    Quoted{"\xF4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},
    // C1 controls (CSI, NEL) and characters that reorder or break lines.
    Quoted{"\xC2\x9B" "31m", "'\\xC2\\x9B31m'"}, Quoted{"\xC2\x85", "'\\xC2\\x85'"},
    Quoted{"a\xE2\x80\xAE" "b", "'a\\xE2\\x80\\xAEb'"}, Quoted{"\xE2\x80\xA8", "'\\xE2\\x80\\xA8'"},
    Quoted{"\xE2\x81\xA6", "'\\xE2\\x81\\xA6'"}));

TEST(QuoteArg, LeavesNoControlCharacterInAnyByteString)
{
    // Every byte alone and after each lead byte: the result holds no C0 control and no DEL.
    for (int a = 0; a < 256; ++a)
        for (int b : {-1, 0x80, 0x9B, 0xBF}) {
            std::string s(1, static_cast<char>(a));
            if (b >= 0) s += static_cast<char>(b);
            for (unsigned char c : QuoteArg(s)) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << a << " " << b;
        }
}

// The rule the tools and the windowed programs share; the toolkit's StrToInt table
// checks it through the edit boxes' conversion.
TEST(ParseWholeNumber, ReadsTheSuitesOneRuleAndNothingElse)
{
    EXPECT_EQ(ParseWholeNumber("$A5"), 0xA5);
    EXPECT_EQ(ParseWholeNumber("xa5"), 0xA5);
    EXPECT_EQ(ParseWholeNumber("0XA5"), 0xA5);
    EXPECT_EQ(ParseWholeNumber("  -$1"), -1);
    EXPECT_EQ(ParseWholeNumber("$FFFFFFFF"), -1);
    EXPECT_EQ(ParseWholeNumber("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseWholeNumber(std::string("5\0", 2)), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("５"), std::nullopt); // a full-width digit
    EXPECT_EQ(ParseWholeNumber("2147483648"), std::nullopt);
}
