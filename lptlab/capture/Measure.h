#pragma once
// Figures of one lane over a stretch of time, as a scope's measurements show
// them: edges counted, and from whole periods (rising edge to rising edge)
// the period, frequency and duty cycle. Only whole periods count, so the
// window's ends do not move the figures.
#include "Lane.h"

#include <cstddef>
#include <cstdint>

namespace lab {

// The spread of a set of times: each pulse's width, or each period's length.
struct Spread {
    int count = 0; // the figures below need at least one
    double minNs = 0, maxNs = 0, meanNs = 0;
    double sigmaNs = 0; // the standard deviation over the set
};

struct Measurement {
    int edges = 0;
    int periods = 0;         // whole periods seen; the figures below need at least one
    double periodNs = 0;
    double frequencyHz = 0;
    double duty = 0;         // fraction of a period spent high: the median over the whole periods
    // Over more than DutySamples whole periods the duty is the median of
    // DutySamples of them spread evenly over the stretch: an estimate (exact
    // when every period has the same duty), so that a window of millions of
    // periods costs what one of a few thousand does. The other figures are exact.
    bool dutyEstimated = false;
    bool unknownInside = false; // part of the stretch has no known level
    Spread period;  // each whole period, rising edge to rising edge
    Spread high;    // each whole high pulse (+width), rise to fall
    Spread low;     // each whole low pulse (-width), fall to rise
};

constexpr size_t DutySamples = 4096;

Measurement Measure(const Lane& lane, uint64_t fromNs, uint64_t toNs);

} // namespace lab
