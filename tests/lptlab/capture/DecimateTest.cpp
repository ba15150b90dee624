// One cell per pixel column: a pulse narrower than a column is still drawn, and
// the cost does not grow with the edges inside a column.
#include "capture/Decimate.h"
#include "capture/LaneModel.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {

Lane pulses(std::initializer_list<uint64_t> edges)
{
    Lane lane;
    lane.Start(false);
    bool level = false;
    for (uint64_t t : edges) lane.Set(t, level = !level);
    return lane;
}

std::vector<uint8_t> columns(const Lane& lane, uint64_t start, double nsPerColumn, int n)
{
    std::vector<uint8_t> out;
    Decimate(lane, ColumnSpan{start, nsPerColumn, n, 0, UINT64_MAX}, out);
    return out;
}

constexpr uint8_t L = ColumnLow, H = ColumnHigh, B = ColumnLow | ColumnHigh;

TEST(Decimate, APulseFarNarrowerThanAColumnMarksBothLevels)
{
    // 50 ns high inside 1 ms columns.
    const Lane lane = pulses({2'500'000, 2'500'050});
    EXPECT_EQ(columns(lane, 0, 1'000'000, 5), (std::vector<uint8_t>{L, L, B, L, L}));
}

TEST(Decimate, LevelsBetweenEdgesAndEdgesOnColumnBorders)
{
    const Lane lane = pulses({100, 300});
    // Columns of 100 ns: [0,100) low, [100,200) rises at its left edge, [200,300) high, [300,400) falls.
    EXPECT_EQ(columns(lane, 0, 100, 5), (std::vector<uint8_t>{L, B, H, B, L}));
}

TEST(Decimate, ManyEdgesInOneColumn)
{
    Lane lane;
    lane.Start(true);
    for (uint64_t t = 1000; t < 2000; ++t) lane.Set(t, t % 2 == 0); // ends low at 1999
    const auto cols = columns(lane, 0, 1000, 3);
    EXPECT_EQ(cols, (std::vector<uint8_t>{H, B, L}));
}

TEST(Decimate, NothingOutsideTheKnownTime)
{
    const Lane lane = pulses({500});
    std::vector<uint8_t> out;
    Decimate(lane, ColumnSpan{0, 100, 10, 300, 700}, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, L, L, B, H, H, 0, 0}));
}

} // namespace
