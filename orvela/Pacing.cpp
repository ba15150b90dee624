/*
 * Spaces animation frames and pauses on one replaceable clock, keeping the last frame's start time
 * in file-wide state.
 */
#include "Pacing.h"

#include "Clock.h"

static AnimationTiming timing;
static uint64_t lastFrameNs = 0;
static bool anyFrame = false;

static uint64_t now() { return timing.NowNs ? timing.NowNs() : platform::MonotonicNs(); }

static void waitUntil(uint64_t deadlineNs)
{
    if (timing.WaitUntilNs) timing.WaitUntilNs(deadlineNs);
    else platform::SleepUntilNs(deadlineNs);
}

AnimationTiming SetAnimationTiming(AnimationTiming t)
{
    AnimationTiming previous = std::move(timing);
    timing = std::move(t);
    // A time taken from the old clock means nothing on the new one.
    anyFrame = false;
    return previous;
}

void WaitForNextFrame()
{
    if (anyFrame) {
        const uint64_t due = lastFrameNs + FramePeriodNs;
        if (now() < due) waitUntil(due);
    }
    // Read again after the wait, so a late frame shifts the next due time instead of causing a
    // catch-up burst.
    lastFrameNs = now();
    anyFrame = true;
}

void FrameShown()
{
    if (timing.FrameShown) timing.FrameShown();
}

void Pause(int ms)
{
    if (ms > 0) waitUntil(now() + uint64_t(ms) * 1'000'000u);
}
