// Closing the window during a run: the window stays and works, the run goes on
// until Stop, and then the message loop ends and the program exits.
#include "Fixture.h"

#include "Application.h"

#include <QTimer>

TEST(StepdriveExit, ClosingDuringARunExitsOnlyAfterStop)
{
    PrivatePort port;
    BoxRecorder boxes;
    FakePassClock clock;
    clock.Install();

    TForm1* form = nullptr;
    Application->CreateForm(form);
    ASSERT_EQ(Application->MainForm(), form);

    bool visibleAfterClose = false, terminatedAfterClose = false;
    QString fieldAfterClose;
    clock.onPass = [&](uint64_t pass) {
        if (pass == 100) {
            form->close();
            terminatedAfterClose = Application->Terminated();
            visibleAfterClose = form->isVisible();
        }
        if (pass == 150) form->close(); // a second close changes nothing
        if (pass == 200) {
            form->Button3->Click(); // the window still works
            fieldAfterClose = form->Edit1->Text();
        }
        if (pass == 32 * 10) form->Button2->Click();
    };
    // Give up after a long while rather than hang if the loop never ends.
    bool gaveUp = false;
    QTimer::singleShot(60'000, [&] {
        gaveUp = true;
        Running = 0;
        Application->Terminate();
    });
    QTimer::singleShot(0, [&] { form->Button1->Click(); });
    Application->Run(); // returns once the run is over, the window gone

    EXPECT_FALSE(gaveUp);
    EXPECT_TRUE(terminatedAfterClose);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(fieldAfterClose, QStringLiteral("1050"));
    EXPECT_EQ(clock.passes, 32u * 10); // the close did not end the run
    const auto writes = port.Writes(lpt::Register::Data);
    ASSERT_EQ(writes.size(), 32u * 10 + 1);
    EXPECT_EQ(writes.back(), 0); // the run finished as usual
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_TRUE(boxes.Boxes.empty());
    LoopClock = MonotonicPassClock();
}
