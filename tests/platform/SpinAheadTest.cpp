// The lead a timer thread wakes with before its deadline: a margin over the
// 99th percentile of the lateness it has seen, raised at once by a wake-up
// that came close to it, lowered by at most a quarter each time, within bounds.
#include "SpinAhead.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr uint64_t Us = 1'000;
constexpr platform::SpinAhead::Bounds Bounds{.floorNs = 25 * Us, .ceilingNs = 200 * Us, .marginNs = 20 * Us};

struct Phase {
    uint64_t wakeUps;
    uint64_t latenessUs;     // every wake-up this late...
    uint64_t everyNth = 0;   // ...but every nth this late instead
    uint64_t spikeUs = 0;
};

struct LeadCase {
    const char* name;
    uint64_t firstUs;
    std::vector<Phase> phases;
    uint64_t leadNs; // the lead after them all
};
void PrintTo(const LeadCase& c, std::ostream* os) { *os << c.name; }

class SpinAheadRule : public ::testing::TestWithParam<LeadCase> {};

} // namespace

TEST_P(SpinAheadRule, LeadAfterTheWakeUps)
{
    const LeadCase c = GetParam();
    platform::SpinAhead lead(Bounds, c.firstUs * Us);
    for (const Phase& p : c.phases)
        for (uint64_t i = 1; i <= p.wakeUps; ++i)
            lead.Observe((p.everyNth && i % p.everyNth == 0 ? p.spikeUs : p.latenessUs) * Us);
    EXPECT_EQ(lead.Ns(), c.leadNs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpinAheadRule,
    ::testing::Values(
        // Too few wake-ups seen: the lead stays where it started.
        LeadCase{"fewSeenStaysAtTheStart", 150, {{255, 5}}, 150 * Us},
        // Punctual wake-ups: down by a quarter each 32, to the floor, never below.
        LeadCase{"firstDropIsAQuarter", 160, {{256, 5}}, 120 * Us},
        LeadCase{"punctualComesDownToTheFloor", 150, {{256 + 32 * 20, 5}}, 25 * Us},
        // A steady 40 us: the 99th percentile plus the margin.
        LeadCase{"steadyLatenessPlusMargin", 150, {{256 + 32 * 20, 40}}, 60 * Us},
        // Two late wake-ups raise the lead at once, but as outliers of the
        // percentile they let it come back down (120, 90, 67.5, 50.6, 38, 30)...
        LeadCase{"twoSpikesAreOutliers", 150, {{256 + 32 * 20, 10}, {2, 100}, {32 * 7, 10}}, 30 * Us},
        // ...while three keep it up.
        LeadCase{"threeSpikesCount", 150, {{256 + 32 * 20, 10}, {3, 100}, {32 * 7, 10}}, 120 * Us},
        // A wake-up within the margin of the lead, or past it, raises it at once.
        LeadCase{"lateWakeUpRaisesAtOnce", 150, {{256 + 32 * 20, 5}, {1, 90}}, 110 * Us},
        LeadCase{"raiseStopsAtTheCeiling", 150, {{256 + 32 * 20, 5}, {1, 900}}, 200 * Us},
        // The lead never passes the ceiling, and a start outside the bounds is clamped.
        LeadCase{"badMachineSitsAtTheCeiling", 150, {{2'000, 500}}, 200 * Us},
        LeadCase{"startClampedToTheCeiling", 900, {{10, 5}}, 200 * Us},
        // After a raise the lead comes down a quarter at a time: 150, 112.5, 84.375, 63.28.
        LeadCase{"raisedThenBackDown", 150, {{256 + 32 * 20, 5}, {1, 180}, {32 * 3 + 31, 5}}, 63'282}), // to the nanosecond, rounding the lead up
    [](const auto& info) { return std::string(info.param.name); });
