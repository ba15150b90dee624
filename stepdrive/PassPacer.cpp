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
    passes_ = 0;
    lastEdgePass_ = 0;
    lastEdgeNs_ = origin_;
}

void PassPacer::Wrote()
{
    // Only the write a step edge released is timed: the passes between edges
    // rewrite the phase already on the coils.
    if (lastEdgePass_ != passes_) return;
    lastEdgeNs_ = clock_.NowNs();
}

uint64_t PassPacer::DueNs(uint64_t pass) const
{
    // Whole seconds and the rest apart: exact, and no overflow in a run of any length.
    return origin_ + pass / PassRate * 1'000'000'000ull + pass % PassRate * 1'000'000'000ull / PassRate;
}

// The catch-up rule. A pass that ends late (a repaint, a burst of messages, the
// thread kept off the processor) does not move the schedule; the passes after
// it make the time up. A pass that only writes the phase already on the coils
// changes nothing the motor feels, so it waits for its own deadline and no
// more: when that has passed it goes straight on, and most lateness is made up
// inside the step, the edge keeping its time. A pass after which the phase
// changes waits for its deadline too, but also until 7/8 of the scheduled time
// since the last step edge was written has gone by: while making time up the
// steps come at most 1/7 faster than set, a change of speed a motor running at
// the set rate can follow, never a burst of back-to-back steps. Lateness
// beyond MaxLagNs (a message box held open) is not made up at all: the
// schedule moves on by the excess. The coil simply stayed on longer, and the
// measured frequency shows the pause.
uint64_t PassPacer::EndPass(bool stepEnds)
{
    ++passes_;
    const uint64_t now = clock_.NowNs();
    uint64_t due = DueNs(passes_);
    if (now > due + MaxLagNs) {
        origin_ += now - due - MaxLagNs;
        due = now - MaxLagNs;
    }
    uint64_t deadline = due;
    if (stepEnds) {
        const uint64_t scheduledGap = due - DueNs(lastEdgePass_);
        deadline = std::max(due, lastEdgeNs_ + scheduledGap * EdgeSpacingEighths / 8);
    }
    clock_.WaitUntilNs(deadline);
    if (stepEnds) lastEdgePass_ = passes_;
    return std::max(now, deadline);
}
