// The pace of the passes: the schedule, catching up after a late pass without
// a burst, and giving up a stall longer than the loop may make up.
#include "PassPacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr uint64_t Origin = 5'000'000'000;

// Where pass n ends on a schedule begun at Origin, to the nanosecond below.
uint64_t nominal(uint64_t n) { return Origin + n * 1'000'000'000ull / PassRate; }

// Runs `passes` passes; pass n takes workNs(n) before its wait. Records for
// every pass the deadline it waited for and when the wait ended.
struct PacedRun {
    std::vector<uint64_t> deadlines, releases;

    template <class Work>
    PacedRun(uint64_t passes, Work workNs)
    {
        uint64_t now = Origin;
        PassPacer pacer({[&] { return now; }, [&](uint64_t d) {
                             deadlines.push_back(d);
                             now = std::max(now, d);
                             releases.push_back(now);
                         }});
        pacer.Start();
        for (uint64_t n = 1; n <= passes; ++n) {
            now += workNs(n);
            pacer.EndPass();
        }
    }
    // The shortest time from the end of one pass's wait to the end of the next's.
    uint64_t ClosestSpacing() const
    {
        uint64_t closest = UINT64_MAX;
        for (size_t i = 1; i < releases.size(); ++i) closest = std::min(closest, releases[i] - releases[i - 1]);
        return closest;
    }
};

} // namespace

TEST(StepdrivePacer, PassesOnTimeEndAtOriginPlusNOverThePassRate)
{
    const PacedRun run(300'000, [](uint64_t) { return 2'000; });
    for (uint64_t n : {1ull, 2ull, 3ull, 127'999ull, 128'000ull, 256'001ull, 300'000ull})
        EXPECT_EQ(run.deadlines[n - 1], nominal(n)) << "pass " << n;
    EXPECT_EQ(run.deadlines[127'999], Origin + 1'000'000'000); // exactly a second, no drift
}

TEST(StepdrivePacer, LatePassIsMadeUpAtMostOneSeventhFaster)
{
    // Pass 10 takes 300 us instead of 2: the schedule is not moved, the passes
    // after it come closer together, but never closer than 7/8 of a period.
    const PacedRun run(2'000, [](uint64_t n) { return n == 10 ? 300'000 : 2'000; });
    EXPECT_GT(run.releases[9], nominal(10) + 290'000);
    EXPECT_GE(run.ClosestSpacing(), PassPacer::MinSpacingNs);
    EXPECT_EQ(PassPacer::MinSpacingNs, 6'835u); // 7/8 of 7812.5 ns
    // 300 us made up at about 0.98 us a pass: on schedule again within 320 passes.
    for (uint64_t n = 340; n <= 2'000; ++n) ASSERT_EQ(run.deadlines[n - 1], nominal(n)) << "pass " << n;
}

TEST(StepdrivePacer, StallBeyondTheBoundIsGivenUpNotMadeUp)
{
    constexpr uint64_t Stall = 1'000'000'000;
    const PacedRun run(100'000, [](uint64_t n) { return n == 10 ? Stall : 2'000; });
    EXPECT_GE(run.ClosestSpacing(), PassPacer::MinSpacingNs);
    // Pass 10 should have ended at nominal(10); everything beyond MaxLagNs is
    // dropped from the schedule, and the lag that is left is made up in time.
    const uint64_t dropped = nominal(9) + Stall - nominal(10) - PassPacer::MaxLagNs;
    EXPECT_EQ(run.deadlines[9], nominal(10) + dropped);
    EXPECT_EQ(run.releases[9], run.deadlines[9] + PassPacer::MaxLagNs);
    for (uint64_t n : {60'000ull, 80'000ull, 100'000ull})
        EXPECT_EQ(run.deadlines[n - 1], nominal(n) + dropped) << "pass " << n;
}
