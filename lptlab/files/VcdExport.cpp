#include "VcdExport.h"

#include "vcd/VcdWriter.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <vector>

namespace lab {

namespace {
struct Change {
    uint64_t timeNs;
    int line;
    bool operator<(const Change& o) const { return timeNs < o.timeNs; }
};

char levelAt(const Lane& lane, uint64_t t)
{
    if (lane.UnknownAt(t)) return 'x';
    const auto& e = lane.Edges();
    const long long before = (std::upper_bound(e.begin(), e.end(), t) - e.begin()) - 1;
    return lane.LevelAfter(before) ? '1' : '0';
}
} // namespace

std::string SignedSeconds(uint64_t timeNs, uint64_t zeroNs)
{
    const uint64_t d = timeNs >= zeroNs ? timeNs - zeroNs : zeroNs - timeNs;
    std::string text(1, timeNs >= zeroNs ? '+' : '-');
    text += std::to_string(d / 1000000000u) + '.' + std::to_string(1000000000u + d % 1000000000u).substr(1) + " s";
    return text;
}

std::optional<TimeSpan> ExportSpan(ExportScope scope, TimeSpan window, TimeSpan known, uint64_t cursorA, uint64_t cursorB)
{
    TimeSpan span = known;
    if (scope == ExportScope::Window) span = window;
    if (scope == ExportScope::Cursors) {
        if (cursorA == 0 || cursorB == 0) return std::nullopt;
        span = {std::min(cursorA, cursorB), std::max(cursorA, cursorB)};
    }
    span.fromNs = std::max(span.fromNs, known.fromNs);
    span.toNs = std::min(span.toNs, known.toNs);
    if (span.fromNs >= span.toNs) return std::nullopt;
    return span;
}

std::optional<uint64_t> MonotonicBase(std::istream& header)
{
    static const std::string Said = "$comment time 0 is CLOCK_MONOTONIC ";
    std::string line;
    for (int n = 0; n < 20 && std::getline(header, line); ++n) {
        if (line.rfind("$enddefinitions", 0) == 0) break;
        if (line.rfind(Said, 0) != 0) continue;
        // "12.345678901 s": whole seconds, a point, nine digits.
        unsigned long long whole = 0, fraction = 0;
        if (std::sscanf(line.c_str() + Said.size(), "%llu.%llu", &whole, &fraction) != 2) return std::nullopt;
        const size_t point = line.find('.', Said.size());
        if (point == std::string::npos || line.find_first_not_of("0123456789", point + 1) != point + 10) return std::nullopt;
        if (whole > UINT64_MAX / 1'000'000'000u - 1) return std::nullopt;
        return whole * 1'000'000'000u + fraction;
    }
    return std::nullopt;
}

void WriteVcd(const LaneModel& model, uint64_t fromNs, uint64_t toNs, std::ostream& out, const VcdNotes& notes)
{
    lpt::VcdWriter::Levels initial{};
    std::vector<Change> changes;
    for (int k = 0; k < lpt::LineCount; ++k) {
        const Lane& lane = model.LaneOf(lpt::LineAt(k));
        initial[k] = levelAt(lane, fromNs);
        // Every moment the line may change: its edges and the ends of unknown stretches.
        const auto& e = lane.Edges();
        for (auto it = std::upper_bound(e.begin(), e.end(), fromNs); it != e.end() && *it < toNs; ++it)
            changes.push_back({*it, k});
        for (const Interval& u : lane.UnknownStretches()) {
            if (u.from > fromNs && u.from < toNs) changes.push_back({u.from, k});
            if (u.to > fromNs && u.to < toNs) changes.push_back({u.to, k});
        }
    }
    std::stable_sort(changes.begin(), changes.end());
    lpt::VcdWriter vcd(out, fromNs, initial);
    if (notes.monotonicBaseNs) vcd.Reference("CLOCK_MONOTONIC " + SignedSeconds(*notes.monotonicBaseNs + fromNs, 0).substr(1));
    else if (!notes.timeBase.empty()) vcd.Reference(SignedSeconds(fromNs, 0).substr(1) + " after " + notes.timeBase);
    if (notes.axisZeroNs)
        vcd.Comment("on lptlab's time axis, where 0 is " + notes.zeroIs + ", this dump runs from " +
                    SignedSeconds(fromNs, *notes.axisZeroNs) + " to " + SignedSeconds(toNs, *notes.axisZeroNs));
    for (const Marker& m : notes.markers)
        if (m.timeNs >= fromNs && m.timeNs <= toNs) vcd.Comment(MarkerComment(m, fromNs));
    for (Change& c : changes) vcd.Set(c.timeNs, lpt::LineAt(c.line), levelAt(model.LaneOf(lpt::LineAt(c.line)), c.timeNs));
    vcd.Finish(toNs);
}

} // namespace lab
