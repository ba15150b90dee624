// lptlab as a process and as a window made huge: it ends on SIGTERM, SIGINT and
// SIGHUP at once with the shell's status for the signal, and a window resized
// far past the screen keeps its images to what the screen can show.
#include "PrivatePort.h"
#include "sources/JournalFeed.h"
#include "views/AnalyserView.h"
#include "views/ConnectorView.h"
#include "window/LabWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

TEST(LptlabEnd, ASignalEndsItWithinASecondWithTheStatusForTheSignal)
{
    PrivatePort port;
    // Settings of its own: the bench keeps its time base and trigger for the next
    // start, which must be neither the user's nor another test's.
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess lab;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LPT_PORT", QString::fromStdString("sim:" + port.Name()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", settings.path());
        lab.setProcessEnvironment(env);
        lab.setProcessChannelMode(QProcess::MergedChannels);
        lab.start(QStringLiteral(LPTLAB_BIN), {});
        ASSERT_TRUE(lab.waitForStarted(5000));
        // Up once it has said which port it uses and a frame has passed.
        ASSERT_TRUE(lab.waitForReadyRead(10000)) << "lptlab said nothing";
        QTest::qWait(500);
        ASSERT_EQ(lab.state(), QProcess::Running) << lab.readAllStandardError().toStdString();
        QElapsedTimer took;
        took.start();
        kill(pid_t(lab.processId()), signal);
        const bool ended = lab.waitForFinished(1000);
        if (!ended) lab.kill();
        lab.waitForFinished(1000);
        EXPECT_TRUE(ended) << "signal " << signal << " did not end it within a second";
        EXPECT_EQ(lab.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(lab.exitCode(), 128 + signal);
        std::printf("signal %d: ended in %lld ms with %d\n", signal, took.elapsed(), lab.exitCode());
    }
}

TEST(LptlabEnd, AWindowMadeHugeKeepsItsImagesToWhatTheScreenShows)
{
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
    window.show();
    window.resize(32767, 32767);
    QTest::qWait(100);
    window.Tick();
    const QSize screen = QGuiApplication::primaryScreen()->virtualSize().expandedTo(
        QSize(lab::ImageWidget::MostScrolled, lab::ImageWidget::MostScrolled));
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
    for (const QImage* image : {&window.Analyser()->Image(), &window.Connector()->Image()}) {
        EXPECT_FALSE(image->isNull());
        EXPECT_LE(image->width(), screen.width());
        EXPECT_LE(image->height(), screen.height());
    }

    // A widget of ours made huge on its own, where no window bounds it.
    lab::ConnectorView alone;
    alone.resize(32767, 32767);
    alone.Redraw();
    EXPECT_LE(qint64(alone.Image().width()) * alone.Image().height(), qint64(screen.width()) * screen.height());
    EXPECT_FALSE(alone.Image().isNull());
}

} // namespace
