#include "TriggerMode.h"

#include "Capture.h"

#include <algorithm>

namespace lab {

std::optional<Trigger> ParsePattern(const std::string& text)
{
    if (text.empty() || text.size() > size_t(lpt::LineCount)) return std::nullopt;
    LineMask lines = 0, levels = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const LineMask bit = 1u << (text.size() - 1 - k); // the last character is D0
        switch (text[k]) {
        case '1': levels |= bit; [[fallthrough]];
        case '0': lines |= bit; break;
        case 'x':
        case 'X': break;
        default: return std::nullopt;
        }
    }
    if (lines == 0) return std::nullopt;
    return Trigger::OnPattern(lines, levels);
}

namespace {
bool holds(const LaneModel& model, const Trigger& trigger, uint64_t t)
{
    return WordAt(model, trigger.lines, t) == trigger.levels;
}
} // namespace

bool EndsPulse(const Lane& lane, long long k, const Trigger& trigger)
{
    const auto& edges = lane.Edges();
    if (k < 1 || k >= (long long)edges.size()) return false;
    // The pulse is the level before edge k, begun at edge k - 1.
    if (lane.LevelAfter(k - 1) != trigger.pulseHigh) return false;
    if (lane.UnknownAt(edges[k - 1]) || lane.UnknownAt(edges[k])) return false;
    const uint64_t width = edges[k] - edges[k - 1];
    return trigger.shorter ? width < trigger.widthNs : width > trigger.widthNs;
}

uint64_t FindTrigger(const LaneModel& model, const Trigger& trigger, uint64_t afterNs)
{
    if (trigger.kind == Trigger::Kind::Width) {
        // By the pulse's end, so a pulse begun before `afterNs` counts: the
        // search, frame after frame, never passes one that has not ended.
        const Lane& lane = model.LaneOf(trigger.line);
        const auto& edges = lane.Edges();
        for (auto it = std::upper_bound(edges.begin(), edges.end(), afterNs); it != edges.end(); ++it)
            if (EndsPulse(lane, it - edges.begin(), trigger)) return *it;
        return 0;
    }
    if (trigger.kind == Trigger::Kind::Edge) return FindEdge(model.LaneOf(trigger.line), trigger.edge, afterNs);
    bool before = holds(model, trigger, afterNs);
    for (std::optional<uint64_t> t = NextChange(model, trigger.lines, afterNs); t; t = NextChange(model, trigger.lines, *t)) {
        const bool now = holds(model, trigger, *t);
        if (now && !before) return *t;
        before = now;
    }
    return 0;
}

void TriggerSearch::Arm(const Trigger& trigger, uint64_t afterNs)
{
    trigger_ = trigger;
    fromNs_ = afterNs;
}

uint64_t TriggerSearch::Poll(const LaneModel& model)
{
    const uint64_t found = FindTrigger(model, trigger_, fromNs_);
    // Nothing fired up to the newest entry; entries still to come lie at its
    // time or later, so the next search starts just before it.
    if (found == 0 && model.LastNs() > fromNs_ + 1) fromNs_ = model.LastNs() - 1;
    return found;
}

} // namespace lab
