// The pace of the passes: the schedule, lateness made up inside a step with the
// edge on time, longer lateness made up with steps at most 1/7 faster, and a
// stall longer than the loop may make up given up; all of it whether the passes
// between edges sleep or spin. Then the sleeps: until the lead before the edge,
// the passes that fell in them written at once after, no write early.
#include "PassPacer.h"

#include "Fixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr uint64_t Origin = 5'000'000'000;
constexpr uint64_t PassNs = 1'000'000'000 / PassRate; // 7812 (and a half)

// Where pass n ends on a schedule begun at Origin, to the nanosecond below.
uint64_t nominal(uint64_t n) { return Origin + n * 1'000'000'000ull / PassRate; }

uint64_t notHeld(uint64_t) { return 0; }

// Runs `passes` passes of `loopsPerStep` passes a step; pass n is held up for
// heldNs(n) before its write and takes workNs(n) after it, before its wait.
// Records for every pass the deadline it waited for, when the wait ended and
// when its write went out, and every sleep: when it was to end and when it did.
struct PacedRun {
    uint64_t loopsPerStep;
    std::vector<uint64_t> deadlines, releases, writes;
    struct Sleep {
        uint64_t pass, fromNs, untilNs, wokeNs;
    };
    std::vector<Sleep> sleeps;
    std::vector<uint64_t> looks; // when the wait before each look at the messages ended
    std::vector<uint64_t> leads; // the lead each pass's wait used

    template <class Work, class Held = decltype(&notHeld)>
    PacedRun(uint64_t passes, uint64_t loopsPerStep_, Work workNs, Held heldNs = &notHeld,
             PassWaiting waiting = PassWaiting::SpinEveryPass, uint64_t sleepLateNs = 0)
        : loopsPerStep(loopsPerStep_)
    {
        uint64_t now = Origin;
        PassPacer pacer({[&] { return now; },
                         [&](uint64_t sleepUntil, uint64_t d) {
                             if (sleepUntil > now) {
                                 sleeps.push_back({deadlines.size() + 1, now, sleepUntil, sleepUntil + sleepLateNs});
                                 now = sleepUntil + sleepLateNs;
                             }
                             const uint64_t woke = now;
                             deadlines.push_back(d);
                             now = std::max(now, d);
                             releases.push_back(now);
                             return woke;
                         }},
                        waiting);
        pacer.Start();
        for (uint64_t n = 1; n <= passes; ++n) {
            now += heldNs(n);
            writes.push_back(now);
            pacer.Wrote();
            if (pacer.MessagesDue()) looks.push_back(releases.empty() ? Origin : releases.back());
            now += workNs(n);
            pacer.EndPass(n % loopsPerStep == 0 ? 0 : loopsPerStep - n % loopsPerStep);
            leads.push_back(pacer.LeadNs());
        }
    }
    // When the wait of pass n ended: the next pass's write goes out then.
    uint64_t Release(uint64_t n) const { return releases[n - 1]; }
    // The shortest time between the writes of two step edges, and the longest.
    std::pair<uint64_t, uint64_t> EdgeSpacing() const
    {
        uint64_t closest = UINT64_MAX, widest = 0, previous = writes[0];
        for (uint64_t n = loopsPerStep + 1; n <= writes.size(); n += loopsPerStep) {
            closest = std::min(closest, writes[n - 1] - previous);
            widest = std::max(widest, writes[n - 1] - previous);
            previous = writes[n - 1];
        }
        return {closest, widest};
    }
};

class StepdrivePacer : public ::testing::TestWithParam<PassWaiting> {};

} // namespace

TEST_P(StepdrivePacer, PassesOnTimeEndAtOriginPlusNOverThePassRate)
{
    const PacedRun run(300'000, 32, [](uint64_t) { return 2'000; }, &notHeld, GetParam());
    // Spinning, every pass ends on its deadline; sleeping, a pass between edges
    // may end later (it slept past it), never earlier; a step edge is always on time.
    for (uint64_t n : {1ull, 2ull, 3ull, 32ull, 127'999ull, 128'000ull, 256'001ull, 300'000ull}) {
        if (GetParam() == PassWaiting::SpinEveryPass || n % 32 == 0) EXPECT_EQ(run.Release(n), nominal(n)) << "pass " << n;
        else EXPECT_GE(run.Release(n), nominal(n)) << "pass " << n;
    }
    EXPECT_EQ(run.Release(128'000), Origin + 1'000'000'000); // exactly a second, no drift
}

TEST_P(StepdrivePacer, ShortLatenessIsMadeUpInsideTheStepWithTheEdgeOnTime)
{
    // Pass 10 takes 100 us instead of 2: the passes after it go straight on
    // until they meet their deadlines again, well before the step ends.
    const PacedRun run(320, 32, [](uint64_t n) { return n == 10 ? 100'000 : 2'000; }, &notHeld, GetParam());
    EXPECT_EQ(run.Release(10), nominal(9) + 100'000);
    EXPECT_EQ(run.Release(11), run.Release(10) + 2'000); // no waiting while behind
    for (uint64_t n = 32; n <= 320; n += 32) EXPECT_EQ(run.Release(n), nominal(n)) << "edge after pass " << n;
}

TEST_P(StepdrivePacer, LongerLatenessIsMadeUpWithStepsAtMostOneSeventhFaster)
{
    // 2 ms late at 250 us a step: more than a step can absorb.
    const PacedRun run(4'000, 32, [](uint64_t n) { return n == 10 ? 2'000'000 : 2'000; }, &notHeld, GetParam());
    const uint64_t step = nominal(32) - nominal(0);
    const auto [closest, widest] = run.EdgeSpacing();
    EXPECT_GE(closest, step * 7 / 8);
    EXPECT_LT(closest, step - 1); // the time is being made up
    EXPECT_GT(widest, 2'000'000); // the step that held the late pass
    // 2 ms made up at about 31 us a step: on schedule again within 70 steps.
    for (uint64_t n = 32 * 70; n <= 4'000; n += 32) EXPECT_EQ(run.Release(n), nominal(n)) << "edge after pass " << n;
}

TEST_P(StepdrivePacer, StepEveryPassMakesTimeUpAtMostOneSeventhFaster)
{
    const PacedRun run(2'000, 1, [](uint64_t n) { return n == 10 ? 300'000 : 2'000; }, &notHeld, GetParam());
    EXPECT_GE(run.EdgeSpacing().first, PassNs * 7 / 8);
    // 300 us made up at about 0.98 us a pass: on schedule again within 320 passes.
    for (uint64_t n = 340; n <= 2'000; ++n) ASSERT_EQ(run.Release(n), nominal(n)) << "pass " << n;
}

TEST_P(StepdrivePacer, AnEdgeWrittenLateIsWhereTheNextStepIsMeasuredFrom)
{
    // Held up 200 us between the wait that released step 3 and its write: the
    // next step waits for 7/8 of a step after the write, not after the deadline.
    const PacedRun run(3'200, 32, [](uint64_t) { return 2'000; },
                       [](uint64_t n) { return n == 32 * 3 + 1 ? 200'000 : 0; }, GetParam());
    const uint64_t step = nominal(32) - nominal(0);
    EXPECT_EQ(run.writes[32 * 3], nominal(32 * 3) + 200'000);
    EXPECT_EQ(run.writes[32 * 4], run.writes[32 * 3] + step * 7 / 8);
    EXPECT_GE(run.EdgeSpacing().first, step * 7 / 8);
    for (uint64_t n = 32 * 20; n < 3'200; n += 32) EXPECT_EQ(run.writes[n], nominal(n)) << "edge written by pass " << n + 1;
}

TEST_P(StepdrivePacer, StallBeyondTheBoundIsGivenUpNotMadeUp)
{
    constexpr uint64_t Stall = 1'000'000'000;
    const PacedRun run(100'000, 32, [](uint64_t n) { return n == 10 ? Stall : 2'000; }, &notHeld, GetParam());
    EXPECT_GE(run.EdgeSpacing().first, (nominal(32) - nominal(0)) * 7 / 8);
    // Pass 10 should have ended at nominal(10); everything beyond MaxLagNs is
    // dropped from the schedule, and the lag that is left is made up in time.
    const uint64_t dropped = nominal(9) + Stall - nominal(10) - PassPacer::MaxLagNs;
    EXPECT_EQ(run.deadlines[9], nominal(10) + dropped);
    EXPECT_EQ(run.Release(10), run.deadlines[9] + PassPacer::MaxLagNs);
    for (uint64_t n : {32ull * 1'000, 32ull * 2'000, 32ull * 3'000})
        EXPECT_EQ(run.Release(n), nominal(n) + dropped) << "pass " << n;
}

INSTANTIATE_TEST_SUITE_P(Waiting, StepdrivePacer,
                         ::testing::Values(PassWaiting::SleepBetweenEdges, PassWaiting::SpinEveryPass),
                         [](const auto& info) {
                             return info.param == PassWaiting::SpinEveryPass ? "spinEveryPass" : "sleepBetweenEdges";
                         });

namespace {

struct SleepCase {
    const char* name;
    uint64_t loopsPerStep;
    uint64_t sleepLateNs; // how late the kernel ends every sleep
};
void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }

class StepdrivePacerSleeps : public ::testing::TestWithParam<SleepCase> {};

} // namespace

TEST_P(StepdrivePacerSleeps, SleepUntilTheLeadBeforeTheEdgeThenWriteTheSleptPassesAndSpinToTheEdge)
{
    const SleepCase c = GetParam();
    const uint64_t steps = 400; // more sleeps than the lead's window
    const PacedRun run(steps * c.loopsPerStep, c.loopsPerStep, [](uint64_t) { return 200; }, &notHeld,
                       PassWaiting::SleepBetweenEdges, c.sleepLateNs);
    const uint64_t L = c.loopsPerStep;

    // No write before its place on the schedule, and every step edge exactly on it.
    for (uint64_t n = 2; n <= run.writes.size(); ++n) ASSERT_GE(run.writes[n - 1], nominal(n - 1)) << "write of pass " << n;
    for (uint64_t k = 1; k < steps; ++k) EXPECT_EQ(run.writes[k * L], nominal(k * L)) << "edge " << k;
    EXPECT_GE(run.EdgeSpacing().first, (nominal(L) - nominal(0)) * 7 / 8);

    // Every sleep ends no later than the lead before the step's edge, and the
    // last one of each step ends just there: from then on the passes spin.
    ASSERT_FALSE(run.sleeps.empty());
    std::vector<const PacedRun::Sleep*> lastSleepOfStep(steps, nullptr);
    for (const auto& sleep : run.sleeps) {
        const uint64_t step = (sleep.pass - 1) / L; // the edge ends pass (step + 1) * L
        const uint64_t edge = nominal((step + 1) * L);
        const uint64_t lead = run.leads[sleep.pass - 1];
        EXPECT_LE(sleep.untilNs, edge - lead) << "sleep in pass " << sleep.pass;
        EXPECT_GE(sleep.untilNs - sleep.fromNs, PassPacer::MinSleepNs);
        lastSleepOfStep[step] = &sleep;
        // The passes whose deadlines fell in the sleep are written when it ends, at once.
        const uint64_t next = sleep.pass + 1;
        if ((next - 1) % L != 0) {
            EXPECT_EQ(run.writes[next - 1], sleep.wokeNs) << "pass " << next;
        }
    }
    // Each step sleeps, and spins no longer than the lead (and a sleep too short
    // to take) before its edge.
    for (uint64_t k = 0; k < steps; ++k) {
        ASSERT_NE(lastSleepOfStep[k], nullptr) << "step " << k << " never slept";
        const uint64_t lead = run.leads[lastSleepOfStep[k]->pass - 1];
        // A burst after a sleep is at most a look interval's passes, 200 ns each here.
        const uint64_t burstNs = PassPacer::LookIntervalNs / (1'000'000'000 / PassRate) * 200;
        EXPECT_LE(nominal((k + 1) * L) - lastSleepOfStep[k]->wokeNs, lead + PassPacer::MinSleepNs + burstNs)
            << "step " << k;
    }
    // The lead comes down from the ceiling, to no less than the sleeps' lateness.
    EXPECT_LT(run.leads.back(), PassPacer::EdgeLead.ceilingNs);
    EXPECT_GE(run.leads.back(), std::max(PassPacer::EdgeLead.floorNs, c.sleepLateNs + PassPacer::EdgeLead.marginNs));
}

INSTANTIATE_TEST_SUITE_P(Rates, StepdrivePacerSleeps,
                         ::testing::Values(SleepCase{"f50", 640, 0},       // 5 ms a step: several looks a step
                                           SleepCase{"f50late30us", 640, 30'000},
                                           SleepCase{"f1000", 32, 0},      // 250 us a step
                                           SleepCase{"f1000late10us", 32, 10'000}),
                         CaseName());

TEST(StepdrivePacerLooks, MessagesAreLookedAtEveryLookIntervalWhetherTheLoopSleepsOrNot)
{
    for (const uint64_t L : {640ull, 32ull, 1ull}) {
        const PacedRun run(128'000 / 4, L, [](uint64_t) { return 300; }, &notHeld, PassWaiting::SleepBetweenEdges, 20'000);
        ASSERT_GE(run.looks.size(), 2u);
        EXPECT_EQ(run.looks[0], Origin) << "the first pass looks";
        for (size_t i = 1; i < run.looks.size(); ++i) {
            const uint64_t gap = run.looks[i] - run.looks[i - 1];
            EXPECT_GE(gap, PassPacer::LookIntervalNs) << L << " passes a step, look " << i;
            // At worst a sleep ends late by its lateness, and a pass goes by.
            EXPECT_LE(gap, PassPacer::LookIntervalNs + 20'000 + 1'000'000'000 / PassRate + 300) << L << " passes a step, look " << i;
        }
    }
}

TEST(StepdrivePacerLooks, SpinningEveryPassLooksEveryPass)
{
    const PacedRun run(1'000, 32, [](uint64_t) { return 300; });
    EXPECT_EQ(run.looks.size(), 1'000u);
    EXPECT_TRUE(run.sleeps.empty());
}

TEST(StepdrivePacerLate, WakeUpsLaterThanTheLeadRaiseItAndNoStepComesShort)
{
    // Every sleep ends 300 us late, more than the largest lead: the edges after a
    // sleep are late, the next steps make it up no faster than 7/8, and the lead
    // is at its ceiling.
    const uint64_t L = 640;
    const PacedRun run(200 * L, L, [](uint64_t) { return 200; }, &notHeld, PassWaiting::SleepBetweenEdges, 300'000);
    EXPECT_GE(run.EdgeSpacing().first, (nominal(L) - nominal(0)) * 7 / 8);
    EXPECT_EQ(run.leads.back(), PassPacer::EdgeLead.ceilingNs);
    for (uint64_t n = 2; n <= run.writes.size(); ++n) ASSERT_GE(run.writes[n - 1], nominal(n - 1)) << "write of pass " << n;
}
