// Run, Stop and Single: where the window stands, and the trigger's place in it.
#include "Capture.h"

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
    const LaneModel m = squareWave();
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
    const LaneModel m = squareWave();
    Capture c;
    c.Zoom(10'000'000.0 / double(c.SpanNs()), 1); // 10 ms a screen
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
    const LaneModel m = squareWave();
    Capture c;
    c.Single(Line::D1, TriggerEdge::Rising, 0);
    c.Update(m, 200'000'000);
    EXPECT_EQ(c.Mode(), CaptureMode::Armed);
    EXPECT_FALSE(c.Triggered());
    EXPECT_EQ(c.RightNs(), 200'000'000u); // still live meanwhile
}

TEST(Capture, ZoomKeepsTheAnchorAndStaysWithin10UsAnd10s)
{
    Capture c;
    const LaneModel m = squareWave();
    c.Update(m, 50'000'000);
    c.Stop();
    const uint64_t anchor = c.LeftNs() + c.SpanNs() / 4;
    c.Zoom(0.5, 0.25);
    EXPECT_EQ(c.SpanNs(), 50'000'000u);
    EXPECT_NEAR(double(c.LeftNs() + c.SpanNs() / 4), double(anchor), 2);
    for (int k = 0; k < 100; ++k) c.Zoom(0.5, 0.5);
    EXPECT_EQ(c.SpanNs(), Capture::MinSpanNs);
    for (int k = 0; k < 100; ++k) c.Zoom(2, 0.5);
    EXPECT_EQ(c.SpanNs(), Capture::MaxSpanNs);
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

TEST(Capture, PanningStopsARun)
{
    Capture c;
    const LaneModel m = squareWave();
    c.Update(m, 500'000'000);
    c.Pan(-100'000'000);
    EXPECT_EQ(c.Mode(), CaptureMode::Stopped);
    EXPECT_EQ(c.RightNs(), 400'000'000u);
}

} // namespace
