#include "Units.h"

#include <cmath>
#include <cstdio>

namespace lab {

namespace {
std::string scaled(double value, const char* const units[], const double steps[], int count)
{
    const double a = std::fabs(value);
    int k = 0;
    while (k + 1 < count && a >= steps[k + 1]) ++k;
    const double v = value / steps[k];
    const double av = std::fabs(v);
    char buf[48];
    std::snprintf(buf, sizeof buf, av >= 100 ? "%.1f %s" : av >= 10 ? "%.2f %s" : "%.3f %s", v, units[k]);
    return buf;
}
} // namespace

std::string FormatTime(double ns)
{
    static const char* const units[] = {"ns", "µs", "ms", "s"};
    static const double steps[] = {1, 1e3, 1e6, 1e9};
    if (std::fabs(ns) < 1000) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f ns", ns);
        return buf;
    }
    return scaled(ns, units, steps, 4);
}

std::string FormatFrequency(double hz)
{
    static const char* const units[] = {"Hz", "kHz", "MHz"};
    static const double steps[] = {1, 1e3, 1e6};
    return scaled(hz, units, steps, 3);
}

std::string FormatAxisTime(int64_t ns, uint64_t divisionNs)
{
    if (ns == 0) return "0";
    static const char* const units[] = {"ns", "µs", "ms", "s"};
    int k = 0;
    int64_t unit = 1;
    while (k < 3 && divisionNs >= uint64_t(unit) * 1000) {
        unit *= 1000;
        ++k;
    }
    char buf[48];
    if (ns % unit == 0) std::snprintf(buf, sizeof buf, "%lld %s", (long long)(ns / unit), units[k]);
    else std::snprintf(buf, sizeof buf, "%g %s", double(ns) / double(unit), units[k]); // off the 1-2-5 grid
    return buf;
}

} // namespace lab
