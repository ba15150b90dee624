/*
 * Reads a chosen set of lanes as one word and finds the moments where that word may change.
 * NextChange looks strictly after t and LastChange at or before it, so a caller can step from
 * change to change and ask WordAt for the levels at each.
 */
#include "LaneWord.h"

#include <algorithm>

namespace lab {

namespace {
template <typename Visit>
void eachLane(const LaneModel& model, LineMask lines, Visit visit)
{
    for (int k = 0; k < lpt::LineCount; ++k)
        if (lines & (1u << k)) visit(model.LaneOf(lpt::LineAt(k)));
}

void keepEarliest(std::optional<uint64_t>& best, uint64_t t)
{
    if (!best || t < *best) best = t;
}

void keepLatest(std::optional<uint64_t>& best, uint64_t t)
{
    if (!best || t > *best) best = t;
}
} // namespace

std::optional<LineMask> WordAt(const LaneModel& model, LineMask lines, uint64_t t)
{
    LineMask word = 0;
    for (int k = 0; k < lpt::LineCount; ++k) {
        if (!(lines & (1u << k))) continue;
        const Lane& lane = model.LaneOf(lpt::LineAt(k));
        // One unknown line voids the whole word, since a partial word would look like real levels.
        if (lane.UnknownAt(t)) return std::nullopt;
        if (lane.LevelAt(t)) word |= 1u << k;
    }
    return word;
}

std::optional<uint64_t> NextChange(const LaneModel& model, LineMask lines, uint64_t t)
{
    std::optional<uint64_t> next;
    eachLane(model, lines, [&](const Lane& lane) {
        const auto& e = lane.Edges();
        if (auto it = std::upper_bound(e.begin(), e.end(), t); it != e.end()) keepEarliest(next, *it);
        // With an edge at 50 and a stretch [20,40), t = 10 gives 20, t = 20 gives 40 and t = 40
        // gives 50. A stretch still open has no end to report.
        for (const Interval& u : lane.UnknownStretches()) {
            if (u.from > t) keepEarliest(next, u.from);
            else if (u.to > t && u.to != Interval::Open) keepEarliest(next, u.to);
        }
    });
    return next;
}

std::optional<uint64_t> LastChange(const LaneModel& model, LineMask lines, uint64_t t)
{
    std::optional<uint64_t> last;
    eachLane(model, lines, [&](const Lane& lane) {
        const auto& e = lane.Edges();
        if (auto it = std::upper_bound(e.begin(), e.end(), t); it != e.begin()) keepLatest(last, *std::prev(it));
        for (const Interval& u : lane.UnknownStretches()) {
            if (u.to <= t) keepLatest(last, u.to);
            else if (u.from <= t) keepLatest(last, u.from);
        }
    });
    return last;
}

} // namespace lab
