#pragma once
// Waiting for a deadline to within a microsecond or so, which sleeping alone
// cannot do: the kernel wakes a sleeper tens of microseconds late.
#include <cstdint>

namespace platform {

// Sleeps until shortly before `deadlineNs` on the monotonic clock, then spins the
// rest. Returns at once when the deadline has passed.
void WaitUntilNs(uint64_t deadlineNs);

// Sleeps until `sleepUntilNs` (when that is still ahead), then spins until
// `deadlineNs` (when that is still ahead). Returns when the sleep ended, so the
// caller can tell how late the kernel woke it; the current time when there was
// no sleep.
uint64_t SleepThenSpin(uint64_t sleepUntilNs, uint64_t deadlineNs);

} // namespace platform
