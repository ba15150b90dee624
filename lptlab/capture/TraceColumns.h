#pragma once
// Every lane of the analyser decimated to pixel columns, kept from frame to
// frame. Columns are counted from time 0, so a window that moves (live, or
// panned) keeps the columns it still shows and decimates only the new ones and
// those new entries can reach: the entries arrive in time order, so nothing
// before the newest entry of the last frame changes (a flip that ends a lost
// stretch goes back to its start, but columns there show only "unknown").
#include "Capture.h"
#include "LaneModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace lab {

// Whether what a view drew from `keptFromNs` on still holds after the data's
// start was read again: it does when neither the known stretch's start nor the
// model's first entry moved, or when both lie at or before it, then and now (a
// live view forgets its oldest entries now and then, before its window).
template <typename Ns>
bool StartSparesFrom(Ns keptFromNs, uint64_t knownFromBefore, uint64_t knownFrom, uint64_t firstBefore, uint64_t first)
{
    return (knownFrom == knownFromBefore && first == firstBefore) ||
           (Ns(std::max(knownFrom, knownFromBefore)) <= keptFromNs && Ns(std::max(first, firstBefore)) <= keptFromNs);
}

class TraceColumns {
public:
    // Brings the columns to `columns` columns of `nsPerColumn` from the first
    // to start at or after `leftNs`, with data only in `known`; returns the
    // lanes with a changed column, a bit each (bit k: lpt::LineAt(k)).
    uint32_t Update(const LaneModel& model, uint64_t leftNs, double nsPerColumn, int columns, TimeSpan known);

    const std::vector<uint8_t>& Of(int lane) const { return lanes_[lane]; }
    int64_t First() const { return first_; } // the first column's number, counted from time 0
    // Columns decimated since the start: what the reuse saves shows here.
    uint64_t Decimated() const { return decimated_; }

private:
    void decimate(const LaneModel& model, int64_t fromColumn, int count, std::vector<uint8_t>* into, int at);

    std::array<std::vector<uint8_t>, lpt::LineCount> lanes_;
    std::array<std::vector<uint8_t>, lpt::LineCount> next_; // built each frame, then swapped with lanes_
    std::vector<uint8_t> scratch_;
    bool valid_ = false;
    double nsPerColumn_ = 0;
    int columns_ = 0;
    int64_t first_ = 0;
    TimeSpan known_{};
    uint64_t entries_ = 0, lost_ = 0, firstNs_ = 0;
    uint64_t settledNs_ = 0; // no entry added later changes a column before this
    uint64_t decimated_ = 0;
};

} // namespace lab
