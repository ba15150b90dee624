// The direct I/O backend against a recording fake (never the real
// instructions): the address each register operation reaches, the per-thread
// grant, the bases accepted, and the refusals.
#include "CtrlBitLPT.h"
#include "FakeSys.h"
#include "parport/DirectIoPort.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using lpt::DirectIoPort;
using lpt::Register;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Gives the log entries from the given index on, as a copy. An index past the end is clamped, so a
// log that is too short gives an empty list and a readable failure instead of an invalid range.
std::vector<std::string> since(const std::vector<std::string>& all, size_t from)
{
    return {all.begin() + std::min(from, all.size()), all.end()};
}

// Follows one port from grant to release and compares the complete log, so an access to a wrong
// address or an extra one would fail the test.
TEST(DirectIoPort, RegistersAreBaseBasePlusOneBasePlusTwo)
{
    FakePortIoSys sys;
    {
        // The inner scope makes the destructor run before the log is compared, which puts the
        // withdrawal of the grant, the ioperm call ending in 0, into it.
        DirectIoPort port(0x378, sys);
        EXPECT_EQ(port.Describe(), "direct I/O at 0x378-0x37A");
        port.Write(Register::Data, 0xA5);
        port.Write(Register::Status, 0x11); // input lines: nothing is written
        port.Write(Register::Control, 0x0B);
        // 0xA5 was written, but the read goes to the hardware and returns the fake's answer. This
        // backend does not repeat its last write.
        EXPECT_EQ(port.Read(Register::Data), 0x87);
        EXPECT_EQ(port.Read(Register::Status), 0x87);
        EXPECT_EQ(port.Read(Register::Control), 0x87);
    }
    EXPECT_THAT(sys.Calls(), ElementsAre("ioperm 0x378 3 1", "outb 0xA5 0x378", "outb 0x0B 0x37A", "inb 0x378",
                                         "inb 0x379", "inb 0x37A", "ioperm 0x378 3 0"));
}

// The program's register addresses are translated to the card's base: data goes to 0xD010, status
// comes from 0xD011 and control goes to 0xD012.
TEST(DirectIoPort, ACardAtAnotherBaseKeepsTheProgramsAddresses)
{
    FakePortIoSys sys;
    sys.Value = 0x5F;
    lpt::UsePort(std::make_unique<DirectIoPort>(0xD010, sys));
    // Values are cut to their low eight bits: 300 is 0x12C and goes out as 0x2C, -1 as 0xFF and
    // 256 as 0x00.
    PortWrite(DataPort, 300);
    PortWrite(DataPort, -1);
    PortWrite(ControlPort, 256);
    PortWrite(StatusPort, 3);
    // This address is none of the three registers. The write is dropped and the read below gives
    // 0xFF, both without reaching the card.
    PortWrite(0x37B, 3);
    EXPECT_EQ(PortRead(StatusPort), 0x5F);
    EXPECT_EQ(PortRead(0x37B), 0xFF);
    // Destroys the port while the local fake still exists, and so records the release that the
    // expected log ends with.
    lpt::UsePort(nullptr);
    EXPECT_THAT(sys.Calls(), ElementsAre("ioperm 0xD010 3 1", "outb 0x2C 0xD010", "outb 0xFF 0xD010",
                                         "outb 0x00 0xD012", "inb 0xD011", "ioperm 0xD010 3 0"));
}

// Linux grants I/O ports to a thread, not to the whole process, so a thread that did not open the
// port needs its own grant. Its two writes must lead to only one request.
TEST(DirectIoPort, AnotherThreadAsksForItsOwnGrantOnce)
{
    FakePortIoSys sys;
    DirectIoPort port(0x378, sys);
    std::thread timer([&] {
        port.Write(Register::Data, 1);
        port.Write(Register::Data, 0);
    });
    // Waiting here fixes the order of the log: the timer's calls come before the write made by the
    // opening thread.
    timer.join();
    port.Write(Register::Data, 1); // the opening thread already holds one
    EXPECT_THAT(sys.Calls(), ElementsAre("ioperm 0x378 3 1", "ioperm 0x378 3 1", "outb 0x01 0x378",
                                         "outb 0x00 0x378", "outb 0x01 0x378"));
}

// Without a grant, the instruction would end the process with a fault. The refused thread must
// skip the access, report the refusal and read 0xFF.
TEST(DirectIoPort, AThreadRefusedItsGrantSkipsTheInstructionInsteadOfDying)
{
    FakePortIoSys sys;
    sys.IopermErrno = EPERM;
    // Lets the constructor succeed and makes later requests fail, so it has to be set before the
    // port is built.
    sys.GrantsBeforeFailure = 1; // the opening thread's grant only
    DirectIoPort port(0x378, sys);
    ::testing::internal::CaptureStderr();
    // Stays empty until the thread stores its result, which tells a real 0xFF from a read that did
    // not happen.
    std::optional<uint8_t> read;
    std::thread other([&] {
        port.Write(Register::Data, 1);
        read = port.Read(Register::Status);
    });
    other.join();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, 0xFF);
    // Leaves out the constructor's grant. Both accesses asked again and were refused, and no inb
    // or outb follows.
    EXPECT_THAT(since(sys.Calls(), 1), ElementsAre("ioperm 0x378 3 1", "ioperm 0x378 3 1"));
    // Two accesses were refused but the message stands once, so a thread that polls a register
    // does not flood the error output.
    EXPECT_EQ(err, "LPT port: ioperm(0x378, 3, 1): Operation not permitted (register access skipped on this thread)\n");
}

// The constructor must throw, and its message is compared in full. EINVAL has no advice attached,
// so only the failed call and the system's own text are expected.
TEST(DirectIoPort, RefusalsSayWhatIsMissing)
{
    struct Case {
        int err;
        const char* message;
    };
    const Case cases[] = {
        {EPERM, "ioperm(0x378, 3, 1): Operation not permitted — direct port I/O needs the raw-I/O capability "
                "CAP_SYS_RAWIO: run it as root (a kernel in lockdown, as under Secure Boot, refuses even root), or "
                "use the ppdev device /dev/parportN, which needs none"},
        {ENOSYS, "ioperm(0x378, 3, 1): Function not implemented — this system offers no direct port I/O (not an x86 "
                 "PC, or a kernel built without it); use the ppdev device /dev/parportN"},
        {EINVAL, "ioperm(0x378, 3, 1): Invalid argument"},
    };
    for (const Case& c : cases) {
        FakePortIoSys sys;
        sys.IopermErrno = c.err;
        try {
            DirectIoPort port(0x378, sys);
            ADD_FAILURE() << c.err << ": the port opened";
        } catch (const lpt::PortError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The single entry also shows that nothing is withdrawn: the destructor does not run for
        // an object whose constructor threw.
        EXPECT_THAT(sys.Calls(), ElementsAre("ioperm 0x378 3 1")) << "no register may be touched";
    }
}

TEST(DirectIoPort, BasesAreHexadecimalPortStartsAboveTheSystemDevices)
{
    struct Good {
        const char* text;
        uint16_t base;
    };
    // Digits without a prefix are still hexadecimal, so "378" is 0x378. 0xFFFC is accepted because
    // its control register, two higher at 0xFFFE, still lies within the 16-bit I/O space.
    const Good good[] = {{"0x378", 0x378}, {"378", 0x378}, {"0X278", 0x278}, {"0x3bc", 0x3BC},
                         {"d010", 0xD010}, {"0xFFFC", 0xFFFC}, {"0x0100", 0x100}};
    for (const Good& g : good) EXPECT_EQ(DirectIoPort::ParseBase(g.text), g.base) << g.text;

    struct Bad {
        const char* text;
        const char* reason;
    };
    // With 0xFFFE the third register would be at 0x10000, and the range is the reason given
    // although the address is no port start either, so the range is tested first. "123456789" has
    // only valid digits but is refused as an address because of its length.
    const Bad bad[] = {
        {"", "not a hexadecimal I/O address"},        {"0x", "not a hexadecimal I/O address"},
        {"zz", "not a hexadecimal I/O address"},      {"0x37 8", "not a hexadecimal I/O address"},
        {"-378", "not a hexadecimal I/O address"},    {"123456789", "not a hexadecimal I/O address"},
        {"0x10000", "beyond the I/O space"},          {"0xFFFE", "beyond the I/O space"},
        {"0x60", "system board's own devices"},       {"0", "system board's own devices"},
        {"0x379", "not where a printer port starts"}, {"0x37A", "not where a printer port starts"},
    };
    for (const Bad& b : bad) {
        try {
            DirectIoPort::ParseBase(b.text);
            // Reached only when ParseBase returns, so a text that is wrongly accepted is reported
            // by name and the loop goes on to the next one.
            ADD_FAILURE() << "'" << b.text << "' was accepted";
        } catch (const lpt::PortError& e) {
            EXPECT_THAT(e.what(), HasSubstr(b.reason)) << b.text;
        }
    }
}

} // namespace
