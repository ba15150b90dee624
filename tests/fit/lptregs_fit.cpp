// The register monitor's window and its box, in the language the test runs in.
#include "Fit.h"
#include "PrivatePort.h"
#include "Unit1.h"

#include <gtest/gtest.h>

TEST(LptregsFit, WindowAndBoxReadInTheLanguageAndFit)
{
    PrivatePort port;
    BoxRecorder boxes;
    TForm1 form;
    form.Show();
    port.Port().Set(lpt::Register::Status, 0xFF);
    form.Timer1Timer(); // the status box shows its widest number
    form.Edit1->SetText(QStringLiteral("$FF"));
    form.Edit3->SetText(QStringLiteral("255"));
    fit::ExpectLaidOutFont(form);
    fit::ExpectAllFit(fit::ControlTexts(form));
    fit::ExpectInLanguage(form.windowTitle(), fit::TextsOf(form));

    form.Edit1->SetText(QStringLiteral("12a"));
    form.BitBtn1->Click();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    fit::ExpectBoxInLanguage(boxes.Boxes[0]);
}

TEST(LptregsFit, CommandLineInTheLanguage) { fit::ExpectCommandLineInLanguage(QStringLiteral(PROGRAM_BINARY)); }
