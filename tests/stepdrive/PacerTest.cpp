// The pace of the passes: the schedule, lateness made up inside a step with the
// edge on time, longer lateness made up with steps at most 1/7 faster, and a
// stall longer than the loop may make up given up.
#include "PassPacer.h"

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
// when its write went out.
struct PacedRun {
    uint64_t loopsPerStep;
    std::vector<uint64_t> deadlines, releases, writes;

    template <class Work, class Held = decltype(&notHeld)>
    PacedRun(uint64_t passes, uint64_t loopsPerStep_, Work workNs, Held heldNs = &notHeld)
        : loopsPerStep(loopsPerStep_)
    {
        uint64_t now = Origin;
        PassPacer pacer({[&] { return now; }, [&](uint64_t d) {
                             deadlines.push_back(d);
                             now = std::max(now, d);
                             releases.push_back(now);
                         }});
        pacer.Start();
        for (uint64_t n = 1; n <= passes; ++n) {
            now += heldNs(n);
            writes.push_back(now);
            pacer.Wrote();
            now += workNs(n);
            pacer.EndPass(n % loopsPerStep == 0);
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

} // namespace

TEST(StepdrivePacer, PassesOnTimeEndAtOriginPlusNOverThePassRate)
{
    const PacedRun run(300'000, 32, [](uint64_t) { return 2'000; });
    for (uint64_t n : {1ull, 2ull, 3ull, 32ull, 127'999ull, 128'000ull, 256'001ull, 300'000ull})
        EXPECT_EQ(run.Release(n), nominal(n)) << "pass " << n;
    EXPECT_EQ(run.Release(128'000), Origin + 1'000'000'000); // exactly a second, no drift
}

TEST(StepdrivePacer, ShortLatenessIsMadeUpInsideTheStepWithTheEdgeOnTime)
{
    // Pass 10 takes 100 us instead of 2: the passes after it go straight on
    // until they meet their deadlines again, well before the step ends.
    const PacedRun run(320, 32, [](uint64_t n) { return n == 10 ? 100'000 : 2'000; });
    EXPECT_EQ(run.Release(10), nominal(9) + 100'000);
    EXPECT_EQ(run.Release(11), run.Release(10) + 2'000); // no waiting while behind
    for (uint64_t n = 32; n <= 320; n += 32) EXPECT_EQ(run.Release(n), nominal(n)) << "edge after pass " << n;
}

TEST(StepdrivePacer, LongerLatenessIsMadeUpWithStepsAtMostOneSeventhFaster)
{
    // 2 ms late at 250 us a step: more than a step can absorb.
    const PacedRun run(4'000, 32, [](uint64_t n) { return n == 10 ? 2'000'000 : 2'000; });
    const uint64_t step = nominal(32) - nominal(0);
    const auto [closest, widest] = run.EdgeSpacing();
    EXPECT_GE(closest, step * 7 / 8);
    EXPECT_LT(closest, step - 1); // the time is being made up
    EXPECT_GT(widest, 2'000'000); // the step that held the late pass
    // 2 ms made up at about 31 us a step: on schedule again within 70 steps.
    for (uint64_t n = 32 * 70; n <= 4'000; n += 32) EXPECT_EQ(run.Release(n), nominal(n)) << "edge after pass " << n;
}

TEST(StepdrivePacer, StepEveryPassMakesTimeUpAtMostOneSeventhFaster)
{
    const PacedRun run(2'000, 1, [](uint64_t n) { return n == 10 ? 300'000 : 2'000; });
    EXPECT_GE(run.EdgeSpacing().first, PassNs * 7 / 8);
    // 300 us made up at about 0.98 us a pass: on schedule again within 320 passes.
    for (uint64_t n = 340; n <= 2'000; ++n) ASSERT_EQ(run.Release(n), nominal(n)) << "pass " << n;
}

TEST(StepdrivePacer, AnEdgeWrittenLateIsWhereTheNextStepIsMeasuredFrom)
{
    // Held up 200 us between the wait that released step 3 and its write: the
    // next step waits for 7/8 of a step after the write, not after the deadline.
    const PacedRun run(3'200, 32, [](uint64_t) { return 2'000; },
                       [](uint64_t n) { return n == 32 * 3 + 1 ? 200'000 : 0; });
    const uint64_t step = nominal(32) - nominal(0);
    EXPECT_EQ(run.writes[32 * 3], nominal(32 * 3) + 200'000);
    EXPECT_EQ(run.writes[32 * 4], run.writes[32 * 3] + step * 7 / 8);
    EXPECT_GE(run.EdgeSpacing().first, step * 7 / 8);
    for (uint64_t n = 32 * 20; n < 3'200; n += 32) EXPECT_EQ(run.writes[n], nominal(n)) << "edge written by pass " << n + 1;
}

TEST(StepdrivePacer, StallBeyondTheBoundIsGivenUpNotMadeUp)
{
    constexpr uint64_t Stall = 1'000'000'000;
    const PacedRun run(100'000, 32, [](uint64_t n) { return n == 10 ? Stall : 2'000; });
    EXPECT_GE(run.EdgeSpacing().first, (nominal(32) - nominal(0)) * 7 / 8);
    // Pass 10 should have ended at nominal(10); everything beyond MaxLagNs is
    // dropped from the schedule, and the lag that is left is made up in time.
    const uint64_t dropped = nominal(9) + Stall - nominal(10) - PassPacer::MaxLagNs;
    EXPECT_EQ(run.deadlines[9], nominal(10) + dropped);
    EXPECT_EQ(run.Release(10), run.deadlines[9] + PassPacer::MaxLagNs);
    for (uint64_t n : {32ull * 1'000, 32ull * 2'000, 32ull * 3'000})
        EXPECT_EQ(run.Release(n), nominal(n) + dropped) << "pass " << n;
}
