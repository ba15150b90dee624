// Readout and axis texts: figures in the unit that suits them, axis labels
// whole numbers in the division's unit.
#include "capture/Units.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {

struct AxisCase {
    // Signed, because times left of the axis' zero are negative; zero itself is written bare, with
    // no unit.
    int64_t ns;
    // Picks the unit whatever the size of the time: 2'000'000 ns at 200'000 ns a division reads
    // 2000 µs, not 2 ms.
    uint64_t divisionNs;
    const char* text;
};

class AxisLabels : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisLabels, AreWholeNumbersInTheDivisionsUnit)
{
    EXPECT_EQ(FormatAxisTime(GetParam().ns, GetParam().divisionNs), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AxisLabels,
    ::testing::Values(AxisCase{0, 1'000'000, "0"}, AxisCase{0, 10, "0"}, AxisCase{-20, 10, "-20 ns"},
                      AxisCase{500, 500, "500 ns"}, AxisCase{-5000, 1'000, "-5 µs"},
                      AxisCase{2'000'000, 200'000, "2000 µs"}, AxisCase{-10'000'000, 2'000'000, "-10 ms"},
                      AxisCase{25'000'000'000, 500'000'000, "25000 ms"}, AxisCase{-3'000'000'000, 1'000'000'000, "-3 s"},
                      AxisCase{1'000'000, 1'000'000, "1 ms"}));

struct FigureCase {
    // Here the figure's own size picks the unit: 12'500 ns becomes 12.50 µs, while 250 ns stays
    // whole.
    double ns;
    const char* text;
};

class Figures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(Figures, HaveThreeOrFourSignificantFigures) { EXPECT_EQ(FormatTime(GetParam().ns), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, Figures,
                         ::testing::Values(FigureCase{250, "250 ns"}, FigureCase{12'500, "12.50 µs"},
                                           FigureCase{1'000'000, "1.000 ms"}, FigureCase{1.5e9, "1.500 s"}));

// A cursor's time carries the digits its zoom resolves: at 50 µs/div (about
// 0.5 µs a pixel) two neighbouring pixels read apart, and to the nanosecond
// when asked exactly, far from 0 too.
struct AtCase {
    // An integer, since a double cannot hold 2^53 + 1, one of the cases; INT64_MIN is there
    // because its negation does not fit in int64_t.
    int64_t ns;
    // Sets the last digit kept: 450 ns gives seven decimals of a second, steps of 100 ns, so times
    // 500 ns apart differ. Zero still gives digits down to the nanosecond.
    double resolutionNs;
    // A time that rounds to zero loses its minus sign: -300 ns at a resolution of 1e5 reads "0
    // µs".
    const char* text;
};

class TimesAt : public ::testing::TestWithParam<AtCase> {};

TEST_P(TimesAt, CarryTheDigitsTheResolutionTellsApart)
{
    EXPECT_EQ(FormatTimeAt(GetParam().ns, GetParam().resolutionNs), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimesAt,
    ::testing::Values(AtCase{-1'609'347'012, 450, "-1.6093470 s"}, AtCase{-1'609'346'512, 450, "-1.6093465 s"},
                      AtCase{-1'609'347'012, 1, "-1.609347012 s"}, AtCase{-1'609'347'012, 1e6, "-1.609 s"},
                      AtCase{389'500'000, 1'800'000, "390 ms"}, AtCase{389'500'000, 100'000, "389.5 ms"}, AtCase{389'500'000, 0, "389.500000 ms"},
                      AtCase{300, 1e6, "0 ms"}, AtCase{-300, 1e5, "0 µs"}, AtCase{-3'000'000, 1e5, "-3.0 ms"}, AtCase{12'345, 10, "12.35 µs"},
                      AtCase{0, 1, "0 ns"}, AtCase{999, 1, "999 ns"},
                      AtCase{9'007'199'254'740'993, 1, "9007199.254740993 s"}, // past 2^53: no digit lost
                      AtCase{INT64_MIN, 1, "-9223372036.854775808 s"}));

TEST(Units, FrequenciesToTheFiguresAsked)
{
    // The second argument counts all significant figures, not decimals: seven leave four after the
    // point in 200.0000.
    EXPECT_EQ(FormatFrequencyTo(200, 7), "200.0000 Hz");
    EXPECT_EQ(FormatFrequencyTo(1e9 / 1'609'347, 7), "621.3700 Hz");
    EXPECT_EQ(FormatFrequencyTo(4000, 4), "4.000 kHz");
    EXPECT_EQ(FormatFrequencyTo(2.5e7, 2), "25 MHz");
    // The leading zero is not counted, so three figures mean three decimals here.
    EXPECT_EQ(FormatFrequencyTo(0.5, 3), "0.500 Hz");
}

} // namespace
