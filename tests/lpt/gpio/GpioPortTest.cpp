// The GPIO backend against a recording fake of the kernel's GPIO character
// device: one request for the 17 lines, one call per register operation, the
// connector's levels on the lines, and a refusal that says what to do for
// every way a chip can fail to be a port.
#include "CtrlBitLPT.h"
#include "FakeGpioSys.h"
#include "gpio/GpioPort.h"
#include "select/PortSelect.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using lpt::GpioPort;
using lpt::Line;
using lpt::Register;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Serves as the key in the fake's node table, as the path handed to the port and as text in the
// expected messages, so all three have to change together.
const std::string Chip0 = "/dev/gpiochip0";

// The lines a Pi's GPIO number names, in Line order: the default map.
const int PiGpio[lpt::LineCount] = {4, 17, 27, 22, 5, 6, 13, 19, 26, 18, 23, 24, 25, 12, 16, 20, 21};

// The fake is a member and each test builds its port in its own body. The port is therefore
// destroyed first and can still close its descriptors through the fake.
class GpioPortTest : public ::testing::Test {
protected:
    // The 58 lines include every number in PiGpio. With this label the default map takes lines by
    // number, so a line's offset on the chip equals its GPIO number, which the tests below rely
    // on.
    GpioPortTest() { sys.Nodes[Chip0] = FakeGpioSys::PiChip("pinctrl-bcm2711", 58); }

    // Gives the level on the wire, not the register bit. For an inverted signal such as nStrobe,
    // true here means that the register bit is 0.
    bool level(Line line) { return sys.LineNamed(Chip0, "GPIO" + std::to_string(PiGpio[int(line)])).level; }
    // Sets the level in the fake directly, as outside hardware would. The port is bypassed, so no
    // call is recorded and the port's memory of its last write stays as it was.
    void drive(Line line, bool high) { sys.LineNamed(Chip0, "GPIO" + std::to_string(PiGpio[int(line)])).level = high; }
    // Copies the log first so that both iterators come from one vector. The argument is a log
    // length taken earlier and must not exceed the present length, because nothing clamps it.
    std::vector<std::string> callsSince(size_t before) const
    {
        const auto all = sys.Calls();
        return {all.begin() + before, all.end()};
    }

    FakeGpioSys sys;
};

// Opens a port, checks the request and the state of the fake's lines while it is held, then lets
// the scope end to check what the destructor closes.
TEST_F(GpioPortTest, OneRequestForAllSeventeenLinesAtAnIdlePortsLevels)
{
    {
        // The inner scope ends the port's life before the last two checks, which look at the
        // descriptors left after destruction.
        GpioPort port(Chip0, lpt::DefaultGpioMap(), sys);
        const gpio_v2_line_request& r = sys.LastRequest;
        ASSERT_EQ(r.num_lines, 17u);
        for (int k = 0; k < lpt::LineCount; ++k) EXPECT_EQ(r.offsets[k], unsigned(PiGpio[k])) << lpt::Info(Line(k)).name;
        // The kernel's consumer field holds 32 bytes with the terminator, so this equality also
        // needs a test program whose short name is at most 31 characters long.
        EXPECT_STREQ(r.consumer, program_invocation_short_name) << "the kernel names the holder to others";
        // Descriptor 3 is the open chip and 4 is the line request it returns. The underscore after
        // LINE keeps the GET_LINEINFO queries out of this count.
        EXPECT_EQ(sys.CallsStartingWith("ioctl 3 GPIO_V2_GET_LINE_IOCTL").size(), 1u);
        for (int k = 0; k < lpt::LineCount; ++k) {
            const Line line = Line(k);
            const auto& l = sys.LineNamed(Chip0, "GPIO" + std::to_string(PiGpio[k]));
            const bool status = lpt::Info(line).reg == Register::Status;
            EXPECT_EQ(l.output, !status) << lpt::Info(line).name;
            if (status) {
                // The pull-up makes an unconnected input read high. The comparison is exact, so it
                // also proves that no edge reporting is asked for when the constructor's last
                // argument is left out.
                EXPECT_EQ(l.flags, GPIO_V2_LINE_FLAG_INPUT | GPIO_V2_LINE_FLAG_BIAS_PULL_UP) << lpt::Info(line).name;
            } else { // data 0, control 0: the inverted control lines are high on the wire
                EXPECT_EQ(l.level, lpt::WireLevel(line, {0, 0, 0})) << lpt::Info(line).name;
            }
        }
        // With control 0, nStrobe is high because it is inverted, and nInit is low because it is
        // not. These two literal checks do not depend on WireLevel, which the loop above uses for
        // its expectations.
        EXPECT_TRUE(level(Line::nStrobe));
        EXPECT_FALSE(level(Line::nInit));
        EXPECT_EQ(port.Describe(),
                  "GPIO chip /dev/gpiochip0 [pinctrl-bcm2711], the default Raspberry Pi map, lines taken by BCM number");
        EXPECT_EQ(sys.OpenDescriptors(), 1u) << "the chip is closed once the lines are held";
    }
    EXPECT_EQ(sys.OpenDescriptors(), 0u);
    EXPECT_EQ(sys.Calls().back(), "close 4");
}

// Checks a write from three sides: the exact call in the log, the resulting levels on the twelve
// output lines, and the value that Read gives afterwards. Control 0x01, for example, lowers only
// nStrobe, so the idle pattern 0xB00 becomes 0xA00, while the mask 0xF00 leaves the data lines
// alone.
TEST_F(GpioPortTest, ARegisterWriteIsOneSetValuesCallAndPutsTheConnectorsLevelsOnTheLines)
{
    struct Case {
        Register reg;
        uint8_t value;
        std::vector<std::string> calls;
    };
    // Bits of the request: D0..D7 are 0..7, nStrobe nAutoFd nInit nSelectIn 8..11.
    const Case cases[] = {
        {Register::Data, 0xA5, {"ioctl 4 GPIO_V2_LINE_SET_VALUES_IOCTL bits 0x000A5 mask 0x000FF"}},
        {Register::Data, 0xFF, {"ioctl 4 GPIO_V2_LINE_SET_VALUES_IOCTL bits 0x000FF mask 0x000FF"}},
        {Register::Control, 0x00, {"ioctl 4 GPIO_V2_LINE_SET_VALUES_IOCTL bits 0x00B00 mask 0x00F00"}},
        {Register::Control, 0x01, {"ioctl 4 GPIO_V2_LINE_SET_VALUES_IOCTL bits 0x00A00 mask 0x00F00"}},
        {Register::Control, 0x0F, {"ioctl 4 GPIO_V2_LINE_SET_VALUES_IOCTL bits 0x00400 mask 0x00F00"}},
        {Register::Control, 0x04, {"ioctl 4 GPIO_V2_LINE_SET_VALUES_IOCTL bits 0x00F00 mask 0x00F00"}},
        {Register::Status, 0x12, {}}, // input lines: nothing is written
    };
    // A new fake and port for each case start again from data 0 and control 0. Without that, the
    // register a case does not write would keep an earlier value and the level check below would
    // fail.
    for (const Case& c : cases) {
        FakeGpioSys fresh;
        fresh.Nodes[Chip0] = FakeGpioSys::PiChip("pinctrl-bcm2711", 58);
        GpioPort port(Chip0, lpt::DefaultGpioMap(), fresh);
        // Taken after construction, so the calls made while opening the port do not count as part
        // of the write.
        const size_t before = fresh.Calls().size();
        port.Write(c.reg, c.value);
        const auto all = fresh.Calls();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.calls)
            << lpt::RegisterName(c.reg) << " " << int(c.value);
        // Holds what the registers should contain after the write: zero apart from the one
        // written. A write to Status changes nothing, so its value is left out and the lines are
        // expected at their idle levels.
        lpt::RegisterValues regs{0, 0, 0};
        if (c.reg != Register::Status) regs[int(c.reg)] = c.value;
        // The first twelve lines are the outputs, D0 to D7 and the four control lines. The five
        // status inputs after them are not affected by a write.
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(fresh.LineNamed(Chip0, "GPIO" + std::to_string(PiGpio[k])).level, lpt::WireLevel(Line(k), regs))
                << lpt::Info(Line(k)).name << " after " << lpt::RegisterName(c.reg) << " " << int(c.value);
        // Status is read from its input lines, so it does not return the 0x12 that was written.
        // Only the other two registers give back their last value.
        if (c.reg != Register::Status) {
            EXPECT_EQ(port.Read(c.reg), c.value);
        }
    }
}

// The five status lines are request bits 12 to 16, hence the mask 0x1F000, and they appear as
// register bits 3 to 7. Bits 0 to 2 have no line and read as 1. With nError and PaperOut low, 0x7F
// loses 0x08 and 0x20 and gives 0x57.
TEST_F(GpioPortTest, AStatusReadIsOneGetValuesCallWithBusyInverted)
{
    GpioPort port(Chip0, lpt::DefaultGpioMap(), sys);
    struct Case {
        std::vector<Line> low; // the lines the outside pulls low
        uint8_t status;
    };
    const Case cases[] = {
        {{}, 0x7F}, // nothing connected: the pull-ups; Busy high reads 0
        {{Line::Busy}, 0xFF},
        {{Line::nAck}, 0x3F},
        {{Line::nError, Line::PaperOut}, 0x57},
        {{Line::nError, Line::Select, Line::PaperOut, Line::nAck, Line::Busy}, 0x87},
    };
    for (const Case& c : cases) {
        // Puts all five inputs back to the pulled-up level first, so that lines lowered by the
        // case before do not carry over.
        for (Line l : {Line::nError, Line::Select, Line::PaperOut, Line::nAck, Line::Busy}) drive(l, true);
        for (Line l : c.low) drive(l, false);
        const size_t before = sys.Calls().size();
        EXPECT_EQ(port.Read(Register::Status), c.status);
        // One call for the five lines means that the register's bits come from a single sample and
        // not from different moments.
        EXPECT_THAT(callsSince(before), ElementsAre("ioctl 4 GPIO_V2_LINE_GET_VALUES_IOCTL mask 0x1F000"));
    }
}

// lptwire says what its output lines carry after the safe state: read from the
// kernel, not the last write repeated, so a line held elsewhere shows.
TEST_F(GpioPortTest, AReadBackIsOneGetValuesCallGivingWhatTheOutputLinesCarry)
{
    GpioPort port(Chip0, lpt::DefaultGpioMap(), sys);
    port.Write(Register::Data, 0xA5);
    port.Write(Register::Control, 0x05);
    // Counted after the two writes, so that only the read-backs are compared with the expected
    // calls.
    size_t before = sys.Calls().size();
    EXPECT_EQ(port.ReadBack(Register::Data), 0xA5);
    EXPECT_EQ(port.ReadBack(Register::Control), 0x05);
    EXPECT_THAT(callsSince(before), ElementsAre("ioctl 4 GPIO_V2_LINE_GET_VALUES_IOCTL mask 0x000FF",
                                                "ioctl 4 GPIO_V2_LINE_GET_VALUES_IOCTL mask 0x00F00"));
    // One line is forced away from the level that data 0xA5 and control 0x05 put on it, and
    // readBack is the register value that then results.
    struct Case {
        Line line;
        bool high;             // what the line is made to carry
        Register reg;
        uint8_t readBack;
    };
    const Case cases[] = {
        {Line::D0, false, Register::Data, 0xA4},
        {Line::D1, true, Register::Data, 0xA7},
        {Line::nStrobe, true, Register::Control, 0x04},   // nStrobe's wire high: bit 0 reads 0
        {Line::nInit, false, Register::Control, 0x01},    // nInit is not inverted: bit 2 follows the wire
        {Line::nSelectIn, false, Register::Control, 0x0D}, // inverted: a low wire reads 1
    };
    for (const Case& c : cases) {
        // Both writes are repeated for every case because they also undo the level forced on a
        // line by the case before.
        port.Write(Register::Data, 0xA5);
        port.Write(Register::Control, 0x05);
        drive(c.line, c.high);
        // Forcing nSelectIn low turns its inverted bit 3 on, so 0x05 reads back as 0x0D. Forcing
        // D0 low turns 0xA5 into 0xA4.
        EXPECT_EQ(port.ReadBack(c.reg), c.readBack) << lpt::Info(c.line).name;
        // Read returns the remembered write even while the line carries something else, so a
        // disagreement on the wire shows only through ReadBack.
        EXPECT_EQ(port.Read(c.reg), c.reg == Register::Data ? 0xA5 : 0x05) << "Read gives what was written";
    }
}

// Events are fed in by hand, and each one from a status line should reach the callback as a whole
// register value together with the event's own timestamp.
TEST_F(GpioPortTest, ForLptwireTheStatusLinesReportEdgesEachHandedOnAsTheStatusRegisterAtTheKernelsTime)
{
    // The last argument asks for edge reporting. It adds the rising and falling flags to the
    // status inputs, on top of the input and pull-up flags they have without it.
    GpioPort port(Chip0, lpt::DefaultGpioMap(), sys, true);
    for (int k = 0; k < lpt::LineCount; ++k) {
        if (lpt::Info(Line(k)).reg != Register::Status) continue;
        EXPECT_EQ(sys.LineNamed(Chip0, "GPIO" + std::to_string(PiGpio[k])).flags,
                  GPIO_V2_LINE_FLAG_INPUT | GPIO_V2_LINE_FLAG_BIAS_PULL_UP | GPIO_V2_LINE_FLAG_EDGE_RISING |
                      GPIO_V2_LINE_FLAG_EDGE_FALLING)
            << lpt::Info(Line(k)).name;
    }
    // This is the value before the first event, and the expected results below follow from it one
    // edge at a time.
    EXPECT_EQ(port.Read(Register::Status), 0x7F);
    // Builds an event as the kernel would deliver it, with the unused fields zeroed. The offset is
    // the one on the chip, not the position in the request, and on this chip it equals the GPIO
    // number.
    auto edge = [](uint64_t ns, bool rising, int gpio) {
        gpio_v2_line_event e{};
        e.timestamp_ns = ns;
        e.id = rising ? GPIO_V2_LINE_EVENT_RISING_EDGE : GPIO_V2_LINE_EVENT_FALLING_EDGE;
        e.offset = unsigned(gpio);
        return e;
    };
    // Busy's wire (GPIO21) low, nAck's (GPIO20) low, Busy's high again; an output's line is no input.
    sys.Events = {edge(1000, false, 21), edge(2000, false, 20), edge(2500, true, 4), edge(3000, true, 21)};
    std::vector<std::pair<int, uint64_t>> seen;
    // Four events give three callbacks, since GPIO4 is D0, an output. From 0x7F, Busy low sets bit
    // 7 and gives 0xFF, nAck low clears bit 6 and gives 0xBF, and Busy high clears bit 7 and gives
    // 0x3F.
    ASSERT_TRUE(port.WaitStatusEdges([&](uint8_t status, uint64_t ns) { seen.push_back({status, ns}); }));
    EXPECT_THAT(seen, ElementsAre(std::pair<int, uint64_t>{0xFF, 1000}, std::pair<int, uint64_t>{0xBF, 2000},
                                  std::pair<int, uint64_t>{0x3F, 3000}));
}

// Goes through the global calls a program uses instead of the port object, then drops the port and
// checks that the lines are released without a further write.
TEST_F(GpioPortTest, ThroughTheProgramsCallsAndOnCloseTheLinesKeepTheLastWrites)
{
    // The global choice now owns a port that works through this fixture's fake, so it has to be
    // dropped again before the test ends.
    lpt::UsePort(std::make_unique<GpioPort>(Chip0, lpt::DefaultGpioMap(), sys));
    PortWrite(DataPort, 0x1FF); // the low eight bits
    PortWrite(ControlPort, 0x01);
    EXPECT_EQ(PortRead(DataPort), 0xFF);
    // Destroys the port, which closes its descriptors. The checks below need this to have
    // happened.
    lpt::UsePort(nullptr);
    EXPECT_EQ(sys.OpenDescriptors(), 0u);
    // The count of two matches the two PortWrite calls, one for each. The levels set when the port
    // opened travel with the line request and need no such call.
    EXPECT_EQ(sys.CallsStartingWith("ioctl 4 GPIO_V2_LINE_SET_VALUES_IOCTL").size(), 2u) << "no write of its own at close";
    EXPECT_TRUE(level(Line::D7));
    // Control bit 0 was written as 1, and the inverted nStrobe therefore stays low after the lines
    // are given back.
    EXPECT_FALSE(level(Line::nStrobe));
    EXPECT_FALSE(sys.LineNamed(Chip0, "GPIO4").used);
}

// Takes the lines by offset from a map built in code, and checks that the request, the wire
// description and the port's description all follow that map.
TEST_F(GpioPortTest, AMapFileByOffsetOnAChipWithoutNames)
{
    sys.Nodes["/dev/gpiochip2"] = FakeGpioSys::ChipWith("ftdi-cbus", std::vector<std::string>(20, ""));
    lpt::GpioMap map;
    map.source = "usb.map";
    // Offsets run backwards, from 19 for D0 to 3 for Busy, so a request that used the signal's
    // index in place of the map's offset would be noticed.
    for (int k = 0; k < lpt::LineCount; ++k) map.lines[k].offset = 19 - k;
    GpioPort port("/dev/gpiochip2", map, sys);
    EXPECT_EQ(sys.LastRequest.offsets[0], 19u);
    EXPECT_EQ(sys.LastRequest.offsets[16], 3u);
    EXPECT_EQ(port.WireOf(Line::D0).line, "offset 19");
    // The map gives no header pin here, and 0 stands for that.
    EXPECT_EQ(port.WireOf(Line::D0).headerPin, 0);
    EXPECT_EQ(port.Describe(), "GPIO chip /dev/gpiochip2 [ftdi-cbus], usb.map");
}

// Both tables are in Line order, so index 0 pairs D0 with GPIO4 and header pin 7. Changing the
// order of the enum means changing both.
TEST_F(GpioPortTest, TheDefaultMapNamesTheLineAndHeaderPinOfEachSignal)
{
    GpioPort port(Chip0, lpt::DefaultGpioMap(), sys);
    const int header[lpt::LineCount] = {7, 11, 13, 15, 29, 31, 33, 35, 37, 12, 16, 18, 22, 32, 36, 38, 40};
    for (int k = 0; k < lpt::LineCount; ++k) {
        EXPECT_EQ(port.WireOf(Line(k)).line, "GPIO" + std::to_string(PiGpio[k]));
        EXPECT_EQ(port.WireOf(Line(k)).headerPin, header[k]) << lpt::Info(Line(k)).name;
    }
}

// Through the choice of port, as every program meets it.
class GpioChoiceTest : public GpioPortTest {
protected:
    // The base class is built first, so the fake already exists when its address is taken.
    GpioChoiceTest() { choice.gpio = &sys; }
    // Handed to ChoosePort so that the choice works on the fake chips. It holds only a pointer to
    // the fake, which tests may replace with one of their own.
    lpt::PortSystem choice;
};

// Three chips are present and two of them have the map's lines. The cases check which one is
// taken, and whether its lines are found by number or by name, which differs between the two
// labels.
TEST_F(GpioChoiceTest, TheChipByNodeNameOrLabelOrTheFirstThatHasTheMapsLines)
{
    sys.Nodes["/dev/gpiochip1"] = FakeGpioSys::ChipWith("raspberrypi-exp-gpio", {"BT_ON", "WL_ON"});
    sys.Nodes["/dev/gpiochip10"] = FakeGpioSys::PiChip("other-pi", 28);
    // The usual chip would otherwise be the first that fits. With it gone, plain "gpio" has to
    // pass over gpiochip1 and take gpiochip4 ahead of gpiochip10, an order by number, since
    // sorting the paths as text would put 10 before 4.
    sys.Nodes.erase(Chip0);
    sys.Nodes["/dev/gpiochip4"] = FakeGpioSys::PiChip("pinctrl-rp1", 54);
    struct Case {
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"gpio", "LPT port: GPIO chip /dev/gpiochip4 [pinctrl-rp1], the default Raspberry Pi map, lines taken by BCM "
                 "number (the first chip with the map's lines)"},
        {"gpio:/dev/gpiochip10",
         "LPT port: GPIO chip /dev/gpiochip10 [other-pi], the default Raspberry Pi map, lines found by name"},
        {"gpio:gpiochip10", "LPT port: GPIO chip /dev/gpiochip10 [other-pi], the default Raspberry Pi map, lines found by name"},
        {"gpio:other-pi", "LPT port: GPIO chip /dev/gpiochip10 [other-pi], the default Raspberry Pi map, lines found by name"},
    };
    for (const Case& c : cases) {
        lpt::PortChoice chosen = lpt::ChoosePort(c.value, choice);
        ASSERT_TRUE(chosen.port) << c.value << ": " << chosen.message.English();
        EXPECT_EQ(chosen.message.English(), c.message);
        // Releases the lines by hand, because the descriptor check that follows would otherwise
        // still see the port's open request.
        chosen.port.reset();
        EXPECT_EQ(sys.OpenDescriptors(), 0u) << c.value;
    }
}

// Each case spoils a working chip in one way, or names something that is not there, and expects no
// port, a message with the reason and the remedy, and no descriptor left open.
TEST_F(GpioChoiceTest, EachRefusalSaysWhatIsWrongAndWhatToDo)
{
    struct Case {
        const char* value;
        // May be null when the unspoiled chip is enough for the refusal. The loop tests for that
        // before calling it.
        std::function<void(FakeGpioSys&)> setUp;
        const char* message;
    };
    // The signals are checked in Line order, which decides the one a message names. A chip of 27
    // lines ends at offset 26, so D0 and D1 are found and D2, on GPIO27, is reported. When no line
    // matches, D0 is named and the other 16 are only counted.
    const Case cases[] = {
        {"gpio:gpiochip7", nullptr,
         "LPT port: LPT_PORT=gpio:gpiochip7 cannot be used: open(/dev/gpiochip7): No such file or directory — no such "
         "GPIO chip (the chips here: /dev/gpiochip0)"},
        {"gpio:pinctrl-rp1", nullptr,
         "LPT port: LPT_PORT=gpio:pinctrl-rp1 cannot be used: no GPIO chip is labelled 'pinctrl-rp1' (the chips here: "
         "/dev/gpiochip0 [pinctrl-bcm2711])"},
        {"gpio", [](FakeGpioSys& s) { s.Nodes.clear(); },
         "LPT port: LPT_PORT=gpio cannot be used: there is no GPIO chip (/dev/gpiochipN) here"},
        {"gpio", [](FakeGpioSys& s) { s.Nodes[Chip0].openErrno = EACCES; },
         "LPT port: LPT_PORT=gpio cannot be used: open(/dev/gpiochip0): Permission denied — add yourself to the "
         "group 'gpio' and log in again"},
        {"gpio:gpiochip0",
         [](FakeGpioSys& s) {
             s.Nodes[Chip0].openErrno = EACCES;
             // A chip that belongs to group 0 cannot be opened by joining a group such as 'gpio',
             // so the advice differs from the case before.
             s.Nodes[Chip0].gid = 0;
         },
         "LPT port: LPT_PORT=gpio:gpiochip0 cannot be used: open(/dev/gpiochip0): Permission denied — only root may "
         "open it; give the chip to a group (often 'gpio') and join that group"},
        {"gpio",
         [](FakeGpioSys& s) {
             auto& line = s.LineNamed(Chip0, "GPIO20");
             line.used = true;
             // The holder's name goes into the message. The next case leaves it unset and expects
             // the wording for a holder without a name.
             line.consumer = "pulsegen";
         },
         "LPT port: LPT_PORT=gpio cannot be used: ioctl(/dev/gpiochip0, GPIO_V2_GET_LINE_IOCTL): Device or resource "
         "busy — line GPIO20 (nAck) is in use by 'pulsegen'; close that program first"},
        {"gpio:gpiochip0", [](FakeGpioSys& s) { s.LineNamed(Chip0, "GPIO4").used = true; },
         "LPT port: LPT_PORT=gpio:gpiochip0 cannot be used: ioctl(/dev/gpiochip0, GPIO_V2_GET_LINE_IOCTL): Device or "
         "resource busy — line GPIO4 (D0) is in use by a program or driver that gives no name; close that program "
         "first"},
        {"gpio:gpiochip0", [](FakeGpioSys& s) { s.Nodes[Chip0] = FakeGpioSys::PiChip("pinctrl-bcm2711", 27); },
         "LPT port: LPT_PORT=gpio:gpiochip0 cannot be used: /dev/gpiochip0 [pinctrl-bcm2711] has no line at offset 27 "
         "(it has 27) for D2 in the default Raspberry Pi map; give this board's lines in a map file: "
         "LPT_PORT=gpio:CHIP:MAPFILE"},
        {"gpio:gpiochip0", [](FakeGpioSys& s) { s.Nodes[Chip0] = FakeGpioSys::PiChip("other-pi", 27); },
         "LPT port: LPT_PORT=gpio:gpiochip0 cannot be used: /dev/gpiochip0 [other-pi] has no line named GPIO27 "
         "for D2 in the default Raspberry Pi map; give this board's lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE"},
        {"gpio", [](FakeGpioSys& s) { s.Nodes[Chip0] = FakeGpioSys::ChipWith("gpio-mockup", {"a", "b"}); },
         "LPT port: LPT_PORT=gpio cannot be used: no GPIO chip has every line of the default Raspberry Pi map: "
         "/dev/gpiochip0 [gpio-mockup] has no line named GPIO4 or GPIO_GCLK for D0 in the default Raspberry Pi map, "
         "nor 16 more of the map's lines; give this board's lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE"},
        {"gpio:gpiochip0", [](FakeGpioSys& s) { s.Nodes[Chip0].v2Errno = EINVAL; },
         "LPT port: LPT_PORT=gpio:gpiochip0 cannot be used: ioctl(/dev/gpiochip0, GPIO_V2_GET_LINEINFO_IOCTL): "
         "Invalid argument — this kernel lacks the GPIO character device's v2 interface (Linux 5.10 and later have "
         "it); update the kernel"},
        {"gpio", [](FakeGpioSys& s) { s.Nodes[Chip0].v2Errno = ENOTTY; },
         "LPT port: LPT_PORT=gpio cannot be used: no GPIO chip has every line of the default Raspberry Pi map: "
         "ioctl(/dev/gpiochip0, GPIO_V2_GET_LINEINFO_IOCTL): Inappropriate ioctl for device — this kernel lacks the "
         "GPIO character device's v2 interface"},
        {"gpio:/dev/null", [](FakeGpioSys& s) { s.Nodes["/dev/null"].gpio = false; },
         "LPT port: LPT_PORT=gpio:/dev/null cannot be used: ioctl(/dev/null, GPIO_GET_CHIPINFO_IOCTL): Inappropriate "
         "ioctl for device — not a GPIO chip; GPIO chips are /dev/gpiochipN"},
        {"gpio:gpiochip0:/nonexistent/board.map", nullptr,
         "LPT port: LPT_PORT=gpio:gpiochip0:/nonexistent/board.map cannot be used: open(/nonexistent/board.map): No "
         "such file or directory — the map file cannot be read"},
        {"gpio:gpiochip0:/tmp", nullptr,
         "LPT port: LPT_PORT=gpio:gpiochip0:/tmp cannot be used: read(/tmp): Is a directory — the map file cannot be "
         "read"},
        {"GPIO", nullptr, "LPT port: LPT_PORT='GPIO' is not a port this program knows (use /dev/parportN, io, "
                          "io:BASE, sim, sim:NAME, gpio, gpio:CHIP or gpio:CHIP:MAPFILE)"},
    };
    for (const Case& c : cases) {
        FakeGpioSys fresh;
        fresh.Nodes[Chip0] = FakeGpioSys::PiChip("pinctrl-bcm2711", 58);
        if (c.setUp) c.setUp(fresh);
        // Has to be set again in every round, because the fake it points at lives for one round
        // only.
        choice.gpio = &fresh;
        lpt::PortChoice chosen = lpt::ChoosePort(c.value, choice);
        EXPECT_FALSE(chosen.port) << c.value;
        // Only the beginning is compared, so a message may go on after the text listed, as the
        // ENOTTY case does.
        EXPECT_THAT(chosen.message.English(), StartsWith(c.message));
        EXPECT_EQ(fresh.OpenDescriptors(), 0u) << c.message;
    }
}

// Writes a real temporary file with a wrong third line and checks that the message gives the path,
// the line number and the unknown signal.
TEST_F(GpioChoiceTest, AMapFilesErrorNamesTheFileAndLine)
{
    // mkstemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char path[] = "/tmp/gpio-map-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << "# my board\nD0 = GPIO4\nD9 = GPIO5\n";
    const std::string value = std::string("gpio::") + path;
    lpt::PortChoice chosen = lpt::ChoosePort(value.c_str(), choice);
    // Removed before the checks, so the file does not stay behind when one of them fails.
    std::remove(path);
    EXPECT_FALSE(chosen.port);
    EXPECT_THAT(chosen.message.English(), StartsWith("LPT port: LPT_PORT=" + value + " cannot be used: " + path +
                                           ":3: 'D9' is not a signal; the signals are D0, D1"));
    EXPECT_THAT(sys.Calls(), ::testing::IsEmpty()) << "no chip is opened for a map that is wrong";
}

} // namespace
