// A port program's start: a port that cannot be used gives one error box and
// the same line on standard error, and leaves no port bound; then the two port
// operations over the simulated port, out-of-range values and two threads.
#include "Application.h"
#include "CtrlBitLPT.h"
#include "PortStartup.h"
#include "PrivatePort.h"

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
        // Unbinding first makes the null check below tell of this value alone, not of a port left
        // by an earlier test.
        lpt::UsePort(nullptr);
        BoxRecorder boxes;
        setenv("LPT_PORT", value, 1);
        ::testing::internal::CaptureStderr();
        const bool opened = OpenPortOrExplain();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(opened) << value;
        EXPECT_EQ(lpt::CurrentPort(), nullptr) << value << ": no port, the simulated one least of all";
        // An assertion that stops the test, because Boxes[0] is read next and an empty list has no
        // such element.
        ASSERT_EQ(boxes.Boxes.size(), 1u) << value;
        const MessageBoxCall& box = boxes.Boxes[0];
        EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(box.Caption, Application->Title());
        EXPECT_EQ(err, box.Text.toStdString() + "\n") << "the same reason on standard error";
        // Seven characters are enough to tell the values apart: "/dev/nonexistent" is looked for
        // as "/dev/no", while "lpt1" is shorter and is used whole.
        EXPECT_THAT(box.Text.toStdString(), HasSubstr(std::string(value).substr(0, 7))) << "names the port";
    }
    unsetenv("LPT_PORT");
}

TEST(OpenPortOrExplain, AUsablePortIsBoundAndNamedOnStandardError)
{
    lpt::UsePort(nullptr);
    // The process id keeps two runs at the same time from sharing one simulated port.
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
    // Values on both sides of a byte's range. The last is the lowest int, written as a subtraction
    // because 2147483648 does not fit an int.
    const int values[] = {0, 1, 255, 256, 300, -1, -256, 65535, 2147483647, -2147483647 - 1};
    for (int v : values) {
        PortWrite(DataPort, v);
        PortWrite(ControlPort, v);
        EXPECT_EQ(PortRead(DataPort), v & 0xFF) << v;
        EXPECT_EQ(PortRead(ControlPort), v & 0xFF) << v;
    }
    // The masked list is 0, 1, 255, 0, 44, 255, 0, 255, 255, 0. Equal neighbours must both be
    // there, and the control writes must not be.
    std::vector<uint8_t> expected;
    for (int v : values) expected.push_back(uint8_t(v & 0xFF));
    EXPECT_EQ(port.Writes(lpt::Register::Data), expected);
    port.Port().Set(lpt::Register::Status, 0x47);
    // Had this write taken effect, the read would give 0xFF instead of 0x47.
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
    // The join must come before the record is read, or writes could still be arriving.
    timer.join();
    const auto writes = port.Writes(lpt::Register::Data);
    ASSERT_EQ(writes.size(), size_t(2 * PerThread));
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 1), PerThread);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 0), PerThread);
    // The register must hold the last recorded write, so recording and storing have to happen in
    // one order across both threads.
    EXPECT_EQ(PortRead(DataPort), writes.back());
}

} // namespace
