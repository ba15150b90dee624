#pragma once
// The pace of the stepping loop: pass n of a run ends no earlier than its own
// deadline, origin + n / PassRate seconds on a monotonic clock, so the motor's
// speed does not rest on how fast the computer happens to run one pass.
#include "SpinAhead.h"

#include <cstdint>
#include <functional>

// The pass rate the loop's constants were made for: round(32000 / f) passes a
// step and four steps a cycle make f cycles a second at 128,000 passes a second.
constexpr uint64_t PassRate = 128'000;

// The clock the passes are timed on and the wait for a deadline. The program
// uses the monotonic clock; tests and the benchmark put their own in.
struct PassClock {
    std::function<uint64_t()> NowNs;
    // Sleeps until `sleepUntilNs` when that is ahead, then spins until
    // `deadlineNs` when that is ahead; returns when the sleep ended (the time
    // of the call when there was no sleep).
    std::function<uint64_t(uint64_t sleepUntilNs, uint64_t deadlineNs)> SleepThenSpin;
};
PassClock MonotonicPassClock();

// How a run waits between its passes.
enum class PassWaiting {
    // Sleeps through the time in which only rewrites of the phase already on the
    // coils fall, and spins only the last stretch before a step edge. The passes
    // that fell in a sleep follow each other at once when it ends, each still
    // writing the phase: the coils see the same levels at the same edges.
    SleepBetweenEdges,
    // Every pass spins to its own deadline and looks at the messages: a whole
    // core for the run. Kept to compare against.
    SpinEveryPass,
};

class PassPacer {
public:
    // How late the loop may fall behind its schedule and still make the time up.
    static constexpr uint64_t MaxLagNs = 20'000'000;
    // A step edge follows the write of the one before after no less than 7/8 of
    // their time apart on the schedule, however late the loop: no step comes
    // more than 1/7 faster than set.
    static constexpr uint64_t EdgeSpacingEighths = 7;
    // How often a run looks at the window's messages. A click, the status poll's
    // tick or a signal waits at most this long, and a pass, to be handled; the
    // passes in between need no system call to find the queue empty.
    static constexpr uint64_t LookIntervalNs = 500'000;
    // A sleep shorter than this costs about what it saves: spin instead.
    static constexpr uint64_t MinSleepNs = 20'000;
    // The lead with which a sleep ends before a step edge, adapted to how long
    // after a sleep's planned end the loop has caught up: the kernel's lateness
    // in waking it, and the passes that fell in the sleep (see SpinAhead);
    // 200 us before enough are seen and at most, as every pass's wait once spun.
    static constexpr platform::SpinAhead::Bounds EdgeLead{.floorNs = 25'000, .ceilingNs = 200'000, .marginNs = 20'000};

    explicit PassPacer(PassClock clock, PassWaiting waiting = PassWaiting::SleepBetweenEdges)
        : clock_(std::move(clock)), waiting_(waiting), lead_(EdgeLead) {}

    // Begins a run's schedule at the current time; the first pass's write is its first edge.
    void Start();
    // The pass's port write has just gone out. The time of a step edge is read
    // here, after the write, not from the deadline before it: a thread held up
    // between the two would otherwise have the next step measured from a time
    // the coil had not yet changed, and come short.
    void Wrote();
    // Whether this pass should look at the window's messages: the first of a
    // run does, and then one every LookIntervalNs.
    bool MessagesDue();
    // Ends one pass and waits (see the catch-up rule there); returns when the
    // wait ended, as near as the pacer knows without reading the clock again.
    // `passesLeftInStep`: 0 when the phase has just advanced, so the next
    // pass's write is a step edge; otherwise how many passes on the step ends.
    uint64_t EndPass(uint64_t passesLeftInStep);

    uint64_t Passes() const { return passes_; }
    // Where pass n ends on the schedule as it stands (moved on by long stalls).
    uint64_t DueNs(uint64_t pass) const;
    // The time the run has spent asleep so far.
    uint64_t SleptNs() const { return sleptNs_; }
    // The lead with which the next sleep ends before its step edge.
    uint64_t LeadNs() const { return lead_.Ns(); }

private:
    // When the write after pass n may go out if it is a step edge.
    uint64_t edgeDeadline(uint64_t pass) const;

    PassClock clock_;
    PassWaiting waiting_;
    platform::SpinAhead lead_;
    uint64_t origin_ = 0;
    uint64_t passes_ = 0;
    uint64_t lastEdgePass_ = 0; // the pass whose wait released the last step edge
    uint64_t lastEdgeNs_ = 0;   // and when its write had gone out
    uint64_t nextLookNs_ = 0;
    uint64_t passEndNs_ = 0; // when the last pass's wait ended
    uint64_t sleptNs_ = 0;
    uint64_t catchingUpFrom_ = 0; // the planned end of the last sleep, until the loop has caught up
};
