// The bench on a port whose lock another process holds: the window lives on,
// says why the port is silent (once on standard error), keeps its trace, and
// says when the port answers again.
#include "PrivatePort.h"
#include "sources/JournalFeed.h"
#include "views/ConnectorView.h"
#include "views/InputPanel.h"
#include "window/LabWindow.h"

#include <QPushButton>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using lpt::Register;

namespace {

void stopInsideTheWrite(lpt::JournalWriteStage stage)
{
    if (stage == lpt::JournalWriteStage::Filled) raise(SIGSTOP);
}

// Standard error, caught in a file for the test's span.
class CaughtStderr {
public:
    CaughtStderr()
    {
        std::fflush(stderr);
        saved_ = dup(2);
        file_ = std::tmpfile();
        dup2(fileno(file_), 2);
    }
    ~CaughtStderr()
    {
        Release();
        std::fclose(file_);
    }
    std::string Release()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
        }
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += char(c);
        return text;
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

// A child that stops itself inside a write to the port, holding its lock: the
// child's pid, or 0 when it did not stop.
pid_t stopAWriterHoldingTheLock(PrivatePort& port)
{
    const pid_t holder = fork();
    if (holder == 0) {
        lpt::SimPort mine(port.Name());
        lpt::SimPort::SetJournalWriteHook(stopInsideTheWrite);
        mine.Write(Register::Data, 0xEE);
        _exit(0);
    }
    int status = 0;
    if (holder < 0 || waitpid(holder, &status, WUNTRACED) != holder || !WIFSTOPPED(status)) return 0;
    return holder;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(PortOutage, TheWindowOutlivesAHeldLockSaysSoOnceKeepsItsTraceAndSeesThePortReturn)
{
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
    for (uint8_t p : {1, 2, 4, 8}) port.Port().Write(Register::Data, p);
    window.Tick();
    const size_t edges = window.Lanes().LaneOf(lpt::Line::D0).Edges().size();
    ASSERT_EQ(edges, 2u);

    const pid_t holder = stopAWriterHoldingTheLock(port);
    ASSERT_GT(holder, 0);
    int status = 0;

    CaughtStderr err;
    window.Tick();
    QTest::mouseClick(window.Inputs()->Button(2), Qt::LeftButton); // a press the port cannot take
    QTest::qWait(1200);                                             // the window retries meanwhile
    window.Tick();
    const std::string said = "held for over a second by thread " + std::to_string(holder);
    EXPECT_TRUE(window.StatusText().contains(QString::fromStdString(said))) << window.StatusText().toStdString();
    EXPECT_EQ(window.Lanes().LaneOf(lpt::Line::D0).Edges().size(), edges) << "the trace is kept";

    kill(holder, SIGKILL);
    waitpid(holder, &status, 0);
    QTest::qWait(int(lab::PortTrouble::RetryNs / 1000000) + 50);
    window.Tick();
    EXPECT_TRUE(window.StatusText().startsWith("The port answers again")) << window.StatusText().toStdString();
    const std::string text = err.Release();
    EXPECT_EQ(count(text, said), 1u) << text;
    EXPECT_EQ(count(text, "The port answers again"), 1u) << text;
    QTest::qWait(lab::InputPanel::TapMs + 100);
    window.Tick();
    EXPECT_EQ(port.Port().Read(Register::Status), 0x7F) << "the press that missed the port is not left standing";
    port.Port().Write(Register::Data, 1);
    window.Tick();
    EXPECT_EQ(window.Lanes().LaneOf(lpt::Line::D0).Edges().size(), edges + 1) << "the trace goes on";
}

TEST(PortOutage, RetriesDuringAnOutageDoNotHoldUpTheWindow)
{
    PrivatePort port;
    lab::LabWindow window{std::make_unique<lab::JournalFeed>(std::make_unique<lpt::SimPort>(port.Name()))};
    window.Tick();
    const pid_t holder = stopAWriterHoldingTheLock(port);
    ASSERT_GT(holder, 0);

    CaughtStderr err;
    // The press finds the lock held: it waits out the bound once, and the outage begins.
    QTest::mouseClick(window.Inputs()->Button(2), Qt::LeftButton);
    // Each frame past a RetryNs tries the press again, and the output clicked
    // meanwhile: neither may stop the window for the lock's bound (a second)
    // again. Half of it is a margin no loaded machine comes near for a frame.
    using Clock = std::chrono::steady_clock;
    for (int retry = 0; retry < 2; ++retry) {
        QTest::qWait(int(lab::PortTrouble::RetryNs / 1000000) + 50);
        const auto from = Clock::now();
        window.Tick();
        emit window.Connector()->OutputClicked(lpt::Line::D1);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from);
        EXPECT_LT(took.count(), 500) << "retry " << retry;
    }
    EXPECT_TRUE(window.StatusText().startsWith("The port does not answer")) << window.StatusText().toStdString();

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    QTest::qWait(int(lab::PortTrouble::RetryNs / 1000000) + 50);
    window.Tick();
    EXPECT_TRUE(window.StatusText().startsWith("The port answers again")) << window.StatusText().toStdString();
    QTest::qWait(lab::InputPanel::TapMs + 100);
    window.Tick();
    EXPECT_EQ(port.Port().Read(Register::Status), 0x7F) << "the press owed is put, then let go";
    err.Release();
}

} // namespace
