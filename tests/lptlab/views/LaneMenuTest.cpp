// The lanes' right-click menu in the names' column, used as a user does: each
// choice changes which trace shows in which strip, and a renamed lane goes by
// its new name in the readout and the period row.
#include "views/AnalyserView.h"
#include "views/Colours.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr uint64_t Ms = 1'000'000;
constexpr uint64_t T0 = 1'000'000'000;
using lab::AnalyserView;
using lpt::Line;

// D0 a 1 kHz square wave, D1 high, D2 and the rest low: each strip's trace
// says whose lane it is.
struct Bench {
    Bench()
    {
        lanes.Start(T0, {0x02, 0x7F, 0});
        for (int k = 1; k <= 200; ++k) lanes.Add({T0 + uint64_t(k) * Ms / 2, lpt::Register::Data, uint8_t(0x02 | (k & 1))});
        capture.Update(lanes, lanes.LastNs());
        capture.Stop();
        capture.Update(lanes, lanes.LastNs());
        view.resize(1000, view.sizeHint().height());
        view.SetNow(lanes.LastNs());
        view.Fit();
    }
    // Where the trace in strip `row` lies over 40 columns in the middle:
    // "high", "low", or "wave" when it takes both levels there.
    std::string traceIn(int row)
    {
        const QImage image = view.Image();
        const int height = AnalyserView::LaneHeight * view.Layout().HeightFactor();
        const int top = AnalyserView::AxisHeight + row * height + 4, bottom = AnalyserView::AxisHeight + (row + 1) * height - 5;
        const QRgb trace = lab::colours::Trace.rgb();
        bool high = false, low = false;
        for (int x = 500; x < 540; ++x) {
            high |= image.pixel(x, top) == trace;
            low |= image.pixel(x, bottom) == trace;
        }
        return high && low ? "wave" : high ? "high" : low ? "low" : "none";
    }
    // Right-clicks the names' column at strip `row` and chooses the action
    // whose text starts with `choice`; a dialog it opens gets `typed`.
    void choose(int row, const QString& choice, const QString& typed = {})
    {
        bool found = false;
        int tries = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                dialog->setTextValue(typed);
                dialog->accept();
                return;
            }
            if (found) return; // chosen: its Return is on the way
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (++tries > 300) poll.stop(); // nothing came: the test fails below
                return;
            }
            for (QAction* a : menu->actions())
                if (a->text().startsWith(choice)) {
                    found = true;
                    menu->setActiveAction(a);
                    // From a slot of its own: a dialog the action opens waits
                    // in it, and this poll must go on to answer it.
                    QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_Return); });
                    return;
                }
            menu->close(); // not offered: found stays false
        });
        poll.start();
        const QPoint at(AnalyserView::LabelWidth / 2,
                        AnalyserView::AxisHeight + row * AnalyserView::LaneHeight * view.Layout().HeightFactor() + 8);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
        QApplication::sendEvent(&view, &event);
        QApplication::processEvents();
        EXPECT_TRUE(found) << "no \"" << choice.toStdString() << "\" in the menu of strip " << row;
    }
    // Moves the mouse to height `y` over the trace and reads the readout.
    QString readoutAt(int y)
    {
        const QPoint at(AnalyserView::LabelWidth + 300, y);
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        view.Redraw();
        return view.Readout();
    }

    lab::LaneModel lanes;
    lab::Capture capture;
    AnalyserView view{lanes, capture};
};

TEST(LaneMenu, HidesMovesAndRenamesALaneAndTheTraceFollows)
{
    Bench b;
    b.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.view));
    ASSERT_EQ(b.traceIn(0), "wave"); // D0
    ASSERT_EQ(b.traceIn(1), "high"); // D1
    ASSERT_EQ(b.traceIn(2), "low");  // D2

    b.choose(1, "Hide");
    EXPECT_EQ(b.view.Layout().RowOf(Line::D1), -1);
    EXPECT_EQ(b.view.Layout().Shown().size(), size_t(lpt::LineCount - 1));
    EXPECT_EQ(b.traceIn(1), "low") << "D2 moves up into D1's strip";

    b.choose(0, "Move down");
    EXPECT_EQ(b.view.Layout().RowOf(Line::D0), 1);
    EXPECT_EQ(b.traceIn(0), "low");
    EXPECT_EQ(b.traceIn(1), "wave") << "D0's wave in its new strip";

    b.choose(1, "Rename", QStringLiteral("clock"));
    EXPECT_EQ(b.view.Layout().Name(Line::D0), "clock");
    // The readout and the period row say the new name.
    const int stripY = AnalyserView::AxisHeight + AnalyserView::LaneHeight + 8;
    const QString lane = b.readoutAt(stripY);
    EXPECT_TRUE(lane.startsWith("clock: ")) << lane.toStdString();
    EXPECT_TRUE(lane.contains("periods")) << "D0's figures: " << lane.toStdString();
    const int lanesBottom = AnalyserView::AxisHeight + int(b.view.Layout().Shown().size()) * AnalyserView::LaneHeight;
    b.readoutAt(stripY); // D0 stays the measured lane
    const QString period = b.readoutAt(lanesBottom + lab::DecodedLanes::RowHeight * 2 + 8);
    EXPECT_TRUE(period.startsWith("period of clock: ")) << period.toStdString();
    EXPECT_FALSE(period.contains("D0")) << period.toStdString();

    b.choose(1, "Show all");
    EXPECT_EQ(b.view.Layout().Shown().size(), size_t(lpt::LineCount));
    EXPECT_EQ(b.traceIn(b.view.Layout().RowOf(Line::D1)), "high");
}

} // namespace

namespace {

// The bus row's menu switches it to the printer handshake and back, as H does.
TEST(LaneMenu, TheBusRowsMenuSwitchesThePrinterRow)
{
    Bench b;
    b.choose(lpt::LineCount, "Printer handshake");
    EXPECT_TRUE(b.view.Printer());
    b.choose(lpt::LineCount, "Printer handshake");
    EXPECT_FALSE(b.view.Printer());
}

} // namespace
