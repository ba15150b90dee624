/*
 * Reads the lanes picked by a mask as one word and finds the times where that word can change.
 * WordAt, NextChange and LastChange search every picked lane afresh, while LaneWalk keeps three
 * running counts per lane and advances them from change to change. LaneWalk holds pointers to the
 * model's lanes, so the model must outlive it, and a Trim during the walk would shift the entries
 * its counts refer to.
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
        // The search is strictly after `t`, so calling again with the returned time moves on
        // rather than finding the same change.
        if (const size_t k = lane.FirstEdgeAfter(t); k < e.size()) keepEarliest(next, e[k]);
        // The first stretch to start after `t`, and the first to end after it of those holding it.
        const auto& u = lane.UnknownStretches();
        const Lane::StretchRun run = lane.StretchesAt(t);
        if (run.end < u.size()) keepEarliest(next, u[run.end].from);
        // Ends only grow, so the first stretch of the run ends soonest. With a stretch [150,200)
        // and the next edge at 300, t = 160 gives 200. An Open end is not a time and is passed
        // over.
        if (run.begin < run.end && u[run.begin].to != Interval::Open) keepEarliest(next, u[run.begin].to);
    });
    return next;
}

std::optional<uint64_t> LastChange(const LaneModel& model, LineMask lines, uint64_t t)
{
    std::optional<uint64_t> last;
    eachLane(model, lines, [&](const Lane& lane) {
        const auto& e = lane.Edges();
        if (const size_t k = lane.FirstEdgeAfter(t); k > 0) keepLatest(last, e[k - 1]);
        // The last stretch to end by `t`, and the last to start of those holding it.
        const auto& u = lane.UnknownStretches();
        const Lane::StretchRun run = lane.StretchesAt(t);
        if (run.begin > 0) keepLatest(last, u[run.begin - 1].to);
        if (run.begin < run.end) keepLatest(last, u[run.end - 1].from);
    });
    return last;
}

LaneWalk::LaneWalk(const LaneModel& model, LineMask lines, uint64_t t)
{
    for (int k = 0; k < lpt::LineCount; ++k)
        if (lines & (1u << k)) places_.push_back({&model.LaneOf(lpt::LineAt(k)), k});
    moveTo(t);
}

void LaneWalk::moveTo(uint64_t t)
{
    // The counts only go up, so `t` must not lie before the time already reached. From the
    // constructor they start at zero and pass everything up to `t`.
    t_ = t;
    uint64_t looks = 0;
    for (Place& p : places_) {
        const auto& e = p.lane->Edges();
        const auto& u = p.lane->UnknownStretches();
        while (p.edges < e.size() && e[p.edges] <= t) ++p.edges;
        for (; p.stretchTo < u.size() && u[p.stretchTo].to <= t; ++looks) ++p.stretchTo;
        for (; p.stretchFrom < u.size() && u[p.stretchFrom].from <= t; ++looks) ++p.stretchFrom;
    }
    CountStretchLooks(looks);
}

std::optional<LineMask> LaneWalk::Word() const
{
    LineMask word = 0;
    for (const Place& p : places_) {
        if (p.stretchTo < p.stretchFrom) return std::nullopt; // a stretch holds the time
        // With no edge passed this asks for the level after edge -1, the lane's starting level;
        // the signed cast keeps 0 - 1 from wrapping.
        if (p.lane->LevelAfter((long long)(p.edges) - 1)) word |= 1u << p.bit;
    }
    return word;
}

bool LaneWalk::Next()
{
    // As NextChange: the next edge, the next stretch's start, the end of the one holding the time.
    std::optional<uint64_t> next;
    for (const Place& p : places_) {
        const auto& e = p.lane->Edges();
        const auto& u = p.lane->UnknownStretches();
        if (p.edges < e.size()) keepEarliest(next, e[p.edges]);
        if (p.stretchFrom < u.size()) keepEarliest(next, u[p.stretchFrom].from);
        if (p.stretchTo < p.stretchFrom && u[p.stretchTo].to != Interval::Open) keepEarliest(next, u[p.stretchTo].to);
    }
    if (!next) return false;
    // Every candidate lies after t_, so each call makes progress and a loop on Next comes to an
    // end.
    moveTo(*next);
    return true;
}

} // namespace lab
