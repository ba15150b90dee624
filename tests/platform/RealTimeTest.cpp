#include "RealTime.h"
#include "Scheduling.h"

#include <gtest/gtest.h>
#include <fstream>
#include <thread>
#include <vector>

namespace {

double kernelRealTimeShare()
{
    long long runtimeUs = -1, periodUs = -1;
    std::ifstream("/proc/sys/kernel/sched_rt_runtime_us") >> runtimeUs;
    std::ifstream("/proc/sys/kernel/sched_rt_period_us") >> periodUs;
    return runtimeUs > 0 && periodUs > 0 ? double(runtimeUs) / double(periodUs) : 1.0;
}

} // namespace

// A thread that spins at real-time priority for a whole run must step down to
// ordinary scheduling for more than the kernel's ordinary share of every cycle:
// otherwise the kernel stops it for the rest of its period (50 ms of every second
// by default), which stalls a motor even on an idle machine.
TEST(RealTimeScope, ASpinningThreadBreathesBelowTheKernelsBoundAndComesBackAtItsPriority)
{
    if (!MachineAllowsRealTime()) GTEST_SKIP() << "this process may not use real-time scheduling here";
    if (kernelRealTimeShare() >= 1.0) GTEST_SKIP() << "the kernel sets no bound on the real-time share";

    constexpr uint64_t StepNs = 100'000;
    constexpr uint64_t Cycles = 5;
    const uint64_t cycleNs = platform::RealTimeScope::RealTimeCycleNs;
    std::vector<Scheduling> seen;
    Scheduling before, after;
    bool entered = false;
    std::thread([&] {
        before = CurrentScheduling();
        {
            platform::RealTimeScope scope(20);
            entered = scope.Entered();
            for (uint64_t t = 0; t <= Cycles * cycleNs; t += StepNs) {
                scope.Breathe(1'000'000'000 + t, 0);
                seen.push_back(CurrentScheduling());
            }
        }
        after = CurrentScheduling();
    }).join();

    ASSERT_TRUE(entered);
    size_t ordinary = 0, longestRealTime = 0, run = 0;
    for (const Scheduling& s : seen) {
        if (s.policy == SCHED_FIFO) {
            EXPECT_EQ(s.priority, 20);
            longestRealTime = std::max(longestRealTime, ++run);
        } else {
            EXPECT_EQ(s.policy, SCHED_OTHER);
            ++ordinary;
            run = 0;
        }
    }
    const double ordinaryShare = double(ordinary) / double(seen.size());
    EXPECT_GT(ordinaryShare, 1.0 - kernelRealTimeShare()) << "the kernel's bound would still be reached";
    EXPECT_LT(ordinaryShare, 0.5) << "the thread spends most of its time at ordinary priority";
    EXPECT_LE(longestRealTime * StepNs, cycleNs) << "a real-time stretch longer than a cycle";
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.priority, before.priority);
}

// A thread that sleeps enough of every cycle is far from the kernel's bound:
// stepping down would only let ordinary threads hold it off the processor. One
// that rests too little still steps down.
TEST(RealTimeScope, AThreadThatRestsEnoughOfEveryCycleStaysRealTime)
{
    if (!MachineAllowsRealTime()) GTEST_SKIP() << "this process may not use real-time scheduling here";
    if (kernelRealTimeShare() >= 1.0) GTEST_SKIP() << "the kernel sets no bound on the real-time share";

    const uint64_t cycleNs = platform::RealTimeScope::RealTimeCycleNs;
    struct Row {
        uint64_t restedPerCycleNs;
        bool stepsDown;
    };
    for (const Row row : {Row{cycleNs / 2, false}, Row{cycleNs / 4, false}, Row{0, true}, Row{cycleNs / 200, true}}) {
        bool steppedDown = false;
        std::thread([&] {
            platform::RealTimeScope scope(20);
            ASSERT_TRUE(scope.Entered());
            constexpr uint64_t StepNs = 100'000;
            uint64_t rested = 0;
            for (uint64_t t = 0; t <= 5 * cycleNs; t += StepNs) {
                rested += row.restedPerCycleNs * StepNs / cycleNs;
                scope.Breathe(1'000'000'000 + t, rested);
                steppedDown = steppedDown || scope.Breathing() || CurrentScheduling().policy != SCHED_FIFO;
            }
        }).join();
        EXPECT_EQ(steppedDown, row.stepsDown) << "resting " << row.restedPerCycleNs << " ns of every cycle";
    }
}
