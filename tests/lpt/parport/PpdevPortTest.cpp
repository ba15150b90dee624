// The ppdev backend against a recording fake: which ioctl each register
// operation becomes, what reaches the device, and every refusal at open.
#include "CtrlBitLPT.h"
#include "FakeSys.h"
#include "parport/PpdevPort.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using lpt::PpdevPort;
using lpt::Register;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
const std::string Path = "/dev/parport0";

// The fake is a fixture member, so it outlives a port that a test body creates on its stack, whose
// destructor still makes calls on it.
class PpdevPortTest : public ::testing::Test {
protected:
    // A default Node is a character device 99:0 of group 7 without errors, which is what a usable
    // port looks like to the backend.
    PpdevPortTest() { sys.Nodes[Path] = {}; }
    FakePpdevSys sys;
};

TEST_F(PpdevPortTest, OpensClaimsAndOnExitReleasesAndCloses)
{
    {
        // The inner block ends the port's life before the second expectation, which then sees the
        // release and the close.
        PpdevPort port(Path, sys);
        // The order matters: the path is examined before the open, and the descriptor again before
        // the claim, the first call that acts on the port. Descriptor 3 is the first number the
        // fake gives out.
        EXPECT_THAT(sys.Calls(), ElementsAre("stat /dev/parport0", "open /dev/parport0", "fstat 3", "ioctl 3 PPCLAIM"));
        EXPECT_EQ(port.Describe(), "parallel port /dev/parport0 (ppdev)");
    }
    EXPECT_THAT(sys.Calls(), ElementsAre("stat /dev/parport0", "open /dev/parport0", "fstat 3", "ioctl 3 PPCLAIM",
                                         "ioctl 3 PPRELEASE", "close 3"));
    EXPECT_EQ(sys.OpenDescriptors(), 0u);
}

TEST_F(PpdevPortTest, EachRegisterOperationIsItsOwnIoctl)
{
    struct Case {
        bool write;
        Register reg;
        uint8_t value;
        std::vector<std::string> calls; // after the claim
    };
    const Case cases[] = {
        {true, Register::Data, 0x5A, {"ioctl 3 PPWDATA 0x5A"}},
        {true, Register::Control, 0x0B, {"ioctl 3 PPWCONTROL 0x0B", "ioctl 3 PPDATADIR 0"}},
        {true, Register::Control, 0x2B, {"ioctl 3 PPWCONTROL 0x0B", "ioctl 3 PPDATADIR 1"}}, // never a raw bit 5
        {true, Register::Status, 0x12, {}}, // the status lines are inputs: nothing reaches the device
        {false, Register::Data, 0x00, {"ioctl 3 PPRDATA"}},
        {false, Register::Status, 0x00, {"ioctl 3 PPRSTATUS"}},
        {false, Register::Control, 0x00, {"ioctl 3 PPRCONTROL"}},
    };
    for (const Case& c : cases) {
        // A new fake for each row keeps the descriptor at 3 and stops an earlier write from
        // changing what a later read returns.
        FakePpdevSys fresh;
        fresh.Nodes[Path] = {};
        // Three different values, so that a read which reaches the wrong register cannot pass by
        // chance.
        fresh.Data = 0xA1;
        fresh.Status = 0x3F;
        fresh.Control = 0x04;
        PpdevPort port(Path, fresh);
        // The call list only grows, so what lies beyond this count was caused by the operation
        // under test and not by opening the port.
        const size_t before = fresh.Calls().size();
        uint8_t read = 0;
        if (c.write)
            port.Write(c.reg, c.value);
        else
            read = port.Read(c.reg);
        const auto all = fresh.Calls();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.calls)
            << (c.write ? "write " : "read ") << lpt::RegisterName(c.reg);
        if (!c.write) {
            // Indexed by the number of the enumerator, so this order has to follow Register: Data,
            // Status, Control.
            const uint8_t expected[] = {0xA1, 0x3F, 0x04};
            EXPECT_EQ(read, expected[static_cast<int>(c.reg)]) << lpt::RegisterName(c.reg);
        }
    }
}

TEST_F(PpdevPortTest, PortWriteSendsTheLowEightBitsAndPortReadGivesTheRegister)
{
    // From here PortWrite and PortRead reach the fake through the installed port, which has to be
    // taken out again before the fixture's fake is destroyed.
    lpt::UsePort(std::make_unique<PpdevPort>(Path, sys));
    struct Case {
        int address;
        int value;
        std::vector<std::string> calls; // empty: nothing reaches the device
    };
    // Only the low byte counts: 300 is 0x12C and sends 0x2C, 256 sends 0x00, and -255 ends in
    // 0x01. The row with 8 has to remain the last data write, because the read-back after the loop
    // expects 0x08.
    const Case cases[] = {
        {DataPort, 300, {"ioctl 3 PPWDATA 0x2C"}},
        {DataPort, -1, {"ioctl 3 PPWDATA 0xFF"}},
        {DataPort, 255, {"ioctl 3 PPWDATA 0xFF"}},
        {DataPort, 8, {"ioctl 3 PPWDATA 0x08"}},
        {ControlPort, 256, {"ioctl 3 PPWCONTROL 0x00", "ioctl 3 PPDATADIR 0"}},
        {ControlPort, -255, {"ioctl 3 PPWCONTROL 0x01", "ioctl 3 PPDATADIR 0"}},
        {StatusPort, 7, {}},
        {0x37B, 1, {}}, // no register there
    };
    for (const Case& c : cases) {
        const size_t before = sys.Calls().size();
        PortWrite(c.address, c.value);
        const auto all = sys.Calls();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.calls) << c.address << " " << c.value;
    }
    sys.Status = 0x87;
    EXPECT_EQ(PortRead(StatusPort), 0x87);
    EXPECT_EQ(PortRead(DataPort), 0x08); // the last data write, read back
    // An address without a register reads as 0xFF, and the unchanged count shows that the value
    // was not fetched from the device.
    const size_t before = sys.Calls().size();
    EXPECT_EQ(PortRead(0x37B), 0xFF);
    EXPECT_EQ(sys.Calls().size(), before);
    // Removing the port destroys it, which closes the descriptor while the fake still exists.
    lpt::UsePort(nullptr);
    EXPECT_EQ(sys.OpenDescriptors(), 0u);
}

TEST_F(PpdevPortTest, ControlBitFiveTurnsTheDataLinesAroundBothWaysAndReadsBack)
{
    PpdevPort port(Path, sys);
    struct Case {
        uint8_t written;
        bool reversed;
        uint8_t readBack; // the four output lines and the direction; bits 4, 6, 7 are the driver's
    };
    // The rows alternate the direction, so each one has to change it, and a direction left over
    // from the row before would show. For 0xFF the lines give 0x0F and the direction adds 0x20,
    // hence 0x2F.
    const Case cases[] = {{0x2B, true, 0x2B}, {0x0B, false, 0x0B}, {0xFF, true, 0x2F}, {0x00, false, 0x00}};
    for (const Case& c : cases) {
        port.Write(Register::Control, c.written);
        EXPECT_EQ(sys.Reversed, c.reversed) << int(c.written);
        // The fake's PPRCONTROL answers with the low four bits alone, so bit 5 in the expected
        // value has to be added by the port from the direction it last set.
        EXPECT_EQ(port.Read(Register::Control), c.readBack) << int(c.written);
    }
}

TEST_F(PpdevPortTest, AFailingRegisterIoctlReadsAsFloatingLinesAndIsReportedOnce)
{
    PpdevPort port(Path, sys);
    // Affects the register calls only; the claim has already succeeded, and the release at the end
    // of the test still will.
    sys.RegisterErrno = EIO;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(port.Read(Register::Status), 0xFF);
    port.Write(Register::Data, 1);
    EXPECT_EQ(port.Read(Register::Data), 0xFF);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Three operations fail but one line is printed, and it names the first of them, the status
    // read. The whole text is compared, so a second report would fail the test.
    EXPECT_EQ(err, "LPT port: ioctl(/dev/parport0, PPRSTATUS): Input/output error (further failures are not reported)\n");
}

TEST(PpdevRefusal, EveryReasonIsNamedAndNothingStaysOpen)
{
    using Node = FakePpdevSys::Node;
    struct Case {
        const char* what;
        bool exists;
        Node node;
        std::string message;
    };
    // The rows follow the stages of opening: the open itself, the kind of node, then the claim.
    // Fields that a row leaves out keep their defaults, so {.openErrno = EACCES} is still a 99:0
    // node of group 7, and the hint can name 'lp' from the fake's group table. With gid 0 the same
    // error gives different advice, since joining root's group is not suggested.
    const Case cases[] = {
        {"missing node", false, {},
         "open(/dev/parport0): No such file or directory — no such device; load the drivers (modprobe parport_pc "
         "ppdev) and see which ports exist: ls /dev/parport*"},
        {"permission denied", true, {.openErrno = EACCES},
         "open(/dev/parport0): Permission denied — add yourself to the group 'lp' and log in again"},
        {"node of root's group", true, {.gid = 0, .openErrno = EACCES},
         "open(/dev/parport0): Permission denied — only root may open it; give the device to a group (e.g. 'lp') "
         "and join that group"},
        {"driver gone", true, {.openErrno = ENXIO},
         "open(/dev/parport0): No such device or address — no parallel port behind this device; load the drivers "
         "(modprobe parport_pc ppdev) and see which ports exist: ls /dev/parport*"},
        {"regular file", true, {.mode = S_IFREG | 0644},
         "/dev/parport0 is not a parallel port (it is a regular file)"},
        {"another character device", true, {.rdev = makedev(1, 3)},
         "/dev/parport0 is not a parallel port (character device 1:3; parallel ports are /dev/parportN, major 99)"},
        {"printer device", true, {.rdev = makedev(6, 0)},
         "/dev/parport0 is not a parallel port but the printer driver's device; use the matching /dev/parportN"},
        {"claim not understood", true, {.claimErrno = ENOTTY},
         "ioctl(/dev/parport0, PPCLAIM): Inappropriate ioctl for device — not a parallel port"},
        {"claim held by another program", true, {.claimErrno = EINTR},
         "ioctl(/dev/parport0, PPCLAIM): the port is in use by another program (still held after 1 s); close that "
         "program first"},
        {"no port behind the node", true, {.claimErrno = ENXIO},
         "ioctl(/dev/parport0, PPCLAIM): No such device or address — no parallel port behind this device; load the "
         "drivers (modprobe parport_pc ppdev) and see which ports exist: ls /dev/parport*"},
    };
    for (const Case& c : cases) {
        FakePpdevSys sys;
        // Without an entry in Nodes the path does not exist, and both Stat and Open answer ENOENT.
        if (c.exists) sys.Nodes[Path] = c.node;
        try {
            // When the constructor throws, the destructor of PpdevPort does not run. A descriptor
            // opened before a failed claim therefore has to be closed on the way out, which the
            // count after the catch checks.
            PpdevPort port(Path, sys);
            ADD_FAILURE() << c.what << ": the port opened";
        } catch (const lpt::PortError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
        EXPECT_EQ(sys.OpenDescriptors(), 0u) << c.what;
        // Nothing but the claim may reach a device that is not known to be a parallel port.
        for (const auto& call : sys.CallsStartingWith("ioctl")) EXPECT_THAT(call, HasSubstr("PPCLAIM")) << c.what;
        // Opening some devices acts by itself: one that is not a ppdev node is never opened.
        if (c.node.mode != (S_IFCHR | 0660) || c.node.rdev != makedev(99, 0)) {
            // Such a node has to be turned down on the result of stat alone. The missing node
            // keeps the default mode and number in its row, so it does not come here.
            EXPECT_THAT(sys.CallsStartingWith("open"), IsEmpty()) << c.what;
        }
    }
}

} // namespace
