#pragma once
// Times and frequencies as a scope's readout writes them: three or four
// significant figures in the unit that suits the size.
#include <cstdint>
#include <string>

namespace lab {

std::string FormatTime(double ns);      // "250 ns", "12.50 µs", "10.00 ms", "1.500 s"
std::string FormatFrequency(double hz); // "100.0 Hz", "4.000 kHz"

// An axis label: `ns` (a whole number of divisions from the axis's zero) in the
// unit of the division, the largest of ns, µs, ms and s not above it, so every
// label on a screen is a whole number in one unit: "-200 µs", "0", "1500 ms".
std::string FormatAxisTime(int64_t ns, uint64_t divisionNs);

} // namespace lab
