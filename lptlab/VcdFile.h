#pragma once
// A Value Change Dump read back into lanes, to look at a saved capture again:
// the dumps lptlab and lptsim write, and those of other tools whose wires are
// named as the port's lines (D0 to D7, nStrobe ... Busy, in any case; a vector
// D[7:0] gives D7 to D0). Any timescale; x and z read as unknown levels. A line
// the file has no wire for is unknown throughout.
#include "Lane.h"
#include "PortPins.h"

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

namespace lab {

// What is wrong, as "FILE:LINE: what" (or "FILE: what" when no line is to blame).
class VcdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct VcdTrace {
    std::array<Lane, lpt::LineCount> lanes;
    std::array<bool, lpt::LineCount> present{}; // the file has a wire for the line
    uint64_t firstNs = 0, lastNs = 0;            // the first and last time stamps
    std::string timescale;                       // as the file gives it
};

// `name` is the file's name for the messages.
VcdTrace ReadVcd(std::istream& in, const std::string& name);
VcdTrace ReadVcdFile(const std::string& path);

} // namespace lab
