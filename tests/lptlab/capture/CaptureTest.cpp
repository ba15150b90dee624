// Run, Stop and Single: where the window stands, and the trigger's place in it.
#include "capture/Capture.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <gtest/gtest.h>

using namespace lab;
using lpt::Line;
using lpt::Register;

namespace {

LaneModel squareWave()
{
    LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    for (int k = 1; k <= 100; ++k) m.Add({uint64_t(k) * 1'000'000, Register::Data, uint8_t(k & 1)}); // 1 ms edges
    return m;
}

TEST(Capture, RunningFollowsTheNewestTimeAndStopHolds)
{
    LaneModel m = squareWave();
    Capture c;
    c.Update(m, 50'000'000);
    EXPECT_EQ(c.RightNs(), 50'000'000u);
    c.Stop();
    c.Update(m, 90'000'000);
    EXPECT_EQ(c.RightNs(), 50'000'000u);
    c.Run();
    c.Update(m, 90'000'000);
    EXPECT_EQ(c.RightNs(), 90'000'000u);
}

struct TriggerCase {
    TriggerEdge edge;
    uint64_t armedNs;
    double position;
    uint64_t triggerNs;
};

class SingleShot : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(SingleShot, StopsWithTheTriggerWhereAsked)
{
    const TriggerCase& t = GetParam();
    LaneModel m = squareWave();
    Capture c;
    c.SetDivision(1'000'000); // 10 ms a screen
    ASSERT_EQ(c.SpanNs(), 10'000'000u);
    c.SetTriggerPosition(t.position);
    c.Single(Line::D0, t.edge, t.armedNs);
    c.Update(m, t.armedNs + 100);
    ASSERT_EQ(c.TriggerNs(), t.triggerNs);
    const uint64_t right = t.triggerNs + uint64_t(std::llround((1 - t.position) * 10'000'000));
    EXPECT_EQ(c.Mode(), right <= t.armedNs + 100 ? CaptureMode::Stopped : CaptureMode::Armed);
    c.Update(m, right); // the window is full
    EXPECT_EQ(c.Mode(), CaptureMode::Stopped);
    EXPECT_EQ(c.RightNs(), right);
    EXPECT_EQ(c.LeftNs() + uint64_t(std::llround(t.position * 10'000'000)), t.triggerNs);
    c.Update(m, right + 50'000'000); // and stays put
    EXPECT_EQ(c.RightNs(), right);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SingleShot,
    ::testing::Values(TriggerCase{TriggerEdge::Rising, 20'500'000, 0.5, 21'000'000},
                      TriggerCase{TriggerEdge::Falling, 20'500'000, 0.5, 22'000'000},
                      TriggerCase{TriggerEdge::Rising, 20'000'000, 0.1, 21'000'000}, // not the edge at the arming time
                      TriggerCase{TriggerEdge::Falling, 30'100'000, 0.9, 32'000'000}));

TEST(Capture, NoEdgeKeepsItWaiting)
{
    LaneModel m = squareWave();
    Capture c;
    c.Single(Line::D1, TriggerEdge::Rising, 0);
    c.Update(m, 200'000'000);
    EXPECT_EQ(c.Mode(), CaptureMode::Armed);
    EXPECT_FALSE(c.Triggered());
    EXPECT_EQ(c.RightNs(), 200'000'000u); // still live meanwhile
}

struct StepCase {
    int steps;
    uint64_t divisionNs;
};

class TimeBase : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimeBase, StepsAlong125AndKeepsTheAnchor)
{
    Capture c;
    LaneModel m = squareWave();
    c.Update(m, 2'000'000'000'000);
    c.Stop();
    c.Update(m, 2'000'000'000'000);
    ASSERT_EQ(c.DivisionNs(), 10'000'000u); // 10 ms/div to begin with
    const uint64_t anchor = c.LeftNs() + c.SpanNs() / 4;
    c.StepTimeBase(GetParam().steps, 0.25);
    EXPECT_EQ(c.DivisionNs(), GetParam().divisionNs);
    EXPECT_EQ(c.SpanNs(), 10 * GetParam().divisionNs);
    EXPECT_NEAR(double(c.LeftNs() + c.SpanNs() / 4), double(anchor), 1);
}

TEST(Capture, ViewStopsWithTheWholeStretchInViewFromItsStart)
{
    Capture c;
    c.View(1'000, 31'001'000); // a 31 ms file from 1 µs
    EXPECT_EQ(c.Mode(), CaptureMode::Stopped);
    EXPECT_EQ(c.LeftNs(), 1'000u);
    EXPECT_GE(c.RightNs(), 31'001'000u);
    EXPECT_LT(c.SpanNs(), 2 * 31'000'000u) << "the stretch fills at least half the screen";
    c.View(500, 600); // shorter than the shortest screen
    EXPECT_EQ(c.LeftNs(), 500u);
    EXPECT_EQ(c.SpanNs(), Capture::MinSpanNs);
}

// Fit: a file or a stopped capture is shown from its start on the smallest step
// whose ten divisions hold it, so "500 ms/div" means ten of them on screen as on
// every other view, and + zooms in from what is drawn; a live one keeps running
// on the step that shows all it holds.
TEST(Capture, FitShowsTheWholeRecordOnTenDivisionsAndPlusZoomsInFromIt)
{
    struct Case {
        uint64_t lengthNs, divisionNs;
    };
    for (const Case& k : {Case{2'039'371'071, 500'000'000}, Case{2'000'000'000, 200'000'000}, Case{122'000'000'000, 20'000'000'000},
                          Case{31'000'000, 5'000'000}, Case{1'000, 100}, Case{5'000'000'000'000, Capture::MaxDivisionNs}}) {
        Capture c;
        c.View(7'000, 7'000 + k.lengthNs);
        c.SetDivision(1'000);
        c.Fit({7'000, 7'000 + k.lengthNs});
        EXPECT_EQ(c.LeftNs(), 7'000u) << k.lengthNs;
        EXPECT_EQ(c.DivisionNs(), k.divisionNs) << k.lengthNs;
        EXPECT_EQ(c.SpanNs(), Capture::Divisions * c.DivisionNs()) << k.lengthNs << ": ten divisions, as the label says";
        if (k.divisionNs < Capture::MaxDivisionNs) EXPECT_GE(c.RightNs(), 7'000 + k.lengthNs) << k.lengthNs;
        EXPECT_EQ(c.GridTimes().size(), size_t(Capture::Divisions)) << "a line every division, from the start";
        const uint64_t fitted = c.SpanNs();
        c.StepTimeBase(-1, 0.5);
        EXPECT_LE(c.SpanNs(), fitted / 2) << k.lengthNs << ": the first + after Fit halves the picture or more";
    }
    Capture live;
    LaneModel m = squareWave();
    live.Update(m, 40'000'000'000);
    live.Fit({1'000'000'000, 40'000'000'000});
    EXPECT_EQ(live.Mode(), CaptureMode::Running);
    EXPECT_EQ(live.DivisionNs(), 5'000'000'000u);
    EXPECT_EQ(live.SpanNs(), 50'000'000'000u);
}

// Back undoes the zooms in turn, whatever made them (Fit, a step, a range),
// and stops when none is left; a pan between them is no zoom of its own.
TEST(Capture, BackUndoesZoomsSeveralStepsDeep)
{
    Capture c;
    c.View(1'000'000'000, 3'000'000'000); // a 2 s file
    const auto now = [&c] { return std::pair{c.LeftNs(), c.DivisionNs()}; };
    std::vector<std::pair<uint64_t, uint64_t>> seen{now()};
    c.StepTimeBase(-1, 0.25);
    seen.push_back(now());
    c.ZoomTo(1'400'000'000, 1'430'000'000);
    EXPECT_EQ(c.DivisionNs(), 5'000'000u) << "30 ms dragged: 5 ms/div holds it";
    EXPECT_EQ(c.LeftNs(), 1'415'000'000u - 25'000'000u) << "the range in the middle";
    c.Pan(3'000'000);
    seen.push_back(now());
    c.StepTimeBase(2, 0.5);
    seen.push_back(now());
    c.Fit({1'000'000'000, 3'000'000'000});
    for (size_t k = seen.size(); k-- > 0;) {
        ASSERT_TRUE(c.Back()) << k;
        EXPECT_EQ(now(), seen[k]) << "step " << k;
    }
    EXPECT_FALSE(c.Back()) << "nothing left to undo";
    EXPECT_EQ(now(), seen[0]);
    for (size_t k = 0; k < Capture::BackSteps + 5; ++k) c.StepTimeBase(k % 2 ? 1 : -1, 0.5);
    size_t undone = 0;
    while (c.Back()) ++undone;
    EXPECT_EQ(undone, Capture::BackSteps);
}

// A range zoomed on a running capture stops it there, as a pan does; a live
// window gone back follows now again on its old step.
TEST(Capture, ZoomToStopsARunAndBackKeepsALiveWindowLive)
{
    LaneModel m = squareWave();
    Capture c;
    c.Update(m, 50'000'000);
    c.StepTimeBase(-1, 0.5);
    ASSERT_EQ(c.DivisionNs(), 5'000'000u);
    ASSERT_EQ(c.Mode(), CaptureMode::Running);
    ASSERT_TRUE(c.Back());
    c.Update(m, 60'000'000);
    EXPECT_EQ(c.RightNs(), 60'000'000u);
    EXPECT_EQ(c.DivisionNs(), 10'000'000u);
    c.ZoomTo(41'000'000, 40'000'000); // dragged right to left
    EXPECT_EQ(c.Mode(), CaptureMode::Stopped);
    EXPECT_EQ(c.DivisionNs(), 200'000u) << "1 ms and a tenth to spare";
    EXPECT_EQ(c.LeftNs(), 39'500'000u);
    EXPECT_EQ(c.RightNs(), 41'500'000u);
}

// A saved capture's axis reads its file's times, on either side of the lanes'
// own times, whether a trigger is shown or not and after Reset; the grid's
// lines are whole divisions of those times.
TEST(Capture, AFileAxisCountsFromTheFilesOwnZero)
{
    struct Case {
        uint64_t laneNs;
        int64_t axisNs; // what lane time laneNs reads
    };
    for (const Case& k : {Case{1'000'000'000, 0}, Case{1'000'000'000, -700'000'000}, Case{1'000'000'000, 654'500'000}}) {
        Capture c;
        c.SetFileAxis(k.laneNs, k.axisNs);
        c.View(k.laneNs, k.laneNs + 2'000'000'000);
        EXPECT_EQ(c.AxisNs(k.laneNs + 389'500'000), k.axisNs + 389'500'000);
        EXPECT_EQ(c.AtAxis(k.axisNs + 389'500'000), k.laneNs + 389'500'000);
        for (int64_t t : c.GridTimes()) {
            EXPECT_EQ(t % int64_t(c.DivisionNs()), 0) << t;
            EXPECT_GE(c.AtAxis(t), c.LeftNs());
            EXPECT_LE(c.AtAxis(t), c.RightNs());
        }
        c.ShowTrigger(k.laneNs + 500'000'000);
        EXPECT_EQ(c.AxisNs(k.laneNs + 500'000'000), k.axisNs + 500'000'000) << "a trigger shown moves no file's time";
        c.Reset();
        EXPECT_EQ(c.AxisNs(k.laneNs), k.axisNs);
    }
    Capture live; // no file: the axis counts from now
    LaneModel m = squareWave();
    live.Update(m, 50'000'000);
    EXPECT_EQ(live.AxisNs(40'000'000), -10'000'000);
}

INSTANTIATE_TEST_SUITE_P(Steps, TimeBase,
                         ::testing::Values(StepCase{1, 20'000'000}, StepCase{2, 50'000'000}, StepCase{3, 100'000'000},
                                           StepCase{5, 500'000'000}, StepCase{6, 1'000'000'000},
                                           StepCase{9, 10'000'000'000}, // 10 s/div: a minute live, whole
                                           StepCase{40, 100'000'000'000}, // 100 s/div at most
                                           StepCase{-1, 5'000'000}, StepCase{-2, 2'000'000},
                                           StepCase{-4, 500'000}, StepCase{-12, 1'000}, StepCase{-13, 500}, StepCase{-18, 10},
                                           StepCase{-40, 10})); // 10 ns/div at least

TEST(Capture, EveryStepIsOneTwoOrFiveTimesAPowerOfTen)
{
    std::vector<uint64_t> steps;
    for (int k = 0; DivisionStep(k) <= Capture::MaxDivisionNs; ++k) steps.push_back(DivisionStep(k));
    EXPECT_EQ(steps, (std::vector<uint64_t>{10, 20, 50, 100, 200, 500, 1'000, 2'000, 5'000, 10'000, 20'000, 50'000,
                                            100'000, 200'000, 500'000, 1'000'000, 2'000'000, 5'000'000, 10'000'000,
                                            20'000'000, 50'000'000, 100'000'000, 200'000'000, 500'000'000,
                                            1'000'000'000, 2'000'000'000, 5'000'000'000, 10'000'000'000, 20'000'000'000, 50'000'000'000, 100'000'000'000}));
}

struct ZeroCase {
    double position;
    int steps;     // along the time base after the capture stopped
    double anchor; // where the wheel was
};

class TriggerAtZero : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(TriggerAtZero, TheTriggerIsExactlyZeroOnAGridLineWhateverTheZoom)
{
    const ZeroCase& z = GetParam();
    LaneModel m = squareWave();
    Capture c;
    c.SetDivision(1'000'000);
    c.SetTriggerPosition(z.position);
    c.Single(Line::D0, TriggerEdge::Rising, 20'300'000);
    c.Update(m, 40'000'000);
    ASSERT_EQ(c.Mode(), CaptureMode::Stopped);
    c.StepTimeBase(z.steps, z.anchor);
    EXPECT_EQ(c.ZeroNs(), 21'000'000u);
    const std::vector<int64_t> grid = c.GridTimes();
    ASSERT_FALSE(grid.empty());
    for (int64_t t : grid) EXPECT_EQ(t % int64_t(c.DivisionNs()), 0) << t;
    EXPECT_GE(grid.front(), int64_t(c.LeftNs()) - int64_t(c.ZeroNs()));
    EXPECT_LE(grid.front() - int64_t(c.DivisionNs()), int64_t(c.LeftNs()) - int64_t(c.ZeroNs()));
    if (c.LeftNs() <= c.TriggerNs() && c.TriggerNs() < c.RightNs()) {
        EXPECT_NE(std::find(grid.begin(), grid.end(), 0), grid.end()) << "a grid line at the trigger";
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, TriggerAtZero,
                         ::testing::Values(ZeroCase{0.5, 0, 0.5}, ZeroCase{0.37, 0, 0.5}, ZeroCase{0.5, -3, 0.61},
                                           ZeroCase{0.13, 4, 0.9}, ZeroCase{0.5, -9, 0.5003},
                                           ZeroCase{0.77, -16, 0.77}, ZeroCase{1.0, 2, 0.0}));

TEST(Capture, PanningStopsARun)
{
    Capture c;
    LaneModel m = squareWave();
    c.Update(m, 500'000'000);
    c.Pan(-100'000'000);
    EXPECT_EQ(c.Mode(), CaptureMode::Stopped);
    EXPECT_EQ(c.RightNs(), 400'000'000u);
}

} // namespace

namespace {

// A 500 Hz square wave on D0 fed into the model from `fromNs` to `toNs`, with the
// capture moved along once a 16 ms frame, as the window does.
void feedWave(LaneModel& m, Capture& c, uint64_t fromNs, uint64_t toNs)
{
    uint64_t frame = fromNs;
    for (uint64_t t = fromNs; t < toNs; t += 1'000'000) {
        m.Add({t, Register::Data, uint8_t(t / 1'000'000 & 1)});
        if (t >= frame) {
            c.Update(m, t);
            frame += 16'000'000;
        }
    }
    c.Update(m, toNs);
}

TEST(Capture, AStoppedCaptureKeepsItsSpanWhileTheWriterGoesOnForMinutes)
{
    LaneModel m;
    Capture c;
    m.Start(0, {0x00, 0x7F, 0x00});
    feedWave(m, c, 1'000'000, 10'000'000'000);
    c.Stop();
    c.Update(m, 10'000'000'000);
    const uint64_t left = c.LeftNs(), right = c.RightNs();
    const Lane& d0 = m.LaneOf(Line::D0);
    const auto countIn = [&](uint64_t from, uint64_t to) {
        return std::count_if(d0.Edges().begin(), d0.Edges().end(), [&](uint64_t t) { return t >= from && t < to; });
    };
    const auto before = countIn(0, right);
    ASSERT_GT(before, 9000);
    feedWave(m, c, 10'000'000'000, 190'000'000'000); // three minutes on
    EXPECT_EQ(c.LeftNs(), left);
    EXPECT_EQ(countIn(0, right), before) << "everything up to the stop is still there";
    EXPECT_LE(m.FirstNs(), 1'000'000u);

    c.Run(); // live again: the history is bounded once more
    feedWave(m, c, 190'000'000'000, 195'000'000'000);
    EXPECT_GE(m.FirstNs(), 195'000'000'000 - LaneModel::KeepNs - 1'000'000'000);
    EXPECT_LE(m.FirstNs(), 195'000'000'000 - LaneModel::KeepNs);
}

TEST(Capture, ALiveHistoryHoldsAtMostItsEdgeCap)
{
    LaneModel m(LaneModel::KeepNs, 100'000);
    m.Start(0, {0x00, 0x7F, 0x00});
    for (uint64_t k = 1; k <= 1'000'000; ++k) m.Add({k * 1000, Register::Data, uint8_t(k & 0xFF)}); // 8 lanes flipping
    size_t edges = 0;
    for (int k = 0; k < lpt::LineCount; ++k) edges += m.LaneOf(lpt::LineAt(k)).Edges().size();
    EXPECT_LE(edges, 100'000u + 8 * 4096);
    EXPECT_GE(edges, 100'000u / 2 - 8 * 4096) << "the newer half stays";
    // The last value written was 1'000'000 & 0xFF = 0x40: the levels survive the trims.
    EXPECT_TRUE(m.LaneOf(Line::D6).Level());
    EXPECT_FALSE(m.LaneOf(Line::D7).Level());
}

} // namespace

namespace {

TEST(Capture, TimeArithmeticHoldsOnBothSidesOfTwoToThe63)
{
    const uint64_t half = uint64_t(1) << 63;
    struct Between {
        uint64_t from, to;
        int64_t ns;
    };
    for (const Between& c : {Between{half - 500, half + 500, 1000}, Between{half + 500, half - 500, -1000},
                             Between{0, UINT64_MAX, INT64_MAX}, Between{UINT64_MAX, 0, INT64_MIN},
                             Between{half, 0, INT64_MIN}, Between{0, half - 1, INT64_MAX}})
        EXPECT_EQ(NsFrom(c.from, c.to), c.ns) << c.from << " to " << c.to;
    struct Move {
        uint64_t t;
        int64_t ns;
        uint64_t to;
    };
    for (const Move& c : {Move{half - 100, 200, half + 100}, Move{half + 100, -200, half - 100},
                          Move{UINT64_MAX - 5, 10, UINT64_MAX}, Move{5, -10, 0}, Move{half, INT64_MIN, 0},
                          Move{UINT64_MAX, INT64_MIN, half - 1}})
        EXPECT_EQ(MovedBy(c.t, c.ns), c.to) << c.t << " by " << c.ns;

    // A record across 2^63: the grid lies over the window, a line on the zero at its end
    // and one every division back to the window's left edge.
    Capture capture;
    capture.View(half - 400, half + 400);
    EXPECT_EQ(capture.ZeroNs(), half + 400);
    const std::vector<int64_t> grid = capture.GridTimes();
    EXPECT_EQ(grid.size(), size_t(capture.SpanNs() / capture.DivisionNs()));
    EXPECT_NE(std::find(grid.begin(), grid.end(), 0), grid.end());
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_GE(grid[i], capture.AxisNs(capture.LeftNs()));
        EXPECT_LT(grid[i], capture.AxisNs(capture.RightNs()));
        if (i > 0) {
            EXPECT_EQ(std::abs(grid[i] - grid[i - 1]), int64_t(capture.DivisionNs()));
        }
    }
    capture.Pan(-int64_t(capture.SpanNs() / 10));
    EXPECT_EQ(capture.RightNs(), half - 400 + capture.SpanNs() - capture.SpanNs() / 10);
}

} // namespace
