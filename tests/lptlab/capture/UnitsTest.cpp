// Readout and axis texts: figures in the unit that suits them, axis labels
// whole numbers in the division's unit.
#include "capture/Units.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {

struct AxisCase {
    int64_t ns;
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
    double ns;
    const char* text;
};

class Figures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(Figures, HaveThreeOrFourSignificantFigures) { EXPECT_EQ(FormatTime(GetParam().ns), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, Figures,
                         ::testing::Values(FigureCase{250, "250 ns"}, FigureCase{12'500, "12.50 µs"},
                                           FigureCase{1'000'000, "1.000 ms"}, FigureCase{1.5e9, "1.500 s"}));

} // namespace
