#include "PassPacer.h"

#include "Clock.h"
#include "PreciseWait.h"

#include <algorithm>

PassClock MonotonicPassClock()
{
    return {platform::MonotonicNs, platform::WaitUntilNs};
}

void PassPacer::Start()
{
    origin_ = clock_.NowNs();
    lastRelease_ = origin_;
    passes_ = 0;
}

uint64_t PassPacer::DueNs(uint64_t pass) const
{
    // Whole seconds and the rest apart: exact, and no overflow in a run of any length.
    return origin_ + pass / PassRate * 1'000'000'000ull + pass % PassRate * 1'000'000'000ull / PassRate;
}

// The catch-up rule. A pass that ends late (a repaint, a burst of messages, the
// thread kept off the processor) does not move the schedule: the passes after
// it make the time up, but none ends sooner than MinSpacingNs after the one
// before, so for as long as the catching up lasts (7 times the lateness) the
// steps come at most 1/7 faster than set: a change of speed a motor running at
// the set rate can follow, never the burst of back-to-back steps that making
// the time up at once would be. Lateness beyond MaxLagNs (a message box held
// open) is not made up at all: the schedule moves on by the excess. The coil
// simply stayed on longer, and the measured frequency shows the pause.
void PassPacer::EndPass()
{
    ++passes_;
    const uint64_t now = clock_.NowNs();
    uint64_t due = DueNs(passes_);
    if (now > due + MaxLagNs) {
        origin_ += now - due - MaxLagNs;
        due = now - MaxLagNs;
    }
    const uint64_t deadline = std::max(due, lastRelease_ + MinSpacingNs);
    clock_.WaitUntilNs(deadline);
    lastRelease_ = std::max(deadline, now);
}
