#include "PreciseWait.h"

#include "Clock.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

namespace {
// How far ahead of a deadline sleeping gives way to spinning: more than a
// sleeper's usual lateness (the default 50 us timer slack and the wake-up).
constexpr uint64_t SpinAheadNs = 200'000;

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}
} // namespace

uint64_t SleepThenSpin(uint64_t sleepUntilNs, uint64_t deadlineNs)
{
    uint64_t now = MonotonicNs();
    if (now < sleepUntilNs) {
        SleepUntilNs(sleepUntilNs);
        now = MonotonicNs();
    }
    const uint64_t woke = now;
    while (now < deadlineNs) {
        relax();
        now = MonotonicNs();
    }
    return woke;
}

void WaitUntilNs(uint64_t deadlineNs)
{
    SleepThenSpin(deadlineNs > SpinAheadNs ? deadlineNs - SpinAheadNs : 0, deadlineNs);
}

} // namespace platform
