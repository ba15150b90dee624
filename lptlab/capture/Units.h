#pragma once
// Times and frequencies as a scope's readout writes them: three or four
// significant figures in the unit that suits the size, with a decimal point
// whatever the locale, so that what is shown and what is copied read the same
// everywhere.
#include <cstdint>
#include <functional>
#include <string>

namespace lab {

// A unit's symbol as the reader writes it ("µs" may read "мкс"); given the SI
// symbol, marked QT_TRANSLATE_NOOP("lab::Units", ...) where it is written.
// None: the SI symbol as it is.
using UnitNames = std::function<std::string(const char* symbol)>;

std::string FormatTime(double ns, const UnitNames& names = {});      // "250 ns", "12.50 µs", "10.00 ms", "1.500 s"
std::string FormatFrequency(double hz, const UnitNames& names = {}); // "100.0 Hz", "4.000 kHz"
// The same in two significant figures, no zeros after the point, where room is short: "1 ms", "1.5 ms", "56 ms".
std::string FormatTimeShort(double ns, const UnitNames& names = {});
std::string FormatFrequencyShort(double hz, const UnitNames& names = {});

// An axis label: `ns` (a whole number of divisions from the axis's zero) in the
// unit of the division, the largest of ns, µs, ms and s not above it, so every
// label on a screen is a whole number in one unit: "-200 µs", "0", "1500 ms".
std::string FormatAxisTime(int64_t ns, uint64_t divisionNs, const UnitNames& names = {});

// `value` with `decimals` places after a point, in no locale's manner.
std::string Fixed(double value, int decimals);

} // namespace lab
