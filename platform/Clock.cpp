/*
 * Reads and sleeps on the same monotonic clock, so a deadline computed from MonotonicNs fits
 * SleepUntilNs directly.
 */
#include "Clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

uint64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1'000'000'000u + uint64_t(ts.tv_nsec);
}

uint64_t TickCountMs() { return MonotonicNs() / 1'000'000u; }

void SleepUntilNs(uint64_t deadlineNs)
{
    const timespec ts{time_t(deadlineNs / 1'000'000'000u), long(deadlineNs % 1'000'000'000u)};
    // The deadline is absolute, so resuming after a signal does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
}

void Sleep(int ms)
{
    if (ms > 0) SleepUntilNs(MonotonicNs() + uint64_t(ms) * 1'000'000u);
}

} // namespace platform
