#pragma once
// Named markers with a short note, placed on the analyser's time axis and kept
// with an exported capture: a $comment each in the VCD's header, read back when
// the file is opened again.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace lab {

struct Marker {
    uint64_t timeNs = 0;
    std::string name; // one word
    std::string note; // a short text, may be empty
    bool operator==(const Marker&) const = default;
};

// "M1: the first step" as typed: the name before the colon (spaces made
// underscores, "M<n>" when none is given), the note after it.
Marker ParseMarker(const std::string& typed, uint64_t timeNs, int number);

// The marker as a VCD comment's text, its time counted from the dump's start:
// "marker M1 at 0.012000000 s: the first step". A '$' in the text, which would
// end the comment, becomes '%'.
std::string MarkerComment(const Marker& m, uint64_t dumpStartNs);

// The markers a dump's header gives, their times on the dump's own axis.
std::vector<Marker> ReadMarkers(std::istream& header);

} // namespace lab
