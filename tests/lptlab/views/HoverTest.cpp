// The reading under the mouse: the width of the pulse under it over a lane, the period and its
// frequency over the period row or with Ctrl, drawn into the analyser's own image beside the
// mouse. Drawn in place as the mouse moves, it leaves what a view drawn whole shows; a still
// mouse over a still trace costs nothing.
#include "views/AnalyserView.h"
#include "views/DrawnTexts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using lab::AnalyserView;
using lpt::Line;

namespace {

constexpr uint64_t Ms = 1'000'000;
constexpr uint64_t T0 = 1'000'000'000;

struct HoverBench {
    HoverBench()
    {
        lanes.Start(T0, {0, 0x7F, 0});
        capture.SetDivision(10 * Ms);
        view.resize(1000, view.sizeHint().height());
    }
    // D0 high for 3 ms of every 10 ms, from `from` to `to`; D1 never changes.
    void pulses(uint64_t from, uint64_t to)
    {
        for (; next < to; next += 10 * Ms)
            if (next >= from) {
                lanes.Add({next, lpt::Register::Data, 1});
                lanes.Add({next + 3 * Ms, lpt::Register::Data, 0});
            }
    }
    void frame(uint64_t t)
    {
        capture.Update(lanes, t);
        view.SetNow(t);
        view.Refresh();
    }
    int xAt(uint64_t t) const
    {
        const double nsPerPixel = double(capture.SpanNs()) / (view.width() - AnalyserView::LabelWidth);
        return AnalyserView::LabelWidth + int(std::lround((double(t) - double(capture.LeftNs())) / nsPerPixel));
    }
    static int yOf(Line line) { return AnalyserView::LaneTop(int(line)) + AnalyserView::LaneHeight / 2; }
    static int periodRowY()
    {
        return AnalyserView::LaneTop(lpt::LineCount) + lab::DecodedLanes::Period * lab::DecodedLanes::RowHeight + 10;
    }
    void move(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&view, &e);
    }
    // What the view shows above its readout, whose figures follow the line last pointed at.
    QImage aboveReadout(const AnalyserView& v) const
    {
        return v.Image().copy(0, 0, v.Image().width(), v.Image().height() - AnalyserView::ReadoutHeight);
    }
    // The same view drawn whole, the mouse never over it.
    QImage untouched()
    {
        AnalyserView whole(lanes, capture);
        whole.resize(view.size());
        whole.SetNow(lanes.LastNs());
        whole.Redraw();
        return aboveReadout(whole);
    }

    lab::LaneModel lanes;
    lab::Capture capture;
    AnalyserView view{lanes, capture};
    uint64_t next = T0 + 10 * Ms;
};

class Hover : public ::testing::Test, protected HoverBench {
protected:
    void SetUp() override
    {
        pulses(T0, T0 + 200 * Ms);
        frame(T0 + 200 * Ms);
        capture.Stop();
        view.Redraw();
    }
};

struct Case {
    const char* name;
    uint64_t atNs; // after T0
    int y;
    bool control;
    const char* reads; // "": nothing shown
};

TEST_F(Hover, ReadsThePulseOrThePeriodUnderTheMouseBesideIt)
{
    const Case cases[] = {
        {"a high pulse", 151 * Ms + Ms / 2, yOf(Line::D0), false, "+width 3.000 ms"},
        {"a low pulse", 157 * Ms, yOf(Line::D0), false, "−width 7.000 ms"},
        {"Ctrl over the lane", 157 * Ms, yOf(Line::D0), true, "period 10.00 ms = 100.0 Hz"},
        {"the period row", 151 * Ms, periodRowY(), false, "period 10.00 ms = 100.0 Hz"},
        {"a lane that never changes", 151 * Ms, yOf(Line::D1), false, ""},
        {"after the last edge: no whole pulse", 196 * Ms + Ms / 2, yOf(Line::D0), false, ""},
        {"the lanes' names", 0, yOf(Line::D0), false, ""},
    };
    move({xAt(T0 + 150 * Ms), yOf(Line::D0)}); // the period row measures D0
    for (const Case& c : cases) {
        const QPoint at(c.atNs ? xAt(T0 + c.atNs) : AnalyserView::LabelWidth / 2, c.y);
        lab::DrawnTexts drawn;
        move(at, c.control ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(view.HoverText().toStdString(), c.reads) << c.name;
        bool noted = false;
        for (const lab::DrawnText& t : drawn.Texts())
            if (t.text == c.reads) {
                noted = true;
                // Beside the mouse, clear of it, inside the trace.
                EXPECT_LT(std::abs(t.box.center().y() - at.y()), 40) << c.name;
                EXPECT_LT(std::abs(t.box.left() - at.x()), 200) << c.name;
                EXPECT_FALSE(t.box.contains(at)) << c.name;
                EXPECT_GE(t.box.left(), AnalyserView::LabelWidth) << c.name;
            }
        EXPECT_EQ(noted, *c.reads != 0) << c.name << ": drawn into the image";
        // What was drawn in place is what the view drawn whole shows.
        const QImage kept = view.Image().copy();
        view.Redraw();
        ASSERT_TRUE(view.Image() == kept) << c.name;
    }
}

TEST_F(Hover, GoesWithTheMouseAndAStillMouseCostsNothing)
{
    move({xAt(T0 + 151 * Ms), yOf(Line::D0)});
    ASSERT_FALSE(view.HoverText().isEmpty());
    const QImage with = aboveReadout(view);
    EXPECT_FALSE(with == untouched()) << "the reading shows in the image";
    const int renders = view.Renders();
    for (int k = 0; k < 5; ++k) frame(T0 + 200 * Ms);
    move({xAt(T0 + 151 * Ms), yOf(Line::D0)});
    EXPECT_EQ(view.Renders(), renders) << "nothing drawn for a still mouse over a stopped trace";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_TRUE(view.HoverText().isEmpty());
    EXPECT_TRUE(aboveReadout(view) == untouched()) << "gone with the mouse, nothing of it left";
}

TEST_F(Hover, CtrlPressedAndReleasedUnderAStillMouseSwitchesTheReading)
{
    move({xAt(T0 + 157 * Ms), yOf(Line::D0)});
    EXPECT_EQ(view.HoverText().toStdString(), "−width 7.000 ms");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QCoreApplication::sendEvent(&view, &press);
    EXPECT_EQ(view.HoverText().toStdString(), "period 10.00 ms = 100.0 Hz");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
    EXPECT_EQ(view.HoverText().toStdString(), "−width 7.000 ms");
}

// Live, with the mouse held still, the reading follows the pulses sliding under it, and each
// frame drawn in place over the lanes it covers shows what a view drawn whole does.
TEST(HoverLive, FollowsTheTraceUnderAStillMouseFrameByFrame)
{
    HoverBench b;
    uint64_t t = T0 + 100 * Ms;
    b.pulses(T0, t);
    b.frame(t);
    const QPoint at(b.xAt(t - 50 * Ms), HoverBench::yOf(Line::D0));
    b.move(at);
    int readings = 0;
    QString last;
    for (int k = 0; k < 60; ++k) {
        t += 16 * Ms;
        b.pulses(t - 16 * Ms, t);
        b.frame(t);
        if (b.view.HoverText() != last) ++readings;
        last = b.view.HoverText();
        const QImage kept = b.aboveReadout(b.view);
        b.view.Redraw();
        ASSERT_TRUE(b.aboveReadout(b.view) == kept) << "frame " << k;
    }
    EXPECT_GT(readings, 10) << "high and low pulses in turn under the mouse";
}

} // namespace
