#include "Units.h"

#include "Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lab {

namespace {
const char* const TimeUnits[] = {QT_TRANSLATE_NOOP("lab::Units", "ns"), QT_TRANSLATE_NOOP("lab::Units", "µs"),
                                 QT_TRANSLATE_NOOP("lab::Units", "ms"), QT_TRANSLATE_NOOP("lab::Units", "s")};
const char* const FrequencyUnits[] = {QT_TRANSLATE_NOOP("lab::Units", "Hz"), QT_TRANSLATE_NOOP("lab::Units", "kHz"),
                                      QT_TRANSLATE_NOOP("lab::Units", "MHz")};

std::string named(const char* symbol, const UnitNames& names) { return names ? names(symbol) : std::string(symbol); }

// `value` rounded to `figures` significant figures, and only then given its unit and places: 9.9996 ms
// reads 10.00 ms, as 10.0004 ms does, not 10.000 ms. Nanoseconds are whole.
std::string scaled(double value, const char* const units[], const double steps[], int count, const UnitNames& names,
                   int figures, bool wholeFirst, bool trimZeros)
{
    double a = std::fabs(value);
    if (a > 0 && std::isfinite(a)) {
        const int e = int(std::floor(std::log10(a))) - (figures - 1);
        // Scaled by an exact power of ten, never by its inexact reciprocal.
        const double p = std::pow(10.0, std::abs(e));
        a = e >= 0 ? std::round(a / p) * p : std::round(a * p) / p;
    }
    if (wholeFirst && a < steps[1]) a = std::round(a); // 999.6 ns is 1.000 µs
    int k = 0;
    while (k + 1 < count && a >= steps[k + 1]) ++k;
    const double v = std::copysign(a, value) / steps[k];
    const double av = std::fabs(v);
    const int decimals = wholeFirst && k == 0 ? 0 : std::max(0, figures - 1 - (av >= 100 ? 2 : av >= 10 ? 1 : 0));
    std::string number = Fixed(v, decimals);
    if (trimZeros && number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
    }
    return number + ' ' + named(units[k], names);
}

const double TimeSteps[] = {1, 1e3, 1e6, 1e9};
const double FrequencySteps[] = {1, 1e3, 1e6};
} // namespace

std::string Fixed(double value, int decimals)
{
    // to_chars, unlike printf, ignores LC_NUMERIC, which a Qt application sets from the user's locale.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string FormatTime(double ns, const UnitNames& names) { return scaled(ns, TimeUnits, TimeSteps, 4, names, 4, true, false); }

std::string FormatFrequency(double hz, const UnitNames& names)
{
    return scaled(hz, FrequencyUnits, FrequencySteps, 3, names, 4, false, false);
}

std::string FormatTimeShort(double ns, const UnitNames& names) { return scaled(ns, TimeUnits, TimeSteps, 4, names, 2, true, true); }

std::string FormatFrequencyShort(double hz, const UnitNames& names)
{
    return scaled(hz, FrequencyUnits, FrequencySteps, 3, names, 2, false, true);
}

std::string FormatTimeAt(int64_t ns, double resolutionNs, const UnitNames& names)
{
    const uint64_t magnitude = ns < 0 ? uint64_t(-(ns + 1)) + 1 : uint64_t(ns);
    const double resolution = std::max(resolutionNs, 1.0);
    // The unit of the time, or of the resolution when that is coarser: a cursor
    // 300 ns from 0 at 1 ms a pixel reads "0.000 ms", not "300 ns".
    const double size = std::max(double(magnitude), resolution);
    int k = 0, digits = 0; // digits: the unit's power of ten in ns
    while (k < 3 && size >= 1000.0 * std::pow(10.0, digits)) ++k, digits += 3;
    uint64_t unit = 1;
    for (int d = 0; d < digits; ++d) unit *= 10;
    const int decimals = std::clamp(int(std::ceil(std::log10(double(unit) / resolution) - 1e-9)), 0, digits);
    uint64_t step = 1; // what the last digit written counts, in ns
    for (int d = decimals; d < digits; ++d) step *= 10;
    const uint64_t rounded = magnitude / step + (magnitude % step >= (step + 1) / 2 && step > 1 ? 1 : 0);
    uint64_t scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    std::string number = std::to_string(rounded / scale);
    if (decimals > 0) {
        const std::string fraction = std::to_string(scale + rounded % scale).substr(1);
        number += '.' + fraction;
    }
    return (ns < 0 && rounded != 0 ? "-" : "") + number + ' ' + named(TimeUnits[k], names);
}

std::string FormatFrequencyTo(double hz, int significant, const UnitNames& names)
{
    static const double steps[] = {1, 1e3, 1e6};
    const double a = std::fabs(hz);
    int k = 0;
    while (k < 2 && a >= steps[k + 1]) ++k;
    const double v = hz / steps[k];
    const int whole = v != 0 ? int(std::floor(std::log10(std::fabs(v)))) + 1 : 1;
    return Fixed(v, std::clamp(significant, 1, 15) - whole < 0 ? 0 : std::clamp(significant, 1, 15) - whole) + ' ' +
           named(FrequencyUnits[k], names);
}

std::string FormatAxisTime(int64_t ns, uint64_t divisionNs, const UnitNames& names)
{
    if (ns == 0) return "0";
    int k = 0;
    int64_t unit = 1;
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
