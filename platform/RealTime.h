#pragma once
// Real-time scheduling for the threads that keep time: a thread at SCHED_FIFO
// runs ahead of every ordinary thread, so a busy desktop cannot hold it off the
// processor for milliseconds at a time. The kernel still keeps a share of every
// second for ordinary threads (sched_rt_runtime_us), which is what stops a
// spinning real-time thread from starving the machine; that bound is never
// changed here, and without it no thread is made real-time.

#include <cstdint>

namespace platform {

// Whether the program wants real-time threads at all; on unless a test or a
// benchmark turns it off.
void SetRealTimeWanted(bool wanted);

// Makes the calling thread real-time at `priority` (or the highest the process's
// RLIMIT_RTPRIO allows, when it is lower). False, the thread unchanged, when the
// program does not want it, the process may not (neither root nor CAP_SYS_NICE
// nor an RLIMIT_RTPRIO above 0) or the kernel sets no bound on the real-time share.
bool EnterRealTime(int priority);

// Runs the calling thread at real-time priority while it lives, where allowed,
// and gives it back the scheduling it had before, however the scope is left.
class RealTimeScope {
public:
    explicit RealTimeScope(int priority);
    ~RealTimeScope();
    RealTimeScope(const RealTimeScope&) = delete;
    RealTimeScope& operator=(const RealTimeScope&) = delete;

    bool Entered() const { return entered_; }

    // A thread that spins for its whole scope would use up the kernel's real-time
    // share and then be stopped for the rest of the period: 50 ms of every second
    // by default, even on an idle machine. Called often (every pass of a loop),
    // this steps down to ordinary scheduling for twice the kernel's ordinary share
    // of every RealTimeCycleNs, so the bound is never reached: on an idle machine
    // the thread runs on through it unhindered; on a busy one it yields in short
    // pieces instead of one long stop. A thread that has slept at least that long
    // in the cycle is nowhere near the bound and stays real-time: stepping down
    // would only let ordinary threads hold it off the processor. `restedNs`: the
    // time the thread has spent asleep in the scope so far.
    static constexpr uint64_t RealTimeCycleNs = 20'000'000;
    void Breathe(uint64_t nowNs, uint64_t restedNs);
    bool Breathing() const { return breathing_; }

private:
    bool entered_ = false;
    int policy_ = 0;
    int priority_ = 0;
    int realTimePriority_ = 0;
    uint64_t ordinaryNs_ = 0;   // of every RealTimeCycleNs
    uint64_t nextChangeNs_ = 0; // when Breathe next switches
    uint64_t restedAtCycleStart_ = 0;
    bool breathing_ = false;    // at ordinary scheduling for the moment
};

} // namespace platform
