// The bench's window on a private simulated port: the push-buttons and switches
// drive the status lines, the connector writes outputs, and the lanes follow the
// journal, with a gap where the journal lapped them.
#include "Clock.h"
#include "PrivatePort.h"
#include "PrivateSettings.h"
#include "sources/JournalFeed.h"
#include "views/AnalyserView.h"
#include "views/Colours.h"
#include "views/ConnectorView.h"
#include "views/InputPanel.h"
#include "window/LabWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <functional>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <atomic>
#include <gtest/gtest.h>
#include <utility>
#include <thread>

using lpt::Register;

namespace {

class LabWindowTest : public ::testing::Test {
protected:
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
    uint8_t status() { return port.Port().Read(Register::Status); }
};

// How long each grounding of the status register's `bit` lasted, from the journal's times.
std::vector<uint64_t> lowStretchesNs(lpt::SimPort& port, int bit)
{
    std::vector<uint64_t> lows;
    uint64_t since = 0;
    lpt::JournalCursor c = port.JournalStart();
    port.ReadJournal(c, [&](const lpt::JournalEntry& e) {
        if (e.reg != Register::Status) return;
        const bool low = !(e.value >> bit & 1);
        if (low && !since) since = e.timeNs;
        if (!low && since) lows.push_back(e.timeNs - std::exchange(since, 0));
    });
    return lows;
}

TEST_F(LabWindowTest, AClickOnPin15GroundsTheLineForOnePollPeriod)
{
    ASSERT_EQ(lab::InputPanel::InputLine(0), lpt::Line::nError);
    QTest::mouseClick(window.Inputs()->Button(0), Qt::LeftButton);
    EXPECT_EQ(status(), 0x77); // bit 3 low: stepdrive's Start
    QTest::qWait(lab::InputPanel::TapMs + 200);
    EXPECT_EQ(status(), 0x7F);
    const auto lows = lowStretchesNs(port.Port(), 3);
    ASSERT_EQ(lows.size(), 1u);
    EXPECT_GE(lows[0], lab::PushButton::TapNs);
    EXPECT_LT(lows[0], 2 * lab::PushButton::TapNs) << "held through two polls";
}

TEST_F(LabWindowTest, ButtonsHoldWhilePressedAndSwitchesLatch)
{
    QPushButton* busy = window.Inputs()->Button(4); // pin 11: the port inverts it
    QTest::mousePress(busy, Qt::LeftButton);
    QTest::qWait(lab::InputPanel::TapMs + 150);
    EXPECT_EQ(status(), 0xFF) << "Busy pin grounded reads as bit 7 set";
    QTest::mouseRelease(busy, Qt::LeftButton);
    EXPECT_EQ(status(), 0x7F);

    window.Inputs()->Switch(1)->setChecked(true); // pin 13, Select: stepdrive's Stop
    QTest::qWait(lab::InputPanel::TapMs + 100);
    EXPECT_EQ(status(), 0x6F);
    window.Inputs()->Switch(1)->setChecked(false);
    EXPECT_EQ(status(), 0x7F);
}

TEST_F(LabWindowTest, DigitKeysTapOrHoldTheButtonsAndCtrlDigitsToggleTheSwitches)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_1);
    EXPECT_EQ(status(), 0x77);
    QTest::qWait(lab::InputPanel::TapMs + 150);
    EXPECT_EQ(status(), 0x7F);

    // A key kept down: the system repeats it, and the pin stays low until it is let go.
    QTest::keyPress(&window, Qt::Key_3);
    for (int k = 0; k < 8; ++k) {
        QTest::qWait(40);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_3, Qt::NoModifier, "3", true);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3", true);
        QApplication::sendEvent(&window, &up);
        QApplication::sendEvent(&window, &down);
        EXPECT_EQ(status(), 0x5F) << "let go at a repeat, " << 40 * (k + 1) << " ms in";
    }
    QTest::keyRelease(&window, Qt::Key_3);
    EXPECT_EQ(status(), 0x7F);

    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier); // pin 10, nAck, latched
    QTest::qWait(lab::InputPanel::TapMs + 150);
    EXPECT_EQ(status(), 0x3F);
    QTest::keyClick(&window, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(status(), 0x7F);
}

TEST_F(LabWindowTest, TheBenchFitsA1366By768ScreenAndScrollsOnSmallerOnes)
{
    // Room for a title bar and a panel on such a screen.
    const QSize screen(1366, 768 - 60);
    const QSize least = window.LeastUnscrolled();
    EXPECT_LE(least.width(), screen.width());
    EXPECT_LE(least.height(), screen.height()) << "scroll bars on a 1366x768 screen";
    // Smaller (a large scale factor), every part is still reached by scrolling.
    EXPECT_LE(window.minimumSizeHint().width(), 1280 / 3);
    EXPECT_LE(window.minimumSizeHint().height(), 1024 / 3);
}

TEST_F(LabWindowTest, ClickingAnOutputPinFlipsItsWireAndAnInputPinDoesNothing)
{
    lab::ConnectorView* c = window.Connector();
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(2)); // D0
    EXPECT_EQ(port.Port().Read(Register::Data), 0x01);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(1)); // nStrobe: pin low is bit 0 set
    EXPECT_EQ(port.Port().Read(Register::Control), 0x01);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(16)); // nInit: not inverted
    EXPECT_EQ(port.Port().Read(Register::Control), 0x05);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(15)); // an input
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(20)); // ground
    EXPECT_EQ(status(), 0x7F);
    EXPECT_EQ(port.Writes(Register::Data).size(), 1u);
}

TEST_F(LabWindowTest, WiringUnderTheNamesMakesRoomAndThePinsStillTakeClicks)
{
    lab::ConnectorView* c = window.Connector();
    const QSize plain = c->sizeHint();
    const QPoint d0 = c->PinCentre(2);
    std::array<QString, lpt::LineCount> wiring;
    for (int k = 0; k < lpt::LineCount; ++k) wiring[k] = QStringLiteral("GPIO%1\nhdr %2").arg(k).arg(k + 1);
    c->SetWiring(wiring);
    c->resize(c->sizeHint());
    EXPECT_GT(c->sizeHint().height(), plain.height());
    EXPECT_GT(c->PinCentre(2).y(), d0.y()) << "the top row moves down under the labels";
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(2)); // D0
    QTest::mouseClick(c, Qt::LeftButton, {}, c->PinCentre(17)); // nSelectIn, bottom row
    EXPECT_EQ(port.Port().Read(Register::Data), 0x01);
    EXPECT_EQ(port.Port().Read(Register::Control), 0x08);
}

TEST_F(LabWindowTest, LanesAndMotorFollowTheJournal)
{
    for (uint8_t p : {1, 2, 4, 8, 1}) port.Port().Write(Register::Data, p);
    window.Tick();
    EXPECT_EQ(window.Lanes().LaneOf(lpt::Line::D0).Edges().size(), 3u);
    EXPECT_EQ(window.Lanes().LaneOf(lpt::Line::D3).Edges().size(), 2u);
    EXPECT_DOUBLE_EQ(window.Motor().Steps(), 4);
    EXPECT_EQ(window.Lanes().LostTotal(), 0u);
}

TEST_F(LabWindowTest, AStarvedViewReportsTheLapAndShowsAGap)
{
    window.Tick();
    constexpr uint32_t extra = 5000;
    for (uint32_t k = 0; k < lpt::SimPort::JournalCapacity + extra; ++k) port.Port().Write(Register::Data, uint8_t(k & 1));
    window.Tick();
    EXPECT_EQ(window.Lanes().LostTotal(), extra);
    const lab::Lane& d0 = window.Lanes().LaneOf(lpt::Line::D0);
    ASSERT_EQ(d0.UnknownStretches().size(), 1u);
    EXPECT_LT(d0.UnknownStretches()[0].to, lab::Interval::Open) << "known again from the next data write";
    for (const lpt::Line line : {lpt::Line::nStrobe, lpt::Line::Busy}) // not written since, yet known: the port says
        EXPECT_EQ(window.Lanes().LaneOf(line).UnknownStretches().at(0).to, d0.UnknownStretches()[0].to);
    // One edge between each two entries kept, one at the first of them (the port knows
    // D0 was 1 just before it), and one in the gap (from the 0 seen before it).
    static_assert(extra % 2 == 0);
    EXPECT_EQ(d0.Edges().size(), lpt::SimPort::JournalCapacity - 1 + 2);
}

TEST_F(LabWindowTest, AlternateLanesAreShadedSoEachLevelReadsInItsOwnLane)
{
    window.resize(1200, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    window.Tick();
    const auto* view = window.Analyser();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->Image().isNull());
    const QImage& image = view->Image();
    const double r = image.devicePixelRatio();
    const int x = lab::AnalyserView::LabelWidth + 7;
    ASSERT_GE(view->RowsInView(), lab::AnalyserView::LeastRows);
    for (int lane = 0; lane + 1 < view->RowsInView(); ++lane) {
        const int middle = lab::AnalyserView::LaneHeight / 2;
        const QColor here = image.pixelColor(int(x * r), int((view->StripTop(lpt::LineAt(lane)) + middle) * r));
        const QColor next = image.pixelColor(int(x * r), int((view->StripTop(lpt::LineAt(lane + 1)) + middle) * r));
        EXPECT_GE(std::abs(here.lightness() - next.lightness()), 6) << "lanes " << lane << " and " << lane + 1;
    }
}

TEST_F(LabWindowTest, EachButtonsLabelSitsWellInsideIt)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int row = 0; row < lab::InputPanel::Inputs; ++row) {
        const QPushButton* b = window.Inputs()->Button(row);
        const QFontMetrics fm = b->fontMetrics();
        // Three quarters of a line's height clear on either side.
        EXPECT_GE(b->width(), fm.horizontalAdvance(b->text()) + fm.height() * 3 / 2) << b->text().toStdString();
    }
}

// pulsegen at 500 Hz: D0 flips every millisecond on absolute deadlines.
class SquareWave {
public:
    explicit SquareWave(const std::string& port)
        : thread_([this, port] {
              lpt::SimPort p(port);
              uint8_t level = 0;
              for (uint64_t next = platform::MonotonicNs(); !stop_;) {
                  p.Write(Register::Data, level ^= 1);
                  platform::SleepUntilNs(next += 1'000'000);
              }
          })
    {
    }
    ~SquareWave()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

int readoutEdges(const lab::AnalyserView* view)
{
    const auto m = QRegularExpression(QStringLiteral("D0: (\\d+) edges")).match(view->Readout());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void wheel(lab::AnalyserView* view, QPoint at, int notches)
{
    for (int k = 0; k < std::abs(notches); ++k) {
        QWheelEvent e(at, view->mapToGlobal(at), {}, {0, notches > 0 ? 120 : -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    }
}

TEST_F(LabWindowTest, AnIdleFrameDoesNotRedrawTheAnalyserAndANewEdgeDoes)
{
    window.resize(1280, 1000);
    lab::AnalyserView* view = window.Analyser();
    port.Port().Write(Register::Data, 0x01);
    window.Tick();
    QTest::qWait(150); // the edge moves off the live window's right... and stays in it: 100 ms a screen
    window.Tick();
    QTest::qWait(int(lab::AnalyserView::FigureRefreshNs / 1'000'000) + 20); // and the readout has said so
    window.Tick();
    const int renders = view->Renders();
    for (int k = 0; k < 10; ++k) {
        QTest::qWait(20);
        window.Tick();
    }
    EXPECT_EQ(view->Renders(), renders) << "nothing new on the port and the edge has left the window";
    port.Port().Write(Register::Data, 0x00);
    window.Tick();
    EXPECT_GT(view->Renders(), renders) << "a new edge at the right edge is drawn at once";
}

TEST_F(LabWindowTest, ALiveViewRedrawnLaneByLaneIsTheViewDrawnWhole)
{
    window.resize(1280, 1000);
    lab::AnalyserView* view = window.Analyser();
    SquareWave wave(port.Name());
    QTest::qWait(300); // frames redraw the D0 strip only
    window.Tick();
    const QImage partial = view->Image().copy();
    view->Redraw();
    EXPECT_TRUE(partial == view->Image());
}

TEST_F(LabWindowTest, ASingleCaptureSurvivesZoomingOutAndBackWhileTheWaveGoesOn)
{
    window.resize(1280, 1000);
    lab::AnalyserView* view = window.Analyser();
    const lab::Capture& c = view->CaptureState();
    SquareWave wave(port.Name());
    QTest::qWait(300);
    QPushButton* single = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Single")) single = b;
    ASSERT_NE(single, nullptr);
    QTest::mouseClick(single, Qt::LeftButton);
    for (int k = 0; k < 100 && c.Mode() != lab::CaptureMode::Stopped; ++k) QTest::qWait(20);
    ASSERT_EQ(c.Mode(), lab::CaptureMode::Stopped);
    ASSERT_TRUE(c.Triggered());
    const uint64_t left = c.LeftNs(), end = c.RightNs(), span = c.SpanNs();
    QTest::qWait(int(lab::AnalyserView::FigureRefreshNs / 1'000'000) + 50); // the record's figures are due
    window.Tick();
    const int shown = readoutEdges(view);
    ASSERT_GT(shown, 40);

    // Out to the longest span about the trigger, with the wave still going.
    const QPoint trigger(lab::AnalyserView::LabelWidth + int((c.TriggerNs() - left) * double(view->width() - lab::AnalyserView::LabelWidth) / span), lab::AnalyserView::LaneTop(0) + 5);
    int notches = 0;
    for (; c.SpanNs() < lab::Capture::MaxSpanNs && notches < 100; ++notches) wheel(view, trigger, -1);
    QTest::qWait(200);
    ASSERT_EQ(c.SpanNs(), lab::Capture::MaxSpanNs);
    const auto& d0 = window.Lanes().LaneOf(lpt::Line::D0).Edges();
    const auto recorded = std::count_if(d0.begin(), d0.end(), [&](uint64_t t) { return t >= c.LeftNs() && t < end; });
    EXPECT_EQ(readoutEdges(view), recorded) << "the record and nothing after it: " << view->Readout().toStdString();
    EXPECT_GT(recorded, shown);
    // Past the end of the record the D0 lane shows no level.
    const QImage& image = view->Image();
    const int endX = lab::AnalyserView::LabelWidth + int((end - c.LeftNs()) / (double(c.SpanNs()) / (view->width() - lab::AnalyserView::LabelWidth)));
    ASSERT_LT(endX + 10, view->width());
    int traced = 0;
    for (int x = endX + 2; x < view->width(); ++x)
        for (int y = lab::AnalyserView::LaneTop(0); y < lab::AnalyserView::LaneTop(1); ++y)
            traced += image.pixel(x, y) == lab::colours::Trace.rgb();
    EXPECT_EQ(traced, 0);

    wheel(view, trigger, notches); // and back in to where it was
    QTest::qWait(100);
    EXPECT_EQ(c.SpanNs(), span);
    EXPECT_NEAR(double(c.LeftNs()), double(left), double(span) / 1000);
    EXPECT_EQ(readoutEdges(view), shown);
}

// The trigger's line chosen in the bar while Normal waits applies at once, both ways.
TEST_F(LabWindowTest, ATriggerLineChosenInNormalModeAppliesAtOnce)
{
    const lab::Capture& c = window.Analyser()->CaptureState();
    QComboBox* line = nullptr;
    for (QComboBox* box : window.findChildren<QComboBox*>())
        if (box->count() > 0 && box->itemText(0) == QStringLiteral("D0")) line = box;
    ASSERT_NE(line, nullptr);
    QPushButton* normal = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Normal")) normal = b;
    ASSERT_NE(normal, nullptr);
    line->setCurrentIndex(5); // D5, which stays low
    SquareWave wave(port.Name()); // D0 rises every 2 ms
    QTest::mouseClick(normal, Qt::LeftButton);
    QTest::qWait(300);
    ASSERT_EQ(c.Mode(), lab::CaptureMode::Normal);
    ASSERT_FALSE(c.Triggered());
    line->setCurrentIndex(0); // D0
    for (int k = 0; k < 100 && !c.Triggered(); ++k) QTest::qWait(20);
    ASSERT_TRUE(c.Triggered()) << "D0 triggers once chosen";
    const auto& d0 = window.Lanes().LaneOf(lpt::Line::D0).Edges();
    EXPECT_TRUE(std::binary_search(d0.begin(), d0.end(), c.TriggerNs()));
    line->setCurrentIndex(5); // back to D5: D0's edges no longer count
    window.Tick();
    const uint64_t captures = c.NormalCaptures(), last = c.TriggerNs();
    QTest::qWait(400);
    window.Tick();
    EXPECT_EQ(c.NormalCaptures(), captures);
    EXPECT_EQ(c.TriggerNs(), last);
}

// The trace's keys work whatever control of the bench was used last: a button,
// the trigger's list and slider, a field typed into and left with Enter.
TEST_F(LabWindowTest, AfterAnyControlIsUsedPlusStillZooms)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const lab::Capture& c = window.Analyser()->CaptureState();
    QPushButton* stop = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->shortcut() == QKeySequence(QStringLiteral("S"))) stop = b;
    QComboBox* line = window.findChildren<QComboBox*>().value(0);
    QSlider* position = window.findChildren<QSlider*>().value(0);
    QSpinBox* steps = window.findChildren<QSpinBox*>().value(0);
    ASSERT_TRUE(stop && line && position && steps);
    const std::vector<std::pair<const char*, std::function<void()>>> uses = {
        {"the Stop button", [&] { QTest::mouseClick(stop, Qt::LeftButton); }},
        {"the trigger's list",
         [&] {
             QTest::mouseClick(line, Qt::LeftButton);
             line->hidePopup();
             // The list's popup had the keyboard while open: the window gets it back.
             window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
         }},
        {"the trigger's slider", [&] { QTest::mouseClick(position, Qt::LeftButton, {}, QPoint(10, position->height() / 2)); }},
        {"the steps field",
         [&] {
             QTest::mouseClick(steps, Qt::LeftButton);
             steps->setFocus(); // as a click or Tab into it gives it
             QTest::keyClick(steps, Qt::Key_End);
             QTest::keyClick(steps, Qt::Key_0);
             QTest::keyClick(steps, Qt::Key_Return);
         }},
    };
    for (const auto& [what, use] : uses) {
        use();
        QApplication::processEvents();
        const uint64_t span = c.SpanNs();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << what;
        QTest::keyClick(focus, Qt::Key_Plus);
        EXPECT_LT(c.SpanNs(), span) << "after " << what << " + did not zoom in: the keyboard is with "
                                    << focus->metaObject()->className();
    }
}

// The time base, the trigger and the readout's choices a bench was left with are
// where the next bench on a port starts (QSettings, in the test's own folder).
TEST_F(LabWindowTest, TheNextBenchStartsWithTheDefaultsTheLastOneLeft)
{
    PrivateSettings settings;
    QTest::keyClick(window.Analyser(), Qt::Key_Minus); // 20 ms a division
    QTest::keyClick(window.Analyser(), Qt::Key_P);
    auto* edge = window.findChildren<QComboBox*>().value(1);
    ASSERT_NE(edge, nullptr);
    edge->setCurrentIndex(2); // either edge
    window.SaveDefaults();

    lab::LabWindow next(std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name())));
    EXPECT_EQ(next.Analyser()->CaptureState().DivisionNs(), 10'000'000u) << "nothing is read until asked";
    next.LoadDefaults();
    EXPECT_EQ(next.Analyser()->CaptureState().DivisionNs(), 20'000'000u);
    EXPECT_TRUE(next.Analyser()->PeriodFrequency());
    EXPECT_EQ(next.findChildren<QComboBox*>().value(1)->currentIndex(), 2);
}

} // namespace
