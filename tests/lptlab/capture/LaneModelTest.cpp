// The journal turned into lanes: which writes make edges on which lines, at the
// level on the wire, and where lost entries leave a gap.
#include "capture/Decimate.h"
#include "capture/LaneModel.h"

#include <gtest/gtest.h>

using lab::LaneModel;
using lpt::Line;
using lpt::Register;

namespace {

constexpr lpt::RegisterValues Idle = {0x00, 0x7F, 0x00};

struct EdgeCase {
    const char* what;
    std::vector<lpt::JournalEntry> writes;
    Line line;
    bool startLevel;                // the wire at the start
    std::vector<uint64_t> edges;    // times the wire flipped
    bool endLevel;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }

class LaneEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LaneEdges, FollowTheWire)
{
    const EdgeCase& c = GetParam();
    LaneModel m;
    m.Start(100, Idle);
    for (const auto& e : c.writes) m.Add(e);
    const lab::Lane& lane = m.LaneOf(c.line);
    EXPECT_EQ(lane.LevelAfter(-1), c.startLevel);
    EXPECT_EQ(std::vector<uint64_t>(lane.Edges().begin(), lane.Edges().end()), c.edges);
    EXPECT_EQ(lane.Level(), c.endLevel);
    EXPECT_FALSE(lane.Unknown());
}

INSTANTIATE_TEST_SUITE_P(
    Journal, LaneEdges,
    ::testing::Values(
        EdgeCase{"D0 square wave", {{200, Register::Data, 1}, {300, Register::Data, 0}, {400, Register::Data, 1}},
                 Line::D0, false, {200, 300, 400}, true},
        EdgeCase{"rewrites of the same value add no edge",
                 {{200, Register::Data, 1}, {250, Register::Data, 1}, {300, Register::Data, 0x03}},
                 Line::D0, false, {200}, true},
        EdgeCase{"only the line's own bit counts", {{200, Register::Data, 0x02}, {300, Register::Data, 0x06}},
                 Line::D0, false, {}, false},
        EdgeCase{"a write to another register leaves data alone", {{200, Register::Control, 0x01}},
                 Line::D0, false, {}, false},
        EdgeCase{"nStrobe: bit 1 drives the pin low", {{200, Register::Control, 0x01}, {300, Register::Control, 0x00}},
                 Line::nStrobe, true, {200, 300}, true},
        EdgeCase{"nInit is not inverted", {{200, Register::Control, 0x04}}, Line::nInit, false, {200}, true},
        EdgeCase{"nSelectIn is inverted", {{200, Register::Control, 0x08}}, Line::nSelectIn, true, {200}, false},
        EdgeCase{"Busy: a 1 in bit 7 is a low pin", {{200, Register::Status, 0xFF}}, Line::Busy, true, {200}, false},
        EdgeCase{"nError pressed: status bit 3 cleared", {{200, Register::Status, 0x77}, {500, Register::Status, 0x7F}},
                 Line::nError, true, {200, 500}, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LaneModelGap, LostEntriesLeaveEveryLineUnknownUntilItsRegisterIsWritten)
{
    LaneModel m;
    m.Start(100, Idle);
    m.Add({200, Register::Data, 1});
    m.Lost(5000);
    m.Add({900, Register::Data, 0}); // the first entry after the loss
    EXPECT_EQ(m.LostTotal(), 5000u);

    const lab::Lane& d0 = m.LaneOf(Line::D0);
    ASSERT_EQ(d0.UnknownStretches().size(), 1u);
    EXPECT_EQ(d0.UnknownStretches()[0].from, 201u);
    EXPECT_EQ(d0.UnknownStretches()[0].to, 900u);
    EXPECT_FALSE(d0.Level());
    // The flip that happened somewhere in the gap sits at its start, not joined across it.
    EXPECT_EQ(std::vector<uint64_t>(d0.Edges().begin(), d0.Edges().end()), (std::vector<uint64_t>{200, 201}));
    // Control was not written since: still unknown.
    EXPECT_TRUE(m.LaneOf(Line::nStrobe).Unknown());

    // Drawn: the gap's columns are marked unknown, the ones around it are not.
    lab::ColumnSpan span{0, 100, 10, 0, 1000};
    std::vector<uint8_t> cols;
    lab::Decimate(d0, span, cols);
    EXPECT_EQ(cols[1], lab::ColumnLow);
    EXPECT_EQ(cols[2], lab::ColumnUnknown); // the rise at 200 shares its column with the gap: drawn as unknown
    for (int c = 3; c <= 8; ++c) EXPECT_TRUE(cols[c] & lab::ColumnUnknown) << c;
    EXPECT_EQ(cols[9], lab::ColumnLow);
}

TEST(LaneModelGap, AGapWithNoChangeStillShowsAndAddsNoEdge)
{
    LaneModel m;
    m.Start(0, Idle);
    m.Add({100, Register::Data, 1});
    m.Lost(1);
    m.Add({300, Register::Data, 1});
    EXPECT_EQ(m.LaneOf(Line::D0).Edges().size(), 1u);
    EXPECT_EQ(m.LaneOf(Line::D0).UnknownStretches().size(), 1u);
}

TEST(LaneModelKeep, OldEdgesAreTrimmedAndTheStartLevelFollows)
{
    LaneModel m(1'000'000'000); // one second kept
    m.Start(0, Idle);
    uint64_t t = 0;
    for (int k = 1; k <= 5000; ++k) m.Add({t = uint64_t(k) * 1'000'000, Register::Data, uint8_t(k & 1)});
    const lab::Lane& d0 = m.LaneOf(Line::D0);
    EXPECT_GE(m.FirstNs(), t - 2'000'000'000ull);
    EXPECT_LE(d0.Edges().size(), 2001u);
    EXPECT_GE(d0.Edges().front(), m.FirstNs());
    // Each kept edge still flips to the level the write made.
    EXPECT_EQ(d0.LevelAfter(0), (d0.Edges().front() / 1'000'000) % 2 == 1);
    EXPECT_EQ(d0.Level(), false);
}

} // namespace
