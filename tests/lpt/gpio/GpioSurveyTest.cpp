// What `lptctl gpio` lists, on the chips of a real board (PiLineNames.h) and
// on the boards the default map refuses: every chip and whether the map fits,
// the lines of the chip that would be taken, and no line requested.
#include "FakeGpioSys.h"
#include <cerrno>
#include "PiLineNames.h"
#include "gpio/GpioSurvey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// Splits the chip's '|'-separated names so that a name's index is its line offset. Neighbouring
// separators give an empty entry, which keeps the later names at their right offsets: "A||B" puts
// B at offset 2.
std::vector<std::string> names(const PiBoardChip& chip)
{
    std::vector<std::string> out;
    std::string name;
    std::istringstream in(chip.names);
    while (std::getline(in, name, '|')) out.push_back(name);
    // getline gives no entry after a final separator, so the list can come out shorter than the
    // chip. This pads it with empty names up to the real line count, and would cut a longer one.
    out.resize(chip.lines);
    return out;
}

// Adds the board's chips as /dev/gpiochip0, 1 and so on, in table order and counting only those
// that match. A board name not in the table adds nothing. Existing nodes with the same paths are
// replaced, so tests change a node after this call.
void addBoard(FakeGpioSys& sys, const std::string& board)
{
    int n = 0;
    for (const PiBoardChip& chip : PiBoardChips)
        if (board == chip.board) sys.Nodes["/dev/gpiochip" + std::to_string(n++)] = FakeGpioSys::ChipWith(chip.label, names(chip));
}

// Compares the complete text for a board with two chips, one that fits and one that does not. Two
// of the lines are marked as held, which shows in the last column but does not stop the chip from
// being taken.
TEST(GpioSurveyTest, APi4sChipsAndTheLinesTheDefaultMapTakesWithTheirConsumers)
{
    FakeGpioSys sys;
    addBoard(sys, "bcm2711-rpi-4-b");
    // The text holds two entries that each end in a NUL byte, 22 and 13 bytes long. The length 35
    // must be given, since the constructor would otherwise stop at the first NUL and lose the
    // second entry.
    sys.Compatible = std::string("raspberrypi,4-model-b\0brcm,bcm2711\0", 35);
    // Despite the variable's name, this is not the Busy signal. Offset 20 carries nAck in the
    // default map, and that is the row where the consumer appears.
    auto& busy = sys.Nodes["/dev/gpiochip0"].lines[20];
    busy.used = true;
    busy.consumer = "pulsegen";
    // Held, but with no consumer name, so the nAutoFd row shows the wording for a nameless holder.
    sys.Nodes["/dev/gpiochip0"].lines[18].used = true;
    const lpt::GpioSurvey survey = lpt::SurveyGpio("gpio", "", lpt::DefaultGpioMap(), sys);
    EXPECT_TRUE(survey.taken);
    // The line column shows the chip's own names. D0 is therefore GPIO_GCLK at offset 4, while the
    // lines taken by number elsewhere in the table are called GPIO and their number.
    EXPECT_EQ(survey.text,
              "board: raspberrypi,4-model-b (brcm,bcm2711)\n"
              "/dev/gpiochip0 [pinctrl-bcm2711], 58 lines: the default Raspberry Pi map fits, lines taken by BCM number\n"
              "/dev/gpiochip1 [raspberrypi-exp-gpio], 8 lines: the default Raspberry Pi map does not fit: no line "
              "named GPIO4 or GPIO_GCLK for D0 in the default Raspberry Pi map, nor 16 more of the map's lines; give "
              "this board's lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE\n"
              "\n"
              "LPT_PORT=gpio takes /dev/gpiochip0 [pinctrl-bcm2711]: lines taken by BCM number\n"
              "  signal     line             offset  pin  in use by\n"
              "  D0         GPIO_GCLK             4    7  -\n"
              "  D1         GPIO17               17   11  -\n"
              "  D2         GPIO27               27   13  -\n"
              "  D3         GPIO22               22   15  -\n"
              "  D4         GPIO5                 5   29  -\n"
              "  D5         GPIO6                 6   31  -\n"
              "  D6         GPIO13               13   33  -\n"
              "  D7         GPIO19               19   35  -\n"
              "  nStrobe    GPIO26               26   37  -\n"
              "  nAutoFd    GPIO18               18   12  a program or driver that gives no name\n"
              "  nInit      GPIO23               23   16  -\n"
              "  nSelectIn  GPIO24               24   18  -\n"
              "  nError     GPIO25               25   22  -\n"
              "  Select     GPIO12               12   32  -\n"
              "  PaperOut   GPIO16               16   36  -\n"
              "  nAck       GPIO20               20   38  'pulsegen'\n"
              "  Busy       GPIO21               21   40  -\n");
    EXPECT_THAT(sys.CallsStartingWith("ioctl 3 GPIO_V2_GET_LINE_IOCTL"), IsEmpty());
    // Looks at every call whatever its descriptor, unlike the check above, which covers descriptor
    // 3 only. Requesting lines would claim them, and a listing must leave them to whoever uses
    // them.
    for (const std::string& call : sys.Calls()) EXPECT_THAT(call, ::testing::Not(HasSubstr("GPIO_V2_GET_LINE_IOCTL"))) << "a line requested";
    EXPECT_EQ(sys.OpenDescriptors(), 0u);
}

// Runs the survey on boards where no chip fits, where a named chip fits or does not, and where a
// chip cannot be opened. Each case looks for a few telling pieces of the text instead of comparing
// it whole.
TEST(GpioSurveyTest, WhatNoChipFitsSaysAndAChipNamedByLptPort)
{
    // The survey receives lptPort and chip separately: the first is repeated in the text and the
    // second selects the chip. The two have to agree in each case, and an empty chip means that
    // the survey looks for one itself.
    struct Case {
        const char* lptPort;
        const char* chip;
        // Must be set in every case, even to an empty function, because the loop calls it without
        // testing it.
        std::function<void(FakeGpioSys&)> setUp;
        bool taken;
        std::vector<std::string> lines; // each must be in the text
    };
    const Case cases[] = {
        {"gpio", "", [](FakeGpioSys&) {}, false, {"there is no GPIO chip (/dev/gpiochipN) here\n"}},
        {"gpio", "",
         [](FakeGpioSys& s) { s.Compatible = std::string("raspberrypi,5-model-b\0brcm,bcm2712\0", 35); },
         false,
         {"board: raspberrypi,5-model-b (brcm,bcm2712)\n", "there is no GPIO chip (/dev/gpiochipN) here\n",
          "LPT_PORT=gpio takes no chip: this Raspberry Pi 5's header is wired to its RP1 chip"}},
        {"gpio", "",
         [](FakeGpioSys& s) {
             // Every line gets the name NC, and then offset 4 alone is named as a header line.
             // That is the one match in "only 1 of the 17 lines".
             std::vector<std::string> n(54, "NC");
             n[4] = "GPIO_GCLK";
             s.Nodes["/dev/gpiochip0"] = FakeGpioSys::ChipWith("pinctrl-bcm2835", n);
         },
         false,
         {"/dev/gpiochip0 [pinctrl-bcm2835], 54 lines: the default Raspberry Pi map does not fit: this board's header "
          "carries only 1 of the 17 lines",
          "LPT_PORT=gpio takes no chip: /dev/gpiochip0 [pinctrl-bcm2835]: this board's header carries only 1"}},
        {"gpio:raspberrypi-exp-gpio", "raspberrypi-exp-gpio", [](FakeGpioSys& s) { addBoard(s, "bcm2837-rpi-3-b"); },
         false,
         {"/dev/gpiochip0 [pinctrl-bcm2835], 54 lines: the default Raspberry Pi map fits, lines taken by BCM number\n",
          "LPT_PORT=gpio:raspberrypi-exp-gpio takes no chip: the default Raspberry Pi map does not fit /dev/gpiochip1\n"}},
        {"gpio:gpiochip1", "gpiochip1",
         [](FakeGpioSys& s) {
             addBoard(s, "bcm2837-rpi-3-b");
             // Replaces the board's own second chip, so it has to come after addBoard, which would
             // otherwise overwrite it.
             s.Nodes["/dev/gpiochip1"] = FakeGpioSys::PiChip("usb-pi-clone", 30);
             // Offset 4 is GPIO4 on this chip, the line of D0, so the D0 row must show a holder.
             s.Nodes["/dev/gpiochip1"].lines[4].used = true;
         },
         true,
         {"/dev/gpiochip1 [usb-pi-clone], 30 lines: the default Raspberry Pi map fits, lines found by name\n",
          "LPT_PORT=gpio:gpiochip1 takes /dev/gpiochip1 [usb-pi-clone]: lines found by name\n",
          "  D0         GPIO4                 4    7  a program or driver that gives no name\n"}},
        {"gpio:gpiochip7", "gpiochip7", [](FakeGpioSys& s) { addBoard(s, "bcm2837-rpi-zero-2-w"); }, false,
         {"/dev/gpiochip0 [pinctrl-bcm2835], 54 lines: the default Raspberry Pi map fits",
          "LPT_PORT=gpio:gpiochip7 takes no chip: open(/dev/gpiochip7): No such file or directory — no such GPIO "
          "chip (the chips here: /dev/gpiochip0)\n"}},
        // A chip named by a path outside /dev/gpiochipN.
        {"gpio:/dev/pi-header", "/dev/pi-header",
         [](FakeGpioSys& s) { s.Nodes["/dev/pi-header"] = FakeGpioSys::PiChip("pinctrl-bcm2711", 58); }, true,
         {"LPT_PORT=gpio:/dev/pi-header takes /dev/pi-header [pinctrl-bcm2711]: lines taken by BCM number\n"}},
        // A chip that cannot be opened may be the one: its reason is the last word, not "no chip fits".
        {"gpio", "",
         [](FakeGpioSys& s) {
             addBoard(s, "bcm2711-rpi-4-b");
             // Set after addBoard, which creates the node anew and would drop the error. The
             // board's other chip can still be opened but does not fit, so the closing line has to
             // give both facts.
             s.Nodes["/dev/gpiochip0"].openErrno = EACCES;
         },
         false,
         {"/dev/gpiochip0: open(/dev/gpiochip0): Permission denied — add yourself to the group 'gpio' and log in "
          "again\n",
          "LPT_PORT=gpio takes no chip: none of those it could open fits the default Raspberry Pi map, and "
          "open(/dev/gpiochip0): Permission denied — add yourself to the group 'gpio' and log in again\n"}},
        {"gpio", "", [](FakeGpioSys& s) { addBoard(s, "bcm2837-rpi-cm3-io3"); }, true,
         {"  D0         GPIO4                 4    7  -\n"}},
    };
    for (const Case& c : cases) {
        // Starts with no chips and no board name, so a case sees only what its own setUp adds.
        FakeGpioSys sys;
        c.setUp(sys);
        const lpt::GpioSurvey survey = lpt::SurveyGpio(c.lptPort, c.chip, lpt::DefaultGpioMap(), sys);
        // Prints the whole text on failure, since the verdict alone would not show which chip was
        // judged wrongly.
        EXPECT_EQ(survey.taken, c.taken) << survey.text;
        for (const std::string& line : c.lines) EXPECT_THAT(survey.text, HasSubstr(line));
        // Holds for the refused chips as well: whatever the survey opened to look at is closed
        // when it returns.
        EXPECT_EQ(sys.OpenDescriptors(), 0u) << c.lptPort;
    }
}

} // namespace
