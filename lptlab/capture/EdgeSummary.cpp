#include "EdgeSummary.h"

#include <algorithm>

namespace lab {

void EdgeSummary::Clear()
{
    dropped_ = added_ = 0;
    times_.clear();
    timesFirst_ = 0;
    levels_.clear();
    levelFirst_.clear();
}

void EdgeSummary::Added(const std::deque<uint64_t>& edges)
{
    const uint64_t number = added_++;
    if (number % Stride == 0) {
        if (times_.empty()) timesFirst_ = number / Stride;
        times_.push_back(edges.back());
    }
    // Block b is whole once the period of its last edge ends: at edge (b + 1) * Block + 1.
    if (number > Block && (number - 1) % Block == 0) complete(edges, (number - 1) / Block - 1);
}

void EdgeSummary::complete(const std::deque<uint64_t>& edges, uint64_t block)
{
    Sums sums;
    // Edges already forgotten leave the block partial; a partial block starts
    // before the lane's first edge, where no range asked for begins, so it is never read.
    for (uint64_t n = std::max(block * Block, dropped_); n < (block + 1) * Block; ++n) {
        const size_t k = size_t(n - dropped_);
        sums.pulses[n & 1].Add(edges[k + 1] - edges[k]);
        sums.periods[n & 1].Add(edges[k + 2] - edges[k]);
    }
    for (size_t level = 0;; ++level) {
        if (levels_.size() <= level) {
            levels_.emplace_back();
            levelFirst_.push_back(0);
        }
        if (levels_[level].empty()) levelFirst_[level] = block;
        levels_[level].push_back(sums);
        if ((block + 1) % Fan != 0) return;
        // The last of Fan: their parent on the next level is whole too.
        block /= Fan;
        sums = Sums{};
        const std::deque<Sums>& children = levels_[level];
        for (uint64_t child = std::max(block * Fan, levelFirst_[level]); child < (block + 1) * Fan; ++child)
            sums.Add(children[size_t(child - levelFirst_[level])]);
    }
}

void EdgeSummary::Dropped(size_t count)
{
    dropped_ += count;
    // Kept times of groups whose first edge is gone: a search never reads them.
    // Erased in bulk, a half at a time, so a live lane's trims cost little.
    const uint64_t staleTimes = std::min<uint64_t>(dropped_ / Stride - std::min(dropped_ / Stride, timesFirst_), times_.size());
    if (staleTimes > 0 && staleTimes * 2 >= times_.size()) {
        times_.erase(times_.begin(), times_.begin() + std::ptrdiff_t(staleTimes));
        timesFirst_ += staleTimes;
    }
    uint64_t span = Block;
    for (size_t level = 0; level < levels_.size(); ++level, span *= Fan)
        while (!levels_[level].empty() && (levelFirst_[level] + 1) * span <= dropped_) {
            levels_[level].pop_front();
            ++levelFirst_[level];
        }
}

uint64_t EdgeSummary::keptGroupFrom(uint64_t group, uint64_t t) const
{
    // Gallop: steps that double from `group`, then a binary search between the last two.
    const uint64_t lastGroup = (added_ - 1) / Stride;
    const auto time = [&](uint64_t g) { return times_[size_t(g - timesFirst_)]; };
    uint64_t below = group, step = 1; // below: a group known to start before t
    uint64_t above = lastGroup + 1;   // a group known to start at or after t (or none)
    while (below + step <= lastGroup) {
        if (time(below + step) >= t) {
            above = below + step;
            break;
        }
        below += step;
        step *= 2;
    }
    while (above - below > 1) {
        const uint64_t middle = below + (above - below) / 2;
        (time(middle) < t ? below : above) = middle;
    }
    return above;
}

size_t EdgeSummary::LowerBound(const std::deque<uint64_t>& edges, uint64_t t, size_t index) const
{
    const size_t n = edges.size();
    if (index >= n || edges[index] >= t) return std::min(index, n);
    // edges[index] < t: the first kept group past its own at or after t bounds
    // the answer; the edges of the group before it hold it.
    const uint64_t above = keptGroupFrom((index + dropped_) / Stride, t);
    const size_t from = std::max<size_t>(index, size_t((above - 1) * Stride - std::min((above - 1) * Stride, dropped_)));
    const size_t to = std::min<size_t>(n, size_t(above * Stride - dropped_));
    return size_t(std::lower_bound(edges.begin() + std::ptrdiff_t(from), edges.begin() + std::ptrdiff_t(to), t) -
                  edges.begin());
}

size_t EdgeSummary::KeptFrom(size_t edgeCount, uint64_t t, size_t index) const
{
    if (index >= edgeCount) return edgeCount;
    // The first kept edge at or after `index`, then on from there.
    const uint64_t first = (index + dropped_ + Stride - 1) / Stride;
    const uint64_t lastGroup = (added_ - 1) / Stride;
    if (first > lastGroup) return edgeCount;
    const uint64_t group = times_[size_t(first - timesFirst_)] >= t ? first : keptGroupFrom(first, t);
    return group > lastGroup ? edgeCount : size_t(group * Stride - dropped_);
}

template <bool Period>
TimeSums EdgeSummary::range(const std::deque<uint64_t>& edges, size_t from, size_t to, int parity) const
{
    TimeSums out;
    const uint64_t end = to + dropped_;
    uint64_t n = from + dropped_;
    const auto exact = [&](uint64_t until) {
        if ((n & 1) != uint64_t(parity)) ++n;
        for (; n < until; n += 2) {
            const size_t k = size_t(n - dropped_);
            out.Add(edges[k + (Period ? 2 : 1)] - edges[k]);
        }
        n = until; // the loop may step one past it
    };
    const auto have = [&](size_t level, uint64_t block) {
        return level < levels_.size() && block >= levelFirst_[level] && block - levelFirst_[level] < levels_[level].size();
    };
    const auto add = [&](size_t level, uint64_t block) {
        const Sums& s = levels_[level][size_t(block - levelFirst_[level])];
        out.Add(Period ? s.periods[parity] : s.pulses[parity]);
    };
    exact(std::min(end, (n + Block - 1) / Block * Block));
    // Up the levels while whole blocks of the next fit, then down again.
    size_t level = 0;
    uint64_t span = Block;
    while (n + span <= end) {
        if (n % (span * Fan) == 0 && n + span * Fan <= end && have(level + 1, n / (span * Fan))) {
            ++level;
            span *= Fan;
            continue;
        }
        if (!have(level, n / span)) break;
        add(level, n / span);
        n += span;
    }
    for (;;) {
        while (n + span <= end && have(level, n / span)) {
            add(level, n / span);
            n += span;
        }
        if (level == 0) break;
        --level;
        span /= Fan;
    }
    exact(end);
    return out;
}

TimeSums EdgeSummary::Pulses(const std::deque<uint64_t>& edges, size_t from, size_t to, int parity) const
{
    return range<false>(edges, from, to, parity);
}

TimeSums EdgeSummary::Periods(const std::deque<uint64_t>& edges, size_t from, size_t to, int parity) const
{
    return range<true>(edges, from, to, parity);
}

} // namespace lab
