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

// When each tick of a periodic timer is due, and when a late one may fire. A
// timer held up (the process stopped, the thread kept off the processor) must
// not catch up in a rush: a burst of edges a few microseconds apart is what a
// driver on the port cannot take. So no tick fires sooner than half a period
// after the previous callback returned, and a timer more than a whole period
// behind skips to the next point of its grid, counting the ticks it skipped;
// the grid itself never moves, so the timer does not drift.
struct TickSchedule {
    uint64_t startNs = 0;
    uint64_t periodNs = 0;

    struct Plan {
        uint64_t tick; // the tick to fire next
        uint64_t atNs; // not before this time
    };

    uint64_t Due(uint64_t tick) const { return startNs + tick * periodNs; }
    // The tick to fire after tick `fired`, whose callback returned at `returnedNs`,
    // seen at `nowNs`; ticks between the two were skipped.
    Plan Next(uint64_t fired, uint64_t returnedNs, uint64_t nowNs) const;
};

// Ticks that the periodic timers of this process have skipped so far.
uint64_t SkippedTicks();

// For comparison only (the benchmark): timers started from now on wake a fixed
// 150 us before every tick and spin the rest, instead of a lead that follows
// how late their wake-ups come.
void SetFixedTimerLead(bool fixed);

} // namespace platform
