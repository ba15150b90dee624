// Figures over the visible window, from whole periods only.
#include "capture/Measure.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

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

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.what; }

class DutyOfATimedWave : public ::testing::TestWithParam<LateCase> {};

// pulsegen's 500 Hz wave as a real timer makes it: a few edges late.
TEST_P(DutyOfATimedWave, ReadsFiftyPercentWhereTheTimerWasLate)
{
    Lane lane;
    lane.Start(false);
    for (int k = 0; k < 100; ++k) {
        int64_t off = 0;
        for (const auto& [edge, ns] : GetParam().late)
            if (edge == k) off = ns;
        lane.Set(uint64_t(1'000'000 + int64_t(k) * 1'000'000 + off), k % 2 == 0);
    }
    for (const auto& [from, to] : {std::pair<uint64_t, uint64_t>{0, 101'000'000}, {1'500'000, 96'500'000}}) {
        const Measurement m = Measure(lane, from, to);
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

// Pulse by pulse: each whole pulse's width and each whole period, with their
// spread, on waveforms whose every edge is known.
struct PulseCase {
    const char* what;
    std::vector<uint64_t> rises, falls; // the line's edges, high from each rise to the next fall
    uint64_t fromNs, toNs;              // the stretch measured
    int periods;
    double periodMin, periodMax, periodMean, periodSigma;
    double highMin, highMax, lowMin, lowMax;
};

void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.what; }

Lane fromEdges(const PulseCase& c)
{
    std::vector<std::pair<uint64_t, bool>> edges;
    for (uint64_t t : c.rises) edges.push_back({t, true});
    for (uint64_t t : c.falls) edges.push_back({t, false});
    std::sort(edges.begin(), edges.end());
    Lane lane;
    lane.Start(false);
    for (auto [t, level] : edges) lane.Set(t, level);
    return lane;
}

// A square wave's rises and falls: `count` periods of `periodNs` from `fromNs`, high for `highNs`.
PulseCase square(const char* what, uint64_t fromNs, uint64_t periodNs, uint64_t highNs, int count)
{
    PulseCase c{what, {}, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < count; ++k) {
        c.rises.push_back(fromNs + k * periodNs);
        c.falls.push_back(fromNs + k * periodNs + highNs);
    }
    return c;
}

// Steps whose rate climbs from 1000 to 1185 a second over 19 periods, each 100 us
// high, then a pause of 30 ms and the same again: a stepper's burst.
PulseCase burst()
{
    PulseCase c{"a burst at 1000-1185 Hz", {}, {}, 0, 0, 19, 1e9 / 1185, 1e6, 0, 0, 100'000, 100'000, 0, 0};
    uint64_t t = 1'000'000;
    double sum = 0, squares = 0;
    std::vector<double> periods;
    for (int k = 0; k <= 19; ++k) {
        c.rises.push_back(t);
        c.falls.push_back(t + 100'000);
        if (k < 19) {
            const uint64_t period = uint64_t(std::llround(1e9 / (1000 + 185.0 * k / 18)));
            periods.push_back(double(period));
            t += period;
        }
    }
    c.toNs = t + 200'000; // the burst alone: the pause after it is no period of it
    for (double p : periods) sum += p, squares += p * p;
    c.periodMin = *std::min_element(periods.begin(), periods.end());
    c.periodMean = sum / 19;
    c.periodSigma = std::sqrt(squares / 19 - c.periodMean * c.periodMean);
    c.lowMin = c.periodMin - 100'000;
    c.lowMax = c.periodMax - 100'000;
    return c;
}

// 1 kHz whose rises come 10 us early and late in turn: periods of 990 and 1010 us.
PulseCase jitter()
{
    PulseCase c{"1 kHz with 10 us of jitter", {}, {}, 0, 40'000'000, 30, 990'000, 1'010'000, 1e6, 10'000, 250'000, 250'000, 740'000, 760'000};
    for (int k = 0; k <= 30; ++k) {
        const uint64_t rise = 1'000'000 + k * 1'000'000 + (k % 2 ? 10'000 : 0);
        c.rises.push_back(rise);
        c.falls.push_back(rise + 250'000);
    }
    return c;
}

const PulseCase PulseCases[] = {
    [] {
        PulseCase c = square("100 Hz at 25 %", 1'000'000, 10'000'000, 2'500'000, 100);
        c.toNs = 2'000'000'000;
        c.periods = 99;
        c.periodMin = c.periodMax = c.periodMean = 10'000'000;
        c.highMin = c.highMax = 2'500'000;
        c.lowMin = c.lowMax = 7'500'000;
        return c;
    }(),
    [] { // a window that cuts the first and last pulses: only whole ones count
        PulseCase c = square("500 Hz at 10 %, the window's ends inside pulses", 0, 2'000'000, 200'000, 50);
        c.fromNs = 100'000;
        c.toNs = 20'100'000; // rises at 2 ... 20 ms inside
        c.periods = 9;
        c.periodMin = c.periodMax = c.periodMean = 2'000'000;
        c.highMin = c.highMax = 200'000;
        c.lowMin = c.lowMax = 1'800'000;
        return c;
    }(),
    burst(),
    jitter(),
};

class PulseByPulse : public ::testing::TestWithParam<PulseCase> {};

TEST_P(PulseByPulse, WidthsAndPeriodsWithTheirSpread)
{
    const PulseCase& c = GetParam();
    const Measurement m = Measure(fromEdges(c), c.fromNs, c.toNs);
    EXPECT_EQ(m.period.count, c.periods);
    EXPECT_EQ(m.periods, c.periods);
    EXPECT_NEAR(m.period.minNs, c.periodMin, 1);
    EXPECT_NEAR(m.period.maxNs, c.periodMax, 1);
    EXPECT_NEAR(m.period.meanNs, c.periodMean, 1);
    EXPECT_NEAR(m.period.sigmaNs, c.periodSigma, 1);
    EXPECT_NEAR(m.high.minNs, c.highMin, 1);
    EXPECT_NEAR(m.high.maxNs, c.highMax, 1);
    EXPECT_NEAR(m.low.minNs, c.lowMin, 1);
    EXPECT_NEAR(m.low.maxNs, c.lowMax, 1);
    EXPECT_NEAR(m.frequencyHz, 1e9 / c.periodMean, 1e-6 * m.frequencyHz) << "the frequency is the mean period's";
}

INSTANTIATE_TEST_SUITE_P(Waveforms, PulseByPulse, ::testing::ValuesIn(PulseCases));

// The burst reads as 1000-1185 Hz from its periods, where a count over the
// window with its pauses gives an average that no step ever had.
TEST(PulseByPulse, ABurstsFastestAndSlowestStepsAreItsOwn)
{
    PulseCase c = burst();
    const Measurement m = Measure(fromEdges(c), c.fromNs, c.toNs);
    EXPECT_NEAR(1e9 / m.period.maxNs, 1000, 0.01);
    EXPECT_NEAR(1e9 / m.period.minNs, 1185, 0.5);
}

} // namespace
