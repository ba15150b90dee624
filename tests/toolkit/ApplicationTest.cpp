#include "Application.h"
#include "Controls.h"
#include "Form.h"
#include "PrivatePort.h"
#include "SysUtils.h"
#include "Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("'' is not a valid integer value."));
    EXPECT_EQ(boxes.Boxes[0].Caption, Application->Title());
    EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONSTOP));
    // The program runs on: the next handler works.
    Application->Dispatch([&] { after = true; });
    EXPECT_TRUE(after);
}

TEST(Application, TitleIsTheFileNameWithTheFirstLetterKept)
{
    const QString saved = Application->Title();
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
    EXPECT_LE(ticks, 2);
}
