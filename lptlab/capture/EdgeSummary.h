#pragma once
// A lane's edges summed up as they arrive, so that what a frame asks of a huge
// capture costs in proportion to its pixels, not its edges:
// - the time of every Stride-th edge, in one contiguous array: finding an edge
//   by its time gallops there from a place already known, then searches at
//   most Stride edges;
// - per block of Block edges, and per 16 blocks on each level above, the
//   spreads (count, least, most, sum, sum of squares) of the pulses and of the
//   periods that start at the block's edges, kept apart for the edges of even
//   and of odd number (after one the line is high, after the other low).
// Edges are numbered from the lane's first ever (Absolute): forgetting the
// oldest moves the lane's first number on and renumbers nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace lab {

// Sums of a set of times, merged from blocks or added one by one.
struct TimeSums {
    uint64_t count = 0;
    uint64_t minNs = UINT64_MAX, maxNs = 0;
    double sum = 0, squares = 0;
    void Add(uint64_t ns)
    {
        ++count;
        if (ns < minNs) minNs = ns;
        if (ns > maxNs) maxNs = ns;
        sum += double(ns);
        squares += double(ns) * double(ns);
    }
    void Add(const TimeSums& o)
    {
        count += o.count;
        if (o.minNs < minNs) minNs = o.minNs;
        if (o.maxNs > maxNs) maxNs = o.maxNs;
        sum += o.sum;
        squares += o.squares;
    }
};

class EdgeSummary {
public:
    static constexpr size_t Stride = 32; // edges between two kept times
    static constexpr size_t Block = 256; // edges a block of level 0 sums up
    static constexpr size_t Fan = 16;    // blocks of one level in a block of the next

    void Clear();
    // `edges` (the lane's, oldest first) grew by one at its end.
    void Added(const std::deque<uint64_t>& edges);
    // The `count` oldest edges were forgotten.
    void Dropped(size_t count);

    // The first of `edges` at or after `index` whose time is at least `t`
    // (edges.size() when none): a gallop from `index`, cheap when the answer
    // is near it, and never worse than a binary search over the lane.
    size_t LowerBound(const std::deque<uint64_t>& edges, uint64_t t, size_t index = 0) const;
    // The first kept edge (one of every Stride) at or after `index` whose time
    // is at least `t`, found in the kept times alone (edges.size() when none):
    // when it lies before a column's end, the column holds an edge, and no
    // edge needs reading to say so.
    size_t KeptFrom(size_t edgeCount, uint64_t t, size_t index = 0) const;

    // The spreads over the edges numbered [from, to) of `edges`, of those of
    // number parity `parity` (counted from the first edge ever): each one's
    // pulse (to the next edge) or period (to the edge after next). Every edge
    // in the range needs those next edges in `edges`.
    TimeSums Pulses(const std::deque<uint64_t>& edges, size_t from, size_t to, int parity) const;
    TimeSums Periods(const std::deque<uint64_t>& edges, size_t from, size_t to, int parity) const;
    // The number, counted from the first edge ever, of edges[0].
    uint64_t FirstNumber() const { return dropped_; }

private:
    struct Sums {
        TimeSums pulses[2], periods[2]; // by the parity of the edge's number
        void Add(const Sums& o)
        {
            for (int p = 0; p < 2; ++p) {
                pulses[p].Add(o.pulses[p]);
                periods[p].Add(o.periods[p]);
            }
        }
    };
    // The first kept group after `group` (up to lastGroup + 1) whose time is at least `t`.
    uint64_t keptGroupFrom(uint64_t group, uint64_t t) const;
    template <bool Period>
    TimeSums range(const std::deque<uint64_t>& edges, size_t from, size_t to, int parity) const;
    void complete(const std::deque<uint64_t>& edges, uint64_t block);

    uint64_t dropped_ = 0;               // edges forgotten
    uint64_t added_ = 0;                 // edges ever added
    std::vector<uint64_t> times_;        // edge number (timesFirst_ + k) * Stride's time, at k
    uint64_t timesFirst_ = 0;
    // levels_[L][k]: the sums of block levelFirst_[L] + k of level L, which
    // holds Block * Fan^L edges; a block is kept once every edge it sums and
    // the two after its last are there.
    std::vector<std::deque<Sums>> levels_;
    std::vector<uint64_t> levelFirst_;
};

} // namespace lab
