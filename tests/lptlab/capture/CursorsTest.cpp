// Cursors land on edges near where they are placed, and their labels stay
// clear of the trigger's line.
#include "capture/Cursors.h"
#include "capture/Measure.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {

// pulsegen at 500 Hz: a flip every millisecond from 1 ms on, with a real
// timer's few microseconds of lateness on some edges.
Lane wave500Hz()
{
    Lane lane;
    lane.Start(false);
    for (uint64_t k = 1; k <= 100; ++k) lane.Set(k * 1'000'000 + (k % 3 == 0 ? 4'321 : 0), k % 2 == 1);
    return lane;
}

struct SnapCase {
    const char* what;
    uint64_t clickNs;
    uint64_t toleranceNs;
    uint64_t placedNs;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.what; }

class Snap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(Snap, LandsOnTheNearestEdgeWithinReach)
{
    const SnapCase& c = GetParam();
    EXPECT_EQ(SnapToEdge(wave500Hz(), c.clickNs, c.toleranceNs, 0, UINT64_MAX), c.placedNs);
}

// 10 ms a division on 1188 columns: 84 µs a pixel, 5 pixels 421 µs.
INSTANTIATE_TEST_SUITE_P(
    Clicks, Snap,
    ::testing::Values(SnapCase{"3 px before an edge", 20'000'000 - 252'000, 421'000, 20'000'000},
                      SnapCase{"2 px after a late edge", 21'004'321 + 168'000, 421'000, 21'004'321},
                      SnapCase{"between two edges, the nearer", 30'400'000, 700'000, 30'004'321},
                      SnapCase{"too far from any edge: where clicked", 40'500'000, 421'000, 40'500'000},
                      SnapCase{"before the first edge", 600'000, 421'000, 1'000'000},
                      SnapCase{"no tolerance: where clicked", 20'000'100, 0, 20'000'100}));

TEST(Snap, TwoClicksNearEdgesOfA500HzWaveMeasureExactly1000Us)
{
    // Edges at 10 ms and 11 ms; the clicks 3 px before the first and 1.5 px after the second.
    const Lane lane = wave500Hz();
    const uint64_t a = SnapToEdge(lane, 10'000'000 - 252'000, 421'000, 0, UINT64_MAX);
    const uint64_t b = SnapToEdge(lane, 11'000'000 + 126'000, 421'000, 0, UINT64_MAX);
    EXPECT_EQ(b - a, 1'000'000u);
}

TEST(Snap, NeverOntoAnEdgeOutsideTheRecordOrInsideALostStretch)
{
    Lane lane = wave500Hz();
    EXPECT_EQ(SnapToEdge(lane, 20'100'000, 421'000, 0, 19'999'999), 20'100'000u);
    EXPECT_EQ(SnapToEdge(lane, 20'100'000, 421'000, 20'000'001, UINT64_MAX), 20'100'000u);
    lane.Lose(200'000'000);
    lane.Set(205'000'000, lane.Level() ? false : true); // the flip is put where the loss began
    EXPECT_EQ(SnapToEdge(lane, 200'100'000, 421'000, 0, UINT64_MAX), 200'100'000u);
}

struct LabelCase {
    const char* what;
    int lineX, width, avoidX;
    int left;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.what; }

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, StayClearOfTheTriggerLine)
{
    const LabelCase& c = GetParam();
    const int left = PlaceLabel(c.lineX, c.width, c.avoidX, 92, 1280);
    EXPECT_EQ(left, c.left);
    EXPECT_TRUE(c.avoidX < left || c.avoidX > left + c.width) << "the label covers the trigger";
}

INSTANTIATE_TEST_SUITE_P(Table, Labels,
                         ::testing::Values(LabelCase{"far from the trigger: right of the line", 400, 70, 900, 403},
                                           LabelCase{"trigger just right: left of the line", 600, 70, 640, 527},
                                           LabelCase{"trigger just left: right of the line", 600, 70, 560, 603},
                                           LabelCase{"on the trigger itself: right of it", 600, 70, 600, 603},
                                           LabelCase{"at the right edge: left of the line", 1250, 70, -1000, 1177},
                                           LabelCase{"at the left edge with the trigger right of it", 100, 70, 130,
                                                     27}));

} // namespace
