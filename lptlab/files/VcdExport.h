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
    // Where the dump's start lies on lptlab's time axis, and what the axis's 0 is
    // there ("the trigger"); a $comment then says where the dump lies on that
    // axis, so that it opens again on the same times (ReadAxisNote).
    std::optional<int64_t> axisStartNs;
    std::string zeroIs;
    // What the lanes' times count from, when it is not CLOCK_MONOTONIC's 0: a
    // saved capture's file, whose 0 is at `timeBaseLaneNs` on the lanes' times.
    // The dump's time 0 is said from it.
    std::string timeBase;
    uint64_t timeBaseLaneNs = 0;
    // Where that file's own 0 lay on CLOCK_MONOTONIC, when the file said so.
    std::optional<uint64_t> monotonicBaseNs;
    // The markers; those inside the dump are written as comments.
    std::vector<Marker> markers;
};

// The CLOCK_MONOTONIC time a dump's header gives for its time 0 (as lptsim and
// lptlab write it), from the header's $comment; nothing when it gives none.
std::optional<uint64_t> MonotonicBase(std::istream& header);

// What a dump lptlab wrote says of its place on lptlab's time axis: where its
// start (its time 0) lay, and what the axis's 0 was; nothing when it says nothing.
struct AxisNote {
    int64_t startNs = 0;
    std::string zeroIs;
};
std::optional<AxisNote> ReadAxisNote(std::istream& header);

void WriteVcd(const LaneModel& model, uint64_t fromNs, uint64_t toNs, std::ostream& out, const VcdNotes& notes = {});

// Where `timeNs` lies from `zeroNs`, in signed seconds to the nanosecond: "-0.050000000 s".
std::string SignedSeconds(uint64_t timeNs, uint64_t zeroNs);
std::string SignedSeconds(int64_t ns);

} // namespace lab
