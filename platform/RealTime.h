#pragma once
// Real-time scheduling for the threads that keep time: a thread at SCHED_FIFO
// runs ahead of every ordinary thread, so a busy desktop cannot hold it off the
// processor for milliseconds at a time. The kernel still keeps a share of every
// second for ordinary threads (sched_rt_runtime_us), which is what stops a
// spinning real-time thread from starving the machine; that bound is never
// changed here, and without it no thread is made real-time.

namespace platform {

// Whether the program wants real-time threads at all; on unless a test or a
// benchmark turns it off.
void SetRealTimeWanted(bool wanted);
bool RealTimeWanted();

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

private:
    bool entered_ = false;
    int policy_ = 0;
    int priority_ = 0;
};

} // namespace platform
