// The analyser's readout follows a live wave ten times a second, never showing
// figures older than that, and shows what the user changes at once.
#include "views/AnalyserView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr uint64_t Ms = 1'000'000;
constexpr uint64_t T0 = 1'000'000'000;

// A live view at 100 ms a screen over a model the test writes.
struct Bench {
    Bench()
    {
        lanes.Start(T0, {0, 0x7F, 0});
        capture.SetDivision(10 * Ms);
        view.resize(1000, view.sizeHint().height());
    }
    // The port up to `t`: D0 flips every `halfPeriodNs`.
    void writeUntil(uint64_t t, uint64_t halfPeriodNs)
    {
        for (; next <= t; next += halfPeriodNs) lanes.Add({next, lpt::Register::Data, uint8_t(++flips & 1)});
    }
    void frame(uint64_t t)
    {
        capture.Update(lanes, t);
        view.SetNow(t);
        view.Refresh();
    }
    // What a view drawn whole at `t` reads.
    QString fresh(uint64_t t)
    {
        lab::AnalyserView whole(lanes, capture);
        whole.resize(view.size());
        whole.SetNow(t);
        whole.Redraw();
        return whole.Readout();
    }

    lab::LaneModel lanes;
    lab::Capture capture;
    lab::AnalyserView view{lanes, capture};
    uint64_t next = T0 + Ms;
    long flips = 0;
};

class AnalyserReadoutTest : public ::testing::Test, protected Bench {};

TEST_F(AnalyserReadoutTest, ALiveReadoutChangesAtMostTenTimesASecondAndIsNeverOlder)
{
    std::map<uint64_t, QString> read; // what a whole view read at each frame
    uint64_t changedAt = 0;
    QString shown;
    int changes = 0;
    // A wave whose period drifts, so the figures change from frame to frame.
    for (uint64_t t = T0 + 16 * Ms; t < T0 + 1500 * Ms; t += 16 * Ms) {
        writeUntil(t, 1 * Ms + (t - T0) / 1000);
        frame(t);
        read[t] = fresh(t);
        if (view.Readout() != shown) {
            if (changes > 0) {
                EXPECT_GE(t - changedAt, lab::AnalyserView::FigureRefreshNs) << "changed again at " << (t - T0) / Ms << " ms";
            }
            shown = view.Readout();
            changedAt = t;
            ++changes;
        }
        // What is shown is what a whole view read no more than 100 ms and a frame ago.
        bool recent = false;
        for (auto it = read.lower_bound(t - lab::AnalyserView::FigureRefreshNs - 16 * Ms); it != read.end(); ++it)
            recent = recent || it->second == shown;
        EXPECT_TRUE(recent) << "at " << (t - T0) / Ms << " ms: " << shown.toStdString();
        const QImage kept = view.Image().copy();
        view.Redraw();
        ASSERT_TRUE(view.Image() == kept) << "a frame drawn whole shows the same readout, at " << (t - T0) / Ms << " ms";
    }
    EXPECT_GE(changes, 10) << "the readout follows the wave";
}

// A single capture stops once its window is filled, and its lanes change no
// more: whichever frame that is, the record's figures still show once due.
TEST(AnalyserReadout, TheLastFiguresShowWhenTheLanesStopChanging)
{
    for (int armedAtFrame = 10; armedAtFrame < 17; ++armedAtFrame) {
        Bench b;
        uint64_t t = T0;
        for (int k = 0; k < 40; ++k) {
            t += 16 * Ms;
            b.writeUntil(t, 1 * Ms + (t - T0) / 1000);
            if (k == armedAtFrame) b.capture.Single(lpt::Line::D0, lab::TriggerEdge::Rising, t);
            b.frame(t);
        }
        ASSERT_EQ(b.capture.Mode(), lab::CaptureMode::Stopped);
        EXPECT_EQ(b.view.Readout().toStdString(), b.fresh(t).toStdString()) << "armed at frame " << armedAtFrame;
    }
}

TEST_F(AnalyserReadoutTest, AZoomShowsItsFiguresAtOnce)
{
    uint64_t t = T0;
    for (int k = 0; k < 20; ++k) {
        t += 16 * Ms;
        writeUntil(t, 2 * Ms);
        frame(t);
    }
    writeUntil(t + 16 * Ms, 1 * Ms); // the rate doubles just before the zoom
    capture.StepTimeBase(1, 1.0);
    frame(t + 16 * Ms);
    EXPECT_EQ(view.Readout().toStdString(), fresh(t + 16 * Ms).toStdString());
}

// A live view zoomed, marked sampled, laid out anew or resized between frames
// draws its next frame whole, and the frames after it only in part over the
// background kept for them: each looks as a view drawn whole in that state does.
TEST_F(AnalyserReadoutTest, LiveFramesAfterAChangeOfViewMatchAViewDrawnWhole)
{
    uint64_t t = T0;
    bool sampled = false;
    lab::LaneLayout layout;
    for (int k = 1; k <= 60; ++k) {
        t += 16 * Ms;
        writeUntil(t, 1 * Ms + (t - T0) / 1000);
        if (k % 10 == 0) { // a zoom in, then out, as the keys and the wheel do
            capture.StepTimeBase(k % 20 ? -1 : 1, 0.5);
            view.Redraw();
        }
        if (k == 25 || k == 45) view.SetSampled(sampled = !sampled);
        if (k == 15) layout.Move(lpt::Line::D0, 3);    // D0's strip on other rows' lines
        if (k == 28) layout.Hide(lpt::Line::D2);
        if (k == 42) layout.SetHeightFactor(2);
        if (k == 15 || k == 28 || k == 42) view.SetLayout(layout);
        if (k == 35) view.resize(view.width() + 40, view.height());
        frame(t);
        lab::AnalyserView whole(lanes, capture);
        whole.resize(view.size());
        whole.SetLayout(layout);
        whole.SetSampled(sampled);
        whole.SetNow(t);
        whole.Redraw();
        // Above the readout, whose figures a live view reads at their own pace.
        const QRect above(0, 0, view.Image().width(), view.Image().height() - lab::AnalyserView::ReadoutHeight);
        ASSERT_TRUE(view.Image().copy(above) == whole.Image().copy(above)) << "frame " << k << " at " << (t - T0) / Ms << " ms";
    }
}

// With the mouse held still over the stepper row of a live run, the row's reading
// follows the steps under it as they change, as the lanes' figures do.
TEST_F(AnalyserReadoutTest, ADecodedRowsReadingFollowsALiveRunUnderAStillMouse)
{
    static const uint8_t Phases[4] = {1, 2, 4, 8};
    uint64_t step = T0 + Ms;
    int n = 0;
    auto stepUntil = [&](uint64_t t, uint64_t every) {
        for (; step <= t; step += every) lanes.Add({step, lpt::Register::Data, Phases[n++ % 4]});
    };
    uint64_t t = T0;
    for (; t < T0 + 300 * Ms; t += 16 * Ms) {
        stepUntil(t, Ms); // 1000 steps a second
        frame(t);
    }
    const QPoint at(lab::AnalyserView::LabelWidth + (view.width() - lab::AnalyserView::LabelWidth) / 2,
                    lab::AnalyserView::LaneTop(lpt::LineCount) + lab::DecodedLanes::RowHeight * 3 / 2);
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    frame(t);
    ASSERT_TRUE(view.Readout().contains("1000.0 steps/s")) << view.Readout().toStdString();
    for (; t < T0 + 1300 * Ms; t += 16 * Ms) {
        stepUntil(t, Ms / 2); // and then 2000
        frame(t);
    }
    EXPECT_TRUE(view.Readout().contains("2000.0 steps/s")) << view.Readout().toStdString();
}

} // namespace
