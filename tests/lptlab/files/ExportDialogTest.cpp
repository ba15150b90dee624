// The export buttons as a user meets them: the dialog opens in the documents
// folder, then in the last folder used; one Enter saves; the status line says
// what was written; the dump's comment places it on the analyser's axis.
#include "PrivatePort.h"
#include "sources/JournalFeed.h"
#include "window/LabWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct DialogSeen {
    QString folder;
    bool open = false;      // the dialog appeared
    bool stayed = false;    // it was still open after one Enter
};

// Closes what is still open over the window, a question about replacing first,
// then the dialog.
void closeLeftOpen(QPointer<QFileDialog> dialog)
{
    if (!dialog || !dialog->isVisible()) return;
    QWidget* top = QApplication::activeModalWidget();
    if (top) top->close();
    if (top != dialog) QTimer::singleShot(100, [dialog] { closeLeftOpen(dialog); });
}

// Answers the next file dialog with one Enter on what it offers, and notes where it
// opened and whether that Enter was enough.
void answerWithOneEnter(DialogSeen& seen)
{
    QTimer::singleShot(300, [&seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen.open = true;
        seen.folder = dialog->directory().absolutePath();
        // Looked at before the Enter: a question it raises runs its own loop inside it.
        QTimer::singleShot(300, [&seen, dialog = QPointer<QFileDialog>(dialog)] {
            if (!dialog || !dialog->isVisible()) return;
            seen.stayed = true;
            closeLeftOpen(dialog);
        });
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Return);
    });
}

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
        for (uint8_t p : {1, 2, 4, 8}) port.Port().Write(lpt::Register::Data, p);
        window.resize(1000, 700);
        window.show();
        window.Tick();
    }
    void TearDown() override { qputenv("HOME", savedHome); }

    QTemporaryDir home;
    QByteArray savedHome;
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
};

TEST_F(ExportDialogTest, DialogsOpenInDocumentsThenTheLastFolderAndOneEnterSaves)
{
    const QString documents = home.path() + "/Documents";
    DialogSeen png;
    answerWithOneEnter(png);
    window.AskAndExportPng();
    ASSERT_TRUE(png.open);
    EXPECT_EQ(png.folder, documents);
    EXPECT_FALSE(png.stayed) << "one Enter did not save";
    EXPECT_TRUE(QFileInfo::exists(documents + "/trace.png"));
    EXPECT_TRUE(window.StatusText().startsWith("Wrote " + documents + "/trace.png: ")) << window.StatusText().toStdString();

    // Again: a name not taken is offered, and one Enter is still enough.
    DialogSeen again;
    answerWithOneEnter(again);
    window.AskAndExportPng();
    EXPECT_FALSE(again.stayed) << "one Enter did not save over the first";
    EXPECT_TRUE(QFileInfo::exists(documents + "/trace-2.png"));

    // The VCD then goes elsewhere, and the next dialog opens there.
    const QString elsewhere = home.path() + "/runs";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(window.ExportVcdTo(elsewhere + "/first.vcd").isEmpty());
    DialogSeen vcd;
    answerWithOneEnter(vcd);
    window.AskAndExportVcd();
    ASSERT_TRUE(vcd.open);
    EXPECT_EQ(vcd.folder, documents) << "a save without the dialog does not move it";
    EXPECT_TRUE(QFileInfo::exists(documents + "/trace.vcd"));
    EXPECT_FALSE(vcd.stayed);
}

TEST_F(ExportDialogTest, TheStatusLineSaysPathSpanAndSizeAndTheDumpWhereItLiesOnTheAxis)
{
    const QString path = home.path() + "/t.vcd";
    QTest::qWait(150); // the port has been read for longer than the window
    window.Tick();
    ASSERT_TRUE(window.ExportVcdTo(path).isEmpty());
    QString said = window.StatusText();
    // The GTKWave view beside the dump is named last.
    EXPECT_TRUE(said.endsWith(", with the GTKWave view t.gtkw")) << said.toStdString();
    said.chop(QStringLiteral(", with the GTKWave view t.gtkw").size());
    // The live window: 100 ms ending at its right edge, the axis' 0.
    EXPECT_TRUE(said.startsWith("Wrote " + path + ": 100.0 ms (-100.0 ms to 0")) << said.toStdString();
    const qint64 size = QFileInfo(path).size();
    ASSERT_GT(size, 1000);
    EXPECT_TRUE(said.endsWith(QString(", %1.%2 kB").arg(size / 1000).arg((size % 1000 + 50) / 100)) ||
                said.endsWith(QString(", %1 bytes").arg(size)))
        << said.toStdString() << " for " << size << " bytes";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("$comment on lptlab's time axis, where 0 is the window's right edge, this dump "
                                     "runs from -0.100000000 s to +0.000000000 s $end"));
}

} // namespace
