#include "Application.h"
#include "BusyLoad.h"
#include "Clock.h"
#include "CtrlBitLPT.h"
#include "MMTimer.h"
#include "PrivatePort.h"
#include "TestLanguage.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t Ms = 1'000'000;

struct Edge {
    uint64_t timeNs;
    uint8_t value;
};

// The window on a private port, created and painted as the program does, with
// message boxes recorded instead of shown.
class Pulsegen : public ::testing::Test {
protected:
    mutable PrivatePort port;
    BoxRecorder boxes;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

    void SetUp() override
    {
        Form1 = form.get();
        form->DoCreate();
        form->Repaint();
    }
    void TearDown() override
    {
        form.reset();
        Form1 = nullptr;
    }

    std::vector<Edge> dataWrites(lpt::JournalCursor from = {}) const
    {
        std::vector<Edge> edges;
        port.Port().ReadJournal(from, [&](const lpt::JournalEntry& e) {
            if (e.reg == lpt::Register::Data) edges.push_back({e.timeNs, e.value});
        });
        return edges;
    }
    lpt::JournalCursor journalEnd() const { return port.Port().JournalNow(); }

    // Waits (pumping the window's messages) until `done` holds; the ten-second bound
    // only keeps a broken timer from hanging the test.
    static bool waitFor(const std::function<bool()>& done)
    {
        const uint64_t giveUp = platform::MonotonicNs() + 10'000 * Ms;
        while (!done()) {
            if (platform::MonotonicNs() > giveUp) return false;
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    bool waitForWrites(lpt::JournalCursor from, size_t count) const
    {
        return waitFor([&] { return dataWrites(from).size() >= count; });
    }

    void setFrequency(const char* text) { form->Edit1->SetText(QString::fromUtf8(text)); }
    TColor at(int x, int y) const { return TColor::FromRgb(form->Surface().pixel(x, y)); }
    bool blue(int x, int y) const { return at(x, y) == clBlue; }
    bool stripHasBlue() const
    {
        for (int y = 200; y < 256; ++y)
            for (int x = 22; x < std::min(702, form->Surface().width()); ++x)
                if (blue(x, y)) return true;
        return false;
    }
    void drawTicks(std::initializer_list<uint8_t> levels)
    {
        for (uint8_t level : levels) TickLevels.Push(level);
        form->DrawQueuedTicks();
    }

    // Each edge no earlier than its place on a grid of `periodMs` from `startNs`.
    static void expectNeverEarly(const std::vector<Edge>& edges, uint64_t startNs, int periodMs)
    {
        for (size_t k = 0; k < edges.size(); ++k)
            EXPECT_GE(edges[k].timeNs, startNs + (k + 1) * periodMs * Ms) << "edge " << k + 1 << " came early";
    }
    // Half the gaps at most this long: a stall lengthens one gap and the ticks caught
    // up after it shorten others, so only a slower timer can push the median up.
    static void expectMedianGapAtMost(const std::vector<Edge>& edges, double ms)
    {
        std::vector<uint64_t> gaps;
        for (size_t k = 1; k < edges.size(); ++k) gaps.push_back(edges[k].timeNs - edges[k - 1].timeNs);
        ASSERT_FALSE(gaps.empty());
        std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
        EXPECT_LE(double(gaps[gaps.size() / 2]) / Ms, ms);
    }
    static void expectAlternatingFromOne(const std::vector<Edge>& edges)
    {
        for (size_t k = 0; k < edges.size(); ++k) EXPECT_EQ(edges[k].value, k % 2 == 0 ? 1 : 0) << "tick " << k + 1;
    }
};

} // namespace

TEST_F(Pulsegen, WindowShowsItsTextsAndStartsIdleAtFiveMillisecondsWithTheLineLow)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("                           Формирование  импульсов  с  помощью  мультимедийного  таймера  ( MMTimer )"));
    EXPECT_EQ(form->pos(), QPoint(192, 107));
    EXPECT_EQ(form->size(), QSize(696 - 2 * TForm::FrameBorder, 349 - TForm::TitleHeight - 2 * TForm::FrameBorder));
    EXPECT_EQ(form->Label1->Caption(), QStringLiteral("Частота  импульсов     (максимум  500 Гц )"));
    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("Гц"));
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Выход импульсов  - контакт  2  LPT - порта  ( регистр  \"data\"  -->   $378 . 0 )"));
    EXPECT_EQ(form->BitBtn1->Caption(), QStringLiteral("Старт"));
    EXPECT_EQ(form->BitBtn2->Caption(), QStringLiteral("Стоп"));
    EXPECT_EQ(form->BitBtn1->geometry(), QRect(160, 24, 113, 49));
    EXPECT_EQ(form->BitBtn2->geometry(), QRect(368, 24, 105, 49));
    EXPECT_EQ(form->Edit1->geometry(), QRect(256, 136, 57, 32));
    EXPECT_EQ(form->Edit1->Text(), QStringLiteral("100"));
    EXPECT_EQ(HalfPeriodMs, 5);
    EXPECT_EQ(port.Writes(lpt::Register::Data), std::vector<uint8_t>{0});
    EXPECT_TRUE(boxes.Boxes.empty());
    // The axes: vertical at x 20 from y 160 to 260, horizontal at y 260 from x 20.
    EXPECT_EQ(at(20, 200), clGray);
    EXPECT_EQ(at(300, 260), clGray);
    EXPECT_EQ(at(300, 230), clBtnFace);
}

TEST(PulsegenWindow, LoadingTheInitialTextRunsNoChangeHandler)
{
    PrivatePort port;
    BoxRecorder boxes;
    HalfPeriodMs = 77;
    TForm1 form;
    EXPECT_EQ(form.Edit1->Text(), QStringLiteral("100"));
    EXPECT_EQ(HalfPeriodMs, 77) << "only window creation reads the field";
    form.DoCreate();
    EXPECT_EQ(HalfPeriodMs, 5);
}

TEST_F(Pulsegen, FrequencySetsTheHalfPeriodRoundedHalvesToEven)
{
    const struct { const char* typed; int halfPeriodMs; } table[] = {
        {"1", 500},     {"3", 167},      {"100", 5},      {"166", 3},  {"200", 2},  {"250", 2},
        {"300", 2},     {"333", 2},      {"334", 1},      {"400", 1},  {"500", 1},  {"$64", 5},
        {"  7", 71},    {"-1", -500},    {"-999", -1},    {"-1000", 0}, {"-3000", 0},
    };
    for (const auto& row : table) {
        setFrequency(row.typed);
        EXPECT_EQ(HalfPeriodMs, row.halfPeriodMs) << "typed '" << row.typed << "'";
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(Pulsegen, AboveFiveHundredShowsTheLimitBoxThenSetsFiveHundredAndOneMillisecond)
{
    for (const char* typed : {"600", "501", "2147483647"}) {
        setFrequency("100");
        boxes.Boxes.clear();
        setFrequency(typed);
        ASSERT_EQ(boxes.Boxes.size(), 1u) << typed;
        EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("Заданная частота не более  500 Гц.Нажмите OK"));
        EXPECT_EQ(boxes.Boxes[0].Caption, QStringLiteral("   Формирование импульсов"));
        EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONQUESTION));
        EXPECT_EQ(form->Edit1->Text(), QStringLiteral("500"));
        EXPECT_EQ(HalfPeriodMs, 1);
    }
}

TEST_F(Pulsegen, TextThatIsNoNumberAndZeroShowTheirErrorsAndKeepThePeriod)
{
    const struct { const char* typed; QString message; } table[] = {
        {"", testlang::NotAnInteger("")},
        {"12a", testlang::NotAnInteger("12a")},
        {"-", testlang::NotAnInteger("-")},
        {"0", testlang::DivisionByZero()},
    };
    for (const auto& row : table) {
        setFrequency("100");
        boxes.Boxes.clear();
        setFrequency(row.typed);
        ASSERT_EQ(boxes.Boxes.size(), 1u) << row.typed;
        EXPECT_EQ(boxes.Boxes[0].Text, row.message);
        EXPECT_EQ(boxes.Boxes[0].Caption, Application->Title());
        EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(HalfPeriodMs, 5) << row.typed;
    }
}

TEST_F(Pulsegen, StartAtOneHundredWritesOneZeroOneZeroEveryFiveMillisecondsAndDrawsEachTick)
{
    const lpt::JournalCursor from = journalEnd();
    const uint64_t drawnBefore = TickLevels.Popped();
    const uint64_t start = platform::MonotonicNs();
    form->BitBtn1->Click();
    ASSERT_TRUE(waitForWrites(from, 16));
    ASSERT_EQ(timeKillEvent(TimerId), TIMERR_NOERROR); // as Stop does, keeping the trace to look at
    form->DrawQueuedTicks(LevelQueue::Capacity);

    const std::vector<Edge> edges = dataWrites(from);
    expectAlternatingFromOne(edges);
    expectNeverEarly(edges, start, 5);
    expectMedianGapAtMost(edges, 7.5);

    // Every tick written is drawn once, in order: tick j fills x 25+11j to 35+11j at
    // its level, and a wrap after every 66th tick clears the strip.
    const size_t ticks = edges.size();
    ASSERT_EQ(TickLevels.Popped() - drawnBefore, ticks);
    for (size_t j = ticks / 66 * 66; j < ticks; ++j) {
        const int x = 30 + 11 * int(j % 66);
        if (x >= form->Surface().width()) break;
        const bool high = edges[j].value == 1;
        EXPECT_TRUE(blue(x, high ? 205 : 255)) << "tick " << j + 1;
        EXPECT_FALSE(blue(x, high ? 255 : 205)) << "tick " << j + 1;
    }
}

TEST_F(Pulsegen, TheFirstTwoTicksAfterARepaintDrawFromTheStartOfTheStrip)
{
    form->Repaint();
    drawTicks({1});
    EXPECT_EQ(form->Canvas()->PenPos(), QPoint(35, 205));
    EXPECT_EQ(TraceX, 36);
    EXPECT_TRUE(blue(25, 230)) << "a first high tick begins with a vertical edge at x 25";
    EXPECT_TRUE(blue(30, 205));
    EXPECT_FALSE(blue(30, 255));

    drawTicks({0});
    EXPECT_EQ(form->Canvas()->PenPos(), QPoint(46, 255));
    EXPECT_EQ(TraceX, 47);
    EXPECT_TRUE(blue(35, 230) || blue(36, 230)) << "the falling edge runs from (35,205) to (36,255)";
    EXPECT_TRUE(blue(40, 255));
    EXPECT_FALSE(blue(40, 205));
    EXPECT_EQ(TraceY, 255);
}

TEST_F(Pulsegen, TheTickPastX750ClearsTheStripAndGoesOnFrom25)
{
    // Sixty-six ticks from a repaint end exactly at x 750: the strip is cleared and
    // the next tick starts with an edge at x 25.
    for (int j = 0; j < 65; ++j) drawTicks({uint8_t(j % 2 == 0)});
    EXPECT_TRUE(stripHasBlue());
    drawTicks({0});
    EXPECT_FALSE(stripHasBlue());
    EXPECT_EQ(TraceX, 25);
    EXPECT_EQ(form->Canvas()->PenPos(), QPoint(25, 255));
    drawTicks({1});
    EXPECT_TRUE(blue(25, 230));
    EXPECT_EQ(form->Canvas()->PenPos(), QPoint(35, 205));

    // A tick that wraps part-way carries its remaining segments on from (25, 255) in blue.
    TraceX = 745;
    drawTicks({1});
    EXPECT_EQ(TraceX, 30);
    EXPECT_EQ(form->Canvas()->PenPos(), QPoint(29, 205));
    EXPECT_FALSE(blue(30, 205)) << "the strip was cleared by the wrap";
    EXPECT_TRUE(blue(25, 230));
    EXPECT_TRUE(blue(27, 205));
}

TEST_F(Pulsegen, StopBeforeAnyStartWritesZeroAndClearsTheStrip)
{
    drawTicks({1, 0, 1});
    ASSERT_TRUE(stripHasBlue());
    form->BitBtn2->Click();
    EXPECT_EQ(port.Writes(lpt::Register::Data), (std::vector<uint8_t>{0, 0}));
    EXPECT_FALSE(stripHasBlue());
    EXPECT_EQ(TraceX, 25);
    EXPECT_EQ(TraceY, 255);
    EXPECT_EQ(form->Canvas()->PenPos(), QPoint(25, 255));
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(Pulsegen, StopLeavesTheLineLowWithNoWriteAfterItManyTimesUnderLoad)
{
    BusyLoad load(2);
    setFrequency("500");
    for (int round = 0; round < 120; ++round) {
        const lpt::JournalCursor before = journalEnd();
        form->BitBtn1->Click();
        std::this_thread::sleep_for(std::chrono::microseconds(500 * (round % 7)));
        form->BitBtn2->Click();
        const std::vector<Edge> edges = dataWrites(before);
        ASSERT_FALSE(edges.empty());
        ASSERT_EQ(edges.back().value, 0) << "round " << round;
        const lpt::JournalCursor stopped = journalEnd();
        std::this_thread::sleep_for(std::chrono::microseconds(1500));
        ASSERT_EQ(journalEnd(), stopped) << "a write followed Stop in round " << round;
        ASSERT_EQ(TickLevels.Popped(), TickLevels.Pushed()) << "Stop draws every tick before it clears";
    }
    EXPECT_FALSE(stripHasBlue());
    EXPECT_EQ(PortRead(DataPort), 0);
}

TEST_F(Pulsegen, TicksReachTheWindowInOrderWhileItsThreadIsBusy)
{
    setFrequency("500");
    const lpt::JournalCursor from = journalEnd();
    const uint64_t pushedBefore = TickLevels.Pushed();
    const uint64_t wakesBefore = TickLevels.Wakes();
    form->BitBtn1->Click();
    std::this_thread::sleep_for(std::chrono::milliseconds(120)); // the window's thread is busy
    const uint64_t wakesWhileBusy = TickLevels.Wakes() - wakesBefore;
    ASSERT_TRUE(waitFor([&] { return TickLevels.Popped() - pushedBefore >= 200; }));
    ASSERT_EQ(timeKillEvent(TimerId), TIMERR_NOERROR);
    ASSERT_TRUE(waitFor([&] { return TickLevels.Popped() == TickLevels.Pushed(); }));

    const std::vector<Edge> edges = dataWrites(from);
    EXPECT_EQ(TickLevels.Pushed() - pushedBefore, edges.size());
    EXPECT_EQ(TickLevels.Dropped(), 0u);
    EXPECT_LE(wakesWhileBusy, 1u) << "one wake-up stands for every tick while it waits";
    expectAlternatingFromOne(edges);
}

TEST_F(Pulsegen, ASecondStartRestartsAtTheCurrentPeriodAndStopStillCancelsIt)
{
    const uint64_t start = platform::MonotonicNs();
    const lpt::JournalCursor from = journalEnd();
    form->BitBtn1->Click();
    ASSERT_TRUE(waitForWrites(from, 3));
    const unsigned first = TimerId;

    // A new frequency while running leaves the running timer at its 5 ms period.
    setFrequency("500");
    EXPECT_EQ(HalfPeriodMs, 1);
    const size_t before = dataWrites(from).size();
    ASSERT_TRUE(waitForWrites(from, before + 4));
    const std::vector<Edge> old = dataWrites(from);
    expectNeverEarly(old, start, 5);

    // The mark goes before the second Start: its first tick may come before Click returns.
    // Taken just after a tick of the old timer, whose next one is 5 ms away, it sees no
    // more of the old wave.
    ASSERT_TRUE(waitForWrites(from, old.size() + 1));
    const lpt::JournalCursor after = journalEnd();
    form->BitBtn1->Click();
    EXPECT_NE(TimerId, first);
    EXPECT_EQ(timeKillEvent(first), MMSYSERR_INVALPARAM) << "the first timer is gone";
    ASSERT_TRUE(waitForWrites(after, 20));
    const std::vector<Edge> fresh = dataWrites(after);
    expectAlternatingFromOne(fresh);
    expectMedianGapAtMost(fresh, 1.5);

    form->BitBtn2->Click();
    const lpt::JournalCursor stopped = journalEnd();
    EXPECT_EQ(dataWrites(after).back().value, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(journalEnd(), stopped);
}

TEST_F(Pulsegen, StartWithNoPositivePeriodDoesNothingAndLeavesARunningWaveAlone)
{
    for (const char* typed : {"-5", "-1000"}) {
        setFrequency(typed);
        ASSERT_LE(HalfPeriodMs, 0) << typed;
        const unsigned id = TimerId;
        const lpt::JournalCursor from = journalEnd();
        form->BitBtn1->Click();
        EXPECT_EQ(TimerId, id) << typed;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(journalEnd(), from) << typed;
    }
    EXPECT_TRUE(boxes.Boxes.empty());

    setFrequency("100");
    form->BitBtn1->Click();
    const unsigned running = TimerId;
    setFrequency("-5");
    form->BitBtn1->Click();
    EXPECT_EQ(TimerId, running);
    const lpt::JournalCursor from = journalEnd();
    ASSERT_TRUE(waitForWrites(from, 2)) << "the wave goes on";
    form->BitBtn2->Click();
    const lpt::JournalCursor stopped = journalEnd();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    EXPECT_EQ(journalEnd(), stopped);
    EXPECT_EQ(PortRead(DataPort), 0);
}

TEST_F(Pulsegen, ClosingTheWindowWhileRunningCancelsTheTimerFirst)
{
    setFrequency("500");
    const lpt::JournalCursor from = journalEnd();
    form->BitBtn1->Click();
    ASSERT_TRUE(waitForWrites(from, 5));
    const unsigned id = TimerId;
    form.reset();
    Form1 = nullptr;
    const lpt::JournalCursor closed = journalEnd();
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QCoreApplication::processEvents();
    EXPECT_EQ(journalEnd(), closed);
    EXPECT_EQ(TickLevels.Popped(), TickLevels.Pushed());
}

// The window draws once per screen frame, whatever number of ticks came since
// the last: at 500 Hz and 60 frames a second, eight or so at a time. While they
// keep coming each frame times the next, so the timer thread wakes the window's
// thread once, not once a frame. A second run after a pause is drawn as well:
// the frame that found no tick handed the waiting back to the wake-up.
TEST_F(Pulsegen, AtFiveHundredHertzTheWindowDrawsOncePerFrameNotPerTick)
{
    setFrequency("500");
    for (int run = 0; run < 2; ++run) {
        const uint64_t wakesBefore = TickLevels.Wakes();
        const uint64_t pushedBefore = TickLevels.Pushed();
        const uint64_t start = platform::MonotonicNs();
        form->BitBtn1->Click();
        // The window's thread looks every 300 us, more often than the ticks come.
        ASSERT_TRUE(waitFor([&] { return platform::MonotonicNs() - start >= 300 * Ms; }));
        const uint64_t drawnWhileRunning = TickLevels.Popped() - pushedBefore;
        form->BitBtn2->Click();
        const double frames = double(platform::MonotonicNs() - start) / double(Ms) / TForm1::FramePeriodMs();

        const uint64_t ticks = TickLevels.Pushed() - pushedBefore;
        const uint64_t wakes = TickLevels.Wakes() - wakesBefore;
        ASSERT_GE(ticks, 60u) << "the timer did not run";
        EXPECT_GE(double(drawnWhileRunning), double(ticks) / 2) << "run " << run << ": the trace fell behind";
        // Only a frame that found no tick (the timer held up a whole frame) lets
        // the next tick wake the thread again.
        EXPECT_LE(double(wakes), 1 + frames / 4)
            << "run " << run << ": " << wakes << " wake-ups for " << ticks << " ticks in " << frames << " frames";
        EXPECT_EQ(TickLevels.Popped(), TickLevels.Pushed());
        // Long enough for the frame after Stop to find nothing.
        ASSERT_TRUE(waitFor([&, stopped = platform::MonotonicNs()] {
            return platform::MonotonicNs() - stopped >= uint64_t(3 * TForm1::FramePeriodMs()) * Ms;
        }));
    }
}

// Drawn a frame at a time, the trace is the same, pixel for pixel, as drawn
// and shown tick by tick: the same levels, a wrap and a repaint in between.
TEST_F(Pulsegen, TheTraceDrawnPerFrameIsTheTraceDrawnPerTick)
{
    std::vector<uint8_t> levels;
    for (int k = 0; k < 150; ++k) levels.push_back(uint8_t(k % 3 != 2)); // 1 1 0 1 1 0 ...
    const auto draw = [&](size_t perFrame) {
        form->Repaint();
        for (size_t k = 0; k < levels.size(); k += perFrame) {
            for (size_t j = k; j < std::min(levels.size(), k + perFrame); ++j) TickLevels.Push(levels[j]);
            if (perFrame == 1) form->DrawQueuedTicks(1); // as each tick was drawn on its own wake-up
            EXPECT_TRUE(waitFor([] { return TickLevels.Popped() == TickLevels.Pushed(); }));
            QCoreApplication::processEvents(); // shown
            if (k + perFrame == 108) form->Repaint(); // after tick 108: the trace starts again at x 25
        }
        QImage surface = form->Surface().copy();
        QImage shown = form->grab().toImage();
        return std::make_pair(surface, shown);
    };
    form->Show();
    QCoreApplication::processEvents();
    const auto [perTickSurface, perTickShown] = draw(1);
    const auto [perFrameSurface, perFrameShown] = draw(9);
    EXPECT_TRUE(stripHasBlue());
    EXPECT_EQ(TraceX, 25 + 11 * (150 - 108));
    EXPECT_EQ(perFrameSurface, perTickSurface);
    EXPECT_EQ(perFrameShown, perTickShown);
}
