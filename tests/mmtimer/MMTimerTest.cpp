/*
 * Tests the periodic timer at two levels. TickSchedule is pure arithmetic and is given invented
 * times, so its results are compared exactly. timeSetEvent and timeKillEvent run on a real thread,
 * where a tick may be late by any amount but never early, so those tests put firm lower bounds on
 * times and wait for counts instead of speed. The callbacks report through a structure on the
 * test's stack, passed as the user value, so the timer must have ended before that structure goes
 * out of scope.
 */
#include "BusyLoad.h"
#include "Clock.h"
#include "MMTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Times are in nanoseconds throughout; this is one millisecond.
constexpr uint64_t Ms = 1'000'000;

// Polls until `done` holds or ten seconds pass; the bound only stops a broken timer
// from hanging the test, it is never a measure of speed.
bool waitFor(const std::function<bool()>& done)
{
    const uint64_t giveUp = platform::MonotonicNs() + 10'000 * Ms;
    // The condition is tried before the clock, so one that holds already succeeds at once.
    while (!done()) {
        if (platform::MonotonicNs() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// What a callback saw, tick by tick.
struct Probe {
    // Written by the timer's thread alone and stored after the fields below, so a test that sees a
    // count also sees what that tick recorded.
    std::atomic<int> ticks{0};
    // Ticks past the last slot are still counted, but their times are not kept.
    std::array<uint64_t, 4096> times{};
    std::atomic<unsigned> seenId{0};
    std::atomic<uintptr_t> seenUser{0};
    // Not atomic and rewritten at every tick, so it is read only after the timer is killed.
    std::thread::id thread;
    // Set before the timer starts, as the callback reads it without a lock.
    std::function<void(Probe&)> extra; // runs inside the tick, after it is counted
};

void probeTick(unsigned id, unsigned, uintptr_t user, uintptr_t, uintptr_t)
{
    auto& p = *reinterpret_cast<Probe*>(user);
    const int n = p.ticks.load();
    if (n < int(p.times.size())) p.times[n] = platform::MonotonicNs();
    p.thread = std::this_thread::get_id();
    p.seenId = id;
    p.seenUser = user;
    // A plain load and store will do for the count, since no other thread writes it. It comes
    // before `extra`, which therefore sees the current tick included.
    p.ticks.store(n + 1);
    if (p.extra) p.extra(p);
}

} // namespace

TEST(TickSchedule, NoTickSoonerThanHalfAPeriodAfterTheLastAndOverAPeriodBehindSkipsOnTheGrid)
{
    // Starts at 5,000 ms with a period of 2 ms; tick n is due at start + n periods, so tick 1 at
    // 5,002 ms and tick 1000 at 7,000 ms.
    const platform::TickSchedule s{5'000 * Ms, 2 * Ms};
    EXPECT_EQ(s.Due(1), 5'002 * Ms);
    EXPECT_EQ(s.Due(1000), 7'000 * Ms);
    const uint64_t half = Ms;
    // Next takes the tick last fired, when its callback returned and the time now. Up to one
    // period behind, the following tick is kept, at its point or half a period after the return,
    // whichever is later. Further behind, ticks are dropped up to the first grid point at least
    // half a period away. So after tick 7 held for 300 ms, now is the point of tick 157: ticks 8
    // to 157 go and 158 is next. At 1.7 ms past that point, 158 is only 0.3 ms off, so 159 is
    // taken.
    const struct { uint64_t fired, returned, now, tick, at; const char* why; } cases[] = {
        {1, s.Due(1) + 10'000, s.Due(1) + 10'000, 2, s.Due(2), "on time: the next tick on its point"},
        {1, s.Due(2) - 200'000, s.Due(2) - 200'000, 2, s.Due(2) - 200'000 + half,
         "returned 0.2 ms before the next: it waits half a period, off the grid this once"},
        {1, s.Due(2) + 1'500'000, s.Due(2) + 1'500'000, 2, s.Due(2) + 2'500'000,
         "behind by less than a period: the next tick, half a period after the last"},
        {1, s.Due(2) + 2 * Ms, s.Due(2) + 2 * Ms, 2, s.Due(2) + 3 * Ms, "behind by exactly a period: not yet a skip"},
        {1, s.Due(3) + 1, s.Due(3) + 1, 4, s.Due(4), "a nanosecond more: ticks 2 and 3 skipped"},
        {7, s.Due(7) + 300 * Ms, s.Due(7) + 300 * Ms, 158, s.Due(158),
         "a callback held 300 ms: 150 ticks skipped, the next on the grid"},
        {7, s.Due(157) + 1'700'000, s.Due(157) + 1'700'000, 159, s.Due(159),
         "the grid point ahead is under half a period away: the one after it"},
        {9, s.Due(9) + 5'000, s.Due(11) + 1, 12, s.Due(12), "woken over a period after tick 10 was due"},
        {40, s.Due(40) + 5'000, s.Due(40) + 5'000, 41, s.Due(41), "on time again after a skip"},
    };
    for (const auto& c : cases) {
        const auto plan = s.Next(c.fired, c.returned, c.now);
        EXPECT_EQ(plan.tick, c.tick) << c.why;
        EXPECT_EQ(plan.atNs, c.at) << c.why;
        // The two rules that hold in every case: half a period of rest after a callback, and no
        // tick before its own point.
        EXPECT_GE(plan.atNs, c.returned + half) << c.why;
        EXPECT_GE(plan.atNs, s.Due(plan.tick)) << c.why;
    }
}

TEST(MMTimer, RefusesWhatItCannotRunAndUnknownIdentifiers)
{
    Probe p;
    const auto user = reinterpret_cast<uintptr_t>(&p);
    // A refusal is the identifier 0, which is why the other tests check for it first. The -5
    // arrives as a huge unsigned number and falls to the upper limit.
    const struct { unsigned period; LPTIMECALLBACK callback; unsigned kind; const char* why; } refused[] = {
        {0, probeTick, TIME_PERIODIC, "period 0"},
        {unsigned(-5), probeTick, TIME_PERIODIC, "a negative period passed unchanged"},
        {TimerPeriodMax + 1, probeTick, TIME_PERIODIC, "period above the longest"},
        {5, nullptr, TIME_PERIODIC, "no callback"},
        {5, probeTick, TIME_PERIODIC | 0x10, "an event instead of a callback"},
    };
    for (const auto& r : refused) EXPECT_EQ(timeSetEvent(r.period, 0, r.callback, user, r.kind), 0u) << r.why;
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEvent(987654), MMSYSERR_INVALPARAM);
    // Long enough for a 5 ms timer started in spite of the refusal to have shown itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(p.ticks.load(), 0);
}

TEST(MMTimer, PeriodicTicksRunOnTheTimersThreadNeverBeforeTheirTime)
{
    Probe p;
    const auto user = reinterpret_cast<uintptr_t>(&p);
    // Read before the timer starts, so the true start is no earlier and the bounds computed from
    // it cannot fail a punctual tick.
    const uint64_t before = platform::MonotonicNs();
    const unsigned id = timeSetEvent(2, 0, probeTick, user, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    Probe q;
    // A second timer alive beside the first, to show that identifiers differ. It has its own probe
    // and is killed long before its 500 ms are up.
    const unsigned other = timeSetEvent(500, 0, probeTick, reinterpret_cast<uintptr_t>(&q), TIME_ONESHOT);
    EXPECT_NE(other, id);
    EXPECT_EQ(timeKillEvent(other), TIMERR_NOERROR);
    ASSERT_TRUE(waitFor([&] { return p.ticks.load() >= 25; }));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    // A killed identifier is forgotten at once, so killing it again is an error.
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);

    EXPECT_NE(p.thread, std::this_thread::get_id());
    EXPECT_EQ(p.seenId.load(), id);
    EXPECT_EQ(p.seenUser.load(), user);
    // The k-th entry belongs to tick k + 1: the 25th may come no sooner than 50 ms after `before`.
    // Skipped ticks would only make the later ones later.
    for (int k = 0; k < p.ticks.load(); ++k)
        EXPECT_GE(p.times[k], before + uint64_t(k + 1) * 2 * Ms) << "tick " << k + 1 << " came early";
}

TEST(MMTimer, AHeldUpTimerNeitherBurstsNorDrifts)
{
    // Tick 10's callback holds the timer's thread for 300 ms, as a stopped
    // process or a long preemption would. Every callback notes when it began and
    // how many ticks had been skipped before it, which tells its tick number.
    constexpr uint64_t PeriodNs = 4 * Ms;
    struct Seen {
        std::atomic<int> ticks{0};
        std::array<uint64_t, 200> times{}, skippedBefore{};
    } seen;
    // Captures nothing, as it must convert to a plain function pointer; its data comes through the
    // user value.
    const auto tick = [](unsigned, unsigned, uintptr_t user, uintptr_t, uintptr_t) {
        auto& s = *reinterpret_cast<Seen*>(user);
        const int n = s.ticks.load();
        // Once the 200 slots are full nothing more is counted, so the count never runs past the
        // arrays.
        if (n >= int(s.times.size())) return;
        s.times[n] = platform::MonotonicNs();
        s.skippedBefore[n] = platform::SkippedTicks();
        s.ticks.store(n + 1);
        if (n + 1 == 10) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    // The skip counter is a running total, so its value at the start is taken off all later
    // readings.
    const uint64_t skippedAtStart = platform::SkippedTicks();
    const uint64_t before = platform::MonotonicNs();
    const unsigned id = timeSetEvent(unsigned(PeriodNs / Ms), 0, tick, reinterpret_cast<uintptr_t>(&seen), TIME_PERIODIC);
    const uint64_t after = platform::MonotonicNs();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return seen.ticks.load() >= 60; }));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);

    const int count = std::min(seen.ticks.load(), int(seen.times.size()));
    for (int k = 1; k < count; ++k)
        EXPECT_GE(seen.times[k] - seen.times[k - 1], PeriodNs / 2) << "tick " << k + 1 << " came too soon after the last";
    const uint64_t skipped = seen.skippedBefore[count - 1] - skippedAtStart;
    // 300 ms hold 75 periods of 4 ms; one fewer is accepted.
    EXPECT_GE(skipped, 300 * Ms / PeriodNs - 1) << "the held-up time was not skipped";
    // Tick n of the grid is due at start + n periods, start lying between
    // `before` and `after`: no tick before its point, and after the skip the
    // ticks keep to the points of the same grid. A schedule begun afresh after
    // the stall would have every later tick off its point by the same amount;
    // on the grid, the least late of them is late only by a wake-up.
    uint64_t leastLateAfterSkip = UINT64_MAX;
    for (int k = 0; k < count; ++k) {
        // Callbacks run plus ticks skipped gives the place on the grid: the 11th callback after 75
        // skips is tick 86, due 344 ms after the start.
        const uint64_t n = uint64_t(k + 1) + seen.skippedBefore[k] - skippedAtStart;
        EXPECT_GE(seen.times[k], before + n * PeriodNs) << "tick " << n << " came early";
        // The inner min turns a tick earlier than the `after` bound into a lateness of 0; the
        // unsigned subtraction would otherwise wrap to a huge number.
        if (k >= 10)
            leastLateAfterSkip = std::min(leastLateAfterSkip, seen.times[k] - std::min(seen.times[k], after + n * PeriodNs));
    }
    // One tick within 1 ms of its point is enough, so a busy machine that delays the others does
    // not fail the test.
    EXPECT_LT(leastLateAfterSkip, PeriodNs / 4) << "the ticks after the skip left the grid";
}

TEST(MMTimer, KillWaitsForATickInFlightAndNoTickFollows)
{
    Probe p;
    std::atomic<bool> inside{false};
    // The flag is up for the 30 ms the callback sleeps, far longer than the 200 µs between polls,
    // so the kill normally lands in the middle of a tick.
    p.extra = [&](Probe&) {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        inside = false;
    };
    const unsigned id = timeSetEvent(1, 0, probeTick, reinterpret_cast<uintptr_t>(&p), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitFor([&] { return inside.load(); }));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_FALSE(inside.load()) << "timeKillEvent returned while the callback still ran";
    const int ticks = p.ticks.load();
    // Longer than the callback's sleep and many periods of 1 ms, so a tick that slipped through
    // would have raised the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(p.ticks.load(), ticks);
}

TEST(MMTimer, StartAndKillManyTimesUnderLoadLeavesNoTickBehind)
{
    BusyLoad load(2);
    // Shared by all rounds, so the count goes on growing; each round compares it only with its own
    // value just after the kill.
    Probe p;
    for (int i = 0; i < 150; ++i) {
        const unsigned id = timeSetEvent(1, 0, probeTick, reinterpret_cast<uintptr_t>(&p), TIME_PERIODIC);
        ASSERT_NE(id, 0u);
        // Waits of 0 to 2,000 µs in steps of 400 against a 1 ms period: the kill falls now before
        // the first tick is due, now close to a tick, now after one or two.
        std::this_thread::sleep_for(std::chrono::microseconds(400 * (i % 6)));
        ASSERT_EQ(timeKillEvent(id), TIMERR_NOERROR);
        const int ticks = p.ticks.load();
        // One and a half periods, enough for a leftover tick to come due.
        std::this_thread::sleep_for(std::chrono::microseconds(1500));
        ASSERT_EQ(p.ticks.load(), ticks) << "a tick ran after the kill, round " << i;
    }
}

// A kill from another thread waits for the tick in flight; from inside the callback that would be
// waiting for itself, so this call has to return while the tick still runs.
TEST(MMTimer, ACallbackMayKillItsOwnTimer)
{
    Probe p;
    // 99 stands for not yet called; the callback tests it to kill just once, and the main thread
    // waits for it to change.
    std::atomic<MMRESULT> result{99};
    // Atomic because the timer may tick before timeSetEvent's result has been stored here; the
    // callback takes 0 as not known yet.
    std::atomic<unsigned> id{0};
    std::atomic<int> killedAt{0};
    p.extra = [&](Probe& q) {
        // From the third tick on, once the identifier is known here.
        if (q.ticks.load() < 3 || id.load() == 0 || result.load() != 99) return;
        // Stored before the result, so the main thread, once it sees the result, finds the right
        // count here.
        killedAt = q.ticks.load();
        result = timeKillEvent(id.load());
    };
    id = timeSetEvent(1, 0, probeTick, reinterpret_cast<uintptr_t>(&p), TIME_PERIODIC);
    ASSERT_NE(id.load(), 0u);
    ASSERT_TRUE(waitFor([&] { return result.load() != 99; }));
    EXPECT_EQ(result.load(), TIMERR_NOERROR);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(p.ticks.load(), killedAt.load()) << "no tick after the one that killed the timer";
    EXPECT_EQ(timeKillEvent(id.load()), MMSYSERR_INVALPARAM);
}

TEST(MMTimer, OneShotFiresOnce)
{
    Probe p;
    const uint64_t before = platform::MonotonicNs();
    const unsigned id = timeSetEvent(3, 0, probeTick, reinterpret_cast<uintptr_t>(&p), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    // The timer has to reach exactly one tick; the 20 ms wait below, over six times the delay,
    // then shows that no second one follows.
    ASSERT_TRUE(waitFor([&] { return p.ticks.load() == 1; }));
    EXPECT_GE(p.times[0], before + 3 * Ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(p.ticks.load(), 1);
    timeKillEvent(id); // harmless whether or not the fired timer has let go already
}
