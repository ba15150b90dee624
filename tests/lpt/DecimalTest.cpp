// The one rule every numeric option of the tools follows.
#include "Decimal.h"

#include <gtest/gtest.h>

using lpt::Decimal;

// ParseDecimal returns the number in units of the last place that the scale allows: "1.5" with
// scale 9 gives 1500000000. Digits are needed on at least one side of the point, so ".5" and "5."
// pass while "." does not.
TEST(Decimal, DigitsWithOnePointAndNothingElseWithinTheScaleAndTheMaximum)
{
    struct Case {
        const char* text;
        int scale;
        // The limit is in the same scaled units: "0.7" with scale 1 is 7, which is above 5.
        uint64_t max;
        Decimal::Status status;
        uint64_t value;
    };
    // At scale 9 this limit reads 18446744073.709551615. One unit more no longer fits in 64 bits
    // and must come back as TooLarge, not wrapped to 0. More decimals than the scale are
    // Malformed, even in a tiny value, because nothing is rounded.
    constexpr uint64_t Max = UINT64_MAX;
    const Case cases[] = {
        {"5", 0, 100, Decimal::Ok, 5},
        {"0", 0, 100, Decimal::Ok, 0},
        {"100", 0, 100, Decimal::Ok, 100},
        {"101", 0, 100, Decimal::TooLarge, 0},
        // A maximum below 9: a digit above it is too large, not a wrap of the bound.
        {"7", 0, 5, Decimal::TooLarge, 0},
        {"9", 0, 0, Decimal::TooLarge, 0},
        {"5", 0, 5, Decimal::Ok, 5},
        {"0", 0, 0, Decimal::Ok, 0},
        {"0.7", 1, 5, Decimal::TooLarge, 0},
        {"0.5", 1, 5, Decimal::Ok, 5},
        {"5", 9, Max, Decimal::Ok, 5'000'000'000},
        {"1.5", 9, Max, Decimal::Ok, 1'500'000'000},
        {".5", 9, Max, Decimal::Ok, 500'000'000},
        {"5.", 9, Max, Decimal::Ok, 5'000'000'000},
        {"0.000000001", 9, Max, Decimal::Ok, 1},
        {"18446744073.709551615", 9, Max, Decimal::Ok, Max},
        {"18446744073.709551616", 9, Max, Decimal::TooLarge, 0},
        {"18446744074", 9, Max, Decimal::TooLarge, 0},
        {"999999999999", 9, Max, Decimal::TooLarge, 0},
        {"99999999999999999999999999", 0, Max, Decimal::TooLarge, 0},
        {"0.0000000001", 9, Max, Decimal::Malformed, 0},
        {"5.5", 0, 100, Decimal::Malformed, 0},
        {" 5", 9, Max, Decimal::Malformed, 0},
        {"+5", 9, Max, Decimal::Malformed, 0},
        {"-5", 9, Max, Decimal::Malformed, 0},
        {"5 ", 9, Max, Decimal::Malformed, 0},
        {"1e3", 9, Max, Decimal::Malformed, 0},
        {"0x10", 9, Max, Decimal::Malformed, 0},
        {"1.2.3", 9, Max, Decimal::Malformed, 0},
        {".", 9, Max, Decimal::Malformed, 0},
        {"", 9, Max, Decimal::Malformed, 0},
    };
    for (const Case& c : cases) {
        const Decimal d = lpt::ParseDecimal(c.text, c.scale, c.max);
        EXPECT_EQ(d.status, c.status) << "'" << c.text << "'";
        // The value is compared for accepted texts only; the zeros in the other rows are not
        // checked.
        if (c.status == Decimal::Ok) {
            EXPECT_EQ(d.value, c.value) << "'" << c.text << "'";
        }
    }
}
