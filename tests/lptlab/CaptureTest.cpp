// Run, Stop and Single: where the window stands, and the trigger's place in it.
#include "Capture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace lab;
using lpt::Line;
using lpt::Register;

namespace {

// Data holds k & 1 from k ms on: D0 rises at 1, 3, 5 ms and falls at 2, 4, 6 ms, the last time at
// 100 ms.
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

// The position is the trigger's place as a share of the window from its left edge: at 0.9, 9 ms of
// a 10 ms window lie before the trigger and 1 ms after it.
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
    c.Zoom(10'000'000.0 / double(c.SpanNs()), 1); // 10 ms a screen
    ASSERT_EQ(c.SpanNs(), 10'000'000u);
    c.SetTriggerPosition(t.position);
    c.Single(Line::D0, t.edge, t.armedNs);
    // The model already holds the edges up to 100 ms, so the trigger is found at once although it
    // lies ahead of the time given here.
    c.Update(m, t.armedNs + 100);
    ASSERT_EQ(c.TriggerNs(), t.triggerNs);
    // In the first case the trigger at 21 ms and half of 10 ms put the right end at 26 ms, past
    // 20.5001 ms, so the capture is still Armed with its trigger known.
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
    // The wave only writes 0 and 1, so D1 has no edge to find.
    c.Single(Line::D1, TriggerEdge::Rising, 0);
    c.Update(m, 200'000'000);
    EXPECT_EQ(c.Mode(), CaptureMode::Armed);
    EXPECT_FALSE(c.Triggered());
    EXPECT_EQ(c.RightNs(), 200'000'000u); // still live meanwhile
}

TEST(Capture, ZoomKeepsTheAnchorAndStaysWithin10UsAnd10s)
{
    Capture c;
    LaneModel m = squareWave();
    c.Update(m, 50'000'000);
    c.Stop();
    const uint64_t anchor = c.LeftNs() + c.SpanNs() / 4;
    // The second argument is the point that stays put, as a share of the span from the left: the
    // same quarter as in the anchor. The 2 ns below leave room for rounding.
    c.Zoom(0.5, 0.25);
    EXPECT_EQ(c.SpanNs(), 50'000'000u);
    EXPECT_NEAR(double(c.LeftNs() + c.SpanNs() / 4), double(anchor), 2);
    // Without a bound, a hundred halvings would bring the span to zero, and a hundred doublings
    // would overflow 64 bits.
    for (int k = 0; k < 100; ++k) c.Zoom(0.5, 0.5);
    EXPECT_EQ(c.SpanNs(), Capture::MinSpanNs);
    for (int k = 0; k < 100; ++k) c.Zoom(2, 0.5);
    EXPECT_EQ(c.SpanNs(), Capture::MaxSpanNs);
}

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
        // Division binds tighter than &, so the value is the parity of the millisecond: high from
        // 3 ms, low from 4 ms.
        m.Add({t, Register::Data, uint8_t(t / 1'000'000 & 1)});
        if (t >= frame) {
            c.Update(m, t);
            frame += 16'000'000;
        }
    }
    // The loop ends short of toNs, so the window is brought up to it here, and a following call
    // can start at toNs without repeating a sample.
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
        // The end is exclusive because the next feed puts an edge exactly at 10 s, the right end,
        // which would otherwise change the count.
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
    // Trimming may lag by up to a second, but it may not cut into the last KeepNs.
    EXPECT_GE(m.FirstNs(), 195'000'000'000 - LaneModel::KeepNs - 1'000'000'000);
    EXPECT_LE(m.FirstNs(), 195'000'000'000 - LaneModel::KeepNs);
}

TEST(Capture, ALiveHistoryHoldsAtMostItsEdgeCap)
{
    LaneModel m(LaneModel::KeepNs, 100'000);
    m.Start(0, {0x00, 0x7F, 0x00});
    // Counting up flips about two bits a step, so some two million edges meet a cap of 100,000.
    // They span one second of model time, so the cap and not their age trims them.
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
