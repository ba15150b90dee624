#include "Lane.h"

#include <algorithm>

namespace lab {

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

bool Lane::UnknownAt(uint64_t t) const
{
    for (const Interval& u : unknown_)
        if (t >= u.from && t < u.to) return true;
    return false;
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
