// Figures over the visible window, from whole periods only.
#include "Measure.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace lab;

namespace {

// A square wave from `from`: high for `highNs`, low for the rest of `periodNs`.
Lane wave(uint64_t from, uint64_t periodNs, uint64_t highNs, int periods)
{
    Lane lane;
    // The lane starts low, so the rise at `from` counts as an edge; highNs must lie between 0 and
    // periodNs to keep the edges in time order.
    lane.Start(false);
    for (int k = 0; k < periods; ++k) {
        lane.Set(from + k * periodNs, true);
        lane.Set(from + k * periodNs + highNs, false);
    }
    return lane;
}

TEST(Measure, FrequencyPeriodAndDutyOfASquareWave)
{
    const Lane lane = wave(1'000'000, 10'000'000, 2'500'000, 100); // 100 Hz, 25 %
    const Measurement m = Measure(lane, 0, 2'000'000'000);
    EXPECT_EQ(m.edges, 200);
    // A period runs from rise to rise, so 100 rises close only 99; the tail after the last rise is
    // left out.
    EXPECT_EQ(m.periods, 99);
    EXPECT_DOUBLE_EQ(m.frequencyHz, 100);
    EXPECT_DOUBLE_EQ(m.periodNs, 10'000'000);
    EXPECT_DOUBLE_EQ(m.duty, 0.25);
    EXPECT_FALSE(m.unknownInside);
}

TEST(Measure, AWindowStartingWhileHighCountsFromTheFirstRise)
{
    const Lane lane = wave(0, 1000, 500, 10);
    // The edges inside are 500, 1000 and so on to 4000, eight in all; the four rises from 1000 to
    // 4000 bound three periods.
    const Measurement m = Measure(lane, 200, 4200); // falls at 500 first, rises at 1000 ... 4000
    EXPECT_EQ(m.edges, 8);
    EXPECT_EQ(m.periods, 3);
    EXPECT_DOUBLE_EQ(m.frequencyHz, 1e6);
    EXPECT_DOUBLE_EQ(m.duty, 0.5);
}

struct DutyCase {
    uint64_t highNs;  // of a 2 ms period
    uint64_t fromNs;  // the window
    uint64_t toNs;
    double duty;
};

class Duty : public ::testing::TestWithParam<DutyCase> {};

TEST_P(Duty, IsMeasuredOverWholePeriodsWhateverTheWindow)
{
    const DutyCase& d = GetParam();
    const Measurement m = Measure(wave(1'000'000, 2'000'000, d.highNs, 200), d.fromNs, d.toNs);
    // The figures below mean something only when a whole period fits, so a window too short stops
    // the test here.
    ASSERT_GT(m.periods, 0);
    EXPECT_DOUBLE_EQ(m.duty, d.duty);
    EXPECT_DOUBLE_EQ(m.periodNs, 2'000'000);
}

// Windows that start and end high, low, on an edge, between: a 500 Hz wave.
INSTANTIATE_TEST_SUITE_P(
    Windows, Duty,
    ::testing::Values(DutyCase{1'000'000, 0, 100'000'000, 0.5}, DutyCase{1'000'000, 1'500'000, 101'500'000, 0.5},
                      DutyCase{1'000'000, 2'500'000, 97'300'000, 0.5}, DutyCase{1'000'000, 1'000'000, 11'000'000, 0.5},
                      DutyCase{1'000'000, 1'000'001, 10'999'999, 0.5}, DutyCase{1'000'000, 7'654'321, 52'345'678, 0.5},
                      DutyCase{1'000'000, 2'000'000, 8'000'000, 0.5}, DutyCase{500'000, 3'200'000, 50'000'000, 0.25},
                      DutyCase{1'500'000, 2'999'999, 40'000'001, 0.75}, DutyCase{500'000, 0, 400'000'000, 0.25}));

struct LateCase {
    const char* what;
    std::vector<std::pair<int, int64_t>> late; // edge k (0: the first rise) this many ns off its time
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LateCase; failures then name the case in words.
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.what; }

class DutyOfATimedWave : public ::testing::TestWithParam<LateCase> {};

// pulsegen's 500 Hz wave as a real timer makes it: a few edges late.
TEST_P(DutyOfATimedWave, ReadsFiftyPercentWhereTheTimerWasLate)
{
    Lane lane;
    lane.Start(false);
    for (int k = 0; k < 100; ++k) {
        int64_t off = 0;
        // Edges not listed keep an offset of 0. An offset has to stay well under the 1 ms spacing,
        // or edges would change order.
        for (const auto& [edge, ns] : GetParam().late)
            if (edge == k) off = ns;
        // The sum is signed because an offset may be negative; even k are rises, odd k falls.
        lane.Set(uint64_t(1'000'000 + int64_t(k) * 1'000'000 + off), k % 2 == 0);
    }
    for (const auto& [from, to] : {std::pair<uint64_t, uint64_t>{0, 101'000'000}, {1'500'000, 96'500'000}}) {
        const Measurement m = Measure(lane, from, to);
        // The tolerance rules out a plain ratio of high time to total time: with edge 40 late by
        // 300 us, the first window's 49 periods would give 48.7 / 98 = 0.4969, off by 0.003.
        EXPECT_NEAR(m.duty, 0.5, 0.0005) << "window " << from << " to " << to;
    }
}

INSTANTIATE_TEST_SUITE_P(Jitter, DutyOfATimedWave,
                         ::testing::Values(LateCase{"a rise 300 us late", {{40, 300'000}}},
                                           LateCase{"a fall 150 us late", {{41, 150'000}}},
                                           LateCase{"three late edges", {{10, 90'000}, {33, 200'000}, {64, 120'000}}},
                                           LateCase{"a few microseconds either way",
                                                    {{20, 3'000}, {21, -2'000}, {50, 4'000}, {71, 1'000}}}));

TEST(Measure, NoWholePeriodGivesNoFrequency)
{
    const Lane lane = wave(0, 1000, 500, 10);
    // Only the rise at 1000 and the fall at 1500 are inside; the next rise, at 2000, comes too
    // late to close a period.
    const Measurement m = Measure(lane, 900, 1900);
    EXPECT_EQ(m.edges, 2);
    EXPECT_EQ(m.periods, 0);
    EXPECT_EQ(m.frequencyHz, 0);
}

TEST(Measure, UnknownStretchInsideIsReported)
{
    Lane lane = wave(0, 1000, 500, 3);
    // The wave's last fall is at 2500, so the level is unknown from 3000 until the write at 5000,
    // and a window ending at 2500 misses that stretch.
    lane.Lose(3000);
    lane.Set(5000, true);
    EXPECT_TRUE(Measure(lane, 0, 6000).unknownInside);
    EXPECT_FALSE(Measure(lane, 0, 2500).unknownInside);
}

} // namespace
