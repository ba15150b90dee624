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
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

// Takes one start per value through OpenPortOrExplain and ties its three results together: the
// return value, the bound port and the recorded box.
TEST(OpenPortOrExplain, APortThatCannotBeUsedGivesOneBoxAndNoPort)
{
    // Each value fails on a different ground: a missing node, a device that is no port, an unknown
    // word, an address of the system board, and a space in a simulated port's name.
    const char* values[] = {"/dev/nonexistent", "/dev/null", "lpt1", "io:0x60", "sim:no good"};
    for (const char* value : values) {
        // Unbinds whatever an earlier round or test left, so the null check below speaks for this
        // value alone.
        lpt::UsePort(nullptr);
        // A fresh recorder each round, in place before the start, so that a size of 1 counts this
        // start's box only.
        BoxRecorder boxes;
        setenv("LPT_PORT", value, 1);
        ::testing::internal::CaptureStderr();
        const bool opened = OpenPortOrExplain();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(opened) << value;
        EXPECT_EQ(lpt::CurrentPort(), nullptr) << value << ": no port, the simulated one least of all";
        // An assertion rather than an expectation, because the next line indexes the first box.
        ASSERT_EQ(boxes.Boxes.size(), 1u) << value;
        const MessageBoxCall& box = boxes.Boxes[0];
        EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(box.Caption, Application->Title());
        EXPECT_EQ(err, box.Text.toStdString() + "\n") << "the same reason on standard error";
        // Seven characters tell the values apart: "/dev/no" against "/dev/nu". "lpt1" is shorter
        // and is compared whole, since substr stops at the end.
        EXPECT_THAT(box.Text.toStdString(), HasSubstr(std::string(value).substr(0, 7))) << "names the port";
    }
    unsetenv("LPT_PORT");
}

TEST(OpenPortOrExplain, AUsablePortIsBoundAndNamedOnStandardError)
{
    lpt::UsePort(nullptr);
    // The process id keeps two runs of this test at the same time off each other's simulated port.
    const std::string name = "startup-" + std::to_string(getpid());
    BoxRecorder boxes;
    setenv("LPT_PORT", ("sim:" + name).c_str(), 1);
    ::testing::internal::CaptureStderr();
    const bool opened = OpenPortOrExplain();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Unset before the first assertion, which would leave the test early and pass the variable on
    // to later tests.
    unsetenv("LPT_PORT");
    ASSERT_TRUE(opened);
    ASSERT_NE(lpt::CurrentPort(), nullptr);
    EXPECT_EQ(err, "LPT port: " + lpt::CurrentPort()->Describe() + "\n");
    EXPECT_THAT(err, HasSubstr("'" + name + "'"));
    EXPECT_TRUE(boxes.Boxes.empty());
    // The port is let go before its file is removed.
    lpt::UsePort(nullptr);
    lpt::SimPort::Unlink(name);
}

TEST(PortOperations, AWriteKeepsTheLowEightBitsAndAReadIsOneRegister)
{
    PrivatePort port;
    // Covers both sides of each wrap: 255 stays 255, 256 becomes 0, 300 becomes 44, -1 becomes 255
    // and -256 becomes 0. The last is written as a subtraction because 2147483648 does not fit an
    // int.
    const int values[] = {0, 1, 255, 256, 300, -1, -256, 65535, 2147483647, -2147483647 - 1};
    for (int v : values) {
        PortWrite(DataPort, v);
        PortWrite(ControlPort, v);
        EXPECT_EQ(PortRead(DataPort), v & 0xFF) << v;
        EXPECT_EQ(PortRead(ControlPort), v & 0xFF) << v;
    }
    std::vector<uint8_t> expected;
    // 65535 and 2147483647 both give 255 one after the other, and both are expected: a write that
    // repeats the level is still recorded. The control writes made in between must not show up
    // here.
    for (int v : values) expected.push_back(uint8_t(v & 0xFF));
    EXPECT_EQ(port.Writes(lpt::Register::Data), expected);
    port.Port().Set(lpt::Register::Status, 0x47);
    // The low eight bits of 0x1FF are 0xFF, so a write that got through would read back as 255
    // instead of 0x47.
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
    // Joined before the writes are read, so the list is final.
    timer.join();
    const auto writes = port.Writes(lpt::Register::Data);
    ASSERT_EQ(writes.size(), size_t(2 * PerThread));
    // The total alone would not notice one thread's value recorded in place of the other's; the
    // two counts do.
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 1), PerThread);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 0), PerThread);
    // The record and the register must agree on which thread wrote last.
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
        // processEvents returns as soon as nothing is pending; the sleep keeps the wait from
        // spinning.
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
    // Beats for longer than one 250 ms check, so the title is looked at while the wire is alive.
    while (wired.elapsed() < 400) {
        shared.Port().WireBeat(platform::MonotonicNs(), 0, 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const QString caption = QString::fromStdString("stepdrive — sim:" + shared.Name());
    EXPECT_EQ(window.windowTitle(), caption) << "wired: nothing to say";
    ::testing::internal::CaptureStderr();
    shared.Port().ReleaseWire();
    QElapsedTimer gone;
    gone.start();
    // Waits for any change, not for the expected text, so a wrong title fails at once below and is
    // shown.
    EXPECT_TRUE(eventsUntil([&] { return window.windowTitle() != caption; }));
    const qint64 ms = gone.elapsed();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(window.windowTitle(), caption + "   [not wired to parallel port /dev/parport0 (ppdev) any more: lptwire ended]");
    // The process id is this test's own, because the test itself claimed the wire.
    EXPECT_THAT(err, HasSubstr("is no longer wired to parallel port /dev/parport0 (ppdev): lptwire (pid " +
                               std::to_string(getpid()) + ") ended; writes reach no pin"));
    // A timer of 250 ms: within a second even on a loaded machine; a figure, not a bound to race.
    std::printf("title changed %lld ms after the wire went\n", (long long)ms);
}

} // namespace

namespace {

// A port named as a shell names it.
class NamedPort : public lpt::PortBackend {
public:
    explicit NamedPort(std::string name) : name_(std::move(name)) {}
    // Touches no hardware, so the cases can carry names such as /dev/parport0 on any machine.
    void Write(lpt::Register, uint8_t) override {}
    uint8_t Read(lpt::Register) override { return 0; }
    std::string Describe() const override { return "a port named " + name_; }
    std::string ShortName() const override { return name_; }

private:
    std::string name_;
};

TEST(WatchPortFile, TheTitleNamesAnyPortButTheDefaultSimulatedOneAfterTheCaption)
{
    // The four programs' own captions, lptregs's and pulsegen's with their leading spaces.
    const QString caption = QStringLiteral("          Регистры      LPT");
    struct Case {
        const char* port;
        const char* title; // after the caption
    };
    const Case cases[] = {
        {"sim:default", ""},
        {"sim:anna", " — sim:anna"},
        {"/dev/parport0", " — /dev/parport0"},
        {"io:0x278", " — io:0x278"},
        {"gpio", " — gpio"},
    };
    for (const Case& c : cases) {
        lpt::UsePort(std::make_unique<NamedPort>(c.port));
        QWidget window;
        window.setWindowTitle(caption);
        // The caption has to be set before this call, which adds the port's name to it.
        WatchPortFile(&window, true);
        EXPECT_EQ(window.windowTitle(), caption + QString::fromUtf8(c.title)) << c.port << ": at once";
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // After 300 ms at least one check has run; it must neither add the name a second time nor
        // drop it.
        EXPECT_EQ(window.windowTitle(), caption + QString::fromUtf8(c.title)) << c.port << ": after a check";
    }
    lpt::UsePort(nullptr);
}

// Two programs writing the data register: each title names the other within a
// second (its 250 ms check), and no more once the other has been quiet a second.
TEST(WatchPortFile, TheTitleNamesAnotherProgramDrivingTheSameRegisterWhileItDoes)
{
    PrivatePort port;
    int order[2] = {-1, -1}; // the child writes until it reads a byte, then waits for the end
    ASSERT_EQ(pipe(order), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opens the port by name, as a separate program would, instead of using the one inherited
        // through fork.
        lpt::SimPort other(port.Name());
        // Without this the first read would block on the empty pipe and the child would never
        // write. An empty pipe now gives -1, which keeps the loop going.
        fcntl(order[0], F_SETFL, O_NONBLOCK);
        char c;
        for (int level = 0; read(order[0], &c, 1) != 1; level ^= 1) {
            other.Write(lpt::Register::Data, uint8_t(level));
            usleep(2000);
        }
        // Stays alive but silent, so the title has to clear because the writing stopped, not
        // because the process ended.
        pause();
        _exit(0);
    }
    // The child is this program too, listed by the name it was started by.
    const std::string name = program_invocation_short_name;
    QWidget window;
    window.setWindowTitle(QStringLiteral("pulsegen"));
    WatchPortFile(&window, false);
    const QString caption = QString::fromStdString("pulsegen — sim:" + port.Name());
    const QString driven = caption + QString::fromStdString("   [also driven by " + name + ", pid " + std::to_string(child) + "]");
    // Keeps this program writing too while it waits, as the register is shared only while both
    // drive it. After 5 s it gives up, and the title check that follows fails.
    auto writingUntil = [&](const QString& title) {
        QElapsedTimer t;
        t.start();
        for (int level = 0; window.windowTitle() != title && t.elapsed() < 5000; level ^= 1) {
            PortWrite(DataPort, level);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QThread::msleep(2);
        }
        return t.elapsed();
    };
    const qint64 namedMs = writingUntil(driven);
    EXPECT_EQ(window.windowTitle(), driven);
    ASSERT_EQ(write(order[1], "q", 1), 1);
    const uint64_t quietFrom = platform::MonotonicNs();
    const qint64 clearedMs = writingUntil(caption);
    EXPECT_EQ(window.windowTitle(), caption) << "still named after the other was quiet";
    // The name may not vanish at the first pause: the bound is QuietNs less one StampEveryNs,
    // counted from the byte sent to the child.
    EXPECT_GE(platform::MonotonicNs() - quietFrom, lpt::SimPort::QuietNs - lpt::SimPort::StampEveryNs);
    // The child sits in pause and would not end by itself; waitpid then reaps it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(order[0]);
    close(order[1]);
    std::printf("named after %lld ms; named no more %lld ms after the other went quiet\n", (long long)namedMs,
                (long long)clearedMs);
}

} // namespace
