#pragma once
// The lanes of a stretch of time as a Value Change Dump, for a waveform viewer:
// the whole capture, the analyser's window or the stretch between its cursors,
// never more than the time the lanes have data for.
#include "capture/Capture.h"
#include "capture/LaneModel.h"
#include "capture/Markers.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lab {

// What an export covers.
enum class ExportScope {
    Window, // what the analyser shows
    Whole,  // all the capture or file holds
    Cursors // from cursor A to cursor B
};

// The stretch `scope` covers, cut to `known` (the time with data): time without
// data is never written as steady levels. Nothing when no data lies in it, or
// for Cursors when a cursor is not placed (0).
std::optional<TimeSpan> ExportSpan(ExportScope scope, TimeSpan window, TimeSpan known, uint64_t cursorA, uint64_t cursorB);

struct VcdNotes {
    // The time lptlab's axis calls 0, and what it is there ("the trigger"); a
    // $comment then says where the dump lies on that axis.
    std::optional<uint64_t> axisZeroNs;
    std::string zeroIs;
    // What the lanes' time 0 is, when it is not CLOCK_MONOTONIC's: a saved
    // capture counts from its file's own 0. The dump's time 0 is said from it.
    std::string timeBase;
    // Where that file's own 0 lay on CLOCK_MONOTONIC, when the file said so.
    std::optional<uint64_t> monotonicBaseNs;
    // The markers; those inside the dump are written as comments.
    std::vector<Marker> markers;
};

// The CLOCK_MONOTONIC time a dump's header gives for its time 0 (as lptsim and
// lptlab write it), from the header's $comment; nothing when it gives none.
std::optional<uint64_t> MonotonicBase(std::istream& header);

void WriteVcd(const LaneModel& model, uint64_t fromNs, uint64_t toNs, std::ostream& out, const VcdNotes& notes = {});

// Where `timeNs` lies from `zeroNs`, in signed seconds to the nanosecond: "-0.050000000 s".
std::string SignedSeconds(uint64_t timeNs, uint64_t zeroNs);

} // namespace lab
