/*
 * Picks the time a cursor snaps to and the side its label goes on, from the arguments alone, with
 * no state kept.
 */
#include "Cursors.h"

#include <algorithm>

namespace lab {

uint64_t SnapToEdge(const Lane& lane, uint64_t t, uint64_t toleranceNs, uint64_t fromNs, uint64_t toNs)
{
    const auto& edges = lane.Edges();
    const uint64_t lo = std::max(fromNs, t > toleranceNs ? t - toleranceNs : 0);
    const uint64_t hi = std::min(toNs, t + toleranceNs);
    uint64_t best = t, bestDistance = UINT64_MAX;
    for (auto it = std::lower_bound(edges.begin(), edges.end(), lo); it != edges.end() && *it <= hi; ++it) {
        const uint64_t distance = *it > t ? *it - t : t - *it;
        // Strictly nearer, so of two edges equally far from t the earlier wins.
        if (distance < bestDistance && !lane.UnknownAt(*it)) {
            best = *it;
            bestDistance = distance;
        }
    }
    return best;
}

int PlaceLabel(int lineX, int width, int avoidX, int minX, int maxX)
{
    // For a line at 100, width 40 and trigger at 120, the right place (103) would cross it, so the
    // label starts at 57.
    const int right = lineX + 3, left = lineX - 3 - width;
    const auto clear = [&](int x) { return avoidX < x - 1 || avoidX > x + width; };
    const auto inside = [&](int x) { return x >= minX && x + width <= maxX; };
    for (int x : {right, left})
        if (clear(x) && inside(x)) return x;
    // Cut by the window's edge rather than over the trigger: one side is always clear.
    return clear(right) ? right : left;
}

} // namespace lab
