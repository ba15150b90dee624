// A saved capture in the bench's window: opened from its file with no port,
// the whole of it in view, and the decoded rows read under the mouse.
#include "files/VcdExport.h"
#include "sources/VcdFeed.h"
#include "sources/VcdFile.h"
#include "vcd/VcdWriter.h"
#include "views/AnalyserView.h"
#include "window/LabWindow.h"

#include <QColor>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

using lpt::Register;

namespace {

// A file's times on the lanes: FileZeroNs after their 0.
constexpr uint64_t Z = lab::FileZeroNs;

class SavedCapture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path = (dir.path() + "/steps.vcd").toStdString();

    void SetUp() override
    {
        // Two coils on, stepping forward every 4 ms from 1 ms; the file ends at 20 ms.
        std::ofstream out(path);
        lpt::VcdWriter vcd(out, 0, lpt::VcdWriter::LevelsOf({0x00, 0x7F, 0x00}));
        for (auto [ms, coils] : {std::pair{1, 3}, {5, 6}, {9, 12}, {13, 9}})
            vcd.Entry({uint64_t(ms) * 1'000'000, Register::Data, uint8_t(coils)});
        vcd.Finish(20'000'000);
    }

    static lab::AnalyserView* analyser(QWidget& window)
    {
        for (QWidget* w : window.findChildren<QWidget*>())
            if (auto* a = dynamic_cast<lab::AnalyserView*>(w)) return a;
        return nullptr;
    }
};

TEST_F(SavedCapture, OpensWholeWithNoInputsAndReadsTheDecodedRowsUnderTheMouse)
{
    lab::LabWindow window(lab::OpenVcdFeed(path));
    EXPECT_TRUE(window.windowTitle().contains(QString::fromStdString(path))) << window.windowTitle().toStdString();
    EXPECT_EQ(window.Inputs(), nullptr) << "no push-buttons: nothing to put them on";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    EXPECT_TRUE(window.Readout().startsWith("D0: 3 edges")) << window.Readout().toStdString();

    lab::AnalyserView* view = analyser(window);
    ASSERT_NE(view, nullptr);
    const int traceWidth = view->width() - lab::AnalyserView::LabelWidth;
    const int x = lab::AnalyserView::LabelWidth + int(traceWidth * 7.0 / 20); // 7 ms: the coils 0110
    const int rows = lab::AnalyserView::LaneTop(lpt::LineCount);
    QTest::mouseMove(view, QPoint(x, rows + lab::DecodedLanes::RowHeight * 3 / 2));
    EXPECT_TRUE(window.Readout().startsWith("stepper D3–D0: coils 0110, forward, two coils, 250.0 steps/s (4.000 ms a step)"))
        << window.Readout().toStdString();
    QTest::mouseMove(view, QPoint(x, rows + lab::DecodedLanes::RowHeight / 2));
    EXPECT_TRUE(window.Readout().startsWith("bus D7–D0: 0x06 = 6 = 00000110")) << window.Readout().toStdString();
}

QPushButton* buttonWithKey(QWidget& window, const char* key)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->shortcut() == QKeySequence(QString::fromLatin1(key))) return b;
    return nullptr;
}

// In a file nothing runs: Run and Normal are off, and Single finds the next
// trigger in the recorded data, the whole file staying the record.
TEST_F(SavedCapture, SingleStepsThroughTheFilesTriggersAndNothingRuns)
{
    lab::LabWindow window(lab::OpenVcdFeed(path));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    QPushButton* run = buttonWithKey(window, "R");
    QPushButton* normal = buttonWithKey(window, "N");
    QPushButton* single = buttonWithKey(window, "T");
    ASSERT_TRUE(run && normal && single);
    EXPECT_FALSE(run->isEnabled());
    EXPECT_FALSE(normal->isEnabled());
    const lab::Capture& c = analyser(window)->CaptureState();
    // D0 rises at 1 ms (coils 0011) and at 13 ms (1001).
    for (uint64_t expected : {1'000'000ull, 13'000'000ull, 13'000'000ull}) {
        QTest::mouseClick(single, Qt::LeftButton);
        for (int frame = 0; frame < 5; ++frame) window.Tick();
        EXPECT_EQ(c.TriggerNs(), Z + expected);
        EXPECT_EQ(c.Mode(), lab::CaptureMode::Stopped);
        const lab::TimeSpan known = c.Known(window.Lanes(), 0);
        EXPECT_EQ(known.fromNs, Z);
        EXPECT_EQ(known.toNs, Z + 20'000'000u) << "the whole file stays the record";
        for (QLabel* l : window.findChildren<QLabel*>()) {
            EXPECT_FALSE(l->text().contains("running")) << l->text().toStdString();
            EXPECT_FALSE(l->text().contains("waiting")) << l->text().toStdString();
        }
    }
    EXPECT_TRUE(window.StatusText().startsWith("No further trigger")) << window.StatusText().toStdString();
}

std::string contents(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An export of a file shown with room to spare writes only the file's time, says
// where on CLOCK_MONOTONIC its 0 lay (from the file's own header) and where it
// lies on the axis; read back, no time without data comes back as data.
TEST_F(SavedCapture, AnExportReadBackHoldsOnlyTimeWithData)
{
    constexpr uint64_t Base = 1'234'500'000'000, End = 20'480'000; // a dump of 20.48 ms
    const std::string source = (dir.path() + "/wave.vcd").toStdString();
    {
        std::ofstream out(source);
        lpt::VcdWriter vcd(out, Base, lpt::VcdWriter::LevelsOf({0x00, 0x7F, 0x00}));
        for (uint64_t ms = 1; ms < 20; ++ms) vcd.Entry({Base + ms * 1'000'000, Register::Data, uint8_t(ms & 1)});
        vcd.Finish(Base + End);
    }
    lab::LabWindow window(lab::OpenVcdFeed(source));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    lab::AnalyserView* view = analyser(window);
    const lab::Capture& c = view->CaptureState();
    ASSERT_GT(c.SpanNs(), End) << "the window has room past the file's end";

    struct Case {
        lab::ExportScope scope;
        uint64_t fromNs, toNs; // the stretch expected back
    };
    const QString out = dir.path() + "/out.vcd";
    for (const Case& k : {Case{lab::ExportScope::Window, 0, End}, Case{lab::ExportScope::Whole, 0, End}}) {
        window.SetExportScope(k.scope);
        ASSERT_EQ(window.ExportVcdTo(out).toStdString(), "");
        const lab::VcdTrace back = lab::ReadVcdFile(out.toStdString());
        EXPECT_EQ(back.lastNs - back.firstNs, k.toNs - k.fromNs);
        const std::string text = contents(out);
        EXPECT_NE(text.find("time 0 is CLOCK_MONOTONIC 1234.500000000 s"), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find("where 0 is the time 0 of " + source + ", this dump runs from +0.000000000 s to +0.020480000 s"),
                  std::string::npos)
            << text.substr(0, 600);
    }

    // A–B: nothing without both cursors, then exactly their stretch.
    window.SetExportScope(lab::ExportScope::Cursors);
    QFile::remove(out);
    EXPECT_TRUE(window.ExportVcdTo(out).contains("place both cursors"));
    EXPECT_FALSE(QFile::exists(out));
    const double pxPerNs = double(view->width() - lab::AnalyserView::LabelWidth) / double(c.SpanNs());
    const auto xOf = [&](uint64_t t) { return lab::AnalyserView::LabelWidth + int(double(t - c.LeftNs()) * pxPerNs); };
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(xOf(Z + 4'300'000), 40));
    QTest::mouseClick(view, Qt::RightButton, Qt::ShiftModifier, QPoint(xOf(Z + 9'700'000), 40));
    ASSERT_NE(view->CursorA(), 0u);
    ASSERT_NE(view->CursorB(), 0u);
    ASSERT_EQ(window.ExportVcdTo(out).toStdString(), "");
    const lab::VcdTrace back = lab::ReadVcdFile(out.toStdString());
    const uint64_t unit = lpt::VcdWriter::ParseUnit(back.timescale).value_or(1);
    EXPECT_NEAR(double(back.lastNs - back.firstNs), double(view->CursorB() - view->CursorA()), double(unit));
    // D0 is high from 5 ms to 6 ms: 0.7 ms after A in the dump.
    const lab::Lane& d0 = back.lanes[0];
    ASSERT_FALSE(d0.Edges().empty());
    EXPECT_NEAR(double(d0.Edges().front() - Z), double(Z + 5'000'000 - view->CursorA()), double(unit));
}

// Markers are kept with an export: drawn in the picture (and so in the PNG),
// written into the VCD, and back in place when the file is opened again.
TEST_F(SavedCapture, MarkersAreDrawnExportedAndBackWhenTheFileIsOpenedAgain)
{
    const QString out = dir.path() + "/marked.vcd";
    {
        lab::LabWindow window(lab::OpenVcdFeed(path));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Tick();
        lab::AnalyserView* view = analyser(window);
        view->AddMarker("turn: the rotor turns", Z + 7'000'000);
        window.Tick();
        const lab::Capture& c = view->CaptureState();
        const int x = lab::AnalyserView::LabelWidth +
                      int(double(Z + 7'000'000 - c.LeftNs()) * (view->width() - lab::AnalyserView::LabelWidth) / double(c.SpanNs()));
        int marked = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int y = lab::AnalyserView::LaneTop(0); y < lab::AnalyserView::LaneTop(4); ++y)
                marked += QColor(view->Image().pixel(x + dx, y)) == QColor(190, 150, 255);
        EXPECT_GT(marked, 10) << "the marker's line is drawn";
        window.SetExportScope(lab::ExportScope::Whole);
        ASSERT_EQ(window.ExportVcdTo(out).toStdString(), "");
    }
    lab::LabWindow again(lab::OpenVcdFeed(out.toStdString()));
    const std::vector<lab::Marker>& back = analyser(again)->Markers();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], (lab::Marker{Z + 7'000'000, "turn", "the rotor turns"}));
}

// A session beside an exported VCD: the window, the cursors, the trigger and the
// readout's choices come back, on the dump's own axis, when that VCD is opened.
TEST_F(SavedCapture, TheSessionBesideAnExportComesBackWithIt)
{
    const QString out = dir.path() + "/part.vcd";
    uint64_t left = 0, span = 0, division = 0;
    {
        lab::LabWindow window(lab::OpenVcdFeed(path));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.Tick();
        lab::AnalyserView* view = analyser(window);
        view->SetCursors(Z + 6'000'000, Z + 11'000'000);
        QTest::keyClick(view, Qt::Key_M);  // measured between the cursors
        QTest::keyClick(view, Qt::Key_P);  // the period row in frequencies
        QTest::keyClick(view, Qt::Key_Plus);
        QTest::keyClick(view, Qt::Key_Right);
        window.Tick();
        auto* edge = window.findChildren<QComboBox*>().value(1);
        ASSERT_NE(edge, nullptr);
        edge->setCurrentIndex(3); // a high pulse shorter than...
        lab::LaneLayout lanes;
        lanes.Hide(lpt::Line::D7);
        lanes.Move(lpt::Line::D3, -3);
        lanes.Rename(lpt::Line::D0, "clock");
        lanes.SetHeightFactor(2);
        lanes.SetBusLines(0x0F);
        view->SetLayout(lanes);
        const lab::Capture& c = view->CaptureState();
        left = c.LeftNs();
        span = c.SpanNs();
        division = c.DivisionNs();
        window.SetExportScope(lab::ExportScope::Cursors); // the dump runs from 6 ms
        ASSERT_EQ(window.ExportVcdTo(out).toStdString(), "");
    }
    ASSERT_TRUE(QFile::exists(dir.path() + "/part.lptlab"));
    lab::LabWindow again(lab::OpenVcdFeed(out.toStdString()));
    again.Tick();
    lab::AnalyserView* view = analyser(again);
    EXPECT_EQ(view->CursorA(), Z) << "6 ms is the dump's start: a cursor stays there";
    EXPECT_EQ(view->CursorB(), Z + 5'000'000u);
    EXPECT_EQ(view->CaptureState().AxisNs(view->CursorB()), 11'000'000) << "on the times it had";
    EXPECT_TRUE(view->BetweenCursors());
    EXPECT_TRUE(view->PeriodFrequency());
    const lab::Capture& c = view->CaptureState();
    EXPECT_EQ(c.SpanNs(), span);
    EXPECT_EQ(c.DivisionNs(), division);
    EXPECT_EQ(c.LeftNs(), left > Z + 6'000'000 ? left - 6'000'000 : Z);
    EXPECT_EQ(again.findChildren<QComboBox*>().value(1)->currentIndex(), 3);
    EXPECT_EQ(view->Layout().Save(), "D3,D0:clock,D1,D2,D4,D5,D6,nStrobe,nAutoFd,nInit,nSelectIn,nError,Select,PaperOut,nAck,"
                                     "Busy,-D7;h2;bus0f");
}

// Search from the keyboard: Ctrl+Right and Ctrl+Left step cursor A through the
// edges of the lane under the mouse, F3 and Shift+F3 through the matches of the
// pattern typed in the find field, and the readout says when there is no more.
TEST_F(SavedCapture, CursorAStepsThroughEdgesAndPatternMatches)
{
    lab::LabWindow window(lab::OpenVcdFeed(path));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    lab::AnalyserView* view = analyser(window);
    QTest::mouseMove(view, QPoint(400, lab::AnalyserView::LaneTop(1) + 5)); // over D1
    // D1 (coils 3, 6, 12, 9 at 1, 5, 9 and 13 ms) changes at 1 and 9 ms.
    for (uint64_t expected : {1'000'000ull, 9'000'000ull}) {
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(view->CursorA(), Z + expected);
    }
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(view->CursorA(), Z + 9'000'000u);
    window.Tick();
    EXPECT_TRUE(window.Readout().contains("No further edge of D1")) << window.Readout().toStdString();
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(view->CursorA(), Z + 1'000'000u);

    QLineEdit* find = nullptr;
    for (QLineEdit* e : window.findChildren<QLineEdit*>())
        if (e->placeholderText() == "find pattern") find = e;
    ASSERT_NE(find, nullptr);
    find->setText("x1x"); // D1 high: it becomes so at 1 ms only, where cursor A is
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(view->CursorA(), Z + 1'000'000u);
    window.Tick();
    EXPECT_TRUE(window.Readout().contains("No further match of the pattern")) << window.Readout().toStdString();
    find->setText("1100"); // coils 12, at 9 ms
    QTest::keyClick(view, Qt::Key_F3);
    EXPECT_EQ(view->CursorA(), Z + 9'000'000u);
    find->setText("0011"); // coils 3, at 1 ms: found going back
    QTest::keyClick(view, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(view->CursorA(), Z + 1'000'000u);
}

// Lanes laid out by the user: hidden, moved, renamed and taller lanes are where
// the mouse finds them, and the bus row reads only the lines chosen for it.
TEST_F(SavedCapture, LanesLaidOutAreWhereTheMouseFindsThem)
{
    lab::LabWindow window(lab::OpenVcdFeed(path));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Tick();
    lab::AnalyserView* view = analyser(window);
    const int before = view->sizeHint().height();
    lab::LaneLayout lanes;
    for (lpt::Line hidden : {lpt::Line::D4, lpt::Line::D5, lpt::Line::D6, lpt::Line::D7}) lanes.Hide(hidden);
    lanes.Move(lpt::Line::D1, -1); // D1 above D0
    lanes.Rename(lpt::Line::D1, "coil B");
    lanes.SetHeightFactor(2);
    lanes.SetBusLines(0x0F);
    view->SetLayout(lanes);
    QTest::qWait(50); // the bench lays the taller analyser out
    window.Tick();
    EXPECT_EQ(view->sizeHint().height(), before + 9 * lab::AnalyserView::LaneHeight) << "13 lanes twice as tall for 17";
    const int tall = 2 * lab::AnalyserView::LaneHeight;
    QTest::mouseMove(view, QPoint(400, lab::AnalyserView::AxisHeight + tall / 2)); // the first row: D1
    window.Tick();
    // By the name it was given (kept as one word).
    EXPECT_TRUE(window.Readout().startsWith("coil_B: 2 edges")) << window.Readout().toStdString();
    const int x = lab::AnalyserView::LabelWidth + int((view->width() - lab::AnalyserView::LabelWidth) * 7.0 / 20);
    // Straight to the view: so tall an analyser reaches below the window, where the bench scrolls.
    const QPoint bus(x, lab::AnalyserView::AxisHeight + 13 * tall + lab::DecodedLanes::RowHeight / 2);
    QMouseEvent move(QEvent::MouseMove, bus, view->mapToGlobal(bus), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    window.Tick();
    EXPECT_TRUE(window.Readout().startsWith("bus D3–D0: 0x6 = 6 = 0110")) << window.Readout().toStdString();
}

} // namespace
