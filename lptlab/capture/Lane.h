#pragma once
// One signal line over time: its level at the start of what is kept, the times
// it flipped, and the stretches where its level is not known (entries were lost).
#include "EdgeSummary.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace lab {

struct Interval {
    uint64_t from = 0; // inclusive
    uint64_t to = 0;   // exclusive; Open while the level is still unknown
    static constexpr uint64_t Open = UINT64_MAX;
};

// The stretches of unknown level the searches over lanes have looked at on this
// thread, over all lanes: what a search costs, so that tests can see opening a
// file cost in proportion to its size.
uint64_t StretchesLookedAt();
void CountStretchLooks(uint64_t count);

class Lane {
public:
    void Start(bool level);
    // The line reads `level` from `timeNs` on; records an edge when it flips.
    void Set(uint64_t timeNs, bool level);
    // The level is not known from `timeNs` until the next Set.
    void Lose(uint64_t timeNs);
    // Forgets what lies before `timeNs`.
    void Trim(uint64_t timeNs);

    bool Unknown() const { return !unknown_.empty() && unknown_.back().to == Interval::Open; }
    // True when `t` lies in a stretch of unknown level.
    bool UnknownAt(uint64_t t) const;
    // The level at `t`, after every edge at `t`.
    bool LevelAt(uint64_t t) const;
    bool Level() const { return initial_ != (edges_.size() & 1); }
    // The level just after edge k (k = -1: before the first edge).
    bool LevelAfter(long long k) const { return initial_ != ((k + 1) & 1); }
    const std::deque<uint64_t>& Edges() const { return edges_; }
    // The edges summed up as they came: for searches and figures that cost the
    // same however many edges a window holds.
    const EdgeSummary& Summary() const { return summary_; }
    // The index of the first edge at or after `t`, from `from` on (Edges().size()
    // when none): cheap near `from`, a binary search at worst.
    size_t FirstEdgeFrom(uint64_t t, size_t from = 0) const { return summary_.LowerBound(edges_, t, from); }
    // True when an edge lies in [from, to) by the lane's kept times alone (one
    // edge of every EdgeSummary::Stride): cheap, and false says nothing.
    bool KeptEdgeIn(uint64_t from, uint64_t to) const
    {
        const size_t k = summary_.KeptFrom(edges_.size(), from);
        return k < edges_.size() && edges_[k] < to;
    }
    // The index of the first edge after `t`.
    size_t FirstEdgeAfter(uint64_t t, size_t from = 0) const
    {
        return t == UINT64_MAX ? edges_.size() : summary_.LowerBound(edges_, t + 1, from);
    }
    const std::deque<Interval>& UnknownStretches() const { return unknown_; }
    // The stretches come in time order and both their starts and their ends
    // only grow (a stretch may be empty, or end one before it starts after a
    // loss), so those that hold `t` (from <= t < to) are one run of them:
    // [first with to > t, first with from > t). Found by binary search.
    struct StretchRun {
        size_t begin = 0, end = 0; // indices into UnknownStretches(); empty when begin >= end
    };
    StretchRun StretchesAt(uint64_t t) const;

private:
    void push(uint64_t timeNs);

    bool initial_ = false;
    std::deque<uint64_t> edges_;
    std::deque<Interval> unknown_;
    EdgeSummary summary_;
};

} // namespace lab
