#pragma once
// One signal line over time: its level at the start of what is kept, the times
// it flipped, and the stretches where its level is not known (entries were lost).
#include <cstdint>
#include <deque>

namespace lab {

struct Interval {
    uint64_t from = 0; // inclusive
    uint64_t to = 0;   // exclusive; Open while the level is still unknown
    static constexpr uint64_t Open = UINT64_MAX;
};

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
    const std::deque<Interval>& UnknownStretches() const { return unknown_; }

private:
    bool initial_ = false;
    std::deque<uint64_t> edges_;
    std::deque<Interval> unknown_;
};

} // namespace lab
