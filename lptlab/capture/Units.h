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

// An axis label: `ns` (a whole number of divisions from the axis's zero) in the
// unit of the division, the largest of ns, µs, ms and s not above it, so every
// label on a screen is a whole number in one unit: "-200 µs", "0", "1500 ms".
std::string FormatAxisTime(int64_t ns, uint64_t divisionNs, const UnitNames& names = {});

// A time on the axis (a cursor's, a marker's) to `resolutionNs`, what a pixel
// spans, in the unit that suits its size, with as many decimals as tell two such
// times apart: "-1.6093470 s" at 500 ns a pixel. A resolution of 1 ns or less
// gives it exactly: "-1.609347012 s". Worked out in whole numbers, so no digit
// is lost however far the time lies from 0.
std::string FormatTimeAt(int64_t ns, double resolutionNs, const UnitNames& names = {});
// `hz` to `significant` figures (1 to 15), in Hz, kHz or MHz: "200.0000 Hz" for 7.
std::string FormatFrequencyTo(double hz, int significant, const UnitNames& names = {});

// `value` with `decimals` places after a point, in no locale's manner.
std::string Fixed(double value, int decimals);

} // namespace lab
