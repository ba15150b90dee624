#pragma once
// Where the analyser's cursors go: a click near an edge lands on the edge's
// exact time, as a scope's cursors snap, and a cursor's label goes beside its
// line on whichever side keeps it clear of the trigger mark.
#include "Lane.h"

#include <cstdint>

namespace lab {

// The edge of `lane` nearest `t`, if one lies within `toleranceNs` of it and in
// [fromNs, toNs]; else `t`. Edges put at the start of a stretch of unknown level
// are no measured time and are never snapped to.
uint64_t SnapToEdge(const Lane& lane, uint64_t t, uint64_t toleranceNs, uint64_t fromNs, uint64_t toNs);

// The left end of a label `width` wide for a line at `lineX`: right of the line
// where that is clear of `avoidX` (the trigger's line) and inside [minX, maxX],
// else left of it; never across `avoidX`.
int PlaceLabel(int lineX, int width, int avoidX, int minX, int maxX);

} // namespace lab
