#include "PassPacer.h"

#include "Clock.h"
#include "PreciseWait.h"

#include <algorithm>
#include <memory>

namespace {
// How far ahead of its deadline a pass that spins every pass sleeps instead.
constexpr uint64_t SpinEveryPassLeadNs = 200'000;
} // namespace

PassClock MonotonicPassClock()
{
    // A pass already behind its deadline when the pacer read the clock (most of
    // those after a sleep) goes straight on: no second reading to find that out.
    auto last = std::make_shared<uint64_t>(0);
    return {[last] { return *last = platform::MonotonicNs(); },
            [last](uint64_t sleepUntilNs, uint64_t deadlineNs) {
                if (sleepUntilNs == 0 && *last >= deadlineNs) return *last;
                return platform::SleepThenSpin(sleepUntilNs, deadlineNs);
            }};
}

void PassPacer::Start()
{
    origin_ = clock_.NowNs();
    passes_ = 0;
    lastEdgePass_ = 0;
    lastEdgeNs_ = origin_;
    nextLookNs_ = origin_;
    passEndNs_ = origin_;
    sleptNs_ = 0;
    catchingUpFrom_ = 0;
}

void PassPacer::Wrote()
{
    // Only the write a step edge released is timed: the passes between edges
    // rewrite the phase already on the coils.
    if (lastEdgePass_ != passes_) return;
    lastEdgeNs_ = clock_.NowNs();
}

bool PassPacer::MessagesDue()
{
    if (waiting_ == PassWaiting::SpinEveryPass) return true;
    // The time the last wait ended stands for now: a port write later, and no
    // clock read on every pass.
    if (passEndNs_ < nextLookNs_) return false;
    nextLookNs_ = passEndNs_ + LookIntervalNs;
    return true;
}

uint64_t PassPacer::DueNs(uint64_t pass) const
{
    // Whole seconds and the rest apart: exact, and no overflow in a run of any length.
    return origin_ + pass / PassRate * 1'000'000'000ull + pass % PassRate * 1'000'000'000ull / PassRate;
}

uint64_t PassPacer::edgeDeadline(uint64_t pass) const
{
    const uint64_t due = DueNs(pass);
    const uint64_t scheduledGap = due - DueNs(lastEdgePass_);
    return std::max(due, lastEdgeNs_ + scheduledGap * EdgeSpacingEighths / 8);
}

// The catch-up rule. A pass that ends late (a repaint, a burst of messages, the
// thread kept off the processor) does not move the schedule; the passes after
// it make the time up. A pass that only writes the phase already on the coils
// changes nothing the motor feels, so it never waits past its own deadline
// unless it sleeps: when that has passed it goes straight on, and most lateness
// is made up inside the step, the edge keeping its time. A pass after which the
// phase changes waits for its deadline too, but also until 7/8 of the scheduled
// time since the last step edge was written has gone by: while making time up
// the steps come at most 1/7 faster than set, a change of speed a motor running
// at the set rate can follow, never a burst of back-to-back steps. Lateness
// beyond MaxLagNs (a message box held open) is not made up at all: the
// schedule moves on by the excess. The coil simply stayed on longer, and the
// measured frequency shows the pause.
//
// The wait. Ahead of its schedule, a pass between two edges sleeps until the
// lead before the next edge, or until the next look at the messages if that
// comes first; the passes whose deadlines fell in the sleep are then behind and
// go straight on, one after another, as the catch-up rule has them. Close to
// the edge each pass spins to its deadline, and the edge's own pass spins to
// the edge: no write goes out before its deadline, and the edge is as punctual
// as when every pass spun.
uint64_t PassPacer::EndPass(uint64_t passesLeftInStep)
{
    ++passes_;
    const uint64_t now = clock_.NowNs();
    const uint64_t due = DueNs(passes_);
    if (now > due + MaxLagNs) origin_ += now - due - MaxLagNs;
    const bool stepEnds = passesLeftInStep == 0;
    const uint64_t deadline = stepEnds ? edgeDeadline(passes_) : DueNs(passes_);

    // Caught up after a sleep: what the lead had to cover is known now.
    if (catchingUpFrom_ && (now < deadline || stepEnds)) {
        lead_.Observe(now - catchingUpFrom_);
        catchingUpFrom_ = 0;
    }

    uint64_t sleepUntil = 0;
    uint64_t release = deadline;
    if (waiting_ == PassWaiting::SpinEveryPass) {
        if (deadline > now + SpinEveryPassLeadNs) sleepUntil = deadline - SpinEveryPassLeadNs;
    } else if (now < deadline) {
        const uint64_t edge = stepEnds ? deadline : edgeDeadline(passes_ + passesLeftInStep);
        uint64_t wake = edge > lead_.Ns() ? edge - lead_.Ns() : 0;
        if (!stepEnds) wake = std::min(wake, nextLookNs_);
        if (wake >= now + MinSleepNs) {
            sleepUntil = wake;
            if (!stepEnds) release = std::max(deadline, wake);
        }
    }

    const uint64_t woke = clock_.SleepThenSpin(sleepUntil, release);
    if (sleepUntil) {
        sleptNs_ += woke > now ? woke - now : 0;
        if (waiting_ == PassWaiting::SleepBetweenEdges) catchingUpFrom_ = sleepUntil;
    }
    if (stepEnds) lastEdgePass_ = passes_;
    passEndNs_ = std::max({now, release, woke});
    return passEndNs_;
}
