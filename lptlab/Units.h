#pragma once
// Times and frequencies as a scope's readout writes them: three or four
// significant figures in the unit that suits the size.
#include <string>

namespace lab {

std::string FormatTime(double ns);      // "250 ns", "12.50 µs", "10.00 ms", "1.500 s"
std::string FormatFrequency(double hz); // "100.0 Hz", "4.000 kHz"

} // namespace lab
