/*
 * Tests how handlers run under the application object that TestMain creates. A handler goes
 * through Dispatch, which ends it at an exception and shows the error in a box; BoxRecorder
 * collects what the box would say. The timer tests start a timer and then pump Qt's event loop,
 * since ticks are delivered only from there. Waiting loops give up after five seconds, so a
 * missing tick fails an expectation instead of hanging the run.
 */
#include "Application.h"
#include "Controls.h"
#include "Form.h"
#include "PrivatePort.h"
#include "SysUtils.h"
#include "TestLanguage.h"
#include "Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <utility>
#include <gtest/gtest.h>

TEST(Application, HandlerExceptionStopsTheHandlerAndShowsTheStopBox)
{
    BoxRecorder boxes;
    bool after = false;
    Application->Dispatch([&] {
        StrToInt(QString());
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // The exception's own message has no full stop; ShowException adds it, so the expected text
    // carries one.
    EXPECT_EQ(boxes.Boxes[0].Text, testlang::NotAnInteger(""));
    EXPECT_EQ(boxes.Boxes[0].Caption, Application->Title());
    EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONSTOP));
    // The program runs on: the next handler works.
    Application->Dispatch([&] { after = true; });
    EXPECT_TRUE(after);
}

TEST(Application, TitleIsTheFileNameWithTheFirstLetterKept)
{
    // The application object outlives this test, and other tests compare box captions with its
    // title, so it is put back at the end.
    const QString saved = Application->Title();
    // SetTitle drops the directory and last suffix, keeps the first character and lowers the rest:
    // StepDrive becomes Stepdrive, while pulsegen stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/local/bin/pulsegen", "pulsegen"},
        {"build/bin/StepDrive", "Stepdrive"},
        {"/opt/suite/ORVELA", "Orvela"},
        {"lptregs.bin", "lptregs"},
    };
    for (auto [path, title] : cases) {
        Application->SetTitle(QString::fromUtf8(path));
        EXPECT_EQ(Application->Title(), QString::fromUtf8(title)) << path;
    }
    Application->SetTitle(saved);
}

TEST(Application, ButtonClickRunsThroughTheApplication)
{
    BoxRecorder boxes;
    TForm form;
    TButton button(&form);
    // The handler throws a literal of its own, so the expected text is a literal too, not one of
    // testlang's.
    button.OnClick = [] { throw EZeroDivide(QStringLiteral("Floating point division by zero")); };
    button.Click();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("Floating point division by zero."));
}

TEST(Timer, AHandlerThatPumpsMessagesSeesItsOwnTimerAgain)
{
    TForm form;
    TTimer timer(&form, 5, false);
    int depth = 0, maxDepth = 0, ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        // Only the outermost tick pumps. Tick 1 runs at depth 1, ticks 2 and 3 arrive inside its
        // loop at depth 2 and return at once, which ends the loop with maxDepth at 2.
        if (depth == 1) {
            QElapsedTimer t;
            t.start();
            while (ticks < 3 && t.elapsed() < 5000) Application->ProcessMessages();
        }
        --depth;
    };
    timer.SetEnabled(true);
    QElapsedTimer t;
    t.start();
    while (ticks < 3 && t.elapsed() < 5000) QCoreApplication::processEvents();
    timer.SetEnabled(false);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(maxDepth, 2);
}

TEST(Timer, TicksDoNotQueueWhileTheThreadIsBusy)
{
    TForm form;
    TTimer timer(&form, 1, false);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 50) {} // fifty intervals pass unhandled
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    timer.SetEnabled(false);
    // Each of the two passes may deliver one tick; a queue of the missed intervals would give many
    // more.
    EXPECT_LE(ticks, 2);
}

TEST(Button, EnterOrSpaceOnAFocusedButtonPressesIt)
{
    struct Stroke {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Stroke strokes[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const Stroke& s : strokes) {
        SCOPED_TRACE(s.name);
        TForm form;
        TButton button(&form);
        int clicks = 0;
        button.OnClick = [&] { ++clicks; };
        button.setFocus();
        // Both halves of the stroke are sent and exactly one click is expected, so a key that
        // acted on press and again on release would fail.
        QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers);
        QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers);
        QCoreApplication::sendEvent(&button, &press);
        QCoreApplication::sendEvent(&button, &release);
        EXPECT_EQ(clicks, 1);
    }
}

namespace {

// Runs `before` once, when the timer's first tick reaches it and before the tick is handled.
class BeforeFirstTick : public QObject {
public:
    BeforeFirstTick(TTimer& timer, std::function<void()> before) : before_(std::move(before))
    {
        timer.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt's own event types lie below QEvent::User, so they pass by. The exchange empties
        // before_ ahead of the call, so events handled inside the callback cannot start it again.
        // Returning false lets the tick go on to the timer.
        if (e->type() >= QEvent::User && before_) std::exchange(before_, nullptr)();
        return false;
    }
    bool Seen() const { return !before_; }

private:
    std::function<void()> before_;
};

// A nested message loop, as a message box or a stepping run has, until `done` or 5 s.
void PumpUntil(const std::function<bool()>& done)
{
    // Running out of time is not reported, so callers check their own state afterwards.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

} // namespace

TEST(Timer, TicksGoOnInsideABoxOpenedByInputWaitingForATick)
{
    TForm form;
    TTimer timer(&form, 5, false);
    bool boxOpen = false;
    int ticksInBox = 0;
    timer.OnTimer = [&] { ticksInBox += boxOpen; };
    // A click waiting when the tick comes, whose handler opens a box.
    BeforeFirstTick click(timer, [&] {
        // Queued, so the box opens from the event queue and not inside the filter, as a real click
        // would.
        QMetaObject::invokeMethod(&form, [&] {
            boxOpen = true;
            PumpUntil([&] { return ticksInBox >= 2; });
            boxOpen = false;
        }, Qt::QueuedConnection);
    });
    timer.SetEnabled(true);
    PumpUntil([&] { return click.Seen() && !boxOpen; });
    timer.SetEnabled(false);
    EXPECT_GE(ticksInBox, 2);
}

TEST(Timer, ATickPostedBeforeTheTimerIsDisabledDoesNotRun)
{
    // Stop then Start again, handled before the tick or as input waiting with it.
    for (const bool asWaitingInput : {false, true}) {
        SCOPED_TRACE(asWaitingInput ? "as input waiting with the tick" : "before the tick");
        TForm form;
        TTimer timer(&form, 5, false);
        int ticks = 0;
        timer.OnTimer = [&] { ++ticks; };
        const auto stopThenStart = [&] {
            timer.SetEnabled(false);
            timer.SetInterval(60'000); // the next tick of its own is far away
            timer.SetEnabled(true);
        };
        BeforeFirstTick clicks(timer, [&] {
            if (asWaitingInput) QMetaObject::invokeMethod(&form, stopThenStart, Qt::QueuedConnection);
            else stopThenStart();
        });
        timer.SetEnabled(true);
        PumpUntil([&] { return clicks.Seen(); });
        // Without this, a timer that never ticked would also leave ticks at 0 and pass.
        ASSERT_TRUE(clicks.Seen());
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        timer.SetEnabled(false);
        EXPECT_EQ(ticks, 0);
    }
}
