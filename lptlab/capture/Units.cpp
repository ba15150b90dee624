/*
 * Writes times and frequencies as text with a fitting unit. The plain formatters choose unit and
 * decimals from the value's size, FormatTimeAt takes its decimals from a resolution,
 * FormatFrequencyTo from a count of significant digits, and FormatAxisTime takes its unit from the
 * axis division, so labels along one axis share it. Unit symbols go through the caller's UnitNames
 * when it is set.
 */
#include "Units.h"

#include "Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lab {

namespace {
// The macro only marks the strings for translation and leaves them as they are. Their order must
// match the steps arrays below.
const char* const TimeUnits[] = {QT_TRANSLATE_NOOP("lab::Units", "ns"), QT_TRANSLATE_NOOP("lab::Units", "µs"),
                                 QT_TRANSLATE_NOOP("lab::Units", "ms"), QT_TRANSLATE_NOOP("lab::Units", "s")};
const char* const FrequencyUnits[] = {QT_TRANSLATE_NOOP("lab::Units", "Hz"), QT_TRANSLATE_NOOP("lab::Units", "kHz"),
                                      QT_TRANSLATE_NOOP("lab::Units", "MHz")};

std::string named(const char* symbol, const UnitNames& names) { return names ? names(symbol) : std::string(symbol); }

// Both arrays need count entries, with steps ascending: 1234567 ns stops at 1e6 and is written as
// 1.235 ms.
std::string scaled(double value, const char* const units[], const double steps[], int count, const UnitNames& names)
{
    const double a = std::fabs(value);
    int k = 0;
    while (k + 1 < count && a >= steps[k + 1]) ++k;
    const double v = value / steps[k];
    const double av = std::fabs(v);
    return Fixed(v, av >= 100 ? 1 : av >= 10 ? 2 : 3) + ' ' + named(units[k], names);
}
} // namespace

std::string Fixed(double value, int decimals)
{
    // to_chars, unlike printf, ignores LC_NUMERIC, which a Qt application sets from the user's locale.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // A number too long for the buffer comes out as a question mark.
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string FormatTime(double ns, const UnitNames& names)
{
    static const double steps[] = {1, 1e3, 1e6, 1e9};
    if (std::fabs(ns) < 1000) return Fixed(ns, 0) + ' ' + named(TimeUnits[0], names);
    return scaled(ns, TimeUnits, steps, 4, names);
}

std::string FormatFrequency(double hz, const UnitNames& names)
{
    static const double steps[] = {1, 1e3, 1e6};
    return scaled(hz, FrequencyUnits, steps, 3, names);
}

std::string FormatTimeAt(int64_t ns, double resolutionNs, const UnitNames& names)
{
    // Negating the lowest int64_t would overflow, so one is added before the negation and again
    // after it, unsigned.
    const uint64_t magnitude = ns < 0 ? uint64_t(-(ns + 1)) + 1 : uint64_t(ns);
    const double resolution = std::max(resolutionNs, 1.0);
    // The unit of the time, or of the resolution when that is coarser: a cursor
    // 300 ns from 0 at 1 ms a pixel reads "0.000 ms", not "300 ns".
    const double size = std::max(double(magnitude), resolution);
    int k = 0, digits = 0; // digits: the unit's power of ten in ns
    while (k < 3 && size >= 1000.0 * std::pow(10.0, digits)) ++k, digits += 3;
    uint64_t unit = 1;
    for (int d = 0; d < digits; ++d) unit *= 10;
    // In ms at 1000 ns resolution, log10(1e6 / 1000) gives 3 decimals. The 1e-9 keeps
    // floating-point noise from adding one more, and the upper limit stops at whole nanoseconds.
    const int decimals = std::clamp(int(std::ceil(std::log10(double(unit) / resolution) - 1e-9)), 0, digits);
    uint64_t step = 1; // what the last digit written counts, in ns
    for (int d = decimals; d < digits; ++d) step *= 10;
    // Rounds half up in integers: 1234567 with a step of 1000 becomes 1235, split below into 1 and
    // 235.
    const uint64_t rounded = magnitude / step + (magnitude % step >= (step + 1) / 2 && step > 1 ? 1 : 0);
    uint64_t scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    std::string number = std::to_string(rounded / scale);
    if (decimals > 0) {
        // Adding scale keeps the leading zeros: a remainder of 5 at scale 1000 gives 1005, cut to
        // 005.
        const std::string fraction = std::to_string(scale + rounded % scale).substr(1);
        number += '.' + fraction;
    }
    // A negative time that rounds to zero loses its sign.
    return (ns < 0 && rounded != 0 ? "-" : "") + number + ' ' + named(TimeUnits[k], names);
}

std::string FormatFrequencyTo(double hz, int significant, const UnitNames& names)
{
    static const double steps[] = {1, 1e3, 1e6};
    const double a = std::fabs(hz);
    int k = 0;
    while (k < 2 && a >= steps[k + 1]) ++k;
    const double v = hz / steps[k];
    // Digits before the point: 12.5 has 2, so 4 significant digits leave 2 decimals. Zero is set
    // apart because it has no logarithm.
    const int whole = v != 0 ? int(std::floor(std::log10(std::fabs(v)))) + 1 : 1;
    return Fixed(v, std::clamp(significant, 1, 15) - whole < 0 ? 0 : std::clamp(significant, 1, 15) - whole) + ' ' +
           named(FrequencyUnits[k], names);
}

std::string FormatAxisTime(int64_t ns, uint64_t divisionNs, const UnitNames& names)
{
    if (ns == 0) return "0";
    int k = 0;
    int64_t unit = 1;
    // A division of 500000 ns passes 1000 but not 1000000, so its labels are in µs.
    while (k < 3 && divisionNs >= uint64_t(unit) * 1000) {
        unit *= 1000;
        ++k;
    }
    std::string number;
    if (ns % unit == 0) number = std::to_string(ns / unit);
    else { // off the 1-2-5 grid: as %g would write it, six significant figures
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, double(ns) / double(unit), std::chars_format::general, 6);
        number.assign(buf, r.ptr);
    }
    return number + ' ' + named(TimeUnits[k], names);
}

} // namespace lab
