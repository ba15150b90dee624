#pragma once
// The pace of the stepping loop: pass n of a run ends no earlier than its own
// deadline, origin + n / PassRate seconds on a monotonic clock, so the motor's
// speed does not rest on how fast the computer happens to run one pass.
#include <cstdint>
#include <functional>

// The pass rate the loop's constants were made for: round(32000 / f) passes a
// step and four steps a cycle make f cycles a second at 128,000 passes a second.
constexpr uint64_t PassRate = 128'000;

// The clock the passes are timed on and the wait for a deadline. The program
// uses the monotonic clock; tests and the benchmark put their own in.
struct PassClock {
    std::function<uint64_t()> NowNs;
    std::function<void(uint64_t deadlineNs)> WaitUntilNs;
};
PassClock MonotonicPassClock();

class PassPacer {
public:
    // How late the loop may fall behind its schedule and still make the time up.
    static constexpr uint64_t MaxLagNs = 20'000'000;
    // A step edge follows the write of the one before after no less than 7/8 of
    // their time apart on the schedule, however late the loop: no step comes
    // more than 1/7 faster than set.
    static constexpr uint64_t EdgeSpacingEighths = 7;

    explicit PassPacer(PassClock clock) : clock_(std::move(clock)) {}

    // Begins a run's schedule at the current time; the first pass's write is its first edge.
    void Start();
    // The pass's port write has just gone out. The time of a step edge is read
    // here, after the write, not from the deadline before it: a thread held up
    // between the two would otherwise have the next step measured from a time
    // the coil had not yet changed, and come short.
    void Wrote();
    // Ends one pass and waits for its deadline (see the catch-up rule there);
    // returns when the wait ended, as near as the pacer knows without reading
    // the clock again. `stepEnds`: the phase has just advanced, so the next
    // pass's write is a step edge.
    uint64_t EndPass(bool stepEnds);

    uint64_t Passes() const { return passes_; }
    // Where pass n ends on the schedule as it stands (moved on by long stalls).
    uint64_t DueNs(uint64_t pass) const;

private:
    PassClock clock_;
    uint64_t origin_ = 0;
    uint64_t passes_ = 0;
    uint64_t lastEdgePass_ = 0; // the pass whose wait released the last step edge
    uint64_t lastEdgeNs_ = 0;   // and when its write had gone out
};
