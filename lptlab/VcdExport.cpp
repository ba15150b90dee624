/*
 * Writes a stretch of the lanes as a VCD. WriteVcd takes the levels at the start, gathers the
 * times at which a lane may change, sorts them, and looks up the level again at each time as it
 * writes. Because levels are looked up and not stored, two entries for one lane at one time agree.
 */
#include "VcdExport.h"

#include "VcdWriter.h"

#include <algorithm>
#include <vector>

namespace lab {

namespace {
struct Change {
    uint64_t timeNs;
    int line;
    // Compares times alone; the stable sort then keeps lines in lane order within one time.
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
    // Adding 1000000000 and cutting the leading 1 pads the fraction to nine digits: 50000000
    // becomes 1050000000, then "050000000".
    text += std::to_string(d / 1000000000u) + '.' + std::to_string(1000000000u + d % 1000000000u).substr(1) + " s";
    return text;
}

void WriteVcd(const LaneModel& model, uint64_t fromNs, uint64_t toNs, std::ostream& out,
              std::optional<uint64_t> axisZeroNs, const char* zeroIs)
{
    lpt::VcdWriter::Levels initial{};
    std::vector<Change> changes;
    for (int k = 0; k < lpt::LineCount; ++k) {
        const Lane& lane = model.LaneOf(lpt::LineAt(k));
        initial[k] = levelAt(lane, fromNs);
        // Every moment the line may change: its edges and the ends of unknown stretches.
        const auto& e = lane.Edges();
        // A change exactly at fromNs is already in the initial levels, and one at toNs lies
        // outside.
        for (auto it = std::upper_bound(e.begin(), e.end(), fromNs); it != e.end() && *it < toNs; ++it)
            changes.push_back({*it, k});
        for (const Interval& u : lane.UnknownStretches()) {
            if (u.from > fromNs && u.from < toNs) changes.push_back({u.from, k});
            // An open stretch ends at UINT64_MAX, which is not below toNs, so it gets no closing
            // change.
            if (u.to > fromNs && u.to < toNs) changes.push_back({u.to, k});
        }
    }
    std::stable_sort(changes.begin(), changes.end());
    lpt::VcdWriter vcd(out, fromNs, initial);
    if (axisZeroNs)
        vcd.Comment("on lptlab's time axis, where 0 is " + std::string(zeroIs) + ", this dump runs from " +
                    SignedSeconds(fromNs, *axisZeroNs) + " to " + SignedSeconds(toNs, *axisZeroNs));
    for (Change& c : changes) vcd.Set(c.timeNs, lpt::LineAt(c.line), levelAt(model.LaneOf(lpt::LineAt(c.line)), c.timeNs));
    vcd.Finish(toNs);
}

} // namespace lab
