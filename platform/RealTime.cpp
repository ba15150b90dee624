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

long long readSetting(const char* path)
{
    std::ifstream file(path);
    long long value = -1;
    return file >> value ? value : -1;
}

// -1 in sched_rt_runtime_us lets real-time threads take every cycle of their
// processor; a spinning one would then starve the kernel's own work there.
bool kernelBoundsRealTimeShare() { return readSetting("/proc/sys/kernel/sched_rt_runtime_us") > 0; }

// The part of every RealTimeCycleNs a spinning real-time thread spends at ordinary
// scheduling: twice what the kernel keeps for ordinary threads, at least 1 ms.
uint64_t ordinaryShareNs()
{
    const long long runtimeUs = readSetting("/proc/sys/kernel/sched_rt_runtime_us");
    const long long periodUs = readSetting("/proc/sys/kernel/sched_rt_period_us");
    const double kept = periodUs > 0 && runtimeUs > 0 ? 1.0 - double(runtimeUs) / double(periodUs) : 0.05;
    const double ns = std::clamp(2 * kept, 0.0, 0.9) * double(RealTimeScope::RealTimeCycleNs);
    return std::max<uint64_t>(uint64_t(ns), 1'000'000);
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
    if (!entered_) return;
    if (sched_getparam(0, &p) == 0) realTimePriority_ = p.sched_priority;
    ordinaryNs_ = ordinaryShareNs();
}

void RealTimeScope::Breathe(uint64_t nowNs, uint64_t restedNs)
{
    if (!entered_) return;
    if (nextChangeNs_ == 0) {
        nextChangeNs_ = nowNs + RealTimeCycleNs - ordinaryNs_;
        restedAtCycleStart_ = restedNs;
    }
    if (nowNs < nextChangeNs_) return;
    if (breathing_) {
        // Back up to where the scope already was: allowed, or the scope would not be real-time.
        if (setFifo(realTimePriority_)) breathing_ = false;
        else reportSystemError("sched_setscheduler(SCHED_FIFO)");
    } else if (restedNs - restedAtCycleStart_ < ordinaryNs_) {
        const sched_param p{};
        if (sched_setscheduler(0, SCHED_OTHER, &p) == 0) breathing_ = true;
        else reportSystemError("sched_setscheduler(SCHED_OTHER)");
        nextChangeNs_ = nowNs + ordinaryNs_;
        return;
    }
    // A new cycle at real-time priority.
    nextChangeNs_ = nowNs + RealTimeCycleNs - ordinaryNs_;
    restedAtCycleStart_ = restedNs;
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
