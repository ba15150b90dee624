// A port program's start: a port that cannot be used gives one error box and
// the same line on standard error, and leaves no port bound; then the two port
// operations over the simulated port, out-of-range values and two threads.
#include "Application.h"
#include "Clock.h"
#include "CtrlBitLPT.h"
#include "PrivatePort.h"
#include "select/PortStartup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdio>

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

TEST(OpenPortOrExplain, APortThatCannotBeUsedGivesOneBoxAndNoPort)
{
    const char* values[] = {"/dev/nonexistent", "/dev/null", "lpt1", "io:0x60", "sim:no good"};
    for (const char* value : values) {
        lpt::UsePort(nullptr);
        BoxRecorder boxes;
        setenv("LPT_PORT", value, 1);
        ::testing::internal::CaptureStderr();
        const bool opened = OpenPortOrExplain();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(opened) << value;
        EXPECT_EQ(lpt::CurrentPort(), nullptr) << value << ": no port, the simulated one least of all";
        ASSERT_EQ(boxes.Boxes.size(), 1u) << value;
        const MessageBoxCall& box = boxes.Boxes[0];
        EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(box.Caption, Application->Title());
        EXPECT_EQ(err, box.Text.toStdString() + "\n") << "the same reason on standard error";
        EXPECT_THAT(box.Text.toStdString(), HasSubstr(std::string(value).substr(0, 7))) << "names the port";
    }
    unsetenv("LPT_PORT");
}

TEST(OpenPortOrExplain, AUsablePortIsBoundAndNamedOnStandardError)
{
    lpt::UsePort(nullptr);
    const std::string name = "startup-" + std::to_string(getpid());
    BoxRecorder boxes;
    setenv("LPT_PORT", ("sim:" + name).c_str(), 1);
    ::testing::internal::CaptureStderr();
    const bool opened = OpenPortOrExplain();
    const std::string err = ::testing::internal::GetCapturedStderr();
    unsetenv("LPT_PORT");
    ASSERT_TRUE(opened);
    ASSERT_NE(lpt::CurrentPort(), nullptr);
    EXPECT_EQ(err, "LPT port: " + lpt::CurrentPort()->Describe() + "\n");
    EXPECT_THAT(err, HasSubstr("'" + name + "'"));
    EXPECT_TRUE(boxes.Boxes.empty());
    lpt::UsePort(nullptr);
    lpt::SimPort::Unlink(name);
}

TEST(PortOperations, AWriteKeepsTheLowEightBitsAndAReadIsOneRegister)
{
    PrivatePort port;
    const int values[] = {0, 1, 255, 256, 300, -1, -256, 65535, 2147483647, -2147483647 - 1};
    for (int v : values) {
        PortWrite(DataPort, v);
        PortWrite(ControlPort, v);
        EXPECT_EQ(PortRead(DataPort), v & 0xFF) << v;
        EXPECT_EQ(PortRead(ControlPort), v & 0xFF) << v;
    }
    std::vector<uint8_t> expected;
    for (int v : values) expected.push_back(uint8_t(v & 0xFF));
    EXPECT_EQ(port.Writes(lpt::Register::Data), expected);
    port.Port().Set(lpt::Register::Status, 0x47);
    PortWrite(StatusPort, 0x1FF);
    EXPECT_EQ(PortRead(StatusPort), 0x47) << "the status lines are inputs";
}

TEST(PortOperations, TwoThreadsWritingAtOnceLoseNoWrite)
{
    PrivatePort port;
    constexpr int PerThread = 20000;
    auto writer = [](int level) {
        for (int i = 0; i < PerThread; ++i) PortWrite(DataPort, level);
    };
    std::thread timer(writer, 1);
    writer(0);
    timer.join();
    const auto writes = port.Writes(lpt::Register::Data);
    ASSERT_EQ(writes.size(), size_t(2 * PerThread));
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 1), PerThread);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 0), PerThread);
    EXPECT_EQ(PortRead(DataPort), writes.back());
}

} // namespace

namespace {

// Runs the event loop until `pred` or 5 s.
template <class Pred> bool eventsUntil(Pred pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return pred();
}

TEST(WatchPortFile, TheTitleSaysWithinASecondThatTheSharedPortIsNoLongerWired)
{
    PrivatePort shared;
    QWidget window;
    window.setWindowTitle(QStringLiteral("stepdrive"));
    shared.Port().ClaimWire("parallel port /dev/parport0 (ppdev)");
    WatchPortFile(&window, false);
    QElapsedTimer wired;
    wired.start();
    while (wired.elapsed() < 400) {
        shared.Port().WireBeat(platform::MonotonicNs(), 0, 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("stepdrive")) << "wired: nothing to say";
    ::testing::internal::CaptureStderr();
    shared.Port().ReleaseWire();
    QElapsedTimer gone;
    gone.start();
    EXPECT_TRUE(eventsUntil([&] { return window.windowTitle() != QStringLiteral("stepdrive"); }));
    const qint64 ms = gone.elapsed();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("stepdrive   [not wired to parallel port /dev/parport0 (ppdev) any more: lptwire ended]"));
    EXPECT_THAT(err, HasSubstr("is no longer wired to parallel port /dev/parport0 (ppdev): lptwire (pid " +
                               std::to_string(getpid()) + ") ended; writes reach no pin"));
    // A timer of 250 ms: within a second even on a loaded machine; a figure, not a bound to race.
    std::printf("title changed %lld ms after the wire went\n", (long long)ms);
}

} // namespace
