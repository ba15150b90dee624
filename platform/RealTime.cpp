#include "RealTime.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sys/resource.h>

namespace platform {

namespace {

std::atomic<bool> wanted{true};

void reportSystemError(const char* call)
{
    std::fprintf(stderr, "%s: %s\n", call, std::strerror(errno));
}

// -1 in sched_rt_runtime_us lets real-time threads take every cycle of their
// processor; a spinning one would then starve the kernel's own work there.
bool kernelBoundsRealTimeShare()
{
    std::ifstream file("/proc/sys/kernel/sched_rt_runtime_us");
    long long runtimeUs = -1;
    return file >> runtimeUs && runtimeUs > 0;
}

bool setFifo(int priority)
{
    sched_param p{};
    p.sched_priority = priority;
    // A child started meanwhile gets ordinary scheduling, not ours.
    return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &p) == 0;
}

} // namespace

void SetRealTimeWanted(bool w) { wanted = w; }
bool RealTimeWanted() { return wanted; }

bool EnterRealTime(int priority)
{
    if (!wanted || !kernelBoundsRealTimeShare()) return false;
    if (setFifo(priority)) return true;
    if (errno != EPERM) {
        reportSystemError("sched_setscheduler(SCHED_FIFO)");
        return false;
    }
    // Not privileged: a user granted an RLIMIT_RTPRIO may still go up to it.
    rlimit allowed{};
    if (getrlimit(RLIMIT_RTPRIO, &allowed) != 0 || allowed.rlim_cur == 0) return false;
    return setFifo(int(std::min<rlim_t>(allowed.rlim_cur, rlim_t(priority))));
}

RealTimeScope::RealTimeScope(int priority)
{
    sched_param p{};
    policy_ = sched_getscheduler(0);
    if (policy_ < 0 || sched_getparam(0, &p) != 0) return;
    priority_ = p.sched_priority;
    entered_ = EnterRealTime(priority);
}

RealTimeScope::~RealTimeScope()
{
    if (!entered_) return;
    sched_param p{};
    p.sched_priority = priority_;
    // Going back down is always allowed; the nice value was never touched.
    if (sched_setscheduler(0, policy_, &p) != 0) reportSystemError("sched_setscheduler");
}

} // namespace platform
