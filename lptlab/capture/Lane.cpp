/*
 * Stores a two-level signal as a starting level and its flip times, so the level anywhere follows
 * from the parity of the edges passed. Set and Lose append at the back and Trim drops from the
 * front. The binary searches need times in order, which the callers must provide.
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
    summary_.Clear();
}

void Lane::push(uint64_t timeNs)
{
    edges_.push_back(timeNs);
    summary_.Added(edges_);
}

void Lane::Set(uint64_t timeNs, bool level)
{
    if (Unknown()) {
        // The flip happened somewhere in the unknown stretch: put it at its start,
        // where it is drawn as unknown and never counted as a measured edge.
        Interval& u = unknown_.back();
        u.to = timeNs;
        if (level != Level()) push(u.from);
        return;
    }
    if (level != Level()) push(timeNs);
}

void Lane::Lose(uint64_t timeNs)
{
    // A second loss before the next Set adds nothing, as the open stretch already covers it.
    if (!Unknown()) unknown_.push_back({timeNs, Interval::Open});
}

Lane::StretchRun Lane::StretchesAt(uint64_t t) const
{
    uint64_t looks = 0;
    const auto endsBy = std::partition_point(unknown_.begin(), unknown_.end(), [&](const Interval& u) {
        ++looks;
        return u.to <= t;
    });
    const auto startsBy = std::partition_point(unknown_.begin(), unknown_.end(), [&](const Interval& u) {
        ++looks;
        return u.from <= t;
    });
    CountStretchLooks(looks);
    // For stretches [10,20) and [30,40), t = 35 gives the run [1,2); t = 25 gives [1,1), which is
    // empty.
    return {size_t(endsBy - unknown_.begin()), size_t(startsBy - unknown_.begin())};
}

bool Lane::UnknownAt(uint64_t t) const
{
    const StretchRun run = StretchesAt(t);
    return run.begin < run.end;
}

bool Lane::LevelAt(uint64_t t) const
{
    return LevelAfter((long long)(FirstEdgeAfter(t)) - 1);
}

void Lane::Trim(uint64_t timeNs)
{
    size_t dropped = 0;
    while (!edges_.empty() && edges_.front() < timeNs) {
        edges_.pop_front();
        // Each dropped edge folds its flip into the starting level, so the parity still holds for
        // the edges that stay.
        initial_ = !initial_;
        ++dropped;
    }
    if (dropped > 0) summary_.Dropped(dropped);
    while (!unknown_.empty() && unknown_.front().to <= timeNs) unknown_.pop_front();
}

} // namespace lab
