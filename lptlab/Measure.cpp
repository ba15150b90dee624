#include "Measure.h"

#include <algorithm>

namespace lab {

Measurement Measure(const Lane& lane, uint64_t fromNs, uint64_t toNs)
{
    Measurement m;
    for (const Interval& u : lane.UnknownStretches())
        if (u.from < toNs && u.to > fromNs) m.unknownInside = true;
    const auto& edges = lane.Edges();
    const auto first = std::lower_bound(edges.begin(), edges.end(), fromNs);
    const auto last = std::lower_bound(first, edges.end(), toNs);
    m.edges = int(last - first);
    // Edges alternate; the rising ones are those after which the line is high.
    long long firstRise = first - edges.begin();
    if (first != last && !lane.LevelAfter(firstRise)) ++firstRise;
    const long long end = last - edges.begin();
    if (firstRise >= end) return m;
    const long long lastRise = firstRise + (end - 1 - firstRise) / 2 * 2;
    m.periods = int((lastRise - firstRise) / 2);
    uint64_t highNs = 0;
    for (long long k = firstRise; k < lastRise; k += 2) highNs += edges[k + 1] - edges[k];
    if (m.periods == 0) return m;
    const double span = double(edges[lastRise] - edges[firstRise]);
    m.periodNs = span / m.periods;
    m.frequencyHz = 1e9 / m.periodNs;
    m.duty = double(highNs) / span;
    return m;
}

} // namespace lab
