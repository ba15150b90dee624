#pragma once
// The calling thread's scheduling, for tests of what real-time priority a piece
// of code leaves behind.
#include <ostream>
#include <sched.h>
#include <thread>

struct Scheduling {
    int policy = -1;
    int priority = -1;
    bool operator==(const Scheduling&) const = default;
};
inline void PrintTo(const Scheduling& s, std::ostream* os) { *os << "policy " << s.policy << " priority " << s.priority; }

inline Scheduling CurrentScheduling()
{
    sched_param p{};
    sched_getparam(0, &p);
    return {sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, p.sched_priority};
}

// Whether this machine lets the test run a thread at real-time priority at all,
// tried on a thread of its own so the test's thread stays as it is.
inline bool MachineAllowsRealTime()
{
    bool allowed = false;
    std::thread([&] {
        sched_param p{};
        p.sched_priority = 1;
        allowed = sched_setscheduler(0, SCHED_FIFO, &p) == 0;
    }).join();
    return allowed;
}
