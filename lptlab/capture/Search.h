#pragma once
// Finding things in a stopped capture or a file: the next or previous edge of a
// lane, and the next or previous moment a pattern over the lines becomes true
// (the trigger's patterns, searched both ways through recorded data).
#include "Capture.h"
#include "TriggerMode.h"

#include <cstdint>

namespace lab {

// The first edge of `lane` after `afterNs` (the last before `beforeNs`) inside
// `known`, or 0. Edges put at the start of a stretch of unknown level are no
// measured time and are passed over, as the cursors pass them.
uint64_t NextEdge(const Lane& lane, uint64_t afterNs, TimeSpan known);
uint64_t PreviousEdge(const Lane& lane, uint64_t beforeNs, TimeSpan known);

// The first moment after `afterNs` (the last before `beforeNs`) inside `known`
// where `trigger` fires: its edge, or its pattern becoming true. 0: none.
uint64_t NextMatch(const LaneModel& model, const Trigger& trigger, uint64_t afterNs, TimeSpan known);
uint64_t PreviousMatch(const LaneModel& model, const Trigger& trigger, uint64_t beforeNs, TimeSpan known);

} // namespace lab
