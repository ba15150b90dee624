/*
 * Translates between register bits and the levels on the connector's wires, using one constant
 * table that holds pin, register, bit and inversion for each line. Info indexes the table
 * directly, while LineOnPin searches it by pin number. PinRefusal builds on both to explain why a
 * pin cannot be used.
 */
#include "PortPins.h"

#include <string>

namespace lpt {

namespace {
// Indexed by Line.
constexpr LineInfo Lines[LineCount] = {
    {"D0", 2, Register::Data, 0, false},
    {"D1", 3, Register::Data, 1, false},
    {"D2", 4, Register::Data, 2, false},
    {"D3", 5, Register::Data, 3, false},
    {"D4", 6, Register::Data, 4, false},
    {"D5", 7, Register::Data, 5, false},
    {"D6", 8, Register::Data, 6, false},
    {"D7", 9, Register::Data, 7, false},
    {"nStrobe", 1, Register::Control, 0, true},    // the port drives the pin low for a 1
    {"nAutoFd", 14, Register::Control, 1, true},
    {"nInit", 16, Register::Control, 2, false},
    {"nSelectIn", 17, Register::Control, 3, true},
    {"nError", 15, Register::Status, 3, false},
    {"Select", 13, Register::Status, 4, false},
    {"PaperOut", 12, Register::Status, 5, false},
    {"nAck", 10, Register::Status, 6, false},
    {"Busy", 11, Register::Status, 7, true},        // a high pin reads 0
};

// The register bit that puts `high` on the line's wire.
bool BitForLevel(Line line, bool high) { return high != Lines[static_cast<int>(line)].inverted; }
} // namespace

// No bounds check: the Line must be one of the enumerators, so test LineOnPin's -1 before passing
// it through LineAt.
const LineInfo& Info(Line line) { return Lines[static_cast<int>(line)]; }

bool WireLevel(Line line, const RegisterValues& regs)
{
    const LineInfo& i = Info(line);
    const bool bit = (regs[static_cast<int>(i.reg)] >> i.bit) & 1;
    // Comparing with the inversion flag flips the bit only on inverted lines: Busy with status
    // 0x80 has bit 1, so its wire is low.
    return bit != i.inverted;
}

uint8_t WithWireLevel(Line line, uint8_t reg, bool high)
{
    const uint8_t mask = uint8_t(1u << Info(line).bit);
    // Raising nStrobe in control value 0x05 clears bit 0 and gives 0x04, because that line is
    // inverted.
    return BitForLevel(line, high) ? uint8_t(reg | mask) : uint8_t(reg & ~mask);
}

int LineOnPin(int pin)
{
    for (int k = 0; k < LineCount; ++k)
        if (Lines[k].pin == pin) return k;
    return -1;
}

Text PinRefusal(int pin, bool toSet)
{
    if (pin < 1 || pin > 25)
        return Text(QT_TRANSLATE_NOOP("lpt", "pin %1 is not on the connector: its pins are 1 to 25"), {std::to_string(pin)});
    // The range test has to come first: the table covers pins 1 to 17, so a -1 here can only mean
    // 18 to 25.
    const int line = LineOnPin(pin);
    if (line < 0)
        return Text(QT_TRANSLATE_NOOP("lpt", "pin %1 is a ground: pins 18 to 25 carry no signal"), {std::to_string(pin)});
    const LineInfo& i = Info(LineAt(line));
    if (toSet && i.reg == Register::Status)
        return Text(QT_TRANSLATE_NOOP("lpt", "pin %1 (%2) is an input: the outside world drives it, a program only reads "
                                             "it; the outputs are pins 1 to 9, 14, 16 and 17"),
                    {std::to_string(pin), i.name});
    return {};
}

} // namespace lpt
