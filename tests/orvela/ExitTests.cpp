// How the program ends: a missing picture, and a close during the cycle.
#include "OrvelaFixture.h"

#include "Application.h"
#include "PrivatePort.h"
#include "TestLanguage.h"

#include <QtCore/qglobal.h>

// The resource macros declare their functions where they stand, so outside any namespace.
static void WithoutFullPictures() { Q_CLEANUP_RESOURCE(orvela); }
static void WithoutPartialPictures() { Q_CLEANUP_RESOURCE(orvela_partial); }
static void AllPicturesBack()
{
    Q_INIT_RESOURCE(orvela);
    Q_INIT_RESOURCE(orvela_partial);
}

namespace {

// The box names the first picture that cannot be found, and the window is left
// unbuilt, which is how the program knows to end.
TEST(OrvelaExit, MissingPictureIsReportedByName)
{
    struct Row {
        void (*unregister)();
        QString message;
    };
    const Row rows[] = {
        {WithoutFullPictures, testlang::ResourceNotFound("A5")},   // only A1 to A4 are left
        {WithoutPartialPictures, testlang::ResourceNotFound("A1")}, // none is left
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message.toStdString());
        r.unregister();
        BoxRecorder boxes;
        {
            TForm1 form;
            Form1 = &form;
            Application->Dispatch([&] { form.DoCreate(); });
            ASSERT_EQ(boxes.Boxes.size(), 1u);
            EXPECT_EQ(boxes.Boxes[0].Text, r.message);
            EXPECT_EQ(boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONSTOP));
            EXPECT_EQ(boxes.Boxes[0].Caption, Application->Title());
            EXPECT_FALSE(Scene);
            EXPECT_FALSE(MouldImage);
            form.Repaint(); // paints nothing from pictures it does not have
        }
    }
    AllPicturesBack();
}

// A close clicked during a cycle ends the program when the cycle has ended; a
// timer tick already due plays no further cycle.
TEST(OrvelaExit, CloseDuringTheCycleStartsNoFurtherCycle)
{
    VirtualClock clock;
    NozzleForward = MouldClosed = CycleActive = 0;
    Application->CreateForm(Form1);
    ASSERT_EQ(Application->MainForm(), Form1);
    Form1->BitBtn6->click();
    ASSERT_EQ(CycleActive, 1);
    Form1->BitBtn9->click();
    EXPECT_TRUE(Application->Terminated());
    const int frames = clock.Frames();
    Form1->Timer1Timer();
    EXPECT_EQ(clock.Frames(), frames);
}

} // namespace
