#pragma once
// A lane reduced to one cell per pixel column: which levels the line took in
// the column's stretch of time. A pulse far narrower than a column still marks
// both levels, so it is drawn; cost is a search per column from the last
// column's edge (see EdgeSummary), whatever the number of edges.
#include "Lane.h"

#include <cstdint>
#include <vector>

namespace lab {

enum ColumnBits : uint8_t {
    ColumnLow = 1,
    ColumnHigh = 2,
    ColumnUnknown = 4, // part of the column lies in a stretch of unknown level (then alone)
};

struct ColumnSpan {
    uint64_t startNs = 0; // time at the left edge of column 0
    double nsPerColumn = 1;
    int columns = 0;
    uint64_t knownFrom = 0; // no data before: those columns are 0
    uint64_t knownTo = 0;   // nor after
    // Column c covers from startNs + (firstColumn + c) × nsPerColumn: with
    // startNs 0, columns counted from time 0 fall on the same times every frame,
    // so a window that moves by whole columns can keep the ones it has.
    int64_t firstColumn = 0;
};

// Fills `out` (resized to span.columns) with ColumnBits per column.
void Decimate(const Lane& lane, const ColumnSpan& span, std::vector<uint8_t>& out);

} // namespace lab
