// The pulse generator's window and its boxes, in the language the test runs in.
#include "Fit.h"
#include "PrivatePort.h"
#include "Unit1.h"

#include "Application.h"

#include <gtest/gtest.h>

TEST(PulsegenFit, WindowAndBoxesReadInTheLanguageAndFit)
{
    PrivatePort port;
    BoxRecorder boxes;
    TForm1 form;
    form.Show();
    Application->Dispatch([&] { form.DoCreate(); });
    fit::ExpectLaidOutFont(form);
    fit::ExpectAllFit(fit::ControlTexts(form));
    fit::ExpectInLanguage(form.windowTitle(), fit::TextsOf(form));

    // The limit's own box, then the toolkit's two.
    for (const char* typed : {"600", "", "0"}) form.Edit1->SetText(QString::fromUtf8(typed));
    ASSERT_EQ(boxes.Boxes.size(), 3u);
    for (const MessageBoxCall& call : boxes.Boxes) fit::ExpectBoxInLanguage(call);
}

TEST(PulsegenFit, CommandLineInTheLanguage) { fit::ExpectCommandLineInLanguage(QStringLiteral(PROGRAM_BINARY)); }
