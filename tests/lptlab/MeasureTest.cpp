// Figures over the visible window, from whole periods only.
#include "Measure.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {

// A square wave from `from`: high for `highNs`, low for the rest of `periodNs`.
Lane wave(uint64_t from, uint64_t periodNs, uint64_t highNs, int periods)
{
    Lane lane;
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
    EXPECT_EQ(m.periods, 99);
    EXPECT_DOUBLE_EQ(m.frequencyHz, 100);
    EXPECT_DOUBLE_EQ(m.periodNs, 10'000'000);
    EXPECT_DOUBLE_EQ(m.duty, 0.25);
    EXPECT_FALSE(m.unknownInside);
}

TEST(Measure, AWindowStartingWhileHighCountsFromTheFirstRise)
{
    const Lane lane = wave(0, 1000, 500, 10);
    const Measurement m = Measure(lane, 200, 4200); // falls at 500 first, rises at 1000 ... 4000
    EXPECT_EQ(m.edges, 8);
    EXPECT_EQ(m.periods, 3);
    EXPECT_DOUBLE_EQ(m.frequencyHz, 1e6);
    EXPECT_DOUBLE_EQ(m.duty, 0.5);
}

TEST(Measure, NoWholePeriodGivesNoFrequency)
{
    const Lane lane = wave(0, 1000, 500, 10);
    const Measurement m = Measure(lane, 900, 1900);
    EXPECT_EQ(m.edges, 2);
    EXPECT_EQ(m.periods, 0);
    EXPECT_EQ(m.frequencyHz, 0);
}

TEST(Measure, UnknownStretchInsideIsReported)
{
    Lane lane = wave(0, 1000, 500, 3);
    lane.Lose(3000);
    lane.Set(5000, true);
    EXPECT_TRUE(Measure(lane, 0, 6000).unknownInside);
    EXPECT_FALSE(Measure(lane, 0, 2500).unknownInside);
}

} // namespace
