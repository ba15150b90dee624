// The analyser's lane layout: hidden, moved and renamed lanes, their height and
// the bus row's lines, kept as one line of a session and read back.
#include "capture/LaneLayout.h"

#include <gtest/gtest.h>

using namespace lab;
using lpt::Line;

namespace {

TEST(LaneLayout, HideMoveRenameAndBack)
{
    LaneLayout l;
    ASSERT_EQ(l.Shown().size(), size_t(lpt::LineCount));
    for (Line hidden : {Line::D4, Line::D5, Line::D6, Line::D7}) l.Hide(hidden);
    l.Move(Line::Busy, -100); // to the top
    l.Move(Line::D0, 2);
    l.Rename(Line::D0, "step clock");
    l.SetHeightFactor(2);
    l.SetBusLines(0x0F);
    EXPECT_EQ(l.Shown().size(), size_t(lpt::LineCount - 4));
    EXPECT_EQ(l.Shown()[0], Line::Busy);
    EXPECT_EQ(l.RowOf(Line::D0), 3);
    EXPECT_EQ(l.RowOf(Line::D5), -1);
    EXPECT_EQ(l.Name(Line::D0), "step_clock");

    LaneLayout back;
    ASSERT_TRUE(back.Load(l.Save())) << l.Save();
    EXPECT_TRUE(back == l) << l.Save() << " read back as " << back.Save();

    back.Rename(Line::D0, "");
    EXPECT_EQ(back.Name(Line::D0), "D0");
    back.ShowAll();
    EXPECT_EQ(back.Shown().size(), size_t(lpt::LineCount));
    EXPECT_EQ(back.RowOf(Line::D4) + 1, back.RowOf(Line::D5)) << "hidden lanes come back where they were";
}

// Show all lanes puts each hidden lane back where it was among the others, also
// after lanes around it moved, and after the layout went through a session.
TEST(LaneLayout, HiddenLanesComeBackWhereTheyWere)
{
    const LaneLayout start;
    LaneLayout l;
    l.Hide(Line::D1);
    l.Hide(Line::nAck);
    l.ShowAll();
    EXPECT_EQ(l.Shown(), start.Shown()) << l.Save();

    l.Hide(Line::D2);
    l.Move(Line::D3, -1); // past D1: D0 D3 D1, D2 hidden after D1
    LaneLayout kept;
    ASSERT_TRUE(kept.Load(l.Save())) << l.Save();
    EXPECT_TRUE(kept == l) << l.Save() << " read back as " << kept.Save();
    for (LaneLayout* each : {&l, &kept}) {
        each->ShowAll();
        const std::vector<Line> top(each->Shown().begin(), each->Shown().begin() + 5);
        EXPECT_EQ(top, (std::vector<Line>{Line::D0, Line::D3, Line::D1, Line::D2, Line::D4})) << each->Save();
    }
}

TEST(LaneLayout, TheLastLaneStaysAndABadLineChangesNothing)
{
    LaneLayout l;
    for (int k = 0; k < lpt::LineCount; ++k) l.Hide(lpt::LineAt(k));
    EXPECT_EQ(l.Shown().size(), 1u);
    const LaneLayout before = l;
    for (const char* bad : {"", "D0;h1;busff", "D0,D0;h1;busff", "D0,D1,D2;h9;busff", "nonsense;h1;bus0f"}) {
        EXPECT_FALSE(l.Load(bad)) << bad;
        EXPECT_TRUE(l == before);
    }
    l.SetBusLines(0x100); // no data line: refused
    EXPECT_EQ(l.BusLines(), DataBusLines);
}

TEST(LaneLayout, BusLinesAsTyped)
{
    struct Case {
        const char* typed;
        std::optional<LineMask> lines;
    };
    for (const Case& c : {Case{"D3-D0", 0x0F}, Case{"D0-D3", 0x0F}, Case{"d7..d4", 0xF0}, Case{"D0 D2 D5", 0x25},
                          Case{"D1", 0x02}, Case{"D8", std::nullopt}, Case{"", std::nullopt}, Case{"bits", std::nullopt}})
        EXPECT_EQ(ParseBusLines(c.typed), c.lines) << c.typed;
}

} // namespace
