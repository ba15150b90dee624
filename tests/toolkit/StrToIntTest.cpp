/*
 * Pins down which texts StrToInt reads and which it refuses, using one table for each, then the
 * rounding and division helpers. Error texts are compared in the language the test run has loaded.
 */
#include "SysUtils.h"
#include "TestLanguage.h"

#include <gtest/gtest.h>

struct Accepted {
    const char* text;
    int value;
};

class StrToIntAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, ReadsTheValue)
{
    EXPECT_EQ(StrToInt(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// Decimal must fit a signed int, but hexadecimal may fill all 32 bits and is taken as signed:
// $FFFFFFFF is -1, so -$FFFFFFFF is 1. Leading zeros do not count towards the length.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntAccepts, ::testing::Values(
    Accepted{"0", 0}, Accepted{"5", 5}, Accepted{"+5", 5}, Accepted{"-5", -5},
    Accepted{"007", 7}, Accepted{"   42", 42},
    Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", -2147483647 - 1},
    Accepted{"0000000000002147483647", 2147483647},
    Accepted{"$FF", 255}, Accepted{"$ff", 255}, Accepted{"xFF", 255}, Accepted{"XfF", 255},
    Accepted{"0xFF", 255}, Accepted{"0XfF", 255}, Accepted{"-$10", -16}, Accepted{"+0x10", 16},
    Accepted{"$7FFFFFFF", 2147483647}, Accepted{"$80000000", -2147483647 - 1},
    Accepted{"$FFFFFFFF", -1}, Accepted{"-$FFFFFFFF", 1}, Accepted{"$000000000001", 1},
    Accepted{"  -0x1", -1}));

class StrToIntRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(StrToIntRejects, RaisesConversionErrorNamingTheText)
{
    const QString text = QString::fromUtf8(GetParam());
    try {
        StrToInt(text);
        FAIL() << "accepted '" << GetParam() << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message() + u'.', testlang::NotAnInteger(text));
    }
}

// Spaces are accepted in front only, so "5 " fails. $100000000 needs a 33rd bit.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntRejects, ::testing::Values(
    "", " ", "   ", "+", "-", "$", "x", "0x", "-$", "5 ", "5x", " 5 ", "\t5", "5\t",
    "2147483648", "-2147483649", "99999999999", "$100000000", "$FFFFFFFFF", "--5", "+-5",
    "1.5", "1e3", "$G", "0x-1", "$ 1", "- 5"));

TEST(Round, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    // Not an exact half, so the nearest integer wins; the even rule settles ties only.
    EXPECT_EQ(Round(1.5015), 2);
    EXPECT_EQ(Round(166.666), 167);
}

TEST(FloatDivide, ZeroDivisorRaisesTheFloatingPointErrors)
{
    EXPECT_DOUBLE_EQ(FloatDivide(500, 200), 2.5);
    try {
        FloatDivide(500, 0);
        FAIL();
    } catch (const EZeroDivide& e) {
        EXPECT_EQ(e.Message() + u'.', testlang::DivisionByZero());
    }
    // Zero by zero has no defined quotient and raises EInvalidOp, a different type from the
    // EZeroDivide of 500 by zero.
    try {
        FloatDivide(0, 0);
        FAIL();
    } catch (const EInvalidOp& e) {
        EXPECT_EQ(e.Message() + u'.', testlang::InvalidOperation());
    }
}
