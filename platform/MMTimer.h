#pragma once
// The multimedia timer: a callback every `uDelay` milliseconds on a thread of the
// timer's own, kept on an absolute schedule (tick n is due at start + n × period on
// the monotonic clock), so a periodic timer never drifts.
#include <cstdint>

using MMRESULT = unsigned;
using TIMECALLBACK = void(unsigned uTimerID, unsigned uMsg, uintptr_t dwUser, uintptr_t dw1, uintptr_t dw2);
using LPTIMECALLBACK = TIMECALLBACK*;

enum : unsigned {
    TIME_ONESHOT = 0x0000,          // one tick, after uDelay
    TIME_PERIODIC = 0x0001,         // a tick every uDelay until timeKillEvent
    TIME_CALLBACK_FUNCTION = 0x0000,
    TIME_KILL_SYNCHRONOUS = 0x0100, // accepted; every kill here is synchronous
};

enum : MMRESULT {
    TIMERR_NOERROR = 0,
    MMSYSERR_INVALPARAM = 11,
};

// Periods a timer accepts, in milliseconds.
constexpr unsigned TimerPeriodMin = 1;
constexpr unsigned TimerPeriodMax = 1'000'000;

// Starts a timer whose callback runs on its own thread, first `uDelay` ms from now.
// `uResolution` 0 asks for the finest timing the system gives; every timer gets that.
// Returns the timer's identifier (a fresh one for every timer), or 0 when no
// timer can be made: a period outside TimerPeriodMin..TimerPeriodMax, no callback,
// an unknown kind of event, or no thread to run it on.
MMRESULT timeSetEvent(unsigned uDelay, unsigned uResolution, LPTIMECALLBACK fptc, uintptr_t dwUser,
                      unsigned fuEvent);

// Cancels a timer. Returns once its callback can no longer run: a tick in flight
// on another thread is waited for. Called from the timer's own callback it returns
// at once and no further tick follows. MMSYSERR_INVALPARAM for an unknown or
// already cancelled identifier.
MMRESULT timeKillEvent(unsigned uTimerID);

namespace platform {

// When each tick of a periodic timer is due. Late ticks are caught up one after
// another, so the count of ticks keeps pace with the clock; only a timer held up
// for longer than MaxCatchUpNs gives up the ticks it missed and goes on at the next
// tick still ahead, on the same grid.
struct TickSchedule {
    static constexpr uint64_t MaxCatchUpNs = 1'000'000'000;

    uint64_t startNs = 0;
    uint64_t periodNs = 0;

    uint64_t Due(uint64_t tick) const { return startNs + tick * periodNs; }
    // The tick to wait for after tick `fired`, seen at time `nowNs`.
    uint64_t Next(uint64_t fired, uint64_t nowNs) const;
};

} // namespace platform
