// The stepper drive's window, stopped, running and after a run, and its box, in the
// language the test runs in.
#include "Fit.h"
#include "Fixture.h"

#include <gtest/gtest.h>

TEST_F(StepdriveTest, WindowInEveryModeAndBoxReadInTheLanguageAndFit)
{
    form.Show();
    fit::ExpectLaidOutFont(form);
    std::vector<fit::Shown> running;
    QStringList runningTexts;
    // The passes come while Button1's click below is still running, so only this hook can look at
    // the window mid-run. It copies the texts at pass 10 and presses stop at pass 20, in that
    // order, so the copy shows the running state.
    clock.onPass = [&](uint64_t pass) {
        if (pass == 10) {
            running = fit::ControlTexts(form);
            runningTexts = fit::TextsOf(form);
        }
        if (pass == 20) form.Button2Click();
    };
    fit::ExpectAllFit(fit::ControlTexts(form));
    fit::ExpectInLanguage(form.windowTitle(), fit::TextsOf(form));
    form.Edit1->SetText(QStringLiteral("3000"));
    form.Button1->Click();
    // Still empty if the click ended before pass 10, which would leave the checks below nothing to
    // examine.
    ASSERT_FALSE(running.empty());
    EXPECT_TRUE(runningTexts.contains(form.tr("РАБОТА")));
    fit::ExpectAllFit(running);
    fit::ExpectInLanguage(form.windowTitle(), runningTexts);
    form.Label5->SetCaption(QStringLiteral("2500")); // the widest measured frequency
    fit::ExpectAllFit(fit::ControlTexts(form));

    form.Edit1->SetText(QStringLiteral("12a"));
    form.Button3->Click();
    // Exactly one box also means the run above raised none.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    fit::ExpectBoxInLanguage(boxes.Boxes[0]);
}

TEST(StepdriveFit, CommandLineInTheLanguage) { fit::ExpectCommandLineInLanguage(QStringLiteral(PROGRAM_BINARY)); }
