#pragma once
// The operating system's clocks and sleep, in the units the programs count in.
#include <cstdint>

namespace platform {

// Monotonic time in nanoseconds; never goes back, unaffected by clock changes.
uint64_t MonotonicNs();
// Milliseconds since boot as a 64-bit count, so it never wraps during a run.
uint64_t TickCountMs();
// Blocks the calling thread for at least `ms` milliseconds.
void Sleep(int ms);
// Blocks until the monotonic clock reaches `deadlineNs`.
void SleepUntilNs(uint64_t deadlineNs);

} // namespace platform
