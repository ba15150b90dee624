#pragma once
// A port that stops answering (its lock held by a stopped program, its file
// damaged) must not end the bench: each failed operation is handed here, which
// says what is wrong once when an outage starts, and once when the port answers
// again, with how long it was silent. Between failures the bench retries no
// more than once a RetryNs; a retry only tries the port's lock, never waits
// out its bound, so the window goes on being drawn throughout.
#include "Text.h"

#include <cstdint>

namespace lab {

class PortTrouble {
public:
    static constexpr uint64_t RetryNs = 1'000'000'000;

    // An operation failed at `nowNs`; true when this starts an outage (say it).
    bool Failed(const lpt::Text& message, uint64_t nowNs);
    // An operation succeeded at `nowNs`; true when this ends an outage (say it).
    bool Answered(uint64_t nowNs);
    bool Down() const { return down_; }
    // Whether to try the port at `nowNs`: always while it answers, once a RetryNs while not.
    bool ShouldTry(uint64_t nowNs) const { return !down_ || nowNs >= lastFailureNs_ + RetryNs; }

    // The status line's text for the outage going on, or for the one just ended
    // (context "lab::PortTrouble", the port's own words nested in context "lpt").
    lpt::Text Outage() const;
    lpt::Text Recovered() const;

private:
    bool down_ = false;
    lpt::Text message_;
    uint64_t sinceNs_ = 0, lastFailureNs_ = 0, lastedNs_ = 0;
};

} // namespace lab
