// The default map on the chips of real Raspberry Pi boards, named and labelled
// as Debian's device trees and drivers make them (PiLineNames.h): taken by
// BCM number on the Pi's own controller, found by name on any other chip, and
// refused with the board's reason where its header or its kernel lacks the lines.
#include "FakeGpioSys.h"
#include "PiLineNames.h"
#include "gpio/GpioPort.h"
#include "select/PortSelect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using lpt::Line;
using lpt::Register;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// The BCM numbers of the default map, in Line order.
const int PiGpio[lpt::LineCount] = {4, 17, 27, 22, 5, 6, 13, 19, 26, 18, 23, 24, 25, 12, 16, 20, 21};

std::vector<std::string> split(const std::string& names, size_t count)
{
    std::vector<std::string> out;
    std::string name;
    std::istringstream in(names);
    while (std::getline(in, name, '|')) out.push_back(name);
    if (!names.empty() && names.back() == '|') out.push_back("");
    out.resize(count); // a tree may name fewer lines than the chip has
    return out;
}

// The board's chips at /dev/gpiochip0, 1...; `label` replaces the controller's when given.
void addBoard(FakeGpioSys& sys, const std::string& board, const std::string& label = "")
{
    int n = 0;
    for (const PiBoardChip& chip : PiBoardChips) {
        if (board != chip.board) continue;
        const bool controller = std::string(chip.label).rfind("pinctrl-", 0) == 0;
        sys.Nodes["/dev/gpiochip" + std::to_string(n++)] =
            FakeGpioSys::ChipWith(controller && !label.empty() ? label : chip.label, split(chip.names, chip.lines));
    }
}

std::set<std::string> boards()
{
    std::set<std::string> all;
    for (const PiBoardChip& chip : PiBoardChips) all.insert(chip.board);
    return all;
}

TEST(GpioPiBoardsTest, TheFixtureHoldsTheBoardsTheMapMustServe)
{
    for (const char* board : {"bcm2837-rpi-3-b", "bcm2837-rpi-zero-2-w", "bcm2711-rpi-4-b", "bcm2837-rpi-cm3-io3"})
        EXPECT_TRUE(boards().count(board)) << board;
    // What the fixture is for: most boards name line 4 GPIO_GCLK, the CM3's IO board GPIO4.
    EXPECT_EQ(split(PiBoardChips[0].names, 58)[4], "GPIO_GCLK");
}

// On each board the default map opens the Pi's controller, takes the BCM
// numbers as offsets, and a data write reaches line 4 and the others.
TEST(GpioPiBoardsTest, EveryBoardsControllerOpensByBcmNumberAndAWriteReachesLine4)
{
    for (const std::string& board : boards()) {
        FakeGpioSys sys;
        addBoard(sys, board);
        lpt::PortSystem choice;
        choice.gpio = &sys;
        lpt::PortChoice chosen = lpt::ChoosePort("gpio", choice);
        ASSERT_TRUE(chosen.port) << board << ": " << chosen.message.English();
        const std::string label = sys.Nodes["/dev/gpiochip0"].label;
        EXPECT_EQ(chosen.message.English(), "LPT port: GPIO chip /dev/gpiochip0 [" + label +
                                      "], the default Raspberry Pi map, lines taken by BCM number (the first chip "
                                      "with the map's lines)")
            << board;
        for (int k = 0; k < lpt::LineCount; ++k) EXPECT_EQ(sys.LastRequest.offsets[k], unsigned(PiGpio[k])) << board;
        EXPECT_EQ(chosen.port->Read(Register::Status), 0x7F) << board;
        chosen.port->Write(Register::Data, 0x01);
        EXPECT_TRUE(sys.Nodes["/dev/gpiochip0"].lines[4].level) << board;
        EXPECT_FALSE(sys.Nodes["/dev/gpiochip0"].lines[17].level) << board;
        chosen.port->Write(Register::Data, 0x02);
        EXPECT_FALSE(sys.Nodes["/dev/gpiochip0"].lines[4].level) << board;
        EXPECT_TRUE(sys.Nodes["/dev/gpiochip0"].lines[17].level) << board;
    }
}

// The same names on a chip whose label the map does not know (another
// driver's, or a simulator's): found by name, GPIO_GCLK taken for GPIO4.
TEST(GpioPiBoardsTest, OnAnotherChipTheDeviceTreesNamesAreFound)
{
    for (const std::string& board : boards()) {
        FakeGpioSys sys;
        addBoard(sys, board, "gpio-sim.0-node0");
        lpt::PortSystem choice;
        choice.gpio = &sys;
        lpt::PortChoice chosen = lpt::ChoosePort("gpio:gpio-sim.0-node0", choice);
        ASSERT_TRUE(chosen.port) << board << ": " << chosen.message.English();
        EXPECT_EQ(chosen.message.English(),
                  "LPT port: GPIO chip /dev/gpiochip0 [gpio-sim.0-node0], the default Raspberry Pi map, lines found by name")
            << board;
        for (int k = 0; k < lpt::LineCount; ++k) EXPECT_EQ(sys.LastRequest.offsets[k], unsigned(PiGpio[k])) << board;
    }
}

TEST(GpioPiBoardsTest, ByNameTheLinesMayBeAnywhereAndTheBoardsOwnNameIsTakenFirst)
{
    // The Pi 4's names in reverse order, and GPIO4 as well as GPIO_GCLK on the chip.
    std::vector<std::string> names = split(PiBoardChips[0].names, 58);
    ASSERT_EQ(names[4], "GPIO_GCLK");
    std::reverse(names.begin(), names.end());
    names.push_back("GPIO4");
    FakeGpioSys sys;
    sys.Nodes["/dev/gpiochip0"] = FakeGpioSys::ChipWith("usb-pi-clone", names);
    lpt::GpioPort port("/dev/gpiochip0", lpt::DefaultGpioMap(), sys);
    for (int k = 1; k < lpt::LineCount; ++k) EXPECT_EQ(sys.LastRequest.offsets[k], unsigned(57 - PiGpio[k]));
    EXPECT_EQ(sys.LastRequest.offsets[0], 58u) << "GPIO4 itself before the clock's name for it";
    EXPECT_EQ(port.WireOf(Line::D0).line, "GPIO4");
}

TEST(GpioPiBoardsTest, AControllerThatNamesNoLinesIsTakenByOffset)
{
    FakeGpioSys sys;
    sys.Nodes["/dev/gpiochip0"] = FakeGpioSys::ChipWith("pinctrl-rp1", std::vector<std::string>(54, ""));
    lpt::GpioPort port("/dev/gpiochip0", lpt::DefaultGpioMap(), sys);
    for (int k = 0; k < lpt::LineCount; ++k) EXPECT_EQ(sys.LastRequest.offsets[k], unsigned(PiGpio[k]));
    EXPECT_EQ(port.Describe(), "GPIO chip /dev/gpiochip0 [pinctrl-rp1], the default Raspberry Pi map, lines taken by BCM number");
    EXPECT_EQ(port.WireOf(Line::Busy).line, "GPIO21");
    EXPECT_EQ(port.WireOf(Line::Busy).headerPin, 40);
}

// A 26-pin Pi 1 A or B: the controller is the same, but the device tree names
// the lines its header lacks for what they are wired to. Made up in the shape of
// those trees: 7 of the map's 17 lines named as header lines.
FakeGpioSys::Chip pi1Chip()
{
    std::vector<std::string> names(54, "");
    const char* shape[28] = {"SDA0", "SCL0", "SDA1", "SCL1", "GPIO_GCLK", "CAM_GPIO1", "LAN_RUN", "SPI_CE1_N",
                             "SPI_CE0_N", "SPI_MISO", "SPI_MOSI", "SPI_SCLK", "NC", "NC", "TXD0", "RXD0",
                             "STATUS_LED_N", "GPIO17", "GPIO18", "NC", "NC", "CAM_GPIO0", "GPIO22", "GPIO23",
                             "GPIO24", "GPIO25", "NC", "CAM_GPIO"};
    std::copy(std::begin(shape), std::end(shape), names.begin());
    return FakeGpioSys::ChipWith("pinctrl-bcm2835", names);
}

TEST(GpioPiBoardsTest, The26PinPiAndThePi5OnDebiansKernelAreRefusedWithTheirReasons)
{
    const std::string Pi1 = " [pinctrl-bcm2835]: this board's header carries only 7 of the 17 lines of the default "
                            "Raspberry Pi map (line 27, D2's, is named CAM_GPIO, not GPIO27, and 9 more are named "
                            "otherwise), as a 26-pin Raspberry Pi 1 A or B; give the 17 signals lines of its header "
                            "in a map file: LPT_PORT=gpio:CHIP:MAPFILE";
    const std::string Pi5 = "this Raspberry Pi 5's header is wired to its RP1 chip, and this kernel has no GPIO "
                            "driver for RP1";
    const std::string Pi5Compatible("raspberrypi,5-model-b\0brcm,bcm2712\0", 35);
    struct Case {
        const char* value;
        std::function<void(FakeGpioSys&)> setUp;
        std::string message;
    };
    const Case cases[] = {
        {"gpio", [](FakeGpioSys& s) { s.Nodes["/dev/gpiochip0"] = pi1Chip(); },
         "LPT port: LPT_PORT=gpio cannot be used: /dev/gpiochip0" + Pi1},
        {"gpio:pinctrl-bcm2835", [](FakeGpioSys& s) { s.Nodes["/dev/gpiochip0"] = pi1Chip(); },
         "LPT port: LPT_PORT=gpio:pinctrl-bcm2835 cannot be used: /dev/gpiochip0" + Pi1},
        // Another chip found first does not hide the board's reason.
        {"gpio",
         [](FakeGpioSys& s) {
             s.Nodes["/dev/gpiochip0"] = FakeGpioSys::ChipWith("gpio-mockup", {"a"});
             s.Nodes["/dev/gpiochip1"] = pi1Chip();
         },
         "LPT port: LPT_PORT=gpio cannot be used: /dev/gpiochip1" + Pi1},
        {"gpio", [&](FakeGpioSys& s) { s.Compatible = Pi5Compatible; },
         "LPT port: LPT_PORT=gpio cannot be used: " + Pi5},
        // Debian's kernel does make chips on a Pi 5, none of them the header's.
        {"gpio",
         [&](FakeGpioSys& s) {
             s.Compatible = Pi5Compatible;
             s.Nodes["/dev/gpiochip0"] = FakeGpioSys::ChipWith("brcmstb-gpio", std::vector<std::string>(32, ""));
         },
         "LPT port: LPT_PORT=gpio cannot be used: " + Pi5},
        {"gpio:pinctrl-rp1", [&](FakeGpioSys& s) { s.Compatible = Pi5Compatible; },
         "LPT port: LPT_PORT=gpio:pinctrl-rp1 cannot be used: no GPIO chip is labelled 'pinctrl-rp1' (there is no "
         "GPIO chip here); " + Pi5},
        // Another board with no chip keeps the plain refusal.
        {"gpio", [](FakeGpioSys& s) { s.Compatible = std::string("raspberrypi,4-model-b\0brcm,bcm2711\0", 35); },
         "LPT port: LPT_PORT=gpio cannot be used: there is no GPIO chip (/dev/gpiochipN) here"},
    };
    for (const Case& c : cases) {
        FakeGpioSys sys;
        c.setUp(sys);
        lpt::PortSystem choice;
        choice.gpio = &sys;
        lpt::PortChoice chosen = lpt::ChoosePort(c.value, choice);
        EXPECT_FALSE(chosen.port) << c.value;
        EXPECT_THAT(chosen.message.English(), StartsWith(c.message));
        EXPECT_EQ(sys.OpenDescriptors(), 0u) << c.message;
    }
    // The vendor's kernel on a Pi 5: its RP1 chip, by BCM number.
    FakeGpioSys vendor;
    vendor.Compatible = Pi5Compatible;
    vendor.Nodes["/dev/gpiochip0"] = FakeGpioSys::PiChip("pinctrl-rp1", 54);
    lpt::PortSystem choice;
    choice.gpio = &vendor;
    const lpt::PortChoice chosen = lpt::ChoosePort("gpio", choice);
    EXPECT_TRUE(chosen.port) << chosen.message.English();
    EXPECT_THAT(chosen.message.English(), HasSubstr("[pinctrl-rp1], the default Raspberry Pi map, lines taken by BCM number"));
}

} // namespace
