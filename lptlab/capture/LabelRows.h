#pragma once
// Labels along a line (the markers' names over the decoded rows), each wanting to
// start at its own x: laid on as few rows as they need so none lies over another,
// and where the rows run out, the one before on the row cut short to make room.
#include <vector>

namespace lab {

struct LabelWanted {
    int left, width; // in pixels
};
struct LabelPlace {
    int left, width; // width 0: no room for any of it
    int row;         // 0 nearest the line, up to rows - 1
    bool cut;        // narrower than it wanted
};

// Each label on the lowest row where it clears the one before by `gap`; with
// every row taken, on the row freed soonest, the label there cut to end `gap`
// before it (0 wide when under `least`).
std::vector<LabelPlace> StaggerLabels(const std::vector<LabelWanted>& wanted, int rows, int gap, int least);

} // namespace lab
