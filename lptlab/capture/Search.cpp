/*
 * Searches recorded lanes forwards and backwards from a given time, which itself never counts, so
 * passing a result back in moves on to the next one. Edges and pulse widths are found by walking a
 * lane's edge list, patterns by stepping from one change to the next. Results stay inside the
 * known span, and 0 means nothing was found.
 */
#include "Search.h"

#include <algorithm>

namespace lab {

namespace {
bool measured(const Lane& lane, uint64_t t) { return !lane.UnknownAt(t); }

// An edge trigger as the one-line pattern that becomes true at its edges.
Trigger asPattern(const Trigger& trigger)
{
    if (trigger.kind == Trigger::Kind::Pattern) return trigger;
    const LineMask bit = LineMask(1) << static_cast<int>(trigger.line);
    return Trigger::OnPattern(bit, trigger.edge == TriggerEdge::Rising ? bit : 0);
}

bool holds(const LaneModel& model, const Trigger& pattern, uint64_t t)
{
    return WordAt(model, pattern.lines, t) == pattern.levels;
}
} // namespace

uint64_t NextEdge(const Lane& lane, uint64_t afterNs, TimeSpan known)
{
    const auto& edges = lane.Edges();
    for (auto it = std::upper_bound(edges.begin(), edges.end(), std::max(afterNs, known.fromNs)); it != edges.end() && *it <= known.toNs; ++it)
        if (measured(lane, *it)) return *it;
    return 0;
}

uint64_t PreviousEdge(const Lane& lane, uint64_t beforeNs, TimeSpan known)
{
    const auto& edges = lane.Edges();
    // The iterator steps back before it is read, so end() is never dereferenced; the + 1 lets an
    // edge exactly at known.toNs count.
    for (auto it = std::lower_bound(edges.begin(), edges.end(), std::min(beforeNs, known.toNs + 1)); it != edges.begin();) {
        --it;
        if (*it < known.fromNs) break;
        if (measured(lane, *it)) return *it;
    }
    return 0;
}

uint64_t NextMatch(const LaneModel& model, const Trigger& trigger, uint64_t afterNs, TimeSpan known)
{
    // FindTrigger does not know where the span ends, but it returns the earliest match, so if that
    // lies too late the later ones do too.
    const uint64_t t = FindTrigger(model, trigger, std::max(afterNs, known.fromNs));
    return t != 0 && t <= known.toNs ? t : 0;
}

uint64_t PreviousMatch(const LaneModel& model, const Trigger& trigger, uint64_t beforeNs, TimeSpan known)
{
    // An edge in either direction has no single level to wait for, and a width is judged at the
    // pulse's last edge, so neither can be searched as a pattern.
    if (trigger.kind == Trigger::Kind::Width || (trigger.kind == Trigger::Kind::Edge && trigger.edge == TriggerEdge::Either)) {
        const Lane& lane = model.LaneOf(trigger.line);
        const auto& edges = lane.Edges();
        for (auto it = std::lower_bound(edges.begin(), edges.end(), std::min(beforeNs, known.toNs + 1)); it != edges.begin();) {
            --it;
            if (*it < known.fromNs) break;
            const bool fires = trigger.kind == Trigger::Kind::Width ? EndsPulse(lane, it - edges.begin(), trigger) : !lane.UnknownAt(*it);
            if (fires) return *it;
        }
        return 0;
    }
    const Trigger pattern = asPattern(trigger);
    // Back from change to change: a match is a change after which the pattern
    // holds and just before which it did not.
    for (std::optional<uint64_t> t = beforeNs > 0 ? LastChange(model, pattern.lines, std::min(beforeNs - 1, known.toNs)) : std::nullopt;
         t && *t > known.fromNs; t = LastChange(model, pattern.lines, *t - 1))
        if (holds(model, pattern, *t) && !holds(model, pattern, *t - 1)) return *t;
    return 0;
}

} // namespace lab
