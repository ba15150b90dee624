#include "Measure.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace lab {

namespace {
Spread spreadOf(const TimeSums& sums)
{
    Spread s;
    if (sums.count == 0) return s;
    s.count = int(std::min<uint64_t>(sums.count, INT_MAX));
    s.minNs = double(sums.minNs);
    s.maxNs = double(sums.maxNs);
    s.meanNs = sums.sum / double(sums.count);
    // The mean's square taken from the sum of squares loses digits when the
    // spread is tiny beside the mean: a rounding below zero is none.
    s.sigmaNs = std::sqrt(std::max(sums.squares / double(sums.count) - s.meanNs * s.meanNs, 0.0));
    return s;
}

double median(std::vector<double>& v)
{
    const auto middle = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    double m = *middle;
    if (v.size() % 2 == 0) m = (m + *std::max_element(v.begin(), middle)) / 2;
    return m;
}
} // namespace

Measurement Measure(const Lane& lane, uint64_t fromNs, uint64_t toNs)
{
    Measurement m;
    for (const Interval& u : lane.UnknownStretches())
        if (u.from < toNs && u.to > fromNs) m.unknownInside = true;
    const auto& edges = lane.Edges();
    const size_t first = lane.FirstEdgeFrom(fromNs);
    const size_t last = lane.FirstEdgeFrom(toNs, first);
    m.edges = int(last - first);
    if (first == last) return m;
    // Every pulse between two edges inside the stretch (edges first to last - 2
    // start one), and every period between two rises inside it (edges first to
    // last - 3 start one, those that rise): from the lane's summary, whose
    // blocks are summed instead of their edges.
    const EdgeSummary& summary = lane.Summary();
    const int firstParity = int((summary.FirstNumber() + first) & 1);
    const int riseParity = lane.LevelAfter((long long)first) ? firstParity : 1 - firstParity;
    if (last - first >= 2) {
        m.high = spreadOf(summary.Pulses(edges, first, last - 1, riseParity));
        m.low = spreadOf(summary.Pulses(edges, first, last - 1, 1 - riseParity));
    }
    if (last - first >= 3) m.period = spreadOf(summary.Periods(edges, first, last - 2, riseParity));
    // Edges alternate; the rising ones are those after which the line is high.
    size_t firstRise = first;
    if (!lane.LevelAfter((long long)firstRise)) ++firstRise;
    if (firstRise >= last) return m;
    const size_t lastRise = firstRise + (last - 1 - firstRise) / 2 * 2;
    m.periods = int((lastRise - firstRise) / 2);
    if (m.periods == 0) return m;
    const double span = double(edges[lastRise] - edges[firstRise]);
    m.periodNs = span / m.periods;
    m.frequencyHz = 1e9 / m.periodNs;
    // Each whole period's own duty, and their median: a late edge lengthens one
    // high time and shortens the next low, which would move a ratio of sums by
    // its lateness over the window (0.3 % for 300 µs in 100 ms), but not the
    // median. Past DutySamples periods, those read are spread evenly over the
    // stretch (see Measurement::dutyEstimated).
    const size_t periods = size_t(m.periods);
    const size_t read = std::min(periods, DutySamples);
    m.dutyEstimated = read < periods;
    std::vector<double> duties;
    duties.reserve(read);
    for (size_t k = 0; k < read; ++k) {
        const size_t at = firstRise + 2 * (read < periods ? k * periods / read : k);
        duties.push_back(double(edges[at + 1] - edges[at]) / double(edges[at + 2] - edges[at]));
    }
    m.duty = median(duties);
    return m;
}

} // namespace lab
