#pragma once
// How long before a deadline a sleeping timer thread must wake to spin the rest.
// The kernel wakes a sleeper late by an amount that depends on the machine and on
// what else runs: a few microseconds on a quiet one, a hundred or more on a busy
// one. Spinning a fixed worst case before every deadline costs a share of a core
// on a quiet machine; spinning too little makes edges late. So the lead adapts to
// the lateness the thread itself observes: a margin over a high percentile of its
// recent wake-ups, raised at once by a wake-up that came within the margin of it
// or overshot it, lowered only step by step, never below a floor and never above
// a ceiling. The lateness is whatever the lead has to cover: for a timer, how
// late the kernel woke it; for a loop with work to catch up on after its sleep,
// until that work is done.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class SpinAhead {
public:
    struct Bounds {
        uint64_t floorNs;   // the least lead, however punctual the wake-ups
        uint64_t ceilingNs; // the most, however late
        uint64_t marginNs;  // added to the percentile and to an overshooting wake-up
    };
    // Wake-ups remembered; the percentile is taken over these.
    static constexpr size_t Window = 256;
    // The lateness that Window wake-ups are at or under but for the latest few:
    // the third largest of 256, close to the 99th percentile.
    static constexpr size_t Outliers = 2;
    // The percentile is taken again after every this many wake-ups.
    static constexpr size_t Every = 32;
    // Coming down, the lead drops by at most a quarter each time: a lead that
    // fell at once to what wake-ups needed at the old one could be too short at
    // the new one, where more is left to catch up after the sleep.
    static constexpr uint64_t MostDropQuarters = 1;

    // Starts at `firstNs` (the ceiling unless given) until Window wake-ups are seen.
    explicit SpinAhead(Bounds bounds) : SpinAhead(bounds, bounds.ceilingNs) {}
    SpinAhead(Bounds bounds, uint64_t firstNs) : bounds_(bounds), leadNs_(clamp(firstNs)) {}

    // The lead to use before the next deadline.
    uint64_t Ns() const { return leadNs_; }
    // A wake-up came `latenessNs` after the time it asked for.
    void Observe(uint64_t latenessNs);

private:
    uint64_t clamp(uint64_t ns) const;

    Bounds bounds_;
    uint64_t leadNs_;
    std::array<uint64_t, Window> recent_{};
    uint64_t seen_ = 0;
};

} // namespace platform
