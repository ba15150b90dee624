#include "Measure.h"

#include <algorithm>
#include <vector>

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
    if (m.periods == 0) return m;
    const double span = double(edges[lastRise] - edges[firstRise]);
    m.periodNs = span / m.periods;
    m.frequencyHz = 1e9 / m.periodNs;
    // Each whole period's own duty, and their median: a late edge lengthens one
    // high time and shortens the next low, which would move a ratio of sums by
    // its lateness over the window (0.3 % for 300 µs in 100 ms), but not the median.
    std::vector<double> duties;
    duties.reserve(size_t(m.periods));
    for (long long k = firstRise; k < lastRise; k += 2)
        duties.push_back(double(edges[k + 1] - edges[k]) / double(edges[k + 2] - edges[k]));
    const auto middle = duties.begin() + duties.size() / 2;
    std::nth_element(duties.begin(), middle, duties.end());
    m.duty = *middle;
    if (duties.size() % 2 == 0) m.duty = (m.duty + *std::max_element(duties.begin(), middle)) / 2;
    return m;
}

} // namespace lab
