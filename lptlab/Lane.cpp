/*
 * Keeps a line's history as a starting level plus the times it flipped, so the level at a point
 * follows from whether the number of edges up to it is odd or even. Set closes an open unknown
 * stretch or adds an edge, and Lose opens one. The lookups binary search both deques, so callers
 * must pass times that do not go back. Trim folds each edge it drops into the starting level.
 */
#include "Lane.h"

#include <algorithm>

namespace lab {

namespace {
thread_local uint64_t stretchLooks = 0;
} // namespace

uint64_t StretchesLookedAt() { return stretchLooks; }
void CountStretchLooks(uint64_t count) { stretchLooks += count; }

void Lane::Start(bool level)
{
    initial_ = level;
    edges_.clear();
    unknown_.clear();
}

void Lane::Set(uint64_t timeNs, bool level)
{
    if (Unknown()) {
        // The flip happened somewhere in the unknown stretch: put it at its start,
        // where it is drawn as unknown and never counted as a measured edge.
        Interval& u = unknown_.back();
        u.to = timeNs;
        if (level != Level()) edges_.push_back(u.from);
        return;
    }
    if (level != Level()) edges_.push_back(timeNs);
}

void Lane::Lose(uint64_t timeNs)
{
    if (!Unknown()) unknown_.push_back({timeNs, Interval::Open});
}

Lane::StretchRun Lane::StretchesAt(uint64_t t) const
{
    uint64_t looks = 0;
    // Counts the stretches over by t, and below those begun by t. With [10,20) and [30,40), t = 20
    // gives 1 and 1, an empty run, and t = 35 gives 1 and 2.
    const auto endsBy = std::partition_point(unknown_.begin(), unknown_.end(), [&](const Interval& u) {
        ++looks;
        return u.to <= t;
    });
    const auto startsBy = std::partition_point(unknown_.begin(), unknown_.end(), [&](const Interval& u) {
        ++looks;
        return u.from <= t;
    });
    CountStretchLooks(looks);
    return {size_t(endsBy - unknown_.begin()), size_t(startsBy - unknown_.begin())};
}

bool Lane::UnknownAt(uint64_t t) const
{
    const StretchRun run = StretchesAt(t);
    return run.begin < run.end;
}

bool Lane::LevelAt(uint64_t t) const
{
    return LevelAfter((std::upper_bound(edges_.begin(), edges_.end(), t) - edges_.begin()) - 1);
}

void Lane::Trim(uint64_t timeNs)
{
    while (!edges_.empty() && edges_.front() < timeNs) {
        edges_.pop_front();
        initial_ = !initial_;
    }
    while (!unknown_.empty() && unknown_.front().to <= timeNs) unknown_.pop_front();
}

} // namespace lab
