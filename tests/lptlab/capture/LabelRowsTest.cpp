// Labels along a line laid on rows so that none lies over another: a row each
// while rows last, then the label before cut short.
#include "capture/LabelRows.h"

#include <gtest/gtest.h>

using namespace lab;

namespace {

struct Case {
    const char* what;
    std::vector<LabelWanted> wanted;
    // Rows and widths run parallel to wanted, in the order the labels were given, not sorted by
    // position: in "out of order" the label at 300 comes first and still has row 0.
    std::vector<int> rows;   // each label's row
    std::vector<int> widths; // each label's width as placed
};

class LabelRows : public ::testing::TestWithParam<Case> {};

TEST_P(LabelRows, NeverLieOverOneAnother)
{
    const Case& c = GetParam();
    // Three rows, a gap of 2 between neighbours and 12 as the least width worth keeping. With
    // labels of 60 at 100, 120, 140 and 160, the fourth returns to row 0 and the first shrinks to
    // 160 - 2 - 100 = 58. With the fourth at 112 only 10 would be left, so the width becomes 0.
    const std::vector<LabelPlace> placed = StaggerLabels(c.wanted, 3, 2, 12);
    ASSERT_EQ(placed.size(), c.wanted.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].row, c.rows[i]) << c.what << ", label " << i;
        EXPECT_EQ(placed[i].width, c.widths[i]) << c.what << ", label " << i;
        EXPECT_EQ(placed[i].left, c.wanted[i].left);
        EXPECT_EQ(placed[i].cut, placed[i].width < c.wanted[i].width);
        // Checks each pair whatever the table expects; a label of width 0 takes no room, so it is
        // passed over.
        for (size_t j = 0; j < i; ++j)
            if (placed[i].row == placed[j].row && placed[i].width && placed[j].width)
                EXPECT_TRUE(placed[i].left >= placed[j].left + placed[j].width + 2 ||
                            placed[j].left >= placed[i].left + placed[i].width + 2)
                    << c.what << ": labels " << j << " and " << i << " overlap";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelRows,
    ::testing::Values(Case{"apart", {{100, 40}, {200, 40}}, {0, 0}, {40, 40}},
                      Case{"touching with the gap", {{100, 40}, {142, 40}}, {0, 0}, {40, 40}},
                      Case{"near: the next row", {{100, 40}, {120, 40}, {300, 40}}, {0, 1, 0}, {40, 40, 40}},
                      Case{"four close: the first cut", {{100, 60}, {120, 60}, {140, 60}, {160, 60}}, {0, 1, 2, 0},
                           {58, 60, 60, 60}},
                      Case{"too close to keep any of it", {{100, 60}, {104, 60}, {108, 60}, {112, 60}}, {0, 1, 2, 0},
                           {0, 60, 60, 60}},
                      Case{"out of order", {{300, 40}, {100, 40}, {110, 40}}, {0, 0, 1}, {40, 40, 40}}));

} // namespace
