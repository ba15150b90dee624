/*
 * Fills the rows greedily from the leftmost label to the rightmost, with `last` holding the label
 * that currently ends each row. A label that fits on no row shortens one placed earlier, so no
 * width is final until the loop ends.
 */
#include "LabelRows.h"

#include <algorithm>
#include <climits>

namespace lab {

std::vector<LabelPlace> StaggerLabels(const std::vector<LabelWanted>& wanted, int rows, int gap, int least)
{
    // Laid from the left; given back in the order asked.
    std::vector<size_t> order(wanted.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return wanted[a].left < wanted[b].left; });
    std::vector<LabelPlace> placed(wanted.size());
    std::vector<int> last(size_t(std::max(rows, 1)), -1); // the label last placed on each row
    for (size_t i : order) {
        const LabelWanted& w = wanted[i];
        const auto end = [&](int row) {
            const int k = last[size_t(row)];
            // An empty row ends far enough left for any ordinary label to clear it; halving
            // INT_MIN leaves room to add a negative gap.
            return k < 0 ? INT_MIN / 2 : placed[size_t(k)].left + placed[size_t(k)].width;
        };
        int row = 0;
        while (row < int(last.size()) && end(row) + gap > w.left) ++row;
        if (row == int(last.size())) {
            row = 0;
            for (int r = 1; r < int(last.size()); ++r)
                if (end(r) < end(row)) row = r;
            LabelPlace& before = placed[size_t(last[size_t(row)])];
            // With before.left 10, w.left 50 and gap 4, the earlier label keeps 36 pixels; if
            // `least` is 40, it gets 0.
            before.width = std::max(w.left - gap - before.left, 0);
            if (before.width < least) before.width = 0;
            before.cut = true;
        }
        last[size_t(row)] = int(i);
        placed[i] = {w.left, w.width, row, false};
    }
    return placed;
}

} // namespace lab
