/*
 * Writes a stretch of the lanes as a VCD and reads back notes that a dump's header carries.
 * ExportSpan settles a stretch; WriteVcd gathers the moments at which a line may change, sorts
 * them across the lines and looks up each level afresh. ReadAxisNote and MonotonicBase scan the
 * leading lines for fixed wording, so writer and reader have to agree on it. Both read their
 * stream forward, so a caller wanting both notes from one stream must rewind in between.
 */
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
    // Compares time alone; with the stable sort in WriteVcd, changes at one moment stay in line
    // order, so the same lanes give the same sequence.
    bool operator<(const Change& o) const { return timeNs < o.timeNs; }
};

char levelAt(const Lane& lane, uint64_t t)
{
    if (lane.UnknownAt(t)) return 'x';
    const auto& e = lane.Edges();
    // Index of the last edge at or before t, -1 when there is none: with edges at 100 and 200, t =
    // 200 gives 1 and t = 50 gives -1. An edge at t itself has already taken effect.
    const long long before = (std::upper_bound(e.begin(), e.end(), t) - e.begin()) - 1;
    return lane.LevelAfter(before) ? '1' : '0';
}
} // namespace

namespace {
std::string signedSeconds(bool negative, uint64_t d)
{
    std::string text(1, negative ? '-' : '+');
    // Adding 1000000000 and dropping the leading 1 keeps the zeros: 50000000 ns gives
    // "1050000000", then "0.050000000 s".
    text += std::to_string(d / 1000000000u) + '.' + std::to_string(1000000000u + d % 1000000000u).substr(1) + " s";
    return text;
}

// "+12.345678901 s" or "-0.000000001 s" at the start of `text`, as signedSeconds writes it.
std::optional<int64_t> readSignedSeconds(const std::string& text)
{
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const size_t point = text.find('.');
    if (point == std::string::npos || point < 2 || point > 11 || text.size() < point + 10) return std::nullopt;
    uint64_t whole = 0, fraction = 0;
    for (size_t k = 1; k < point; ++k) {
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
        whole = whole * 10 + uint64_t(text[k] - '0');
    }
    for (size_t k = point + 1; k < point + 10; ++k) {
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
        fraction = fraction * 10 + uint64_t(text[k] - '0');
    }
    const int64_t ns = int64_t(whole * 1'000'000'000u + fraction); // ten digits of seconds at most: far within int64
    return text[0] == '-' ? -ns : ns;
}

// WriteVcd drops the first nine characters, "$comment ", while ReadAxisNote matches the whole, so
// a change to the opening word must keep that count in step.
const std::string AxisSaid = "$comment on lptlab's time axis, where 0 is ";
const std::string RunsFrom = ", this dump runs from ";
} // namespace

std::string SignedSeconds(uint64_t timeNs, uint64_t zeroNs)
{
    return signedSeconds(timeNs < zeroNs, timeNs >= zeroNs ? timeNs - zeroNs : zeroNs - timeNs);
}

std::string SignedSeconds(int64_t ns)
{
    // Adding 1 before negating keeps the lowest int64_t from overflowing; -1 still gives 0 + 1 =
    // 1.
    return signedSeconds(ns < 0, ns < 0 ? uint64_t(-(ns + 1)) + 1 : uint64_t(ns));
}

std::optional<AxisNote> ReadAxisNote(std::istream& header)
{
    std::string line;
    for (int n = 0; n < 20 && std::getline(header, line); ++n) {
        if (line.rfind("$enddefinitions", 0) == 0) break;
        if (line.rfind(AxisSaid, 0) != 0) continue;
        // The last occurrence, so a zeroIs that holds the same words is still read whole.
        const size_t runs = line.rfind(RunsFrom);
        if (runs == std::string::npos || runs < AxisSaid.size()) return std::nullopt;
        const std::optional<int64_t> start = readSignedSeconds(line.substr(runs + RunsFrom.size()));
        if (!start) return std::nullopt;
        return AxisNote{*start, line.substr(AxisSaid.size(), runs - AxisSaid.size())};
    }
    return std::nullopt;
}

std::optional<TimeSpan> ExportSpan(ExportScope scope, TimeSpan window, TimeSpan known, uint64_t cursorA, uint64_t cursorB)
{
    TimeSpan span = known;
    if (scope == ExportScope::Window) span = window;
    if (scope == ExportScope::Cursors) {
        if (cursorA == 0 || cursorB == 0) return std::nullopt;
        span = {std::min(cursorA, cursorB), std::max(cursorA, cursorB)};
    }
    // A window of 0 to 200 against data from 200 to 400 shrinks to 200 to 200, which counts as
    // nothing.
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
        // Exactly nine digits, then some other character: a shorter fraction such as ".5 s" would
        // otherwise be taken as 5 ns.
        if (point == std::string::npos || line.find_first_not_of("0123456789", point + 1) != point + 10) return std::nullopt;
        // Whole seconds up to 18446744072 leave room for the fraction within 64 bits.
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
        // An edge at fromNs is already in the initial level, and one at toNs is left out.
        for (auto it = std::upper_bound(e.begin(), e.end(), fromNs); it != e.end() && *it < toNs; ++it)
            changes.push_back({*it, k});
        for (const Interval& u : lane.UnknownStretches()) {
            if (u.from > fromNs && u.from < toNs) changes.push_back({u.from, k});
            if (u.to > fromNs && u.to < toNs) changes.push_back({u.to, k});
        }
    }
    std::stable_sort(changes.begin(), changes.end());
    lpt::VcdWriter vcd(out, fromNs, initial);
    const int64_t sinceBase = NsFrom(notes.timeBaseLaneNs, fromNs);
    if (notes.monotonicBaseNs)
        vcd.Reference("CLOCK_MONOTONIC " + SignedSeconds(MovedBy(*notes.monotonicBaseNs, sinceBase), 0).substr(1));
    else if (!notes.timeBase.empty()) vcd.Reference(SignedSeconds(sinceBase).substr(1) + " after " + notes.timeBase);
    if (notes.axisStartNs)
        vcd.Comment(AxisSaid.substr(9) + notes.zeroIs + RunsFrom + SignedSeconds(*notes.axisStartNs) + " to " +
                    SignedSeconds(*notes.axisStartNs + NsFrom(fromNs, toNs)));
    for (const Marker& m : notes.markers)
        if (m.timeNs >= fromNs && m.timeNs <= toNs) vcd.Comment(MarkerComment(m, fromNs));
    // Levels are looked up, not stored, so an edge and the end of an unknown stretch at one moment
    // give the same level, whichever was sorted first.
    for (Change& c : changes) vcd.Set(c.timeNs, lpt::LineAt(c.line), levelAt(model.LaneOf(lpt::LineAt(c.line)), c.timeNs));
    vcd.Finish(toNs);
}

} // namespace lab
