#pragma once
// A GTKWave save file written beside an exported dump (trace.vcd: trace.gtkw), so
// the same view opens there: the dump it names, the lanes shown as its traces in
// the analyser's order (under the lanes' names where the dump's differ), the
// window, cursor A as the primary marker and lptlab's markers as the named
// markers A to Z. Written from the save file's documented text lines only:
// "[dumpfile] \"PATH\"", "[savefile]", "[timestart] T", the marker line
// "*ZOOM PRIMARY A ... Z" (times in the dump's units, -1 for none), a flags line
// "@28" (one-bit traces) and the traces, "+{alias} full.name" for a name of
// one's own; "[*]" lines are comments, which name the markers.
#include "capture/Markers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lab {

// What the dump's own text says of its times and wires.
struct DumpHeader {
    uint64_t unitNs = 1;              // its $timescale
    uint64_t firstTicks = 0;          // its first time stamp, which stands for the export's start
    std::vector<std::string> wires;   // full names, scope first: "lpt.D0"
};
// Nothing when the text is no dump lptlab wrote (no unit it writes, no time stamp).
std::optional<DumpHeader> ReadDumpHeader(const std::string& vcdText);

struct GtkwTrace {
    std::string port; // the port line's name in the dump ("D0")
    std::string name; // the lane's name
};

struct GtkwView {
    std::string dumpPath, savePath;
    std::vector<GtkwTrace> traces; // top to bottom
    uint64_t startNs = 0;          // the lanes' time the dump starts at
    uint64_t leftNs = 0, rightNs = 0;
    std::optional<uint64_t> cursorNs;
    std::vector<Marker> markers;
};

constexpr size_t GtkwNamedMarkers = 26;

// Nothing when a path cannot stand in the file's quoted form (a '"' or a control character).
std::optional<std::string> GtkwText(const GtkwView& view, const DumpHeader& dump);
// trace.vcd: trace.gtkw; any other name gets .gtkw added.
std::string GtkwPathFor(const std::string& vcdPath);

} // namespace lab
