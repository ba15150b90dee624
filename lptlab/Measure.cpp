#include "Measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lab {

namespace {
// Adds one time to a spread kept as sums; finish() turns the sums into figures.
struct SpreadSums {
    Spread s;
    double sum = 0, squares = 0;
    void add(double ns)
    {
        s.minNs = s.count ? std::min(s.minNs, ns) : ns;
        s.maxNs = s.count ? std::max(s.maxNs, ns) : ns;
        ++s.count;
        sum += ns;
        squares += ns * ns;
    }
    Spread finish()
    {
        if (s.count == 0) return s;
        s.meanNs = sum / s.count;
        // The mean's square taken from the sum of squares loses digits when the
        // spread is tiny beside the mean: a rounding below zero is none.
        s.sigmaNs = std::sqrt(std::max(squares / s.count - s.meanNs * s.meanNs, 0.0));
        return s;
    }
};
} // namespace

Measurement Measure(const Lane& lane, uint64_t fromNs, uint64_t toNs)
{
    Measurement m;
    for (const Interval& u : lane.UnknownStretches())
        if (u.from < toNs && u.to > fromNs) m.unknownInside = true;
    const auto& edges = lane.Edges();
    const auto first = std::lower_bound(edges.begin(), edges.end(), fromNs);
    const auto last = std::lower_bound(first, edges.end(), toNs);
    m.edges = int(last - first);
    // Every pulse between two edges inside the stretch, and every period.
    // Walked in order with an iterator and the level flipping at each edge: a
    // deque's indexing costs more than the sums.
    SpreadSums high, low, period;
    bool up = first != last && lane.LevelAfter(first - edges.begin());
    uint64_t rise = 0; // the last rise seen
    bool risen = false;
    for (auto it = first; it != last && it + 1 != last; ++it, up = !up) {
        const uint64_t at = *it, next = *(it + 1);
        (up ? high : low).add(double(next - at));
        if (!up) continue;
        if (risen) period.add(double(at - rise));
        rise = at;
        risen = true;
    }
    // The last rise closes a period too when it lies inside.
    if (first != last && risen && lane.LevelAfter(last - edges.begin() - 1) && *(last - 1) != rise)
        period.add(double(*(last - 1) - rise));
    m.high = high.finish();
    m.low = low.finish();
    m.period = period.finish();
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
    for (auto it = edges.begin() + firstRise, stop = edges.begin() + lastRise; it != stop; it += 2)
        duties.push_back(double(*(it + 1) - *it) / double(*(it + 2) - *it));
    const auto middle = duties.begin() + duties.size() / 2;
    std::nth_element(duties.begin(), middle, duties.end());
    m.duty = *middle;
    if (duties.size() % 2 == 0) m.duty = (m.duty + *std::max_element(duties.begin(), middle)) / 2;
    return m;
}

} // namespace lab
