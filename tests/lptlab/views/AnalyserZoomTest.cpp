// The analyser's time axis as a user reads it: Fit's time base is ten divisions and + zooms
// in from it, a drag on the axis zooms to its range while a drag on the lanes still pans,
// Z and Backspace zoom to A–B and back, the cursors' times copied exactly, and an export
// reopened on the times and markers it had.
#include "PrivatePort.h"
#include "views/Colours.h"
#include "sources/JournalFeed.h"
#include "sources/VcdFeed.h"
#include "vcd/VcdWriter.h"
#include "views/AnalyserView.h"
#include "window/LabWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr uint64_t Ms = 1'000'000;
constexpr uint64_t T0 = 1'000'000'000;

// A stopped record of 2 s (D0 flipping every 10 ms) in a view 1100 px wide.
struct Bench {
    Bench()
    {
        lanes.Start(T0, {0, 0x7F, 0});
        for (uint64_t k = 1; k <= 200; ++k) lanes.Add({T0 + k * 10 * Ms, lpt::Register::Data, uint8_t(k & 1)});
        capture.Update(lanes, T0 + 2000 * Ms);
        capture.Stop();
        capture.Update(lanes, T0 + 2000 * Ms);
        view.resize(1100 + lab::AnalyserView::LabelWidth, view.sizeHint().height());
        view.SetNow(T0 + 2000 * Ms);
        view.show();
        view.Redraw();
    }
    int traceWidth() const { return view.width() - lab::AnalyserView::LabelWidth; }
    int xOf(uint64_t t) const
    {
        return lab::AnalyserView::LabelWidth + int(double(t - capture.LeftNs()) * traceWidth() / double(capture.SpanNs()));
    }
    // The columns a grid line crosses, along a row of the first lane above its trace.
    std::vector<int> gridColumns()
    {
        view.Redraw();
        const QImage& image = view.Image();
        std::vector<int> columns;
        for (int x = lab::AnalyserView::LabelWidth; x < image.width(); ++x)
            if (QColor(image.pixel(x, lab::AnalyserView::LaneTop(0) + 1)) == lab::colours::Panel) columns.push_back(x);
        return columns;
    }

    lab::LaneModel lanes;
    lab::Capture capture;
    lab::AnalyserView view{lanes, capture};
};

class AnalyserZoomTest : public ::testing::Test, protected Bench {};

// "200 ms/div" after Fit means what it means on every other view: ten divisions
// across the trace, and the first + halves the picture.
TEST_F(AnalyserZoomTest, FitShowsTenDivisionsOfItsTimeBaseAndPlusZoomsInFromThem)
{
    QTest::keyClick(&view, Qt::Key_F);
    EXPECT_EQ(capture.DivisionNs(), 200 * Ms);
    const std::vector<int> lines = gridColumns();
    ASSERT_EQ(lines.size(), 10u) << "a line each division, the first at the left edge";
    for (size_t k = 1; k < lines.size(); ++k)
        EXPECT_NEAR(lines[k] - lines[k - 1], traceWidth() / 10.0, 1.5) << "a tenth of the trace a division";
    const uint64_t fitted = capture.SpanNs();
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_LE(capture.SpanNs(), fitted / 2) << "the first + after Fit halves the picture";
    EXPECT_EQ(capture.SpanNs(), 10 * capture.DivisionNs());
}

// A drag along the axis shows its range while it goes and zooms to it; a drag on
// the lanes pans as before; Backspace undoes the zoom; a click on the axis is a
// click (cursor A).
TEST_F(AnalyserZoomTest, ADragOnTheAxisZoomsToItsRangeAndADragOnTheLanesStillPans)
{
    QTest::keyClick(&view, Qt::Key_F);
    const uint64_t left = capture.LeftNs(), division = capture.DivisionNs();
    const int from = xOf(T0 + 400 * Ms), to = xOf(T0 + 460 * Ms);
    const int axisY = lab::AnalyserView::AxisHeight / 2;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(from, axisY));
    QTest::mouseMove(&view, QPoint((from + to) / 2, axisY));
    QTest::mouseMove(&view, QPoint(to, axisY));
    view.Redraw();
    const QImage& image = view.Image();
    EXPECT_EQ(QColor(image.pixel(from + 1, 1)), lab::colours::Panel) << "the range is shown while dragging";
    EXPECT_EQ(QColor(image.pixel(to, lab::AnalyserView::LaneTop(3) + 1)), lab::colours::Text) << "its end, down the lanes";
    EXPECT_EQ(capture.DivisionNs(), division) << "nothing zooms before the button is let go";
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(to, axisY));
    EXPECT_EQ(capture.DivisionNs(), 10 * Ms) << "60 ms dragged: 10 ms/div holds it";
    EXPECT_LE(capture.LeftNs(), T0 + 401 * Ms);
    EXPECT_GE(capture.RightNs(), T0 + 459 * Ms);
    EXPECT_EQ(view.CursorA(), 0u) << "a drag places no cursor";

    const uint64_t zoomedLeft = capture.LeftNs();
    const int laneY = lab::AnalyserView::LaneTop(2) + 5;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(600, laneY));
    QTest::mouseMove(&view, QPoint(500, laneY));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(500, laneY));
    EXPECT_EQ(capture.DivisionNs(), 10 * Ms) << "a drag on the lanes does not zoom";
    EXPECT_NEAR(double(capture.LeftNs() - zoomedLeft), 100 * double(capture.SpanNs()) / traceWidth(), double(capture.SpanNs()) / traceWidth())
        << "it pans by the pixels dragged";

    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(capture.DivisionNs(), division);
    EXPECT_EQ(capture.LeftNs(), left);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(xOf(T0 + 500 * Ms), axisY));
    EXPECT_NEAR(double(view.CursorA()), double(T0 + 500 * Ms), double(capture.SpanNs()) / traceWidth() + 1);
}

// Z zooms to the cursors, both in view; Backspace goes back, and says so when
// there is nothing left to go back to.
TEST_F(AnalyserZoomTest, ZZoomsToTheCursorsAndBackspaceGoesBack)
{
    QTest::keyClick(&view, Qt::Key_F);
    const uint64_t division = capture.DivisionNs();
    QTest::keyClick(&view, Qt::Key_Z);
    EXPECT_TRUE(view.Readout().contains("Place cursor A")) << view.Readout().toStdString();
    view.SetCursors(T0 + 1'203 * Ms, T0 + 1'201 * Ms);
    QTest::keyClick(&view, Qt::Key_Z);
    EXPECT_EQ(capture.DivisionNs(), 500'000u) << "2 ms between the cursors and room beside: 500 µs/div";
    EXPECT_LT(capture.LeftNs(), T0 + 1'201 * Ms);
    EXPECT_GT(capture.RightNs(), T0 + 1'203 * Ms);
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(capture.DivisionNs(), division);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_TRUE(view.Readout().contains("No zoom to go back to")) << view.Readout().toStdString();
}

// The readout and Ctrl+Shift+C give the cursors' times to the nanosecond, on
// the axis (here the record's end is 0), and Δt and 1/Δt to match.
TEST_F(AnalyserZoomTest, TheCursorsTimesAreReadAndCopiedExactly)
{
    view.SetCursors(T0 + 390'500'001, T0 + 395'500'001);
    view.Redraw();
    EXPECT_TRUE(view.Readout().contains("A -1.609499999 s   B -1.604499999 s   Δt 5.000 ms")) << view.Readout().toStdString();
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "A -1.609499999 s\nB -1.604499999 s\nΔt 5.000000 ms\n1/Δt 200.0000 Hz\n");
    view.SetCursors(0, 0);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(view.Readout().contains("there are no times to copy")) << view.Readout().toStdString();
}

// A live window exported and opened again reads the times it had, and its
// marker stays where it was on them.
TEST(AnalyserAxis, AWindowExportedAndReopenedKeepsItsTimesAndMarkers)
{
    PrivatePort port;
    QTemporaryDir dir;
    const QString path = dir.path() + "/window.vcd";
    lab::LabWindow window(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    window.resize(1200, 700);
    window.show();
    window.Tick();
    for (uint8_t p : {1, 2, 4, 8, 1, 2, 4, 8}) {
        port.Port().Write(lpt::Register::Data, p);
        QTest::qWait(15);
        window.Tick();
    }
    QTest::qWait(30);
    window.Tick();
    lab::AnalyserView* view = window.Analyser();
    const lab::Capture& c = view->CaptureState();
    QTest::keyClick(view, Qt::Key_S);
    window.Tick();
    // A window that ends before the stopped capture's end, with a marker in it.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    window.Tick();
    const int64_t markerAt = c.AxisNs(c.LeftNs() + c.SpanNs() / 2);
    view->AddMarker("M1: here", c.AtAxis(markerAt));
    const uint64_t firstEdge = lab::FindEdge(window.Lanes().LaneOf(lpt::Line::D0), lab::TriggerEdge::Either, c.LeftNs());
    ASSERT_NE(firstEdge, 0u);
    const int64_t edgeAt = c.AxisNs(firstEdge);
    ASSERT_LT(markerAt, 0) << "live, the times run up to 0 at the capture's end";
    window.SetExportScope(lab::ExportScope::Window);
    ASSERT_EQ(window.ExportVcdTo(path).toStdString(), "");

    lab::LabWindow again(lab::OpenVcdFeed(path.toStdString()));
    again.Tick();
    const lab::Capture& back = again.Analyser()->CaptureState();
    ASSERT_EQ(again.Analyser()->Markers().size(), 1u);
    EXPECT_EQ(back.AxisNs(again.Analyser()->Markers()[0].timeNs), markerAt) << "the marker reads the time it had";
    const uint64_t edgeBack = lab::FindEdge(again.Lanes().LaneOf(lpt::Line::D0), lab::TriggerEdge::Either, back.LeftNs());
    ASSERT_NE(edgeBack, 0u);
    const uint64_t unit = lpt::VcdWriter::ParseUnit(lab::ReadVcdFile(path.toStdString()).timescale).value_or(0);
    ASSERT_GT(unit, 0u);
    EXPECT_NEAR(double(back.AxisNs(edgeBack)), double(edgeAt), double(unit) / 2) << "an edge reads its time, to the dump's unit";
}

} // namespace
