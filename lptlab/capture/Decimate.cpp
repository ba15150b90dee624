#include "Decimate.h"

#include <algorithm>

namespace lab {

namespace {
// A time from a column's place, held within what uint64 holds (a column far
// out, or a fraction of a nanosecond wide, never converts out of range).
uint64_t nsAt(uint64_t startNs, double offsetNs)
{
    constexpr double Last = 18446744073709549568.0; // the largest double below 2^64
    const uint64_t offset = uint64_t(std::clamp(offsetNs, 0.0, Last));
    return offset > UINT64_MAX - startNs ? UINT64_MAX : startNs + offset;
}

} // namespace

void Decimate(const Lane& lane, const ColumnSpan& span, std::vector<uint8_t>& out)
{
    out.assign(std::max(span.columns, 0), 0);
    const auto& edges = lane.Edges();
    const auto& unknown = lane.UnknownStretches();
    // The first edge at or after the column's start: found from the last
    // column's, which the lane's summary reaches in steps that grow, so a
    // column costs the logarithm of the edges it holds, not of the lane's.
    size_t edge = 0;
    auto stretch = unknown.begin();
    const auto columnStart = [&](int64_t k) { return nsAt(span.startNs, double(k) * span.nsPerColumn); };
    // A lane with no edge and no unknown stretch over the columns (most of the
    // seventeen, most of the time) shows one level throughout.
    const uint64_t spanFrom = columnStart(span.firstColumn), spanEnd = columnStart(span.firstColumn + span.columns);
    const uint64_t spanTo = spanEnd + (spanEnd < UINT64_MAX); // past the last column's end, held within uint64
    const size_t firstEdge = lane.FirstEdgeFrom(spanFrom);
    const bool quiet = firstEdge == lane.FirstEdgeFrom(spanTo, firstEdge) &&
                       std::none_of(unknown.begin(), unknown.end(), [&](const Interval& u) { return u.from < spanTo && u.to > spanFrom; });
    const uint8_t quietBits = lane.LevelAfter((long long)firstEdge - 1) ? ColumnHigh : ColumnLow;
    for (int c = 0; c < span.columns; ++c) {
        const int64_t k = span.firstColumn + c;
        const uint64_t a = columnStart(k);
        const uint64_t b = std::max(a + (a < UINT64_MAX), columnStart(k + 1));
        if (b <= span.knownFrom || a > span.knownTo) continue;
        if (quiet) {
            out[c] = quietBits;
            continue;
        }
        uint8_t bits = 0;
        // Where edges are dense, one of the lane's kept edges lies inside most
        // columns: it alone says both levels show, and is a place to search on from.
        if (const size_t kept = lane.Summary().KeptFrom(edges.size(), a, edge); kept < edges.size() && edges[kept] < b) {
            bits = ColumnLow | ColumnHigh;
            edge = kept;
        } else {
            edge = lane.FirstEdgeFrom(a, edge);
            const size_t next = lane.FirstEdgeFrom(b, edge);
            const long long before = (long long)(edge) - 1; // the last edge before the column
            if (next != edge) bits = ColumnLow | ColumnHigh;
            else bits = lane.LevelAfter(before) ? ColumnHigh : ColumnLow;
            edge = next;
        }
        while (stretch != unknown.end() && stretch->to <= a) ++stretch;
        // Unknown alone, without the levels: a flip that ends a lost stretch is
        // put at its start, and must not change what columns inside it show.
        if (stretch != unknown.end() && stretch->from < b) bits = ColumnUnknown;
        out[c] = bits;
    }
}

} // namespace lab
